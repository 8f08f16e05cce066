// The caret (user/caret.h): its API, its blink on the simulated clock and
// its drawing by inversion.
#include "user/caret.h"

#include <algorithm>

#include "gdi/bitmap.h"
#include "gdi/gdi.h"
#include "gdi/objects.h"
#include "gdi/state.h"
#include "kernel/task.h"
#include "system.h"
#include "user/internal.h"
#include "user/timer.h"

namespace win16::user {

namespace {

// Windows 3.1 cannot blink faster than its timer's 55 ms tick; a shorter
// blink time is taken as that.
constexpr UINT kShortestBlink = 55;
constexpr UINT kDefaultBlink = 530;

Caret& theCaret() {
    return userState().caret;
}

bool exists(const Caret& c) {
    return c.owner != 0;
}

// Whether the clock is in a visible phase: the first blink time after the
// caret was made or moved, the third, and so on.
bool phaseOn(const Caret& c) {
    DWORD elapsed = userState().clock - c.phaseStart;
    return (elapsed / std::max<UINT>(c.blinkTime, 1)) % 2 == 0;
}

// The 50% halftone a gray caret inverts with: every other pixel, in a
// checkerboard aligned to the screen.
HBRUSH grayBrush() {
    std::vector<uint32_t> bits(64);
    for (size_t i = 0; i < bits.size(); ++i)
        bits[i] = ((i % 8) + (i / 8)) % 2 ? 0 : 0xFFFFFF;
    HBITMAP pattern = gdi::createBitmapObject(8, 8, true, std::move(bits));
    HBRUSH brush = CreatePatternBrush(pattern);
    DeleteObject(pattern);
    return brush;
}

// Inverts the caret's rectangle on the screen, where its owner shows.
void invert(const Caret& c) {
    Window* w = window(c.owner);
    if (!w || !reallyVisible(*w))
        return;
    gdi::Region clip = visibleRegion(*w, true);
    if (clip.empty())
        return;
    HDC dc = gdi::createScreenDC(c.owner, POINT{w->client.left, w->client.top}, clip);
    if (!dc)
        return;
    switch (c.shape) {
        case Caret::Shape::Solid: PatBlt(dc, c.pos.x, c.pos.y, c.width, c.height, DSTINVERT); break;
        case Caret::Shape::Gray: {
            HBRUSH gray = grayBrush();
            HGDIOBJ old = SelectObject(dc, gray);
            PatBlt(dc, c.pos.x, c.pos.y, c.width, c.height, PATINVERT);
            SelectObject(dc, old);
            DeleteObject(gray);
            break;
        }
        case Caret::Shape::Bitmap: {
            HDC mem = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(mem, c.bitmap);
            BitBlt(dc, c.pos.x, c.pos.y, c.width, c.height, mem, 0, 0, SRCINVERT);
            SelectObject(mem, old);
            DeleteDC(mem);
            break;
        }
    }
    gdi::releaseScreenDC(dc);
}

// Makes the screen show what the caret's state and the clock say: its
// inversion on when it is shown, its owner visible and the phase visible;
// off otherwise.
void refresh() {
    Caret& c = theCaret();
    Window* w = exists(c) ? window(c.owner) : nullptr;
    bool wanted = w && c.hidden == 0 && reallyVisible(*w) && phaseOn(c);
    if (wanted == c.onScreen)
        return;
    invert(c);
    c.onScreen = wanted;
}

// Starts the visible phase now, with the blink timer's periods from now.
void restartBlink(Caret& c) {
    if (c.timer)
        killSystemTimer(c.timer);
    c.phaseStart = userState().clock;
    c.timer = setSystemTimer(c.blinkTime, refresh);
}

// Takes the caret away: off the screen when `draw`, its timer and its
// bitmap freed. The blink time stays.
void removeCaret(bool draw) {
    Caret& c = theCaret();
    if (!exists(c))
        return;
    if (draw && c.onScreen)
        invert(c);
    if (c.timer)
        killSystemTimer(c.timer);
    if (c.bitmap)
        DeleteObject(c.bitmap);
    UINT blinkTime = c.blinkTime;
    unsigned serial = c.serial;
    c = Caret{};
    c.blinkTime = blinkTime;
    c.serial = serial;
}

// Whether the current task may change the caret through a call that names
// no window: only when a window of that task owns it.
bool ownedByCurrentTask(const Caret& c) {
    Window* w = window(c.owner);
    return w && w->task == kernel::currentTaskHandle();
}

// HideCaret and ShowCaret act on the caret when `hwnd` owns it, or with a
// null `hwnd` when a window of the current task does.
bool names(const Caret& c, HWND hwnd) {
    if (!exists(c))
        return false;
    return hwnd ? hwnd == c.owner : ownedByCurrentTask(c);
}

// The caret's copy of a bitmap the caller may delete afterwards.
HBITMAP copyBitmap(HBITMAP source, int* width, int* height) {
    gdi::Bitmap* b = gdi::gdiState().objects.get<gdi::Bitmap>(source);
    if (!b)
        return 0;
    HBITMAP copy = gdi::createBitmapObject(b->width, b->height, b->mono, b->pixels);
    if (copy) {
        *width = b->width;
        *height = b->height;
    }
    return copy;
}

} // namespace

CaretInfo caretInfo() {
    const Caret& c = theCaret();
    CaretInfo i;
    i.owner = c.owner;
    i.width = c.width;
    i.height = c.height;
    i.pos = c.pos;
    i.hidden = c.hidden;
    i.onScreen = c.onScreen;
    i.shape = c.shape;
    return i;
}

void destroyCaretOf(HWND hwnd) {
    if (hwnd && theCaret().owner == hwnd)
        removeCaret(false);
}

CaretOffScreen::CaretOffScreen(HWND owner) {
    Caret& c = theCaret();
    if (!exists(c) || (owner && c.owner != owner))
        return;
    serial_ = c.serial;
    ++c.hidden;
    refresh();
}

CaretOffScreen::~CaretOffScreen() {
    Caret& c = theCaret();
    if (!serial_ || !exists(c) || c.serial != serial_ || c.hidden == 0)
        return;
    --c.hidden;
    refresh();
}

void loadCaretBlinkTime() {
    UINT ms = GetProfileInt("windows", "CursorBlinkRate", int(kDefaultBlink));
    theCaret().blinkTime = std::max(ms, kShortestBlink);
}

} // namespace win16::user

