// The system colours: the Windows Default scheme and its brushes.
#include "gdi_fixture.h"

namespace {

// Every colour is checked twice, as a number and as the colour of its brush, since drawing may use
// either and the two must agree.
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
    // A new System starts from the defaults, whatever another test has set. The scope refers to
    // it, so it is declared second and ends first.
    win16::System system;
    win16::SystemScope scope(system);
    for (const Row& row : rows) {
        EXPECT_EQ(GetSysColor(row.index), row.color) << row.name;
        HBRUSH brush = win16::gdi::sysColorBrush(row.index);
        LOGBRUSH lb{};
        ASSERT_EQ(GetObject(brush, sizeof lb, &lb), int(sizeof lb)) << row.name;
        EXPECT_EQ(lb.lbColor, row.color) << row.name;
        // These brushes are shared, so deleting one reports success but leaves it usable. A
        // program that deletes a brush it did not make does no harm to the others.
        EXPECT_TRUE(DeleteObject(brush));
        EXPECT_EQ(GetObject(brush, sizeof lb, &lb), int(sizeof lb)) << row.name << " survives";
    }
    // The 21 elements have indexes 0 to 20, and these calls try just outside both ends. The 0 for
    // a bad index is also the value of black, so GetSysColor alone cannot tell them apart.
    EXPECT_EQ(GetSysColor(-1), DWORD(0));
    EXPECT_EQ(GetSysColor(21), DWORD(0));
    EXPECT_EQ(win16::gdi::sysColorBrush(21), 0);
}

// Nothing has been drawn yet, so opposite corners show the colour that the screen is filled with
// at the start: 192 is 0xC0 in each channel.
TEST(SysColorsTest, TheScreenStartsInTheDesktopColour) {
    win16::System system;
    win16::SystemScope scope(system);
    EXPECT_EQ(win16::gdi::screen().at(0, 0), 0xC0C0C0u);
    EXPECT_EQ(win16::gdi::screen().at(639, 479), 0xC0C0C0u);
}

} // namespace

// SetSysColors and WIN.INI's [colors]: the colours and their brushes
// change, every top-level window hears of it, everything is repainted in
// the new colours, and a Windows that starts reads [colors].
#include <algorithm>

#include "kernel/task.h"
#include "support/files.h"
#include "support/sandbox.h"
#include "user/internal.h"
#include "user/syscolors.h"

namespace {

using orvotest::AppWindow;
using orvotest::Sandbox;

// Counts the messages of one kind that the sandbox has recorded for a window, so that a test can
// tell one delivery from none or from two.
int received(Sandbox& box, HWND h, UINT msg) {
    auto all = box.received(h);
    return int(
        std::count_if(all.begin(), all.end(), [&](const MSG& m) { return m.message == msg; }));
}

TEST(SetSysColorsTest, ChangesTheColoursAndTheirBrushes) {
    win16::System system;
    win16::SystemScope scope(system);
    // The handle is taken before the change, to show that a program that kept it paints in the new
    // colour without asking again.
    HBRUSH brush = win16::gdi::sysColorBrush(COLOR_ACTIVECAPTION);
    // The bad index 99 stands between two good ones, so the test shows that it is passed over and
    // does not end the loop. The last colour has a flag in its high byte, which must not come back
    // from GetSysColor.
    const int indexes[] = {COLOR_ACTIVECAPTION, 99, COLOR_BTNFACE};
    const COLORREF colors[] = {RGB(0, 128, 0), RGB(1, 2, 3), RGB(255, 255, 0) | 0x02000000};
    SetSysColors(3, indexes, colors);
    EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), RGB(0, 128, 0));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(255, 255, 0)) << "no flag byte kept";
    EXPECT_EQ(win16::gdi::sysColorBrush(COLOR_ACTIVECAPTION), brush) << "the same handle";
    LOGBRUSH lb{};
    GetObject(brush, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, RGB(0, 128, 0));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255)) << "the others stay";
}

