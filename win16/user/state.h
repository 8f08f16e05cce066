// USER's share of the Windows state: the window list, classes, activation,
// focus, capture, the system queue and the keyboard state.
#pragma once

#include <array>
#include <functional>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "config.h"
#include "user/caret.h"
#include "user/input.h"
#include "user/menustate.h"
#include "user/timer.h"
#include "user/window.h"

namespace win16::user {

class ScreenOverlay;

// The screen under a CS_SAVEBITS window, saved when it showed
// (user/expose.cpp): `rect` in screen coordinates, its pixels row by row.
struct SavedBits {
    HWND hwnd = 0;
    RECT rect{};
    std::vector<uint32_t> pixels;
};

inline constexpr size_t kPointerSlots = size_t(1) << 16;

struct UserState {
    explicit UserState(const Config& config);
    ~UserState();

    int screenWidth;
    int screenHeight;
    int freeResources;

    std::unordered_map<HWND, std::unique_ptr<Window>> windows;
    HWND desktop = 0;
    // Every task's top-level windows, in the order they were made.
    std::unordered_map<HTASK, std::vector<HWND>> taskWindows;
    // Every task's windows that wait to be painted (user/paint.cpp), so
    // that a task looking for one to paint need not walk all windows.
    std::unordered_map<HTASK, std::vector<HWND>> paintQueues;

    // Registered classes; system classes have instance 0 and `global`.
    std::vector<std::unique_ptr<WindowClass>> classes;
    ATOM nextAtom = 0xC000;

    HWND active = 0;
    HWND focus = 0;
    HWND capture = 0;
    HTASK activeTask = 0;

    // The system queue: input the front end has fed and no task has read.
    std::deque<InputEvent> systemQueue;
    // Key state as of the last input message read: bit 0x80 down, 0x01 toggled.
    std::array<BYTE, 256> keyState{};
    // Key state as the keyboard has it now (GetAsyncKeyState).
    std::array<BYTE, 256> asyncKeyState{};
    POINT cursor{0, 0};

    // Double-click detection: the last button press.
    struct LastClick {
        UINT message = 0;
        HWND hwnd = 0;
        DWORD time = 0;
        POINT pt{0, 0};
        bool valid = false;
    } lastClick;

    // The time of the last message a task read, and its cursor position.
    DWORD messageTime = 0;
    POINT messagePos{0, 0};

    // The simulated clock in milliseconds, advanced by the front end.
    DWORD clock = 0;

    // SetTimer's timers and the system's own (user/timer.h), in the order
    // they were set; the numbers SetTimer(NULL, ...) and the system timers
    // are given come from one counter.
    std::vector<Timer> timers;
    UINT nextTimerNumber = 1;

    // The one caret of the system and the blink time (user/caret.h).
    Caret caret;

    // While a SendMessage crosses from one task to another, the depth of
    // such calls (InSendMessage).
    int interTaskSends = 0;

    // While Windows acts on its own (user::OnItsOwn, windowsOnItsOwn()).
    int onItsOwn = 0;

    // What the shell does to start the task list (SC_TASKLIST, a
    // double-click on the desktop): the window asking, and the point
    // clicked (-1, -1 for none).
    std::function<void(HWND from, int x, int y)> taskListHandler;

    // Pointers handed through lParam as tokens (user/message.h): up to
    // kPointerSlots, the oldest then given again. The slots are made as
    // tokens are handed out (a session hands out a few hundred, and a
    // System is made for every test and fuzz input).
    std::vector<const void*> pointerSlots;
    uint32_t nextPointer = 0;

    // Menus and the menu being tracked (user/menustate.h).
    std::unique_ptr<MenuState> menus = std::make_unique<MenuState>();

    // The icon-title font (user/icontitle.cpp), made on first use.
    HFONT iconTitleFont = 0;
    int iconTitleLineHeight = 0;
    bool iconTitleWrap = true;

    // The bits saved under CS_SAVEBITS windows that show.
    std::vector<SavedBits> savedBits;

    // What is drawn over the windows by inverting pixels (user/overlay.h),
    // and, while windows paint, how deep the painting is and which of them
    // it took off.
    std::vector<ScreenOverlay*> overlays;
    int paintingDepth = 0;
    std::vector<ScreenOverlay*> liftedForPainting;
    // While the fresh-repaint check paints (user/repaintcheck.h).
    bool repaintCheckRunning = false;
    // The framebuffer the check paints into, kept from one check to the
    // next: a check after every event would otherwise make (and the host
    // map afresh) a screen's worth of memory each time.
    std::vector<uint32_t> repaintScratch;
};

UserState& userState();

} // namespace win16::user
