// What a simulated Windows is set up with before anything runs: the screen,
// the memory figures and where its drives live on the host.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace win16 {

struct Config {
    int screenWidth = 640;
    int screenHeight = 480;
    // GetFreeSpace(0), in bytes.
    unsigned long freeMemory = 14336ul * 1024ul;
    // GetFreeSystemResources(GFSR_SYSTEMRESOURCES), percent.
    int freeResources = 72;
    // Drive letter (upper case) to the host folder that holds its files.
    std::map<char, std::filesystem::path> drives;
    // The Windows directory as a DOS path, e.g. "C:\\WINDOWS".
    std::string windowsDirectory = "C:\\WINDOWS";
    // The local time the clock starts from, seconds since the epoch; 0
    // means the host's current time.
    long long startTime = 0;
};

} // namespace win16
