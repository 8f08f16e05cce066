// A region: a set of pixels, in whatever coordinates its user chooses (the
// window manager uses screen coordinates for visible, update and clip
// regions).
//
// It is kept the way Windows and X keep theirs, in bands: rectangles sorted
// top to bottom and, within a band of equal top and bottom, left to right,
// never overlapping or touching within a band, and a band never the same as
// the one right above it. So one set of pixels has exactly one form, two
// regions compare with ==, and union, difference and intersection each walk
// both regions once, band by band: a window's visible region among many
// overlapping windows stays as small as its outline.
#pragma once

#include <vector>
#include <windows.h>

namespace win16::gdi {

class Region {
  public:
    Region() = default;
    explicit Region(const RECT& r);

    bool empty() const { return rects_.empty(); }
    // The rectangles, top to bottom, left to right.
    const std::vector<RECT>& rects() const { return rects_; }
    // The smallest rectangle around the region; empty for an empty one.
    RECT bounds() const { return bounds_; }
    bool contains(int x, int y) const;
    bool intersects(const RECT& r) const;
    bool intersects(const Region& other) const;

    void unite(const RECT& r);
    void unite(const Region& other);
    void subtract(const RECT& r);
    void subtract(const Region& other);
    void intersect(const RECT& r);
    void intersect(const Region& other);
    void offset(int dx, int dy);

    bool operator==(const Region& other) const;

  private:
    enum class Op { Union, Difference, Intersection };
    void combine(const std::vector<RECT>& other, Op op);
    void setRects(std::vector<RECT> rects);

    std::vector<RECT> rects_; // banded, as above
    RECT bounds_{0, 0, 0, 0};
};

bool rectEmpty(const RECT& r);
RECT rectIntersection(const RECT& a, const RECT& b);

} // namespace win16::gdi
