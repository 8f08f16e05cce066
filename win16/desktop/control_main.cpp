// The Control Panel window: the icons of the Windows 3.1 applets in rows,
// the chosen one's description in a status line at the bottom. A click
// chooses an icon, the arrow keys move the choice, a double-click or Enter
// opens it. The stand-in has the Color and Desktop applets; the others are
// shown grayed, and their description says that they are not available.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "desktop/control_internal.h"
#include "kernel/task.h"

namespace win16::desktop::control {

namespace {

constexpr char kClassName[] = "CtlPanelClass";

// One icon of the panel. name serves as the label and, in open(), as the caption that openApplet
// looks for, so an available applet takes its name from the shared caption constants.
struct Applet {
    const char* name;
    const char* description;
    // False grays the label, adds a note to the status line and makes opening the icon beep.
    bool available;
    COLORREF face;    // the icon's colour
    const char* mark; // what the icon shows
};

constexpr Applet kApplets[] = {
    {kColorCaption, "Changes the Windows screen colors", true, RGB(255, 0, 0), ""},
    {"Fonts", "Adds and removes fonts", false, RGB(255, 255, 255), "Aa"},
    {"Ports", "Specifies communications settings for serial ports", false, RGB(0, 128, 128), "COM"},
    {"Mouse", "Changes settings for the mouse", false, RGB(192, 192, 192), "M"},
    {kDesktopCaption, "Changes the appearance of your desktop", true, RGB(0, 128, 128), ""},
    {"Keyboard", "Changes the keyboard repeat rate", false, RGB(192, 192, 192), "Kb"},
    {"Printers", "Installs and configures printers and connections", false, RGB(255, 255, 255),
     "Pr"},
    {"International", "Specifies international settings", false, RGB(0, 0, 255), "Int"},
    {"Date/Time", "Changes the system date and time", false, RGB(255, 255, 0), "12"},
    {"386 Enhanced", "Optimizes Windows for 386 enhanced mode", false, RGB(128, 128, 128), "386"},
    {"Drivers", "Installs and removes device drivers", false, RGB(192, 192, 192), "Drv"},
    {"Sound", "Assigns sounds to system events", false, RGB(255, 255, 0), "Snd"},
};
constexpr int kCount = int(std::size(kApplets));

// The grid of icons in the client area, in pixels.
constexpr int kColumns = 6, kCellWidth = 92, kCellHeight = 66, kMargin = 4, kIcon = 32;
constexpr int kStatusHeight = 22;
// The offset of the window word; a new window's extra bytes are zero, so the first applet starts
// out chosen.
constexpr int kSelectionWord = 0; // the chosen applet's index, in the window's extra bytes

// The remainder keeps the result a valid index into kApplets whatever the window word holds.
int selection(HWND hwnd) {
    return int(GetWindowWord(hwnd, kSelectionWord)) % kCount;
}

// Cells run left to right, then down: index 8 is column 2 of row 1, so its cell starts at x = 4 +
// 2 * 92 = 188 and y = 4 + 66 = 70.
RECT cellRect(int index) {
    int col = index % kColumns, row = index / kColumns;
    int x = kMargin + col * kCellWidth, y = kMargin + row * kCellHeight;
    return RECT{x, y, x + kCellWidth, y + kCellHeight};
}

// The strip under the icon, from 40 to 58 pixels below the cell's top. Painting and invalidating
// both use it, so the highlight is erased exactly where it was drawn.
RECT labelRect(int index) {
    RECT c = cellRect(index);
    return RECT{c.left + 1, c.top + 6 + kIcon + 2, c.right - 1, c.top + 6 + kIcon + 20};
}

// Icon, label and the space around them count as the cell. PtInRect leaves out the right and
// bottom edges, so a point on a shared border belongs to one cell; a point outside the grid gives
// -1.
int appletAt(POINT pt) {
    for (int i = 0; i < kCount; ++i) {
        RECT c = cellRect(i);
        if (PtInRect(&c, pt))
            return i;
    }
    return -1;
}

void fill(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

// Leaves the text colour black after drawing a mark, so the caller sets its own before the label.
// The mark relies on the transparent background mode paintPanel sets.
void drawIcon(HDC dc, const Applet& a, int x, int y) {
    RECT r{x, y, x + kIcon, y + kIcon};
    fill(dc, r, a.face);
    FrameRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    if (std::strcmp(a.name, kColorCaption) == 0) {
        // Color: three bands of the primary colours.
        const COLORREF bands[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
        for (int i = 0; i < 3; ++i)
            fill(dc, RECT{x + 4 + i * 8, y + 4, x + 12 + i * 8, y + 28}, bands[i]);
    } else if (std::strcmp(a.name, kDesktopCaption) == 0) {
        // Desktop: a screen with a window on it.
        fill(dc, RECT{x + 4, y + 5, x + 28, y + 23}, RGB(0, 0, 128));
        fill(dc, RECT{x + 8, y + 8, x + 20, y + 18}, RGB(255, 255, 255));
        fill(dc, RECT{x + 12, y + 24, x + 20, y + 28}, RGB(64, 64, 64));
    } else {
        SetTextColor(dc, RGB(0, 0, 0));
        DrawText(dc, a.mark, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void paintPanel(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    SetBkMode(dc, TRANSPARENT);
    int chosen = selection(hwnd);
    for (int i = 0; i < kCount; ++i) {
        const Applet& a = kApplets[i];
        RECT c = cellRect(i);
        drawIcon(dc, a, (c.left + c.right - kIcon) / 2, c.top + 6);
        RECT label = labelRect(i);
        if (i == chosen) {
            fill(dc, label, GetSysColor(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(dc, GetSysColor(a.available ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        }
        DrawText(dc, a.name, -1, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The status line: the chosen applet's description.
    RECT status{0, client.bottom - kStatusHeight, client.right, client.bottom};
    fill(dc, status, GetSysColor(COLOR_BTNFACE));
    RECT rule{0, status.top, client.right, status.top + 1};
    fill(dc, rule, GetSysColor(COLOR_WINDOWFRAME));
    const Applet& a = kApplets[chosen];
    std::string text = a.description;
    if (!a.available)
        text += " (not available in this Windows)";
    RECT line{6, status.top + 1, client.right - 6, status.bottom};
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawText(dc, text.c_str(), -1, &line, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    EndPaint(hwnd, &ps);
}

// Stores a new choice and marks what depends on it for repainting: the old label, the new label
// and the status line. Icons look the same chosen or not and are left out. An index past an end is
// clamped, so Left on icon 0 asks for -1, gets 0 and changes nothing.
void choose(HWND hwnd, int index) {
    int old = selection(hwnd);
    index = std::clamp(index, 0, kCount - 1);
    if (index == old)
        return;
    SetWindowWord(hwnd, kSelectionWord, WORD(index));
    RECT a = labelRect(old), b = labelRect(index);
    InvalidateRect(hwnd, &a, TRUE);
    InvalidateRect(hwnd, &b, TRUE);
    RECT client;
    GetClientRect(hwnd, &client);
    RECT status{0, client.bottom - kStatusHeight, client.right, client.bottom};
    InvalidateRect(hwnd, &status, TRUE);
}

void open(HWND hwnd, int index) {
    const Applet& a = kApplets[index];
    if (!a.available) {
        MessageBeep(0);
        return;
    }
    openApplet(a.name, hwnd);
}

LRESULT CALLBACK panelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: paintPanel(hwnd); return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            int i = appletAt(POINT{short(LOWORD(lParam)), short(HIWORD(lParam))});
            if (i >= 0) {
                choose(hwnd, i);
                if (msg == WM_LBUTTONDBLCLK)
                    open(hwnd, i);
            }
            return 0;
        }
        case WM_KEYDOWN: {
            int i = selection(hwnd);
            switch (wParam) {
                case VK_LEFT: choose(hwnd, i - 1); break;
                case VK_RIGHT: choose(hwnd, i + 1); break;
                // Tested here because the clamp in choose would move sideways: Up on icon 3 would
                // give -3 and land on 0 instead of staying.
                case VK_UP: choose(hwnd, i - kColumns >= 0 ? i - kColumns : i); break;
                // Down on icon 8 gives 14, past the last index 11, and stays likewise.
                case VK_DOWN: choose(hwnd, i + kColumns < kCount ? i + kColumns : i); break;
                case VK_HOME: choose(hwnd, 0); break;
                case VK_END: choose(hwnd, kCount - 1); break;
                case VK_RETURN: open(hwnd, i); break;
                default: break;
            }
            return 0;
        }
        case WM_DESTROY: windowClosing(hwnd); return 0;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

HWND createMainWindow() {
    kernel::Task& t = kernel::currentTask();
    WNDCLASS wc{};
    // CS_DBLCLKS is what makes the system send WM_LBUTTONDBLCLK. The redraw styles repaint the
    // whole client area on a resize, as the status line follows the bottom edge.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = panelProc;
    wc.cbWndExtra = 2;
    wc.hInstance = t.instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = kClassName;
    RegisterClass(&wc);

    int rows = (kCount + kColumns - 1) / kColumns;
    // The client area wanted: 8 + 6 * 92 = 560 wide and 8 + 2 * 66 + 22 = 162 high.
    // AdjustWindowRect then grows it by frame and caption, moving left and top below 0, which is
    // why the size is taken from differences.
    RECT r{0, 0, 2 * kMargin + kColumns * kCellWidth,
           2 * kMargin + rows * kCellHeight + kStatusHeight};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    int w = r.right - r.left, h = r.bottom - r.top;
    // Centred across, with a third of the spare height above. WS_VISIBLE is absent, so the window
    // starts hidden.
    return CreateWindow(kClassName, kMainCaption, WS_OVERLAPPEDWINDOW,
                        (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                        (GetSystemMetrics(SM_CYSCREEN) - h) / 3, w, h, 0, 0, t.instance, nullptr);
}

} // namespace win16::desktop::control
