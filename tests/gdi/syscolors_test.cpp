// The system colours: the Windows Default scheme and its brushes.
#include "gdi_fixture.h"

namespace {

TEST(SysColorsTest, TheWindowsDefaultScheme) {
    struct Row {
        int index;
        const char* name;
        COLORREF color;
    } rows[] = {
        {COLOR_SCROLLBAR, "COLOR_SCROLLBAR", RGB(192, 192, 192)},
        {COLOR_BACKGROUND, "COLOR_BACKGROUND", RGB(192, 192, 192)},
        {COLOR_ACTIVECAPTION, "COLOR_ACTIVECAPTION", RGB(0, 0, 128)},
        {COLOR_INACTIVECAPTION, "COLOR_INACTIVECAPTION", RGB(255, 255, 255)},
        {COLOR_MENU, "COLOR_MENU", RGB(255, 255, 255)},
        {COLOR_WINDOW, "COLOR_WINDOW", RGB(255, 255, 255)},
        {COLOR_WINDOWFRAME, "COLOR_WINDOWFRAME", RGB(0, 0, 0)},
        {COLOR_MENUTEXT, "COLOR_MENUTEXT", RGB(0, 0, 0)},
        {COLOR_WINDOWTEXT, "COLOR_WINDOWTEXT", RGB(0, 0, 0)},
        {COLOR_CAPTIONTEXT, "COLOR_CAPTIONTEXT", RGB(255, 255, 255)},
        {COLOR_ACTIVEBORDER, "COLOR_ACTIVEBORDER", RGB(192, 192, 192)},
        {COLOR_INACTIVEBORDER, "COLOR_INACTIVEBORDER", RGB(192, 192, 192)},
        {COLOR_APPWORKSPACE, "COLOR_APPWORKSPACE", RGB(255, 255, 255)},
        {COLOR_HIGHLIGHT, "COLOR_HIGHLIGHT", RGB(0, 0, 128)},
        {COLOR_HIGHLIGHTTEXT, "COLOR_HIGHLIGHTTEXT", RGB(255, 255, 255)},
        {COLOR_BTNFACE, "COLOR_BTNFACE", RGB(192, 192, 192)},
        {COLOR_BTNSHADOW, "COLOR_BTNSHADOW", RGB(128, 128, 128)},
        {COLOR_GRAYTEXT, "COLOR_GRAYTEXT", RGB(128, 128, 128)},
        {COLOR_BTNTEXT, "COLOR_BTNTEXT", RGB(0, 0, 0)},
        {COLOR_INACTIVECAPTIONTEXT, "COLOR_INACTIVECAPTIONTEXT", RGB(0, 0, 0)},
        {COLOR_BTNHIGHLIGHT, "COLOR_BTNHIGHLIGHT", RGB(255, 255, 255)},
    };
    win16::System system;
    win16::SystemScope scope(system);
    for (const Row& row : rows) {
        EXPECT_EQ(GetSysColor(row.index), row.color) << row.name;
        HBRUSH brush = win16::gdi::sysColorBrush(row.index);
        LOGBRUSH lb{};
        ASSERT_EQ(GetObject(brush, sizeof lb, &lb), int(sizeof lb)) << row.name;
        EXPECT_EQ(lb.lbColor, row.color) << row.name;
        EXPECT_TRUE(DeleteObject(brush));
        EXPECT_EQ(GetObject(brush, sizeof lb, &lb), int(sizeof lb)) << row.name << " survives";
    }
    EXPECT_EQ(GetSysColor(-1), DWORD(0));
    EXPECT_EQ(GetSysColor(21), DWORD(0));
    EXPECT_EQ(win16::gdi::sysColorBrush(21), 0);
}

TEST(SysColorsTest, TheScreenStartsInTheDesktopColour) {
    win16::System system;
    win16::SystemScope scope(system);
    EXPECT_EQ(win16::gdi::screen().at(0, 0), 0xC0C0C0u);
    EXPECT_EQ(win16::gdi::screen().at(639, 479), 0xC0C0C0u);
}

} // namespace
