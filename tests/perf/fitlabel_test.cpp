// FitButtonLabels finds the same cut as removing one character at a time,
// with few text measurements: one for a label that fits, at most
// 1 + ceil(log2 n) for a label of n characters (7 up to 64).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gdi/gdi.h"
#include "orvo.h"
#include "support/sandbox.h"

using namespace orvotest;

namespace {

// A push button of the given width in pixels, as tall as a row button, on
// a window of an application of its own.
struct ButtonFixture {
    Sandbox s;
    HWND parent = 0;
    HTASK task = 0;

    ButtonFixture() {
        s.boot();
        AppWindow w;
        w.title = "Labels";
        w.rect = RECT{0, 0, 600, 200};
        parent = s.addWindow("labels", w);
        task = s.appTask("labels");
    }

    HWND button(int width) {
        win16::kernel::TaskScope scope(task);
        HWND b = CreateWindow("BUTTON", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, width,
                              24, parent, 100, win16::kernel::task(task)->instance, nullptr);
        EXPECT_NE(b, 0);
        return b;
    }
};

// The cut of the plain rule: measure, and while too wide drop the last
// character.
std::string oneAtATime(HWND button, const std::string& label) {
    RECT r;
    GetWindowRect(button, &r);
    long allowed = long(r.right - r.left) - 20;
    HDC dc = GetDC(button);
    size_t n = label.size();
    while (n > 0 && long(LOWORD(GetTextExtent(dc, label.c_str(), int(n)))) > allowed)
        --n;
    ReleaseDC(button, dc);
    return label.substr(0, n);
}

unsigned long ceilLog2(unsigned long n) {
    unsigned long k = 0;
    while ((1ul << k) < n)
        ++k;
    return k;
}

// The measurements FitButtonLabels may take for one label of n
// characters, at most; `fits` when the whole label fits.
unsigned long callBound(size_t n, bool fits) {
    if (n == 0)
        return 0;
    return fits ? 1 : 1 + ceilLog2(n);
}

struct Fitted {
    std::string text;
    unsigned long calls;
};

// Fits one label stored as a TaskEntry title, and counts the calls.
Fitted fitOne(HWND button, const std::string& label) {
    TaskEntry entry;
    std::memset(&entry, 0, sizeof entry);
    std::strncpy(entry.title, label.c_str(), sizeof entry.title - 1);
    entry.window = 0x5A5A;
    unsigned long before = win16::gdi::counters().textExtentCalls;
    FitButtonLabels(button, entry.title, 1, sizeof(TaskEntry));
    unsigned long calls = win16::gdi::counters().textExtentCalls - before;
    EXPECT_EQ(entry.window, 0x5A5A) << "the window handle beside the title changed";
    return Fitted{entry.title, calls};
}

// The text "Program Manager - Main - ..." of n characters.
std::string mixedText(size_t n) {
    const std::string words = "Program Manager - Main - Write [LETTER.WRI] - Notepad ";
    std::string out;
    while (out.size() < n)
        out += words;
    return out.substr(0, n);
}

} // namespace

TEST(FitButtonLabels, CutsWhereOneAtATimeDoesWithFewMeasurements) {
    ButtonFixture f;
    // The row buttons of the task list are 250 pixels wide, the tool
    // buttons 132.
    for (int width : {250, 132}) {
        HWND b = f.button(width);
        std::string wide(60, 'W');
        std::string narrow(60, 'i');
        std::string longest = oneAtATime(b, mixedText(60));
        ASSERT_LT(longest.size(), 60u);
        struct Case {
            const char* name;
            std::string label;
            bool fits;
        } cases[] = {
            {"empty", "", true},
            {"fits", "Clock", true},
            {"just fits", longest, true},
            {"one too long", mixedText(longest.size() + 1), false},
            {"60 mixed", mixedText(60), false},
            {"60 wide", wide, false},
            {"60 narrow", narrow, oneAtATime(b, narrow) == narrow},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(width) + " pixels");
            std::string expected = oneAtATime(b, c.label);
            ASSERT_EQ(expected == c.label, c.fits) << "the case does not test what it says";
            Fitted got = fitOne(b, c.label);
            EXPECT_EQ(got.text, expected);
            EXPECT_LE(got.calls, callBound(c.label.size(), c.fits));
            EXPECT_LE(got.calls, 7u);
            if (!c.label.empty() && c.fits) {
                EXPECT_EQ(got.calls, 1u);
            }
        }
    }
}

// Every button width from narrower than the margin to wider than any
// label, and every prefix length of a mixed and a wide text: the same cut.
TEST(FitButtonLabels, AgreesWithOneAtATimeForEveryWidthAndLength) {
    ButtonFixture f;
    for (int width = 0; width <= 420; width += 13) {
        HWND b = f.button(width);
        for (const std::string& base : {mixedText(60), std::string(60, 'M')}) {
            for (size_t n = 0; n <= base.size(); n += 3) {
                std::string label = base.substr(0, n);
                std::string expected = oneAtATime(b, label);
                Fitted got = fitOne(b, label);
                ASSERT_EQ(got.text, expected) << "width " << width << ", " << n << " characters";
                ASSERT_LE(got.calls, callBound(n, expected == label));
            }
        }
        DestroyWindow(b);
    }
}

// A list of labels stored apart: every label is fitted in place, the bytes
// between them stay, and a label that fills its slot without a NUL is
// read no further than the slot.
TEST(FitButtonLabels, FitsEveryLabelOfAListInPlace) {
    ButtonFixture f;
    HWND b = f.button(132);
    const UINT slot = TOOL_NAME_SIZE;
    std::vector<std::string> names = {"", "Clock", mixedText(34), std::string(34, 'W'), "Cardfile"};
    std::vector<char> store(slot * names.size() + 1, '#');
    for (size_t i = 0; i < names.size(); ++i)
        std::memcpy(&store[i * slot], names[i].c_str(), names[i].size() + 1);
    // The last slot holds 35 characters and no NUL: 34 are taken.
    std::vector<char> full(slot, 'x');
    std::memcpy(&store[(names.size() - 1) * slot], full.data(), slot);
    names.back() = std::string(slot - 1, 'x');

    unsigned long before = win16::gdi::counters().textExtentCalls;
    FitButtonLabels(b, store.data(), short(names.size()), slot);
    unsigned long calls = win16::gdi::counters().textExtentCalls - before;

    unsigned long bound = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        std::string expected = oneAtATime(b, names[i]);
        bound += callBound(names[i].size(), expected == names[i]);
        EXPECT_STREQ(&store[i * slot], expected.c_str()) << "label " << i;
        // Past the label's NUL its slot is as it was.
        for (size_t k = names[i].size() + 1; k < slot && i + 1 < names.size(); ++k)
            EXPECT_EQ(store[i * slot + k], '#') << "label " << i << " byte " << k;
    }
    EXPECT_EQ(store.back(), '#');
    EXPECT_LE(calls, bound);
}
