// The desktop's programs as these tests have them: every .EXE the desktop
// is asked for starts an application with one window captioned with the
// file name, except names starting with "BAD", which are no programs (11).
#pragma once

#include <string>
#include <vector>
#include <windows.h>

namespace cdtest {

struct DesktopStart {
    std::string fileName;
    std::string tail;
    UINT show = 0;
};

// The desktop programs started since the last clear, in order.
std::vector<DesktopStart>& desktopStarts();

} // namespace cdtest
