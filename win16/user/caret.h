// The caret: the one blinking mark in the system that shows where the
// keyboard's input goes, owned by one window at a time (CreateCaret,
// DestroyCaret, ShowCaret, HideCaret, SetCaretPos, GetCaretPos,
// SetCaretBlinkTime, GetCaretBlinkTime).
//
// As in Windows 3.1 the caret is drawn by inverting the screen: a solid
// caret inverts every pixel of its rectangle, a gray one every other pixel
// (the 50% halftone), a bitmap caret XORs its bitmap on (SRCINVERT). It is
// drawn through a DC on the owner's client area, so it shows only where
// the owner does. A new caret is hidden (its hide count is 1); ShowCaret
// and HideCaret count, and it shows when the count is 0.
//
// The blink is a system timer of the caret's blink time (530 ms unless
// WIN.INI's [windows] CursorBlinkRate says otherwise). Whether the caret
// is in its visible phase is a function of the simulated clock: it shows
// for the first blink time after it was made or moved, is off for the
// next, and so on. Hiding and showing it again leaves that phase alone,
// so that painting (BeginPaint hides the caret of the window it paints,
// EndPaint shows it again) gives back the picture it had: a repaint of
// the whole screen comes out in the same blink state. Windows 3.1 starts
// the blink afresh when ShowCaret shows it; this stand-in does so only
// when the caret is made or moves (as it does on every key typed).
//
// What the inversion is drawn over can change under it (a window painted
// over the caret, pixels put back). The rule that keeps the picture true
// is Windows' own: whoever paints where the caret is does it with the
// caret hidden. The owner's painting does (BeginPaint, and the controls
// that draw at once through GetDC hide it first); so does the menu loop,
// whose menus save the screen beneath them. Anything else that reads the
// screen to put it back later (saved bits) does it inside a CaretOffScreen.
#pragma once

#include <windows.h>

namespace win16::user {

// The caret's part of USER's state (UserState::caret).
struct Caret {
    enum class Shape { Solid, Gray, Bitmap };
    HWND owner = 0; // 0: there is no caret
    Shape shape = Shape::Solid;
    int width = 0, height = 0;
    HBITMAP bitmap = 0; // Shape::Bitmap: the caret's own copy of the picture
    POINT pos{0, 0};    // in the owner's client area
    int hidden = 1;
    bool onScreen = false; // its inversion is on the screen now
    DWORD phaseStart = 0;  // when it was made or last moved: its visible phase began
    UINT timer = 0;        // the blink's system timer
    unsigned serial = 0;   // counts the carets made, so that a guard knows its own
    UINT blinkTime = 530;  // the system's blink time, kept while carets come and go
};

// The caret as it stands: its owner (0 when there is none), its size, its
// place in the owner's client area, its hide count and whether its
// inversion is on the screen now.
struct CaretInfo {
    HWND owner = 0;
    int width = 0;
    int height = 0;
    POINT pos{0, 0};
    int hidden = 0;
    bool onScreen = false;
    Caret::Shape shape = Caret::Shape::Solid;
};
CaretInfo caretInfo();

// Forgets the caret of a window that is being destroyed (without drawing:
// the window's pixels are no longer its own).
void destroyCaretOf(HWND hwnd);

// Takes the caret's inversion off the screen for the object's lifetime and
// puts it back (as the clock's phase says) afterwards: the caret of
// `owner`, or with 0 the caret whoever owns it. A caret made meanwhile is
// not touched.
class CaretOffScreen {
  public:
    explicit CaretOffScreen(HWND owner = 0);
    ~CaretOffScreen();
    CaretOffScreen(const CaretOffScreen&) = delete;
    CaretOffScreen& operator=(const CaretOffScreen&) = delete;

  private:
    unsigned serial_ = 0; // the caret hidden, 0 for none
};

// The blink time WIN.INI's [windows] CursorBlinkRate gives (530 ms when it
// names none), as USER reads it when Windows starts.
void loadCaretBlinkTime();

} // namespace win16::user
