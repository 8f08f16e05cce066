// What the window manager needs of GDI: the screen, device contexts bound
// to a window's place on it, and the system colours. Everything else is
// reached through the <windows.h> GDI functions.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>

#include "config.h"
#include "gdi/region.h"

namespace win16::gdi {

struct GdiState;
std::unique_ptr<GdiState, void (*)(GdiState*)> makeState(const Config& config);
// Frees what the state holds; called from the System's destructor.
void destroyState(GdiState* state);

// The framebuffer: width × height pixels, row by row, each 0x00RRGGBB.
struct Screen {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    // Counts the writes to the screen (every time a DC is given it to draw
    // on, and USER's own copies of its bits: moved windows, saved bits put
    // back): a front end that shows the screen need show it again only
    // when this moved.
    uint64_t changes = 0;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};
Screen& screen();

// A DC that draws on the screen for `window` (0 for the whole screen):
// logical (0, 0) is the screen point `origin`, and nothing is drawn outside
// `clip` (screen coordinates). The window manager makes these for GetDC,
// GetWindowDC and BeginPaint, and frees them with releaseScreenDC.
HDC createScreenDC(HWND window, POINT origin, const Region& clip);
void releaseScreenDC(HDC hdc);
// The window a screen DC belongs to; 0 for other DCs or none.
HWND screenDCWindow(HDC hdc);
bool isDC(HDC hdc);

// Writes the screen as a PNG file; false with a message on failure.
bool writePng(const Screen& screen, const std::filesystem::path& file, std::string* error);

// The system colours (GetSysColor): COLOR_SCROLLBAR … COLOR_BTNHIGHLIGHT,
// and a brush of each that need not be deleted and follows its colour.
inline constexpr int kSysColorCount = COLOR_BTNHIGHLIGHT + 1;
COLORREF sysColor(int index);
HBRUSH sysColorBrush(int index);
// The colour a system colour has when Windows starts (the Windows 3.1
// default scheme of the VGA), before WIN.INI's [colors] is read.
COLORREF defaultSysColor(int index);
// Changes one system colour and its brush; nothing is repainted (that is
// SetSysColors' part, in USER).
void setSysColor(int index, COLORREF color);

// Counters a test or a benchmark can read: GetTextExtent calls and the
// characters they measured, since the state was made.
struct Counters {
    unsigned long textExtentCalls = 0;
    unsigned long textExtentChars = 0;
};
Counters& counters();

} // namespace win16::gdi