using namespace win16;
using namespace win16::user;

extern "C" {

// Makes the caret for `hwnd`, destroying any caret before it (whichever
// window had it). `hbmp` 0 makes a solid caret and 1 a gray one, `nWidth`
// × `nHeight` (0 for the width or height of a window border); any other
// value is a bitmap, whose size the caret takes. The caret starts hidden
// at (0, 0).
void WINAPI CreateCaret(HWND hwnd, HBITMAP hbmp, int nWidth, int nHeight) {
    if (!window(hwnd))
        return;
    removeCaret(true);
    Caret& c = theCaret();
    c.owner = hwnd;
    c.serial += 1;
    c.width = nWidth > 0 ? nWidth : GetSystemMetrics(SM_CXBORDER);
    c.height = nHeight > 0 ? nHeight : GetSystemMetrics(SM_CYBORDER);
    if (hbmp == HBITMAP(1)) {
        c.shape = Caret::Shape::Gray;
    } else if (hbmp) {
        c.bitmap = copyBitmap(hbmp, &c.width, &c.height);
        // A handle that is no bitmap makes a solid caret of the size asked.
        c.shape = c.bitmap ? Caret::Shape::Bitmap : Caret::Shape::Solid;
    }
    c.hidden = 1;
    restartBlink(c);
}

// Destroys the caret if a window of the current task owns it.
void WINAPI DestroyCaret(void) {
    if (ownedByCurrentTask(theCaret()))
        removeCaret(true);
}

void WINAPI HideCaret(HWND hwnd) {
    Caret& c = theCaret();
    if (!names(c, hwnd))
        return;
    ++c.hidden;
    refresh();
}

// Undoes one HideCaret (a new caret counts as hidden once); showing a
// caret that is not hidden does nothing.
void WINAPI ShowCaret(HWND hwnd) {
    Caret& c = theCaret();
    if (!names(c, hwnd) || c.hidden == 0)
        return;
    --c.hidden;
    refresh();
}

// Moves the caret (in its owner's client coordinates) if a window of the
// current task owns it. A move starts the visible phase afresh, so the
// caret shows at once where the typing goes; a move to where it already is
// changes nothing.
void WINAPI SetCaretPos(int x, int y) {
    Caret& c = theCaret();
    if (!ownedByCurrentTask(c) || (c.pos.x == x && c.pos.y == y))
        return;
    if (c.onScreen) {
        invert(c);
        c.onScreen = false;
    }
    c.pos = POINT{x, y};
    restartBlink(c);
    refresh();
}

void WINAPI GetCaretPos(POINT FAR* lppt) {
    if (lppt)
        *lppt = theCaret().pos;
}

void WINAPI SetCaretBlinkTime(UINT uMSeconds) {
    Caret& c = theCaret();
    c.blinkTime = std::max(uMSeconds, kShortestBlink);
    if (!exists(c))
        return;
    restartBlink(c);
    refresh();
}

UINT WINAPI GetCaretBlinkTime(void) {
    return theCaret().blinkTime;
}

} // extern "C"
