// Shared pieces of the KERNEL tests: a temporary folder per test and a
// simulated Windows whose drive C: is that folder.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

#include "system.h"

namespace kerneltest {

namespace fs = std::filesystem;

// A fresh folder under the test's temporary directory, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        static std::atomic<int> counter{0};
        path_ = fs::path(::testing::TempDir()) /
                ("orvo-kernel-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

inline void writeFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A simulated Windows with C: on a temporary folder that holds WINDOWS\.
class KernelTest : public ::testing::Test {
  protected:
    KernelTest() {
        fs::create_directories(drive_.path() / "WINDOWS");
        config_.drives['C'] = drive_.path();
        system_ = std::make_unique<win16::System>(config_);
        scope_ = std::make_unique<win16::SystemScope>(*system_);
    }

    const fs::path& driveC() const { return drive_.path(); }
    fs::path windowsDir() const { return drive_.path() / "WINDOWS"; }
    win16::System& system() { return *system_; }

    TempFolder drive_;
    win16::Config config_;
    std::unique_ptr<win16::System> system_;
    std::unique_ptr<win16::SystemScope> scope_;
};

} // namespace kerneltest
