// The system bitmaps: LoadBitmap(NULL, MAKEINTRESOURCE(OBM_xxx)), drawn as
// the Windows 3.1 VGA driver draws them. Each call makes a new bitmap that
// the caller owns and may delete.
//
// The pictures (light grey faces, white highlights, dark grey shadows,
// black glyphs; frame lines between caption parts are the window
// manager's, not the bitmaps'):
//   OBM_CLOSE        36 × 18: two system-menu boxes. x 0-17: an
//                    application window's, a long white bar ("space bar")
//                    with a black outline and a dark grey shadow; x 18-35:
//                    a document window's, the same with a short bar
//                    ("hyphen").
//   OBM_OLD_CLOSE    36 × 18: the same two boxes in the flat Windows 2 look.
//   OBM_UPARROW, DNARROW, LFARROW, RGARROW   17 × 17 scroll-bar arrow
//                    buttons: a black frame, a raised face, a black arrow
//                    with a stem. The D forms are pressed (flat, the arrow
//                    one pixel down and right), the I forms inactive (the
//                    arrow dark grey).
//   OBM_REDUCE, ZOOM, RESTORE   18 × 18 caption buttons: a raised face with
//                    a black triangle down (minimize), up (maximize), or
//                    up over down (restore); the D forms pressed.
//   OBM_CHECKBOXES   52 × 39: 13 × 13 cells on white, four across (clear,
//                    checked, clear and pressed, checked and pressed) and
//                    three down (check box with an X, radio button with a
//                    dot, three-state box whose checked cell is the grayed
//                    X); pressed cells have a doubled outline.
//   OBM_CHECK        14 × 14 monochrome: the menu check mark.
//   OBM_MNARROW      14 × 14 monochrome: the cascading-menu arrow.
//   OBM_COMBO        17 × 17: the combo box's drop-down button, an arrow
//                    down over a bar, framed like the scroll arrows.
//   OBM_SIZE         17 × 17: the size box, flat grey with the sizing glyph
//                    (two overlapping squares).
//   OBM_BTSIZE       17 × 17: the same as a framed raised button.
//   OBM_BTNCORNERS   5 × 5 monochrome: the rounded corner ring of buttons.
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "gdi/bitmap.h"
#include "gdi/canvas.h"
#include "gdi/state.h"

