#include "region.h"

#include <algorithm>

namespace win16::gdi {

bool rectEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

RECT rectIntersection(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (rectEmpty(r))
        return RECT{0, 0, 0, 0};
    return r;
}

Region::Region(const RECT& r) {
    if (!rectEmpty(r))
        rects_.push_back(r);
}

RECT Region::bounds() const {
    if (rects_.empty())
        return RECT{0, 0, 0, 0};
    RECT b = rects_.front();
    for (const RECT& r : rects_) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool Region::contains(int x, int y) const {
    for (const RECT& r : rects_)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
}

// Splits `r` into the parts that lie outside `cut`, appending them to out.
static void subtractRect(const RECT& r, const RECT& cut, std::vector<RECT>& out) {
    RECT in = rectIntersection(r, cut);
    if (rectEmpty(in)) {
        out.push_back(r);
        return;
    }
    if (r.top < in.top)
        out.push_back(RECT{r.left, r.top, r.right, in.top});
    if (in.bottom < r.bottom)
        out.push_back(RECT{r.left, in.bottom, r.right, r.bottom});
    if (r.left < in.left)
        out.push_back(RECT{r.left, in.top, in.left, in.bottom});
    if (in.right < r.right)
        out.push_back(RECT{in.right, in.top, r.right, in.bottom});
}

void Region::subtract(const RECT& cut) {
    if (rectEmpty(cut))
        return;
    std::vector<RECT> out;
    out.reserve(rects_.size() + 4);
    for (const RECT& r : rects_)
        subtractRect(r, cut, out);
    rects_ = std::move(out);
}

void Region::subtract(const Region& other) {
    for (const RECT& r : other.rects_)
        subtract(r);
}

void Region::unite(const RECT& r) {
    if (rectEmpty(r))
        return;
    // Keep the pieces disjoint: add only the parts not yet covered.
    std::vector<RECT> pieces{r};
    for (const RECT& have : rects_) {
        std::vector<RECT> next;
        for (const RECT& p : pieces)
            subtractRect(p, have, next);
        pieces = std::move(next);
        if (pieces.empty())
            return;
    }
    rects_.insert(rects_.end(), pieces.begin(), pieces.end());
}

void Region::unite(const Region& other) {
    for (const RECT& r : other.rects_)
        unite(r);
}

void Region::intersect(const RECT& clip) {
    std::vector<RECT> out;
    for (const RECT& r : rects_) {
        RECT in = rectIntersection(r, clip);
        if (!rectEmpty(in))
            out.push_back(in);
    }
    rects_ = std::move(out);
}

void Region::intersect(const Region& other) {
    std::vector<RECT> out;
    for (const RECT& r : rects_)
        for (const RECT& o : other.rects_) {
            RECT in = rectIntersection(r, o);
            if (!rectEmpty(in))
                out.push_back(in);
        }
    rects_ = std::move(out);
}

void Region::offset(int dx, int dy) {
    for (RECT& r : rects_) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

} // namespace win16::gdi
