/*
 * Runs the menu tests in a simulated system, with windows that record their messages and with
 * input that is queued in advance or played while the tasks wait. recordProc adds each message to
 * the global list, offers it to the onMessage hook and otherwise passes it to DefWindowProc. The
 * constructor installs the steps as front end, resets both globals and registers the classes,
 * which must precede any window. The window makers pump and then clear the list, so a test starts
 * from silence.
 */
#include "menu_fixture.h"

#include <sstream>

#include "gdi/gdi.h"
#include "user/input.h"
#include "user/state.h"

namespace menutest {

std::vector<Heard> heard;
std::function<LRESULT(HWND, UINT, WPARAM, LPARAM, bool*)> onMessage;

namespace {

// The message is recorded before the hook runs, so handled ones are listed too. The hook's result
// counts only if it sets handled.
LRESULT CALLBACK recordProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    heard.push_back(Heard{h, m, w, l});
    if (onMessage) {
        bool handled = false;
        LRESULT r = onMessage(h, m, w, l, &handled);
        if (handled)
            return r;
    }
    return DefWindowProc(h, m, w, l);
}

void registerClasses(HINSTANCE instance) {
    WNDCLASS wc{};
    wc.lpfnWndProc = recordProc;
    wc.hInstance = instance;
    // A system colour index plus one stands for its brush.
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = "MenuTestWindow";
    RegisterClass(&wc);
    wc.style = CS_NOCLOSE;
    wc.lpszClassName = "MenuTestNoClose";
    RegisterClass(&wc);
}

bool isMenuMessage(UINT m) {
    switch (m) {
        case WM_INITMENU:
        case WM_INITMENUPOPUP:
        case WM_MENUSELECT:
        case WM_MENUCHAR:
        case WM_ENTERIDLE:
        case WM_COMMAND:
        case WM_SYSCOMMAND:
        case WM_ACTIVATEAPP: return true;
        default: return false;
    }
}

} // namespace

bool Steps::idle() {
    if (next_ >= steps_.size())
        return false;
    // The step is copied and next_ advanced before the call, because a step may append steps,
    // moving the vector's storage, or wait itself and re-enter idle.
    auto step = steps_[next_++];
    step();
    return true;
}

MenuTest::MenuTest() : scope(system) {
    system.frontEnd = &steps;
    heard.clear();
    onMessage = nullptr;
    registerClasses(win16::kernel::currentTask().instance);
}

MenuTest::~MenuTest() {
    // Hooks may capture a test's locals by reference, and those are gone by now.
    onMessage = nullptr;
    heard.clear();
}

// The rectangle holds corners while CreateWindow takes a size: the default 100, 80, 400, 300 makes
// a window of 300 by 220.
HWND MenuTest::make(const char* title, DWORD style, HWND owner, RECT r, UINT classStyle) {
    const char* cls = (classStyle & CS_NOCLOSE) ? "MenuTestNoClose" : "MenuTestWindow";
    HWND h = CreateWindow(cls, title, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                          owner, 0, win16::kernel::currentTask().instance, nullptr);
    if (!(style & WS_CHILD))
        ShowWindow(h, SW_SHOWNORMAL);
    pump();
    heard.clear();
    return h;
}

// Later calls find the task by name, so it is created and its classes registered once.
HTASK MenuTest::otherTask() {
    for (win16::kernel::Task* t : win16::kernel::tasks())
        if (t->name == "OTHER")
            return t->handle;
    win16::kernel::Task& t = win16::kernel::createAppTask("OTHER");
    win16::kernel::TaskScope s(t);
    registerClasses(t.instance);
    return t.handle;
}

HWND MenuTest::makeOther(const char* title, RECT r) {
    HTASK t = otherTask();
    HWND h;
    {
        win16::kernel::TaskScope s(t);
        h = CreateWindow("MenuTestWindow", title, WS_OVERLAPPEDWINDOW, r.left, r.top,
                         r.right - r.left, r.bottom - r.top, 0, 0, win16::kernel::task(t)->instance,
                         nullptr);
        ShowWindow(h, SW_SHOWNORMAL);
    }
    pump();
    heard.clear();
    return h;
}

void MenuTest::pump() {
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}

std::vector<Heard> MenuTest::menuMessages() const {
    std::vector<Heard> out;
    for (const Heard& h : heard) {
        // The commands that open a system menu are not part of its protocol.
        UINT sc = h.wParam & 0xFFF0;
        if (h.msg == WM_SYSCOMMAND && (sc == SC_KEYMENU || sc == SC_MOUSEMENU))
            continue;
        if (isMenuMessage(h.msg))
            out.push_back(h);
    }
    return out;
}

std::string MenuTest::describe(const std::vector<Heard>& list) {
    std::ostringstream s;
    // std::dec at the end of each line keeps the next index decimal.
    for (size_t i = 0; i < list.size(); ++i)
        s << i << ": hwnd " << list[i].hwnd << " msg 0x" << std::hex << list[i].msg << " w 0x"
          << list[i].wParam << " l 0x" << DWORD(list[i].lParam) << std::dec << "\n";
    return s.str();
}

void MenuTest::key(WORD vk) {
    win16::user::queueKey(vk, true);
    win16::user::queueKey(vk, false);
}

void MenuTest::click(POINT pt) {
    win16::user::queueMouseMove(pt.x, pt.y);
    win16::user::queueButton(pt.x, pt.y, true);
    win16::user::queueButton(pt.x, pt.y, false);
}

POINT centre(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The screen holds red in the high byte and COLORREF in the low one: 0x112233 becomes 0x332211.
COLORREF screenPixel(int x, int y) {
    uint32_t p = win16::gdi::screen().at(x, y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

} // namespace menutest