namespace win16::gdi {

namespace {

enum class Direction { Up, Down, Left, Right };

// The scroll-bar arrow: a triangle four rows deep on a stem three wide,
// 7 × 7, pointing up; the other directions are turns of it.
constexpr std::array<const char*, 7> kUpArrow = {
    "...#...", "..###..", ".#####.", "#######", "..###..", "..###..", "..###..",
};

bool arrowInk(Direction d, int x, int y) {
    switch (d) {
        case Direction::Up: return kUpArrow[size_t(y)][x] == '#';
        case Direction::Down: return kUpArrow[size_t(6 - y)][x] == '#';
        case Direction::Left: return kUpArrow[size_t(x)][y] == '#';
        case Direction::Right: return kUpArrow[size_t(6 - x)][y] == '#';
    }
    return false;
}

void arrow(Canvas& c, Direction d, int x, int y, uint32_t color) {
    for (int oy = 0; oy < 7; ++oy)
        for (int ox = 0; ox < 7; ++ox)
            if (arrowInk(d, ox, oy))
                c.set(x + ox, y + oy, color);
}

enum class ButtonState { Normal, Pressed, Inactive };

// A 17 × 17 button: black frame, then the face.
Canvas framedButton(ButtonState state) {
    Canvas c(17, 17, kBlack);
    if (state == ButtonState::Pressed)
        c.pressed(1, 1, 16, 16);
    else
        c.raised(1, 1, 16, 16);
    return c;
}

Canvas scrollArrow(Direction d, ButtonState state) {
    Canvas c = framedButton(state);
    int shift = state == ButtonState::Pressed ? 1 : 0;
    arrow(c, d, 5 + shift, 5 + shift, state == ButtonState::Inactive ? kDarkGrey : kBlack);
    return c;
}

// A triangle pointing up (rows of width 1, 3, 5 …) or down.
void triangle(Canvas& c, int centerX, int top, int rows, bool up, uint32_t color) {
    for (int r = 0; r < rows; ++r) {
        int half = up ? r : rows - 1 - r;
        c.fill(centerX - half, top + r, centerX + half + 1, top + r + 1, color);
    }
}

enum class Caption { Reduce, Zoom, Restore };

Canvas captionButton(Caption kind, bool pressed) {
    Canvas c(18, 18, kLightGrey);
    if (pressed)
        c.pressed(0, 0, 18, 18);
    else
        c.raised(0, 0, 18, 18);
    int s = pressed ? 1 : 0;
    switch (kind) {
        case Caption::Reduce: triangle(c, 8 + s, 6 + s, 5, false, kBlack); break;
        case Caption::Zoom: triangle(c, 8 + s, 6 + s, 5, true, kBlack); break;
        case Caption::Restore:
            triangle(c, 8 + s, 4 + s, 4, true, kBlack);
            triangle(c, 8 + s, 9 + s, 4, false, kBlack);
            break;
    }
    return c;
}

// One system-menu box at x: a bar from `left` to `right` (exclusive),
// outlined, with its shadow below and to the right.
void menuBar(Canvas& c, int x, int left, int right, bool flat) {
    if (flat) {
        c.fill(x + left + 1, 8, x + right - 1, 10, kBlack);
        return;
    }
    c.frame(x + left, 7, x + right, 11, kBlack);
    c.fill(x + left + 1, 8, x + right - 1, 10, kWhite);
    c.fill(x + left + 1, 11, x + right + 1, 12, kDarkGrey);
    c.fill(x + right, 8, x + right + 1, 12, kDarkGrey);
}

Canvas closeBoxes(bool flat) {
    Canvas c(36, 18, flat ? kWhite : kLightGrey);
    menuBar(c, 0, 2, 15, flat);  // application window: the long bar
    menuBar(c, 18, 5, 12, flat); // document window: the short bar
    return c;
}

Canvas checkBoxes() {
    constexpr int cell = 13;
    Canvas c(cell * 4, cell * 3, kWhite);
    for (int col = 0; col < 4; ++col) {
        bool checked = col % 2 == 1, pushed = col >= 2;
        int x = col * cell;
        // Row 0: the check box; row 2: the three-state box.
        for (int row : {0, 2}) {
            int y = row * cell;
            c.frame(x, y, x + cell, y + cell, kBlack);
            if (pushed)
                c.frame(x + 1, y + 1, x + cell - 1, y + cell - 1, kBlack);
            if (checked) {
                uint32_t ink = row == 0 ? kBlack : kDarkGrey;
                int inset = pushed ? 2 : 1;
                for (int i = inset; i < cell - inset; ++i) {
                    c.set(x + i, y + i, ink);
                    c.set(x + cell - 1 - i, y + i, ink);
                }
            }
        }
        // Row 1: the radio button.
        int y = cell;
        c.disc(x, y, cell, kWhite);
        c.ring(x, y, cell, kBlack);
        if (pushed)
            c.ring(x + 1, y + 1, cell - 2, kBlack);
        if (checked)
            c.disc(x + 4, y + 4, 5, kBlack);
    }
    return c;
}

Canvas checkMark() {
    Canvas c(14, 14, kWhite);
    c.shape(1, 3,
            {
                "..........##",
                ".........###",
                "........###.",
                ".##....###..",
                ".###..###...",
                "..######....",
                "...####.....",
                "....##......",
            },
            kBlack);
    return c;
}

Canvas menuArrow() {
    Canvas c(14, 14, kWhite);
    for (int i = 0; i < 4; ++i)
        c.fill(5 + i, 3 + i, 6 + i, 11 - i, kBlack);
    return c;
}

Canvas comboButton() {
    Canvas c = framedButton(ButtonState::Normal);
    triangle(c, 8, 5, 4, false, kBlack);
    c.fill(5, 10, 12, 11, kBlack);
    return c;
}

void sizeGlyph(Canvas& c) {
    c.fill(6, 6, 14, 14, kWhite);
    c.frame(6, 6, 14, 14, kBlack);
    c.frame(3, 3, 10, 10, kBlack);
    c.fill(4, 4, 9, 9, kWhite);
}

Canvas sizeBox(bool button) {
    Canvas c = button ? framedButton(ButtonState::Normal) : Canvas(17, 17, kLightGrey);
    sizeGlyph(c);
    return c;
}

Canvas buttonCorners() {
    Canvas c(5, 5, kWhite);
    c.shape(0, 0, {".###.", "#...#", "#...#", "#...#", ".###."}, kBlack);
    return c;
}

std::optional<Canvas> picture(int id, bool* mono) {
    *mono = false;
    switch (id) {
        case OBM_CLOSE: return closeBoxes(false);
        case OBM_OLD_CLOSE: return closeBoxes(true);
        case OBM_UPARROW: return scrollArrow(Direction::Up, ButtonState::Normal);
        case OBM_DNARROW: return scrollArrow(Direction::Down, ButtonState::Normal);
        case OBM_LFARROW: return scrollArrow(Direction::Left, ButtonState::Normal);
        case OBM_RGARROW: return scrollArrow(Direction::Right, ButtonState::Normal);
        case OBM_UPARROWD: return scrollArrow(Direction::Up, ButtonState::Pressed);
        case OBM_DNARROWD: return scrollArrow(Direction::Down, ButtonState::Pressed);
        case OBM_LFARROWD: return scrollArrow(Direction::Left, ButtonState::Pressed);
        case OBM_RGARROWD: return scrollArrow(Direction::Right, ButtonState::Pressed);
        case OBM_UPARROWI: return scrollArrow(Direction::Up, ButtonState::Inactive);
        case OBM_DNARROWI: return scrollArrow(Direction::Down, ButtonState::Inactive);
        case OBM_LFARROWI: return scrollArrow(Direction::Left, ButtonState::Inactive);
        case OBM_RGARROWI: return scrollArrow(Direction::Right, ButtonState::Inactive);
        case OBM_REDUCE: return captionButton(Caption::Reduce, false);
        case OBM_ZOOM: return captionButton(Caption::Zoom, false);
        case OBM_RESTORE: return captionButton(Caption::Restore, false);
        case OBM_REDUCED: return captionButton(Caption::Reduce, true);
        case OBM_ZOOMD: return captionButton(Caption::Zoom, true);
        case OBM_RESTORED: return captionButton(Caption::Restore, true);
        case OBM_CHECKBOXES: return checkBoxes();
        case OBM_COMBO: return comboButton();
        case OBM_SIZE: return sizeBox(false);
        case OBM_BTSIZE: return sizeBox(true);
        case OBM_CHECK: *mono = true; return checkMark();
        case OBM_MNARROW: *mono = true; return menuArrow();
        case OBM_BTNCORNERS: *mono = true; return buttonCorners();
        default: return std::nullopt;
    }
}

// A picture as LoadBitmap hands it out.
struct SystemPicture {
    int width = 0;
    int height = 0;
    bool mono = false;
    std::vector<uint32_t> pixels;
};

// The pictures are fixed drawings, the same in every System, and the window
// manager loads one for each caption button and scroll arrow it paints:
// each is drawn once in the process and copied from then on.
const SystemPicture* systemPicture(int id) {
    static std::map<int, std::optional<SystemPicture>> drawn;
    auto it = drawn.find(id);
    if (it == drawn.end()) {
        bool mono = false;
        std::optional<SystemPicture> p;
        if (std::optional<Canvas> c = picture(id, &mono))
            p = SystemPicture{c->width(), c->height(), mono, std::move(c->pixels())};
        it = drawn.emplace(id, std::move(p)).first;
    }
    return it->second ? &*it->second : nullptr;
}

} // namespace

} // namespace win16::gdi

using namespace win16::gdi;

// With an instance: the module's own bitmaps. The program's resource
// script holds none, so only the system bitmaps (no instance) exist.
extern "C" HBITMAP WINAPI LoadBitmap(HINSTANCE hinst, LPCSTR lpszBitmap) {
    uintptr_t name = reinterpret_cast<uintptr_t>(lpszBitmap);
    if (hinst || name > 0xFFFF)
        return 0;
    const SystemPicture* p = systemPicture(int(name));
    if (!p)
        return 0;
    gdiState(); // the stock objects before the bitmap's handle
    return createBitmapObject(p->width, p->height, p->mono, p->pixels);
}
