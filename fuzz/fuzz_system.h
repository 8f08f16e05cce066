// A simulated Windows for the fuzz targets that need one: drive C: on a
// fresh host folder holding WINDOWS\, made once per process and removed
// when the process ends, on a 320 x 200 screen. The folder is on /dev/shm when the host has it,
// so that a profile write's flush to disk costs nothing.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "kernel/state.h"
#include "system.h"

namespace orvofuzz {

class FuzzSystem {
  public:
    FuzzSystem() {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        root_ = base / ("orvo-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(root_, ec);
        fs::create_directories(root_ / "c" / "WINDOWS");
        config_.drives['C'] = root_ / "c";
        // The smallest screen Windows runs on: what these targets check
        // does not depend on its size, and a System paints its whole
        // screen when it starts.
        config_.screenWidth = 320;
        config_.screenHeight = 200;
    }
    ~FuzzSystem() {
        scope_.reset();
        system_.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    FuzzSystem(const FuzzSystem&) = delete;
    FuzzSystem& operator=(const FuzzSystem&) = delete;

    // Starts the simulated Windows; the drives may be given more first.
    void boot() {
        system_ = std::make_unique<win16::System>(config_);
        scope_ = std::make_unique<win16::SystemScope>(*system_);
    }

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path driveC() const { return root_ / "c"; }
    std::filesystem::path windowsDir() const { return root_ / "c" / "WINDOWS"; }
    win16::Config& config() { return config_; }
    win16::System& system() { return *system_; }

  private:
    std::filesystem::path root_;
    win16::Config config_;
    std::unique_ptr<win16::System> system_;
    std::unique_ptr<win16::SystemScope> scope_;
};

inline void writeHostFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string readHostFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace orvofuzz
