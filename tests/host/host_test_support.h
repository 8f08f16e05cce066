// Shared pieces of the front-end tests: temporary folders and files.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "support/files.h"

namespace hosttest {

namespace fs = std::filesystem;
using testfiles::readFile;
using testfiles::TempFolder;
using testfiles::writeFile;

} // namespace hosttest
