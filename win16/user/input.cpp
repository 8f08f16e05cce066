// Input: the system queue, the mouse and keyboard messages made from it,
// double-clicks, mouse activation and the key state.
#include <array>
#include <cstdlib>
#include <cstring>

#include "kernel/task.h"
#include "system.h"
#include "user/internal.h"

namespace win16::user {

DWORD now() {
    return userState().clock;
}

void queueInput(InputEvent e) {
    e.time = userState().clock;
    UserState& u = userState();
    // The keyboard's own state changes as the key moves, before any task
    // reads the message (GetAsyncKeyState).
    if (e.kind == InputEvent::Kind::KeyDown)
        u.asyncKeyState[e.vk & 0xFF] |= 0x80;
    if (e.kind == InputEvent::Kind::KeyUp)
        u.asyncKeyState[e.vk & 0xFF] &= BYTE(~0x80);
    u.systemQueue.push_back(e);
}

void queueMouseMove(int x, int y) {
    InputEvent e;
    e.kind = InputEvent::Kind::MouseMove;
    e.pt = POINT{x, y};
    queueInput(e);
}

void queueButton(int x, int y, bool down, int button) {
    InputEvent e;
    e.kind = down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
    e.pt = POINT{x, y};
    e.button = button;
    queueInput(e);
}

void queueKey(WORD vk, bool down) {
    InputEvent e;
    e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    e.vk = vk;
    queueInput(e);
}

namespace {

// The US keyboard: the unshifted and shifted character of each key.
struct KeyChars {
    WORD vk;
    char plain;
    char shifted;
};
constexpr KeyChars kKeyboard[] = {
    {'0', '0', ')'},      {'1', '1', '!'},         {'2', '2', '@'},         {'3', '3', '#'},
    {'4', '4', '$'},      {'5', '5', '%'},         {'6', '6', '^'},         {'7', '7', '&'},
    {'8', '8', '*'},      {'9', '9', '('},         {VK_SPACE, ' ', ' '},    {0xBA, ';', ':'},
    {0xBB, '=', '+'},     {0xBC, ',', '<'},        {0xBD, '-', '_'},        {0xBE, '.', '>'},
    {0xBF, '/', '?'},     {0xC0, '`', '~'},        {0xDB, '[', '{'},        {0xDC, '\\', '|'},
    {0xDD, ']', '}'},     {0xDE, '\'', '"'},       {VK_RETURN, '\r', '\r'}, {VK_BACK, '\b', '\b'},
    {VK_TAB, '\t', '\t'}, {VK_ESCAPE, 0x1B, 0x1B},
};

} // namespace

WORD vkForChar(BYTE ch, bool* shift) {
    *shift = false;
    if (ch >= 'a' && ch <= 'z')
        return WORD(ch - 'a' + 'A');
    if (ch >= 'A' && ch <= 'Z') {
        *shift = true;
        return ch;
    }
    for (const KeyChars& k : kKeyboard) {
        if (k.plain == char(ch))
            return k.vk;
        if (k.shifted == char(ch)) {
            *shift = true;
            return k.vk;
        }
    }
    return 0;
}

BYTE charForKey(WORD vk, bool shift) {
    if (vk >= 'A' && vk <= 'Z')
        return BYTE(shift ? vk : vk - 'A' + 'a');
    for (const KeyChars& k : kKeyboard)
        if (k.vk == vk)
            return BYTE(shift ? k.shifted : k.plain);
    return 0;
}

void queueTypedChar(BYTE ch) {
    bool shift = false;
    WORD vk = vkForChar(ch, &shift);
    if (!vk) {
        InputEvent e;
        e.kind = InputEvent::Kind::Char;
        e.ch = ch;
        queueInput(e);
        return;
    }
    bool shiftHeld = userState().asyncKeyState[VK_SHIFT] & 0x80;
    if (shift && !shiftHeld)
        queueKey(VK_SHIFT, true);
    queueKey(vk, true);
    queueKey(vk, false);
    if (shift && !shiftHeld)
        queueKey(VK_SHIFT, false);
}

namespace {

// The deepest visible child of `w` under the screen point.
HWND childAt(Window& w, POINT pt) {
    for (HWND c : w.children) {
        Window* cw = window(c);
        if (!cw || !(cw->style & WS_VISIBLE) || !PtInRect(&cw->rect, pt))
            continue;
        if (PtInRect(&cw->client, pt) && !(cw->style & WS_MINIMIZE))
            if (HWND deeper = childAt(*cw, pt))
                return deeper;
        return c;
    }
    return 0;
}

HWND windowAt(POINT pt) {
    for (HWND h : topLevelWindows()) {
        Window* w = window(h);
        if (!w || !(w->style & WS_VISIBLE) || !PtInRect(&w->rect, pt))
            continue;
        // An icon shows none of its children.
        if (PtInRect(&w->client, pt) && !(w->style & WS_MINIMIZE))
            if (HWND c = childAt(*w, pt))
                return c;
        return h;
    }
    return desktopHandle();
}

// Passes a point that a window is transparent for (HTTRANSPARENT) to the
// next window beneath it: a sibling further down, or the parent.
HWND beneath(HWND hwnd, POINT pt) {
    Window* w = window(hwnd);
    if (!w || !w->parent)
        return desktopHandle();
    Window* p = window(w->parent);
    auto& list = p->children;
    bool after = false;
    for (HWND s : list) {
        if (s == hwnd) {
            after = true;
            continue;
        }
        Window* sw = window(s);
        if (after && sw && (sw->style & WS_VISIBLE) && PtInRect(&sw->rect, pt))
            return s;
    }
    return p->hwnd;
}

const WORD kButtonVk[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
const UINT kDownMsg[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};

void applyKeyState(const InputEvent& e, std::array<BYTE, 256>& ks) {
    bool down = e.kind == InputEvent::Kind::KeyDown || e.kind == InputEvent::Kind::ButtonDown;
    bool up = e.kind == InputEvent::Kind::KeyUp || e.kind == InputEvent::Kind::ButtonUp;
    if (!down && !up)
        return;
    bool key = e.kind == InputEvent::Kind::KeyDown || e.kind == InputEvent::Kind::KeyUp;
    BYTE vk = BYTE(key ? e.vk : kButtonVk[e.button % 3]);
    if (down) {
        if (!(ks[vk] & 0x80))
            ks[vk] ^= 0x01;
        ks[vk] |= 0x80;
    } else {
        ks[vk] &= BYTE(~0x80);
    }
}

WPARAM mouseKeys(const std::array<BYTE, 256>& ks) {
    WPARAM k = 0;
    if (ks[VK_LBUTTON] & 0x80)
        k |= MK_LBUTTON;
    if (ks[VK_RBUTTON] & 0x80)
        k |= MK_RBUTTON;
    if (ks[VK_MBUTTON] & 0x80)
        k |= MK_MBUTTON;
    if (ks[VK_SHIFT] & 0x80)
        k |= MK_SHIFT;
    if (ks[VK_CONTROL] & 0x80)
        k |= MK_CONTROL;
    return k;
}

bool filteredOut(const MSG& m, HWND filter, UINT min, UINT max) {
    if (filter && m.hwnd != filter && !isDescendant(filter, m.hwnd))
        return true;
    if ((min || max) && (m.message < min || m.message > max))
        return true;
    return false;
}

} // namespace

// Turns the event at the head of the system queue into a message. The
// event is consumed (and the key state, activation and double-click
// tracking change) only when its message is taken: by `reader` with
// `remove`, or by another task, which handles it at once.
InputResult takeInput(HTASK reader, MSG* out, HWND filter, UINT min, UINT max, bool remove) {
    UserState& u = userState();
    if (u.systemQueue.empty())
        return InputResult::None;
    InputEvent e = u.systemQueue.front();
    std::array<BYTE, 256> after = u.keyState;
    applyKeyState(e, after);
    MSG m{};
    m.time = e.time;
    m.pt = u.cursor;

    auto drop = [&] {
        u.systemQueue.pop_front();
        u.keyState = after;
        return InputResult::Others;
    };

    if (e.kind == InputEvent::Kind::KeyDown || e.kind == InputEvent::Kind::KeyUp ||
        e.kind == InputEvent::Kind::Char) {
        HWND target = u.focus ? u.focus : u.active;
        if (!window(target))
            return drop();
        bool alt = (after[VK_MENU] & 0x80) || e.vk == VK_MENU;
        bool ctrl = after[VK_CONTROL] & 0x80;
        bool down = e.kind == InputEvent::Kind::KeyDown;
        m.hwnd = target;
        if (e.kind == InputEvent::Kind::Char) {
            m.message = WM_CHAR;
            m.wParam = e.ch;
            m.lParam = 1;
        } else {
            // Alt makes system keys; so does any key when no window has the
            // focus (the active window then hears it).
            bool sys = (alt && !ctrl) || !u.focus;
            m.message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
            m.wParam = e.vk;
            DWORD lp = 1;
            if (alt)
                lp |= 1u << 29;
            if (!down)
                lp |= 3u << 30;
            else if (u.keyState[e.vk & 0xFF] & 0x80)
                lp |= 1u << 30; // a repeat: the key was down already
            m.lParam = LPARAM(lp);
        }
    } else {
        // The mouse.
        u.cursor = e.pt;
        m.pt = e.pt;
        HWND target = u.capture;
        LRESULT hit = HTCLIENT;
        if (!target) {
            target = windowAt(e.pt);
            for (int guard = 0; guard < 64; ++guard) {
                hit = sendMessage(target, WM_NCHITTEST, 0, MAKELONG(e.pt.x, e.pt.y));
                if (hit != HTTRANSPARENT || target == desktopHandle())
                    break;
                target = beneath(target, e.pt);
            }
        }
        Window* w = window(target);
        if (!w)
            return drop();
        bool down = e.kind == InputEvent::Kind::ButtonDown;
        int b = e.button % 3;

        // A disabled window takes no mouse input: a press on it beeps.
        Window* top = topLevel(w);
        bool disabled = (w->style & WS_DISABLED) || (top && (top->style & WS_DISABLED));
        if (disabled && !u.capture) {
            if (down)
                MessageBeep(0);
            return drop();
        }
        bool client = hit == HTCLIENT;
        UINT msg;
        bool dbl = false;
        if (e.kind == InputEvent::Kind::MouseMove) {
            msg = WM_MOUSEMOVE;
        } else if (down) {
            msg = kDownMsg[b];
            // A double-click: a second press of the same button on the same
            // window, soon enough and close enough to the first; in the
            // client area only for classes that ask for them.
            const UserState::LastClick& last = u.lastClick;
            dbl = last.valid && last.message == msg && last.hwnd == target &&
                  DWORD(e.time - last.time) <= GetDoubleClickTime() &&
                  std::abs(e.pt.x - last.pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                  std::abs(e.pt.y - last.pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2 &&
                  (!client || (w->cls->style & CS_DBLCLKS));
            if (dbl)
                msg += 2; // WM_xBUTTONDBLCLK
        } else {
            msg = kDownMsg[b] + 1;
        }
        m.hwnd = target;
        if (client) {
            m.message = msg;
            m.wParam = mouseKeys(after);
            m.lParam = MAKELONG(e.pt.x - w->client.left, e.pt.y - w->client.top);
        } else {
            m.message = msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
            m.wParam = WPARAM(hit);
            m.lParam = MAKELONG(e.pt.x, e.pt.y);
        }
        bool ours = w->task == reader;
        if (ours && filteredOut(m, filter, min, max))
            return InputResult::None;
        if (ours && !remove) {
            *out = m;
            return InputResult::Ours;
        }
        // The press is taken: it activates and counts for double-clicks.
        if (down) {
            u.lastClick = dbl ? UserState::LastClick{}
                              : UserState::LastClick{msg, target, e.time, e.pt, true};
            if (top && top->hwnd != u.active && top->hwnd != desktopHandle() && !u.capture) {
                LRESULT r =
                    sendMessage(target, WM_MOUSEACTIVATE, top->hwnd, MAKELONG(hit, kDownMsg[b]));
                if (r != MA_NOACTIVATE && window(top->hwnd) && canActivate(*top))
                    activateWindow(top->hwnd, WA_CLICKACTIVE);
                if (r == MA_ACTIVATEANDEAT || !window(target))
                    return drop();
            }
        }
    }

    Window* w = window(m.hwnd);
    if (!w)
        return drop();
    if (w->task == reader) {
        if (filteredOut(m, filter, min, max))
            return InputResult::None;
        *out = m;
        if (remove) {
            u.systemQueue.pop_front();
            u.keyState = after;
            u.messageTime = m.time;
            u.messagePos = m.pt;
        }
        return InputResult::Ours;
    }
    drop();
    kernel::Task* t = kernel::task(w->task);
    if (t && t->running) {
        kernel::TaskScope scope(*t);
        deliverToApp(m);
    }
    return InputResult::Others;
}

} // namespace win16::user

using namespace win16;
using namespace win16::user;

extern "C" {

HWND WINAPI WindowFromPoint(POINT pt) {
    return windowAt(pt);
}

HWND WINAPI ChildWindowFromPoint(HWND hwndParent, POINT pt) {
    Window* p = window(hwndParent);
    if (!p)
        return 0;
    POINT s{pt.x + p->client.left, pt.y + p->client.top};
    if (!PtInRect(&p->rect, s))
        return 0;
    // Hidden and disabled children count too, as in Windows 3.1.
    for (HWND c : p->children)
        if (Window* cw = window(c); cw && PtInRect(&cw->rect, s))
            return c;
    return hwndParent;
}

int WINAPI GetKeyState(int vkey) {
    // The state byte as a signed char: down is negative (-128, or -127 when
    // also toggled).
    return int(static_cast<signed char>(userState().keyState[vkey & 0xFF] & 0x81));
}

int WINAPI GetAsyncKeyState(int vkey) {
    return int(static_cast<signed char>(userState().asyncKeyState[vkey & 0xFF] & 0x80));
}

void WINAPI GetCursorPos(POINT FAR* lppt) {
    if (lppt)
        *lppt = userState().cursor;
}

void WINAPI SetCursorPos(int x, int y) {
    userState().cursor = POINT{x, y};
}

} // extern "C"