TEST(SetSysColorsTest, EveryTopLevelWindowHearsAndEverythingIsRepainted) {
    Sandbox box;
    box.boot();
    // The windows cover the states in which a message could be missed: hidden, minimized, normal,
    // owned and child. An owned window is still top-level, so the popup must hear the change,
    // while the window with a parent must not.
    HWND hidden = box.addWindow("NETDDE", AppWindow{"NetDDE", {0, 0, 100, 60}, SW_HIDE});
    HWND icon =
        box.addWindow("TERMINAL", AppWindow{"Terminal", {60, 60, 300, 200}, SW_SHOWMINIMIZED});
    HWND notepad = box.addWindow("NOTEPAD", AppWindow{"Notepad", {40, 40, 340, 240}});
    AppWindow find{"Find", {100, 100, 300, 200}};
    find.owner = notepad;
    HWND popup = box.addWindow("NOTEPAD", find);
    AppWindow inside{"", {10, 10, 60, 40}};
    inside.parent = notepad;
    HWND child = box.addWindow("NOTEPAD", inside);
    box.settle();
    SetActiveWindow(notepad);
    // Activation changes the caption's colour, so its painting has to finish before pixels are
    // read.
    box.settle();
    RECT caption = win16::user::captionRect(*win16::user::window(notepad));
    POINT onCaption{caption.left + 40, (caption.top + caption.bottom) / 2};
    // Reading both points before the change shows that they really lie on the active caption and
    // on the bare desktop, so the later readings mean something.
    EXPECT_EQ(win16::gdi::screen().at(onCaption.x, onCaption.y), 0x000080u);
    EXPECT_EQ(win16::gdi::screen().at(600, 10), 0xC0C0C0u) << "the desktop";

    const int indexes[] = {COLOR_ACTIVECAPTION, COLOR_BACKGROUND};
    const COLORREF colors[] = {RGB(0, 128, 0), RGB(0, 128, 128)};
    {
        // The change is made as the TERMINAL task, so NOTEPAD's windows hear of it from another
        // program. The scope closes before settle() lets the tasks run.
        win16::kernel::TaskScope scope(box.appTask("TERMINAL"));
        SetSysColors(2, indexes, colors);
    }
    box.settle();
    // The count must be exactly one, so a window reached by two routes, as an owned one might be,
    // would fail as surely as one left out.
    for (HWND h : {hidden, icon, notepad, popup})
        EXPECT_EQ(received(box, h, WM_SYSCOLORCHANGE), 1) << h;
    EXPECT_EQ(received(box, child, WM_SYSCOLORCHANGE), 0) << "top-level windows only";
    EXPECT_EQ(win16::gdi::screen().at(onCaption.x, onCaption.y), 0x008000u);
    EXPECT_EQ(win16::gdi::screen().at(600, 10), 0x008080u);
}

// WIN.INI's [colors] as a Windows starts: each key that holds three
// numbers 0–255 between blanks sets its element; any other value leaves
// the default.
TEST(SetSysColorsTest, AWindowsThatStartsReadsWinIniColors) {
    struct Case {
        const char* key;
        const char* value;
        int index;
        COLORREF want;
    };
    // The first five are good, one of them with a tab and extra blanks. For the rest, the wanted
    // colour is the default, because a bad value changes nothing: it is neither clamped nor used
    // in part.
    const Case cases[] = {
        {"ActiveTitle", "0 128 0", COLOR_ACTIVECAPTION, RGB(0, 128, 0)},
        {"ButtonFace", "  255\t255 0 ", COLOR_BTNFACE, RGB(255, 255, 0)},
        {"Background", "0 0 128", COLOR_BACKGROUND, RGB(0, 0, 128)},
        {"InactiveTitleText", "128 128 128", COLOR_INACTIVECAPTIONTEXT, RGB(128, 128, 128)},
        {"ButtonHilight", "192 192 192", COLOR_BTNHIGHLIGHT, RGB(192, 192, 192)},
        {"Window", "256 0 0", COLOR_WINDOW, RGB(255, 255, 255)},   // out of range
        {"WindowText", "1 2", COLOR_WINDOWTEXT, RGB(0, 0, 0)},     // two numbers
        {"Menu", "1 2 3 4", COLOR_MENU, RGB(255, 255, 255)},       // four
        {"MenuText", "a b c", COLOR_MENUTEXT, RGB(0, 0, 0)},       // not numbers
        {"Hilight", "-1 0 0", COLOR_HIGHLIGHT, RGB(0, 0, 128)},    // a sign
        {"GrayText", "1,2,3", COLOR_GRAYTEXT, RGB(128, 128, 128)}, // commas
        {"TitleText", "", COLOR_CAPTIONTEXT, RGB(255, 255, 255)},  // empty
    };
    // A section stands before [colors], so the reader has to find the right one and not just take
    // the file's first keys.
    std::string ini = "[windows]\r\nBeep=yes\r\n\r\n[colors]\r\n";
    for (const Case& c : cases)
        ini += std::string(c.key) + "=" + c.value + "\r\n";
    Sandbox box;
    // The file must be in place before boot(), as the colours are read while Windows starts.
    testfiles::writeFile(box.root / "c" / "WINDOWS" / "WIN.INI", ini);
    box.boot();
    for (const Case& c : cases)
        EXPECT_EQ(GetSysColor(c.index), c.want) << c.key << "=" << c.value;
    box.settle();
    // No window was added, so the middle of the screen is desktop and shows the value given for
    // Background.
    EXPECT_EQ(win16::gdi::screen().at(320, 240), 0x000080u) << "the desktop paints in it";
}

