/*
 * Builds a fresh simulated system for each test, drives it with queued input and records what the
 * parent window hears. Helpers put mouse and key events in the system queue, and pump() then
 * dispatches them until the controls have reacted and painted. On the way parentProc writes
 * selected messages to a log and answers from a settings struct. Both are globals because a window
 * procedure has no access to the test object, so SetUp must reset them before a window exists.
 * Tests read results back from the log, from window text or from screen pixels.
 */
#include "fixture.h"

#include "support/repaint.h"

#include "gdi/gdi.h"
#include "user/input.h"
#include "user/internal.h"
#include "user/message.h"

namespace controlstest {

namespace {

std::vector<Heard> gLog;
ParentAnswers gAnswers;

// Messages outside this list still reach parentProc but leave no trace, so heard() returns nothing
// for them. A test that needs another message must add it here.
bool recorded(UINT msg) {
    switch (msg) {
        case WM_COMMAND:
        case WM_VSCROLL:
        case WM_HSCROLL:
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_DELETEITEM:
        case WM_COMPAREITEM:
        case WM_LBUTTONDOWN:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM: return true;
        default: return false;
    }
}

LRESULT CALLBACK parentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Logged before it is answered, and with the raw lParam: the structure that a WM_DRAWITEM
    // refers to is not copied.
    if (recorded(msg))
        gLog.push_back(Heard{hwnd, msg, wParam, lParam});
    switch (msg) {
        case WM_MEASUREITEM:
            if (gAnswers.itemHeight)
                if (auto* mi = win16::user::paramPointer<MEASUREITEMSTRUCT>(lParam))
                    mi->itemHeight = UINT(gAnswers.itemHeight);
            return TRUE;
        case WM_DRAWITEM:
            // The cast to short makes an itemID of 0xFFFF print as "-1" instead of "65535".
            if (auto* di = win16::user::paramPointer<DRAWITEMSTRUCT>(lParam))
                gAnswers.drawnItems.push_back(std::to_string(short(di->itemID)) + ":" +
                                              std::to_string(di->itemAction) + ":" +
                                              std::to_string(di->itemState));
            return TRUE;
        case WM_CTLCOLOR:
            if (gAnswers.ctlBrush)
                return gAnswers.ctlBrush;
            break;
        default: break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

std::vector<Heard>& parentLog() {
    return gLog;
}
ParentAnswers& parentAnswers() {
    return gAnswers;
}

uint32_t rgb(int r, int g, int b) {
    // The parts are not masked, so each must be 0 to 255: rgb(255, 128, 0) gives 0xFF8000.
    return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

uint32_t sysRgb(int colorIndex) {
    // A COLORREF has red in its low byte, the reverse of the framebuffer: 0x00800000 becomes
    // 0x00000080.
    COLORREF c = win16::gdi::sysColor(colorIndex);
    return rgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

void ControlsTest::SetUp() {
    gLog.clear();
    gAnswers = ParentAnswers{};
    win16::Config config;
    // Must come before the System is built, since the configuration is handed to its constructor.
    configure(config);
    system = std::make_unique<win16::System>(config);
    scope = std::make_unique<win16::SystemScope>(*system);
    win16::kernel::Task& t = win16::kernel::createAppTask("controls");
    taskScope = std::make_unique<win16::kernel::TaskScope>(t);
    instance = t.instance;
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = parentProc;
    wc.hInstance = instance;
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = "ControlsTestParent";
    // A failed ASSERT returns from SetUp with parent still 0. TearDown runs even then, hence its
    // checks.
    ASSERT_TRUE(RegisterClass(&wc));
    parent = CreateWindow("ControlsTestParent", "Parent", WS_OVERLAPPEDWINDOW, 20, 20, 500, 400, 0,
                          0, instance, nullptr);
    ASSERT_TRUE(parent);
    ShowWindow(parent, SW_SHOWNORMAL);
    pump();
}

void ControlsTest::TearDown() {
    // Whatever the test did, the screen it leaves, once everything is
    // painted, is what its windows paint.
    if (system) {
        pump();
        EXPECT_TRUE(orvotest::screenIsFresh("at the end of the test"));
    }
    if (IsWindow(parent))
        DestroyWindow(parent);
    // The reverse of the order in SetUp, so that the System outlives the scopes set up on it.
    taskScope.reset();
    scope.reset();
    system.reset();
}

HWND ControlsTest::make(const char* cls, const char* text, DWORD style, int x, int y, int cx,
                        int cy, int id) {
    HWND h = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent, HMENU(id),
                          instance, nullptr);
    // ASSERT cannot be used in a function that returns a value, so after a failure the caller goes
    // on with a null handle.
    EXPECT_TRUE(h) << cls << " " << text;
    pump();
    return h;
}

void ControlsTest::pump() {
    MSG m;
    for (int guard = 0; guard < 100000; ++guard) {
        if (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
            continue;
        }
        // An empty message queue is not enough: raw input may still wait in the system queue, and
        // then the loop peeks again. The guard turns an endless stream of messages into a test
        // failure instead of a hang.
        if (win16::user::userState().systemQueue.empty())
            return;
    }
    ADD_FAILURE() << "the queue never ran empty";
}

namespace {
POINT toScreen(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return p;
}
} // namespace

void ControlsTest::press(HWND hwnd, int x, int y, int button) {
    POINT p = toScreen(hwnd, x, y);
    win16::user::queueMouseMove(p.x, p.y);
    win16::user::queueButton(p.x, p.y, true, button);
    pump();
}

void ControlsTest::release(HWND hwnd, int x, int y, int button) {
    POINT p = toScreen(hwnd, x, y);
    win16::user::queueMouseMove(p.x, p.y);
    win16::user::queueButton(p.x, p.y, false, button);
    pump();
}

void ControlsTest::move(HWND hwnd, int x, int y) {
    POINT p = toScreen(hwnd, x, y);
    win16::user::queueMouseMove(p.x, p.y);
    pump();
}

void ControlsTest::click(HWND hwnd, int x, int y) {
    POINT p = toScreen(hwnd, x, y);
    win16::user::queueMouseMove(p.x, p.y);
    // Both halves are queued before pump() runs, so the release is already waiting while the press
    // is handled.
    win16::user::queueButton(p.x, p.y, true);
    win16::user::queueButton(p.x, p.y, false);
    pump();
}

void ControlsTest::doubleClick(HWND hwnd, int x, int y) {
    // Keeps an earlier click from pairing with the first one here. The wait at the end does the
    // same for the click that follows.
    wait();
    POINT p = toScreen(hwnd, x, y);
    win16::user::queueMouseMove(p.x, p.y);
    for (int i = 0; i < 2; ++i) {
        win16::user::queueButton(p.x, p.y, true);
        win16::user::queueButton(p.x, p.y, false);
    }
    pump();
    wait();
}

void ControlsTest::key(WORD vk) {
    win16::user::queueKey(vk, true);
    win16::user::queueKey(vk, false);
    pump();
}

void ControlsTest::keyDown(WORD vk) {
    win16::user::queueKey(vk, true);
    pump();
}

void ControlsTest::keyUp(WORD vk) {
    win16::user::queueKey(vk, false);
    pump();
}

void ControlsTest::type(const std::string& s) {
    for (char c : s)
        win16::user::queueTypedChar(BYTE(c));
    pump();
}

void ControlsTest::wait(DWORD ms) {
    win16::user::userState().clock += ms;
}

uint32_t ControlsTest::pixel(HWND hwnd, int x, int y) {
    POINT p = toScreen(hwnd, x, y);
    return win16::gdi::screen().at(p.x, p.y);
}

int ControlsTest::count(HWND hwnd, RECT r, uint32_t color) {
    // The right and bottom edges are left out, so {0, 16, 118, 32} covers 118 * 16 = 1888 pixels.
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += pixel(hwnd, x, y) == color;
    return n;
}

std::string ControlsTest::text(HWND hwnd) {
    char buf[512] = {};
    GetWindowText(hwnd, buf, sizeof buf);
    return buf;
}

std::vector<Heard> ControlsTest::heard(UINT msg) {
    std::vector<Heard> out;
    // Copies the matches and leaves the log as it is; forget() is what empties it.
    for (const Heard& h : gLog)
        if (h.msg == msg)
            out.push_back(h);
    return out;
}

std::vector<WORD> ControlsTest::codes(HWND from) {
    std::vector<WORD> out;
    for (const Heard& h : gLog)
        if (h.msg == WM_COMMAND && LOWORD(h.lParam) == from)
            out.push_back(h.code());
    return out;
}

void ControlsTest::forget() {
    // Drops what was recorded but keeps itemHeight and ctlBrush, so the parent goes on answering
    // the same way.
    gLog.clear();
    gAnswers.drawnItems.clear();
}

} // namespace controlstest
