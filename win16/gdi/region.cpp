/*
 * Keeps an area of pixels as a list of rectangles in bands, and unites, subtracts and intersects
 * such areas. Bands run from top to bottom; the rectangles of one band share top and bottom and
 * run from left to right without overlapping. The public operations first settle the simple cases
 * from the bounds, then combine sweeps both lists downwards, merges the spans of each strip and
 * stores the result through setRects, which renews the bounds. Searches and comparisons depend on
 * this order, so a list given to setRects must already have it.
 */
#include "region.h"

#include <algorithm>
#include <climits>

namespace win16::gdi {

bool rectEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// Rectangles that are apart give crossed edges (0..10 and 20..30 give left 20, right 10); these,
// like touching ones, are turned into the zero rectangle.
RECT rectIntersection(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (rectEmpty(r))
        return RECT{0, 0, 0, 0};
    return r;
}

namespace {

// Touching edges do not count, as right and bottom are exclusive. An empty rectangle lying inside
// another would pass this test, so callers rule out empty ones first.
bool overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool covers(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// The index just past the band that starts at `i`.
size_t bandEnd(const std::vector<RECT>& r, size_t i) {
    // Needs i to be a valid index; bands are told apart by their top alone.
    size_t j = i + 1;
    while (j < r.size() && r[j].top == r[i].top)
        ++j;
    return j;
}

// Appends the band [top, bottom) with the spans `xs` (pairs of left,
// right) to `out`, or lengthens the band above when it has the same spans
// and ends where this one starts.
void emitBand(std::vector<RECT>& out, size_t& lastBand, int top, int bottom,
              const std::vector<std::pair<int, int>>& xs) {
    if (xs.empty())
        return;
    // Lengthening keeps the list short: spans 0..5 in [0, 10) and again in [10, 20) become one
    // rectangle from 0 to 20. A gap between the bands fails the bottom == top test and starts a
    // new band.
    if (lastBand < out.size() && out[lastBand].bottom == top &&
        out.size() - lastBand == xs.size()) {
        bool same = true;
        for (size_t k = 0; k < xs.size() && same; ++k)
            same = out[lastBand + k].left == xs[k].first && out[lastBand + k].right == xs[k].second;
        if (same) {
            for (size_t k = lastBand; k < out.size(); ++k)
                out[k].bottom = bottom;
            return;
        }
    }
    lastBand = out.size();
    for (const auto& [l, r] : xs)
        out.push_back(RECT{l, top, r, bottom});
}

// Combines the spans of one band of each region (either may be empty).
template <typename Keep>
void combineSpans(const RECT* a, size_t na, const RECT* b, size_t nb, Keep keep,
                  std::vector<int>& edges, std::vector<std::pair<int, int>>& out) {
    out.clear();
    edges.clear();
    // The spans' edges, in order: each band's are in order already, so the
    // two lists merge.
    size_t i = 0, j = 0, ea = 2 * na, eb = 2 * nb;
    auto edgeA = [&](size_t k) { return k % 2 ? a[k / 2].right : a[k / 2].left; };
    auto edgeB = [&](size_t k) { return k % 2 ? b[k / 2].right : b[k / 2].left; };
    while (i < ea || j < eb) {
        // Takes the smaller of the two next edges, or the one left when a list has run out. Equal
        // edges are stored once, so no piece below has zero width.
        int e = (j >= eb || (i < ea && edgeA(i) <= edgeB(j))) ? edgeA(i++) : edgeB(j++);
        if (edges.empty() || edges.back() != e)
            edges.push_back(e);
    }
    size_t pa = 0, pb = 0;
    // No span starts or ends inside a piece x0..x1, so testing x0 decides for the whole piece.
    // Taking 4..6 from 0..10 gives edges 0, 4, 6, 10 and keeps 0..4 and 6..10. Kept pieces that
    // touch are joined again.
    for (size_t k = 0; k + 1 < edges.size(); ++k) {
        int x0 = edges[k], x1 = edges[k + 1];
        while (pa < na && a[pa].right <= x0)
            ++pa;
        while (pb < nb && b[pb].right <= x0)
            ++pb;
        bool inA = pa < na && a[pa].left <= x0;
        bool inB = pb < nb && b[pb].left <= x0;
        if (!keep(inA, inB))
            continue;
        if (!out.empty() && out.back().second == x0)
            out.back().second = x1;
        else
            out.emplace_back(x0, x1);
    }
}

template <typename Keep>
std::vector<RECT> combineBands(const std::vector<RECT>& a, const std::vector<RECT>& b, Keep keep) {
    std::vector<RECT> out;
    out.reserve(a.size() + b.size());
    std::vector<int> edges;
    std::vector<std::pair<int, int>> spans;
    // Matches no index, so the first call of emitBand starts a band instead of looking for one
    // above.
    size_t lastBand = SIZE_MAX;
    size_t ia = 0, ib = 0;
    int y = INT_MIN;
    // Each turn handles the strip from y to the next top or bottom in either list, within which
    // the spans stay the same. Bands 0..10 and 5..15 give strips 0..5, 5..10 and 10..15. Bands
    // ending at or above y are skipped first, so next is always beyond y and the loop ends.
    for (;;) {
        while (ia < a.size() && a[ia].bottom <= y)
            ia = bandEnd(a, ia);
        while (ib < b.size() && b[ib].bottom <= y)
            ib = bandEnd(b, ib);
        if (ia >= a.size() && ib >= b.size())
            break;
        bool inA = ia < a.size() && a[ia].top <= y;
        bool inB = ib < b.size() && b[ib].top <= y;
        int next = INT_MAX;
        if (ia < a.size())
            next = std::min<int>(next, inA ? a[ia].bottom : a[ia].top);
        if (ib < b.size())
            next = std::min<int>(next, inB ? b[ib].bottom : b[ib].top);
        if (inA || inB) {
            // A list with no band at y gets an empty range here, so combineSpans sees zero spans
            // for it.
            size_t ea = inA ? bandEnd(a, ia) : ia, eb = inB ? bandEnd(b, ib) : ib;
            combineSpans(a.data() + ia, ea - ia, b.data() + ib, eb - ib, keep, edges, spans);
            emitBand(out, lastBand, y, next, spans);
        }
        y = next;
    }
    return out;
}

} // namespace

Region::Region(const RECT& r) {
    if (!rectEmpty(r)) {
        rects_.push_back(r);
        bounds_ = r;
    }
}

void Region::setRects(std::vector<RECT> rects) {
    rects_ = std::move(rects);
    if (rects_.empty()) {
        bounds_ = RECT{0, 0, 0, 0};
        return;
    }
    // The band order gives top and bottom directly, but any rectangle may reach furthest left or
    // right, so those need the loop.
    bounds_ = RECT{INT_MAX, rects_.front().top, INT_MIN, rects_.back().bottom};
    for (const RECT& r : rects_) {
        bounds_.left = std::min(bounds_.left, r.left);
        bounds_.right = std::max(bounds_.right, r.right);
    }
}

// The result is built in a new vector before rects_ is replaced, so `other` may be this region's
// own list. Each test must reject (false, false), which comes up for the gaps between spans.
void Region::combine(const std::vector<RECT>& other, Op op) {
    switch (op) {
        case Op::Union:
            setRects(combineBands(rects_, other, [](bool a, bool b) { return a || b; }));
            break;
        case Op::Difference:
            setRects(combineBands(rects_, other, [](bool a, bool b) { return a && !b; }));
            break;
        case Op::Intersection:
            setRects(combineBands(rects_, other, [](bool a, bool b) { return a && b; }));
            break;
    }
}

bool Region::contains(int x, int y) const {
    if (x < bounds_.left || x >= bounds_.right || y < bounds_.top || y >= bounds_.bottom)
        return false;
    if (rects_.size() == 1)
        return true; // a rectangle is its bounds
    // The first band that ends below y: bottoms never decrease.
    auto it = std::upper_bound(rects_.begin(), rects_.end(), y,
                               [](int v, const RECT& r) { return v < r.bottom; });
    // The search lands on the first rectangle of its band, as all of them share a bottom. A top
    // below y means the point is in a gap between bands.
    if (it == rects_.end() || it->top > y)
        return false;
    for (int top = it->top; it != rects_.end() && it->top == top; ++it) {
        // Later rectangles of the band lie further right, so x is in a gap.
        if (x < it->left)
            return false;
        if (x < it->right)
            return true;
    }
    return false;
}

bool Region::intersects(const RECT& r) const {
    if (rectEmpty(r) || !overlap(bounds_, r))
        return false;
    for (const RECT& p : rects_) {
        // Tops never decrease, so nothing further down can reach r.
        if (p.top >= r.bottom)
            break;
        if (overlap(p, r))
            return true;
    }
    return false;
}

bool Region::intersects(const Region& other) const {
    if (empty() || other.empty() || !overlap(bounds_, other.bounds_))
        return false;
    // Overlapping bounds prove nothing when a region has holes or notches, so the exact
    // intersection is worked out on a copy.
    Region both = *this;
    both.intersect(other);
    return !both.empty();
}

void Region::unite(const RECT& r) {
    if (rectEmpty(r))
        return;
    if (empty()) {
        *this = Region(r);
        return;
    }
    // A rectangle that covers the bounds swallows the whole region, so it replaces the list
    // without a sweep.
    if (covers(r, bounds_)) {
        *this = Region(r);
        return;
    }
    combine({r}, Op::Union);
}

void Region::unite(const Region& other) {
    if (other.empty())
        return;
    if (empty()) {
        *this = other;
        return;
    }
    combine(other.rects_, Op::Union);
}

void Region::subtract(const RECT& r) {
    if (empty() || rectEmpty(r) || !overlap(bounds_, r))
        return;
    if (covers(r, bounds_)) {
        *this = Region();
        return;
    }
    combine({r}, Op::Difference);
}

void Region::subtract(const Region& other) {
    if (empty() || other.empty() || !overlap(bounds_, other.bounds_))
        return;
    combine(other.rects_, Op::Difference);
}

void Region::intersect(const RECT& r) {
    if (empty())
        return;
    if (rectEmpty(r) || !overlap(bounds_, r)) {
        *this = Region();
        return;
    }
    if (covers(r, bounds_))
        return;
    combine({r}, Op::Intersection);
}

void Region::intersect(const Region& other) {
    if (empty())
        return;
    if (other.empty() || !overlap(bounds_, other.bounds_)) {
        *this = Region();
        return;
    }
    // Only a single rectangle fills its own bounds; with more there may be gaps, so covering by
    // the other's bounds would not be enough to leave this region unchanged.
    if (other.rects_.size() == 1 && covers(other.rects_.front(), bounds_))
        return;
    combine(other.rects_, Op::Intersection);
}

// Moving everything by the same amount keeps the band order, so the bounds are shifted along
// instead of being computed again.
void Region::offset(int dx, int dy) {
    if (empty())
        return;
    for (RECT& r : rects_)
        OffsetRect(&r, dx, dy);
    OffsetRect(&bounds_, dx, dy);
}

// Compares the lists, not the areas. This works for combined regions because touching spans and
// matching bands are joined, which leaves one list for each area.
bool Region::operator==(const Region& other) const {
    if (rects_.size() != other.rects_.size())
        return false;
    for (size_t i = 0; i < rects_.size(); ++i)
        if (!EqualRect(&rects_[i], &other.rects_[i]))
            return false;
    return true;
}

} // namespace win16::gdi
