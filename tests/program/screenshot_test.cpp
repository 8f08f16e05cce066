// The task list of a nine-window desktop as the screen shows it, written to
// a PNG file and checked at the pixels that matter.
#include <gtest/gtest.h>

#include "gdi/gdi.h"
#include "orvoids.h"
#include "support/sandbox.h"

using namespace orvotest;

TEST(Screenshot, NineWindowTaskList) {
    Sandbox s;
    s.boot();
    const char* titles[] = {"Program Manager",
                            "File Manager",
                            "Notepad - README.TXT",
                            "Write - LETTER.WRI",
                            "Paintbrush - (Untitled)",
                            "Calculator",
                            "Clock",
                            "Cardfile - (Untitled)",
                            "Terminal - (Untitled)"};
    for (int i = 0; i < 9; ++i) {
        AppWindow w;
        w.title = titles[i];
        w.rect = RECT{20 + 24 * i, 16 + 20 * i, 380 + 24 * i, 260 + 20 * i};
        s.addWindow("app" + std::to_string(i), w);
    }
    // ORVO_SCREENSHOT_DIR keeps the picture (docs/images is where the
    // README's pictures live); otherwise it goes with the sandbox.
    const char* out = getenv("ORVO_SCREENSHOT_DIR");
    std::filesystem::path png =
        (out ? std::filesystem::path(out) : s.root) / "tasklist-nine-windows.png";
    s.frontEnd.then([&] {
        HWND dlg = topDialog();
        ASSERT_TRUE(dlg);
        std::string error;
        ASSERT_TRUE(win16::gdi::writePng(win16::gdi::screen(), png, &error)) << error;
        RECT r;
        GetWindowRect(dlg, &r);
        const auto& screen = win16::gdi::screen();
        auto rgb = [](COLORREF c) {
            return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
        };
        // The caption is drawn active (left of its centred text).
        EXPECT_EQ(screen.at(r.left + 6, r.top + 4), rgb(win16::gdi::sysColor(COLOR_ACTIVECAPTION)));
        // Each row with a task has its system-menu box: the right half of
        // OBM_CLOSE at (2, 5 + 24 i) of the client area.
        HDC mem = CreateCompatibleDC(0);
        HBITMAP bm = LoadBitmap(0, MAKEINTRESOURCE(OBM_CLOSE));
        HGDIOBJ old = SelectObject(mem, bm);
        for (int row = 0; row < 6; ++row)
            for (POINT p : {POINT{1, 1}, POINT{9, 9}, POINT{16, 8}}) {
                POINT at{2 + p.x, 5 + 24 * row + p.y};
                ClientToScreen(dlg, &at);
                EXPECT_EQ(screen.at(at.x, at.y), rgb(GetPixel(mem, 18 + p.x, p.y)))
                    << "row " << row << " at " << p.x << "," << p.y;
            }
        SelectObject(mem, old);
        DeleteObject(bm);
        DeleteDC(mem);
        PostMessage(dlg, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(dlg, IDCANCEL), 0));
    });
    auto r = s.runProgram("320 150");
    EXPECT_TRUE(r.ended);
    EXPECT_TRUE(std::filesystem::exists(png));
}
