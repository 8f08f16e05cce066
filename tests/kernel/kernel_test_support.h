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

#include "support/files.h"
#include "system.h"

namespace kerneltest {

namespace fs = std::filesystem;
using testfiles::readFile;
using testfiles::TempFolder;
using testfiles::writeFile;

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
