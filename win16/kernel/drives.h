// The simulated drives: DOS paths mapped onto host folders.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "config.h"

namespace win16::kernel {

class DriveTable {
  public:
    explicit DriveTable(const Config& config);

  private:
    std::map<char, std::filesystem::path> roots_;
};

} // namespace win16::kernel
