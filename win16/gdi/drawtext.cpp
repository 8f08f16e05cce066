// DrawText: formatted text in a rectangle.
//
//  - Lines end at CR LF, LF or CR, unless DT_SINGLELINE (then those are
//    drawn as characters); a final line break starts no new line.
//  - DT_WORDBREAK wraps lines at spaces to the rectangle's width; spaces at
//    a wrap are not drawn, and a word longer than the width is broken
//    between characters.
//  - "&x" underlines x and "&&" shows one "&" unless DT_NOPREFIX; a lone
//    "&" at the end shows nothing.
//  - DT_EXPANDTABS expands tabs to every 8 average character widths, or
//    to the count in the high byte of the format with DT_TABSTOP (which
//    then excludes DT_NOCLIP, DT_EXTERNALLEADING, DT_CALCRECT, DT_NOPREFIX
//    and DT_INTERNAL, whose bits it uses).
//  - DT_VCENTER and DT_BOTTOM apply to single lines only.
//  - DT_CALCRECT draws nothing: the rectangle's bottom becomes top + the
//    text's height; its right becomes left + the widest line, except for
//    text wrapped with DT_WORDBREAK into several lines, which keeps the
//    width it was wrapped to.
//  - The text is clipped to the rectangle unless DT_NOCLIP, and drawn in
//    the DC's background mode.
// The result is the text's height in logical units.
#include <algorithm>
#include <cstring>
#include <vector>

#include "gdi/state.h"
#include "gdi/text.h"

using namespace win16::gdi;

namespace {

struct Cell {
    char ch;
    bool underline;
};
using Line = std::vector<Cell>;

constexpr UINT kTabStopExcludes =
    DT_NOCLIP | DT_EXTERNALLEADING | DT_CALCRECT | DT_NOPREFIX | DT_INTERNAL;

// The text split into lines, with mnemonic prefixes resolved.
std::vector<Line> splitLines(const char* text, int count, UINT format) {
    std::vector<Line> lines(1);
    bool single = format & DT_SINGLELINE, prefixes = !(format & DT_NOPREFIX);
    for (int i = 0; i < count; ++i) {
        char c = text[i];
        if (!single && (c == '\r' || c == '\n')) {
            if (c == '\r' && i + 1 < count && text[i + 1] == '\n')
                ++i;
            lines.emplace_back();
            continue;
        }
        if (prefixes && c == '&') {
            if (i + 1 >= count)
                break;
            char next = text[++i];
            if (next == '&') {
                lines.back().push_back(Cell{'&', false});
            } else if (!single && (next == '\r' || next == '\n')) {
                --i; // "&" before a line break prefixes nothing
            } else {
                lines.back().push_back(Cell{next, true});
            }
            continue;
        }
        lines.back().push_back(Cell{c, false});
    }
    if (!single && lines.size() > 1 && lines.back().empty())
        lines.pop_back(); // a final line break
    if (!single && count == 0)
        lines.clear();
    return lines;
}

class Layout {
  public:
    Layout(const RealizedFont& font, bool expandTabs, int tabWidth)
        : font_(font), expandTabs_(expandTabs), tabWidth_(std::max(1, tabWidth)) {}

    bool expands(const Cell& c) const { return expandTabs_ && c.ch == '\t'; }

    // The width of cell `c` when it starts `x` pixels into its line.
    int advance(const Cell& c, int x) const {
        if (expands(c))
            return (x / tabWidth_ + 1) * tabWidth_ - x;
        return font_.advance(uint8_t(c.ch));
    }

    int width(const Line& line) const {
        int x = 0;
        for (const Cell& c : line)
            x += advance(c, x);
        return x;
    }

    // Greedy wrapping at spaces within `limit` pixels.
    std::vector<Line> wrap(const Line& line, int limit) const {
        std::vector<Line> out;
        size_t start = 0;
        while (start < line.size()) {
            int x = 0;
            size_t i = start, breakAt = 0, spaceStart = 0;
            bool haveBreak = false;
            for (; i < line.size(); ++i) {
                const Cell& c = line[i];
                int w = advance(c, x);
                if (c.ch == ' ') {
                    size_t j = i;
                    while (j < line.size() && line[j].ch == ' ')
                        ++j;
                    spaceStart = i;
                    breakAt = j;
                    haveBreak = true;
                    // Spaces never force a wrap; they vanish at one.
                    int sx = x;
                    for (size_t k = i; k < j; ++k)
                        sx += advance(line[k], sx);
                    x = sx;
                    i = j - 1;
                    continue;
                }
                if (x + w > limit && i > start)
                    break;
                x += w;
            }
            if (i >= line.size()) {
                out.emplace_back(line.begin() + ptrdiff_t(start), line.end());
                break;
            }
            if (haveBreak) {
                out.emplace_back(line.begin() + ptrdiff_t(start),
                                 line.begin() + ptrdiff_t(spaceStart));
                start = breakAt;
            } else {
                out.emplace_back(line.begin() + ptrdiff_t(start), line.begin() + ptrdiff_t(i));
                start = i;
            }
        }
        if (out.empty())
            out.emplace_back();
        return out;
    }

