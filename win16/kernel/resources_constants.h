// The constants the resource script reader knows from <windows.h> and
// <commdlg.h>: the reader does not read those headers, it defines these
// names as macros when a script includes them.
#pragma once

#include <cstdint>
#include <span>

namespace win16::kernel::rc {

struct BuiltinConstant {
    const char* name;
    uint32_t value;
};

std::span<const BuiltinConstant> windowsConstants();
// <commdlg.h> includes <windows.h>, so including it gives both tables.
std::span<const BuiltinConstant> commdlgConstants();

} // namespace win16::kernel::rc
