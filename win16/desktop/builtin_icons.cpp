// The built-in desktop's icons (desktop/builtin_icons.h), drawn here in
// the 16 VGA colours on a transparent ground.
#include "desktop/builtin_icons.h"

#include <cstdlib>
#include <initializer_list>

#include "gdi/canvas.h"

namespace win16::desktop {

namespace {

using gdi::Canvas;

// The VGA's colours.
constexpr uint32_t kBlack = 0x000000, kDarkRed = 0x800000, kDarkGreen = 0x008000, kOlive = 0x808000,
                   kNavy = 0x000080, kTeal = 0x008080, kLight = 0xC0C0C0, kDark = 0x808080,
                   kRed = 0xFF0000, kGreen = 0x00FF00, kYellow = 0xFFFF00, kBlue = 0x0000FF,
                   kCyan = 0x00FFFF, kWhite = 0xFFFFFF;
// A colour no picture uses: what is left of it is transparent.
constexpr uint32_t kClear = 0x123456;

// Rows of a picture, a letter a pixel: k black, r dark red, g dark green,
// y olive, b navy, c teal, l light grey, d dark grey, R red, G green,
// Y yellow, B blue, C cyan, w white; anything else is left as it is.
void art(Canvas& c, int x, int y, std::initializer_list<const char*> rows) {
    int row = 0;
    for (const char* line : rows) {
        for (int i = 0; line[i]; ++i) {
            uint32_t colour;
            switch (line[i]) {
                case 'k': colour = kBlack; break;
                case 'r': colour = kDarkRed; break;
                case 'g': colour = kDarkGreen; break;
                case 'y': colour = kOlive; break;
                case 'b': colour = kNavy; break;
                case 'c': colour = kTeal; break;
                case 'l': colour = kLight; break;
                case 'd': colour = kDark; break;
                case 'R': colour = kRed; break;
                case 'G': colour = kGreen; break;
                case 'Y': colour = kYellow; break;
                case 'B': colour = kBlue; break;
                case 'C': colour = kCyan; break;
                case 'w': colour = kWhite; break;
                default: continue;
            }
            c.set(x + i, y + row, colour);
        }
        ++row;
    }
}

// A line `width` pixels thick from (x0, y0) to (x1, y1).
void line(Canvas& c, int x0, int y0, int x1, int y1, int width, uint32_t colour) {
    int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    int steps = dx > dy ? dx : dy;
    for (int i = 0; i <= steps; ++i) {
        int x = steps ? x0 + (x1 - x0) * i / steps : x0;
        int y = steps ? y0 + (y1 - y0) * i / steps : y0;
        c.fill(x, y, x + width, y + width, colour);
    }
}

// A sheet: white, framed in black, with a dark grey shadow below and to
// the right.
void sheet(Canvas& c, int left, int top, int right, int bottom) {
    c.fill(left + 1, bottom, right + 1, bottom + 1, kDark);
    c.fill(right, top + 1, right + 1, bottom + 1, kDark);
    c.fill(left, top, right, bottom, kWhite);
    c.frame(left, top, right, bottom, kBlack);
}

gdi::Icon iconOf(Canvas& c) {
    gdi::Icon icon;
    icon.width = c.width();
    icon.height = c.height();
    for (uint32_t p : c.pixels()) {
        bool clear = p == kClear;
        icon.mask.push_back(clear ? 1 : 0);
        icon.color.push_back(clear ? kBlack : p);
    }
    return icon;
}

// A spiral-bound pad of ruled paper.
gdi::Icon notepad() {
    Canvas c(32, 32, kClear);
    sheet(c, 6, 4, 26, 30);
    c.fill(10, 5, 11, 29, kRed); // the margin
    for (int y = 10; y <= 26; y += 4)
        c.fill(7, y, 25, y + 1, kBlue);
    for (int x = 8; x <= 22; x += 4)
        art(c, x, 1, {".kk.", "k..k", "k..k", "k..k", ".kk."});
    return iconOf(c);
}

// A pocket calculator: a display and a keypad, its operator keys red.
gdi::Icon calculator() {
    Canvas c(32, 32, kClear);
    c.fill(8, 30, 27, 31, kDark);
    c.fill(26, 3, 27, 31, kDark);
    c.fill(7, 2, 26, 30, kLight);
    c.frame(6, 1, 26, 30, kBlack);
    c.fill(9, 4, 23, 10, kDarkGreen);
    c.frame(8, 3, 24, 11, kBlack);
    art(c, 15, 5, {"GGG.GGG", "G.G.G.G", "G.G.G.G", "GGG.GGG"});
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            int x = 9 + col * 4, y = 13 + row * 4;
            uint32_t face = col == 3 ? kRed : kWhite;
            c.fill(x, y, x + 3, y + 3, face);
            c.fill(x + 1, y + 3, x + 4, y + 4, kBlack);
            c.fill(x + 3, y + 1, x + 4, y + 4, kBlack);
        }
    return iconOf(c);
}

// A round clock face at ten past ten.
gdi::Icon clock() {
    Canvas c(32, 32, kClear);
    c.disc(1, 1, 30, kNavy);
    c.disc(4, 4, 24, kWhite);
    c.ring(4, 4, 24, kBlack);
    c.fill(15, 5, 17, 8, kBlack);       // 12
    c.fill(24, 15, 27, 17, kBlack);     // 3
    c.fill(15, 24, 17, 27, kBlack);     // 6
    c.fill(5, 15, 8, 17, kBlack);       // 9
    line(c, 15, 15, 10, 11, 2, kBlack); // the hour hand, to ten
    line(c, 15, 15, 22, 8, 1, kBlack);  // the minute hand, to two
    c.fill(15, 15, 17, 17, kRed);
    return iconOf(c);
}

// A stack of index cards, the front one with its red heading line.
gdi::Icon cardfile() {
    Canvas c(32, 32, kClear);
    for (int i = 0; i < 3; ++i) {
        int x = 11 - 4 * i, y = 4 + 5 * i;
        sheet(c, x, y, x + 19, y + 14);
        c.fill(x + 1, y + 3, x + 18, y + 4, kRed);
    }
    for (int y = 20; y <= 26; y += 3)
        c.fill(5, y, 18, y + 1, kBlue);
    return iconOf(c);
}

// Two playing cards: one face down, the ace of hearts over it.
gdi::Icon solitaire() {
    Canvas c(32, 32, kClear);
    c.fill(3, 2, 19, 25, kWhite);
    c.frame(3, 2, 19, 25, kBlack);
    for (int y = 4; y < 23; ++y)
        for (int x = 5; x < 17; ++x)
            c.set(x, y, (x + y) % 2 ? kBlue : kNavy);
    sheet(c, 13, 7, 29, 30);
    art(c, 15, 9, {".R.", "R.R", "RRR", "R.R", "R.R"});
    art(c, 17, 15, {".RR.RR.", "RRRRRRR", "RRRRRRR", "RRRRRRR", ".RRRRR.", "..RRR..", "...R..."});
    return iconOf(c);
}

// A painter's palette with its colours and a brush across it.
gdi::Icon paintbrush() {
    Canvas c(32, 32, kClear);
    c.disc(1, 9, 22, kWhite);
    c.ring(1, 9, 22, kBlack);
    c.disc(6, 21, 5, kClear); // the thumb hole
    c.ring(6, 21, 5, kBlack);
    c.disc(5, 13, 4, kRed);
    c.disc(10, 11, 4, kYellow);
    c.disc(15, 13, 4, kBlue);
    c.disc(17, 19, 4, kGreen);
    c.disc(12, 24, 4, kNavy);
    line(c, 29, 1, 19, 11, 3, kOlive);  // the handle
    line(c, 19, 11, 16, 14, 3, kLight); // the ferrule
    line(c, 16, 14, 13, 17, 3, kBlack); // the bristles
    c.fill(12, 17, 14, 20, kRed);
    return iconOf(c);
}

// A filing cabinet of two drawers, folders in the open top one.
gdi::Icon fileManager() {
    Canvas c(32, 32, kClear);
    c.fill(7, 30, 27, 31, kDark);
    c.fill(26, 5, 27, 31, kDark);
    c.fill(6, 4, 26, 30, kLight);
    c.frame(6, 4, 26, 30, kBlack);
    for (int top : {7, 18}) {
        c.fill(8, top, 24, top + 9, kLight);
        c.frame(8, top, 24, top + 9, kBlack);
        c.fill(9, top + 9, 25, top + 10, kDark);
        c.fill(12, top + 2, 20, top + 5, kWhite); // the label
        c.frame(12, top + 2, 20, top + 5, kBlack);
        c.fill(14, top + 6, 18, top + 7, kBlack); // the handle
    }
    // Folders standing up out of the top drawer.
    art(c, 9, 0,
        {"..kkkk........", ".kYYYYk.......", "kYYYYYYkkkkkk.", "kYYYYYYYYYYYYk", "kYYYYYYYYYYYYk",
         "kYYYYYYYYYYYYk", "kYYYYYYYYYYYYk"});
    return iconOf(c);
}

// A page of writing and a fountain pen over it.
gdi::Icon write() {
    Canvas c(32, 32, kClear);
    sheet(c, 3, 3, 22, 30);
    const int lengths[] = {15, 12, 14, 9, 13, 11, 6};
    for (int i = 0; i < 7; ++i)
        c.fill(6, 7 + 3 * i, 6 + lengths[i], 8 + 3 * i, kBlack);
    line(c, 29, 2, 19, 16, 3, kNavy);                         // the barrel
    line(c, 19, 16, 18, 18, 3, kYellow);                      // the band
    art(c, 15, 19, {"..dd", ".dkd", "dkd.", "kd..", "k..."}); // the nib
    return iconOf(c);
}

// A table of characters, one of them chosen.
gdi::Icon characterMap() {
    Canvas c(32, 32, kClear);
    c.fill(2, 2, 30, 30, kWhite);
    for (int i = 0; i <= 4; ++i) {
        c.fill(2 + 7 * i, 2, 3 + 7 * i, 31, kBlack);
        c.fill(2, 2 + 7 * i, 31, 3 + 7 * i, kBlack);
    }
    const std::initializer_list<const char*> glyphs[] = {
        {".k.", "k.k", "kkk", "k.k", "k.k"}, // A
        {"kk.", "k.k", "kk.", "k.k", "kk."}, // B
        {".kk", "k..", "k..", "k..", ".kk"}, // C
        {"k.k", "k.k", ".k.", ".k.", ".k."}, // Y
        {".k.", "kk.", ".k.", ".k.", "kkk"}, // 1
        {"kk.", "..k", ".k.", "k..", "kkk"}, // 2
        {"k.k", "kkk", "k.k", "kkk", "k.k"}, // #
        {".k.", "k.k", ".k.", "k.k", ".kk"}, // &
        {"kk.", "..k", ".k.", "...", ".k."}, // ?
        {".k.", ".k.", ".k.", "...", ".k."}, // !
        {"k.k", "..k", ".k.", "k..", "k.k"}, // %
        {"...", "k.k", ".k.", "k.k", "..."}, // x
        {".k.", "k.k", "k.k", "k.k", ".k."}, // O
        {"kkk", "k..", "kk.", "k..", "kkk"}, // E
        {"...", "kkk", "...", "kkk", "..."}, // =
        {"k..", ".k.", "..k", ".k.", "k.."}, // >
    };
    for (int i = 0; i < 16; ++i) {
        int x = 3 + 7 * (i % 4), y = 3 + 7 * (i / 4);
        bool chosen = i == 5;
        if (chosen)
            c.fill(x, y, x + 6, y + 6, kNavy);
        Canvas g(3, 5, kClear);
        art(g, 0, 0, glyphs[i]);
        for (int gy = 0; gy < 5; ++gy)
            for (int gx = 0; gx < 3; ++gx)
                if (g.at(gx, gy) != kClear)
                    c.set(x + 2 + gx, y + 1 + gy, chosen ? kWhite : kBlack);
    }
    return iconOf(c);
}

// A terminal: a screen of green text and a keyboard.
gdi::Icon terminal() {
    Canvas c(32, 32, kClear);
    c.fill(3, 1, 29, 21, kLight);
    c.frame(3, 1, 29, 21, kBlack);
    c.fill(6, 4, 26, 17, kBlack);
    c.fill(5, 3, 27, 4, kDark);
    c.fill(5, 3, 6, 18, kDark);
    const int lengths[] = {14, 10, 16, 6};
    for (int i = 0; i < 4; ++i)
        c.fill(8, 6 + 3 * i, 8 + lengths[i], 7 + 3 * i, kGreen);
    c.fill(15, 15, 17, 16, kGreen); // the cursor
    c.fill(12, 21, 20, 24, kDark);  // the stand
    c.fill(1, 24, 31, 31, kLight);
    c.frame(1, 24, 31, 31, kBlack);
    for (int y = 26; y <= 28; y += 2)
        for (int x = 3; x < 29; x += 3)
            c.fill(x, y, x + 2, y + 1, kDark);
    return iconOf(c);
}

// Program Manager: a window holding its program groups' icons.
gdi::Icon programManager() {
    Canvas c(32, 32, kClear);
    c.fill(2, 3, 30, 29, kWhite);
    c.frame(2, 3, 30, 29, kBlack);
    c.fill(3, 4, 29, 9, kNavy);
    c.fill(3, 9, 29, 10, kBlack);
    const uint32_t groups[] = {kRed, kTeal, kYellow, kGreen};
    for (int i = 0; i < 4; ++i) {
        int x = 6 + 12 * (i % 2), y = 12 + 8 * (i / 2);
        c.fill(x, y, x + 9, y + 6, groups[i]);
        c.frame(x, y, x + 9, y + 6, kBlack);
        c.fill(x + 1, y + 1, x + 8, y + 2, kNavy);
    }
    return iconOf(c);
}

} // namespace

const std::vector<BuiltinIcon>& builtinIcons() {
    // Made once: the pictures are the same in every session.
    static const std::vector<BuiltinIcon> icons = {
        {"NOTEPAD.ICO", notepad()},
        {"CALC.ICO", calculator()},
        {"CLOCK.ICO", clock()},
        {"CARDFILE.ICO", cardfile()},
        {"SOL.ICO", solitaire()},
        {"PBRUSH.ICO", paintbrush()},
        {"WINFILE.ICO", fileManager()},
        {"WRITE.ICO", write()},
        {"CHARMAP.ICO", characterMap()},
        {"TERMINAL.ICO", terminal()},
        {"PROGMAN.ICO", programManager()},
    };
    return icons;
}

} // namespace win16::desktop
