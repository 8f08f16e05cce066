// Regions: union, difference and intersection against a plain set of
// pixels, over random sequences of operations, and the banded form that
// makes one set of pixels one region.
#include <gtest/gtest.h>

#include <bitset>
#include <random>

#include "gdi/region.h"

using win16::gdi::Region;

namespace {

constexpr int kSide = 48;
using Pixels = std::bitset<kSide * kSide>;

Pixels pixelsOf(const RECT& r) {
    Pixels p;
    for (int y = std::max<int>(0, r.top); y < std::min<int>(kSide, r.bottom); ++y)
        for (int x = std::max<int>(0, r.left); x < std::min<int>(kSide, r.right); ++x)
            p.set(size_t(y * kSide + x));
    return p;
}

Pixels pixelsOf(const Region& region) {
    Pixels p;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (region.contains(x, y))
                p.set(size_t(y * kSide + x));
    return p;
}

// The banded form: rectangles top to bottom, left to right, none empty,
// bands of equal top and bottom, spans in a band apart, no band the same as
// the one it touches above; and the rectangles cover exactly the pixels.
void expectBanded(const Region& region, const Pixels& expected) {
    const auto& rs = region.rects();
    Pixels covered;
    for (size_t i = 0; i < rs.size(); ++i) {
        const RECT& r = rs[i];
        ASSERT_LT(r.left, r.right);
        ASSERT_LT(r.top, r.bottom);
        Pixels mine = pixelsOf(r);
        ASSERT_TRUE((covered & mine).none()) << "rectangles overlap";
        covered |= mine;
        if (i == 0)
            continue;
        const RECT& p = rs[i - 1];
        if (p.top == r.top) {
            ASSERT_EQ(p.bottom, r.bottom) << "a band of unequal rectangles";
            ASSERT_LT(p.right, r.left) << "spans of a band touch or are out of order";
        } else {
            ASSERT_LE(p.bottom, r.top) << "bands out of order";
        }
    }
    EXPECT_EQ(covered, expected);
    // No band repeats the one right above it that it touches.
    size_t start = 0, prevStart = 0, prevEnd = 0;
    while (start < rs.size()) {
        size_t end = start;
        while (end < rs.size() && rs[end].top == rs[start].top)
            ++end;
        if (prevEnd > prevStart && rs[prevStart].bottom == rs[start].top &&
            prevEnd - prevStart == end - start) {
            bool same = true;
            for (size_t k = 0; k < end - start; ++k)
                same = same && rs[prevStart + k].left == rs[start + k].left &&
                       rs[prevStart + k].right == rs[start + k].right;
            EXPECT_FALSE(same) << "two touching bands with the same spans";
        }
        prevStart = start;
        prevEnd = end;
        start = end;
    }
    if (!expected.none()) {
        RECT b = region.bounds();
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (expected.test(size_t(y * kSide + x))) {
                    EXPECT_TRUE(x >= b.left && x < b.right && y >= b.top && y < b.bottom);
                }
    } else {
        EXPECT_TRUE(region.empty());
    }
}

} // namespace

TEST(Region, RandomOperationsMatchASetOfPixels) {
    std::mt19937 random(1992);
    auto anyRect = [&] {
        // Within the grid, so that the set of pixels is the whole region.
        int x = int(random() % kSide), y = int(random() % kSide);
        int w = int(random() % 20), h = int(random() % 20);
        return RECT{x, y, std::min(kSide, x + w), std::min(kSide, y + h)};
    };
    for (int round = 0; round < 300; ++round) {
        Region region, other;
        Pixels model, otherModel;
        for (int step = 0; step < 12; ++step) {
            RECT r = anyRect();
            switch (random() % 6) {
                case 0:
                    region.unite(r);
                    model |= pixelsOf(r);
                    break;
                case 1:
                    region.subtract(r);
                    model &= ~pixelsOf(r);
                    break;
                case 2:
                    region.intersect(r);
                    model &= pixelsOf(r);
                    break;
                case 3:
                    other.unite(r);
                    otherModel |= pixelsOf(r);
                    region.unite(other);
                    model |= otherModel;
                    break;
                case 4:
                    other.unite(r);
                    otherModel |= pixelsOf(r);
                    region.subtract(other);
                    model &= ~otherModel;
                    break;
                default:
                    other.unite(r);
                    otherModel |= pixelsOf(r);
                    region.intersect(other);
                    model &= otherModel;
                    break;
            }
            ASSERT_EQ(pixelsOf(region), model) << "round " << round << ", step " << step;
            expectBanded(region, model);
            if (HasFatalFailure())
                return;
        }
    }
}

TEST(Region, OneSetOfPixelsIsOneRegion) {
    // An L built two ways, and a square with a hole built two ways.
    Region a{RECT{0, 0, 10, 10}};
    a.unite(RECT{0, 10, 5, 20});
    Region b{RECT{0, 0, 5, 20}};
    b.unite(RECT{5, 0, 10, 10});
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.rects().size(), 2u);

    Region ring{RECT{0, 0, 30, 30}};
    ring.subtract(RECT{10, 10, 20, 20});
    Region pieces{RECT{0, 0, 30, 10}};
    pieces.unite(RECT{0, 20, 30, 30});
    pieces.unite(RECT{0, 10, 10, 20});
    pieces.unite(RECT{20, 10, 30, 20});
    EXPECT_TRUE(ring == pieces);
    EXPECT_EQ(ring.rects().size(), 4u);
    EXPECT_FALSE(ring.contains(15, 15));
    EXPECT_TRUE(ring.intersects(RECT{5, 5, 12, 12}));
    EXPECT_FALSE(ring.intersects(RECT{11, 11, 19, 19}));
}

// A window's visible region under a cascade of many windows stays as small
// as its outline: every subtraction keeps it banded.
TEST(Region, ACascadeStaysSmall) {
    Region visible{RECT{0, 0, 320, 220}};
    for (int i = 1; i <= 400; ++i) {
        int d = 8 * (i % 40);
        visible.subtract(RECT{d + 300, d, d + 620, d + 220});
    }
    EXPECT_LE(visible.rects().size(), 2u * 40u);
    EXPECT_TRUE(visible.contains(10, 10));
    EXPECT_FALSE(visible.contains(310, 10));
}