  private:
    const RealizedFont& font_;
    bool expandTabs_;
    int tabWidth_;
};

// Draws one laid-out line with its cells' tops at (x, y), surface pixels.
// An expanded tab draws as blank space.
void paintLine(DeviceContext& dc, Surface& s, const Layout& layout, const Line& line, int x,
               int y) {
    std::vector<char> chars;
    std::vector<int> advances;
    int pos = 0;
    for (const Cell& c : line) {
        int w = layout.advance(c, pos);
        chars.push_back(layout.expands(c) ? ' ' : c.ch);
        advances.push_back(w);
        pos += w;
    }
    paintText(dc, s, POINT{x, y}, chars.data(), int(chars.size()), advances.data(),
              dc.attr.bkMode == OPAQUE);
    pos = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i].underline)
            paintUnderline(dc, s, POINT{x + pos, y}, advances[i]);
        pos += advances[i];
    }
}

} // namespace

extern "C" int WINAPI DrawText(HDC hdc, LPCSTR lpsz, int cb, RECT FAR* lprc, UINT fuFormat) {
    DeviceContext* dc = findDC(hdc);
    if (!dc || !lprc || !lpsz)
        return 0;
    int count = cb < 0 ? int(std::strlen(lpsz)) : cb;
    UINT format = fuFormat;
    int tabChars = 8;
    if (format & DT_TABSTOP) {
        tabChars = int((format >> 8) & 0xFF);
        if (tabChars == 0)
            tabChars = 8;
        format &= ~kTabStopExcludes;
    }

    // DT_INTERNAL: the System font, whatever the DC has selected.
    HFONT selected = dc->attr.font;
    if (format & DT_INTERNAL)
        dc->attr.font = gdiState().stock.byIndex[SYSTEM_FONT];
    const RealizedFont& font = selectedFont(*dc);
    const TEXTMETRIC& tm = font.metrics();
    int lineHeight = tm.tmHeight + (format & DT_EXTERNALLEADING ? tm.tmExternalLeading : 0);
    Layout layout(font, format & DT_EXPANDTABS, tabChars * tm.tmAveCharWidth);

    RECT box = toDeviceRect(dc->attr, *lprc);
    std::vector<Line> lines;
    bool wrapped = false;
    for (const Line& line : splitLines(lpsz, count, format)) {
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
            std::vector<Line> parts = layout.wrap(line, box.right - box.left);
            wrapped = wrapped || parts.size() > 1;
            lines.insert(lines.end(), parts.begin(), parts.end());
        } else {
            lines.push_back(line);
        }
    }
    int height = int(lines.size()) * lineHeight;
    int top = box.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = box.top + (box.bottom - box.top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = box.bottom - lineHeight;
    }

    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& line : lines)
            widest = std::max(widest, layout.width(line));
        bool keepWidth = (format & DT_WORDBREAK) && lines.size() > 1 && wrapped;
        if (!keepWidth)
            lprc->right = lprc->left + toLogicalDX(dc->attr, widest);
        lprc->bottom = lprc->top + toLogicalDY(dc->attr, height);
        dc->attr.font = selected;
        return std::abs(toLogicalDY(dc->attr, height));
    }

    Surface s = drawSurface(*dc);
    if (s.valid()) {
        RECT clipBox = box;
        OffsetRect(&clipBox, s.origin.x, s.origin.y);
        if (!(format & DT_NOCLIP)) {
            s.restrictClip(clipBox);
        }
        int y = top;
        for (const Line& line : lines) {
            int w = layout.width(line);
            int x = box.left;
            if (format & DT_CENTER)
                x = box.left + (box.right - box.left - w) / 2;
            else if (format & DT_RIGHT)
                x = box.right - w;
            paintLine(*dc, s, layout, line, x + s.origin.x, y + s.origin.y);
            y += lineHeight;
        }
    }
    dc->attr.font = selected;
    return std::abs(toLogicalDY(dc->attr, height));
}
