// A region: a set of pixels described by non-overlapping rectangles, in
// whatever coordinates its user chooses (the window manager uses screen
// coordinates for visible regions and clip regions).
#pragma once

#include <vector>
#include <windows.h>

namespace win16::gdi {

class Region {
  public:
    Region() = default;
    explicit Region(const RECT& r);

    bool empty() const { return rects_.empty(); }
    const std::vector<RECT>& rects() const { return rects_; }
    RECT bounds() const;
    bool contains(int x, int y) const;

    void unite(const RECT& r);
    void unite(const Region& other);
    void subtract(const RECT& r);
    void subtract(const Region& other);
    void intersect(const RECT& r);
    void intersect(const Region& other);
    void offset(int dx, int dy);

  private:
    std::vector<RECT> rects_; // never overlapping, never empty
};

bool rectEmpty(const RECT& r);
RECT rectIntersection(const RECT& a, const RECT& b);

} // namespace win16::gdi