// The task list (the program) repaints in new colours like every window:
// its caption and its task buttons' faces, while it waits for input.
TEST(SetSysColorsTest, TheTaskListRepaintsInTheNewColours) {
    Sandbox box;
    box.boot();
    for (int i = 0; i < 3; ++i)
        box.addWindow("APP" + std::to_string(i),
                      AppWindow{"Window " + std::to_string(i), {20 + 30 * i, 20, 300, 200}});
    // The steps below fill these in. They start as 0, which matches neither expected colour, so
    // steps that never ran would fail the test.
    uint32_t caption = 0, face = 0;
    // The steps given to then() run during runProgram(), in the order given: the first changes the
    // colours, the second looks at the result. Their references to caption and face hold because
    // both outlive that call.
    box.frontEnd.then([&] {
        const int indexes[] = {COLOR_ACTIVECAPTION, COLOR_BTNFACE};
        const COLORREF colors[] = {RGB(128, 0, 0), RGB(0, 255, 255)};
        win16::kernel::TaskScope scope(box.appTask("APP0"));
        SetSysColors(2, indexes, colors);
    });
    box.frontEnd.then([&] {
        HWND dlg = orvotest::topDialog();
        ASSERT_TRUE(dlg);
        RECT r;
        GetWindowRect(dlg, &r);
        // A few pixels in from the dialog's top left corner is past its frame and on the caption.
        caption = win16::gdi::screen().at(r.left + 6, r.top + 4);
        HWND first = GetDlgItem(dlg, 7001);
        ASSERT_TRUE(first);
        GetWindowRect(first, &r);
        // GetWindowRect gives screen coordinates, so they can be used on the screen's pixels
        // directly. The point is near the button's lower left corner, inside its edge.
        face = win16::gdi::screen().at(r.left + 4, r.bottom - 5);
        // Cancel ends the task list, so runProgram() can return. The message is posted and not
        // sent, so this step finishes before the dialog acts on it.
        PostMessage(dlg, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(dlg, IDCANCEL), 0));
    });
    box.runProgram("320 150");
    EXPECT_EQ(caption, 0x800000u);
    EXPECT_EQ(face, 0x00FFFFu);
}

// The text form is red, green and blue in decimal, and reading it gives back the same colour.
// "0128" is refused although its value is within 255, so the form of a number counts as well as
// its size.
TEST(SetSysColorsTest, ProfileColorText) {
    EXPECT_EQ(win16::user::profileColorText(RGB(0, 128, 255)), "0 128 255");
    EXPECT_EQ(win16::user::parseProfileColor("0 128 255"), RGB(0, 128, 255));
    EXPECT_FALSE(win16::user::parseProfileColor("0128 0 0"));
}

} // namespace
