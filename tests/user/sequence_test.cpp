// Message sequences of placing windows and of painting what a change
// uncovered (support/messages.h), as Windows 3.1 sends them: SetWindowPos
// in its stages (WM_WINDOWPOSCHANGING, WM_NCCALCSIZE when the size
// changes, WM_WINDOWPOSCHANGED, then WM_MOVE and WM_SIZE from
// DefWindowProc), ShowWindow's minimize, maximize, restore and hide, and
// the painting that follows: WM_PAINT from the message loop, WM_NCPAINT and
// WM_ERASEBKGND from BeginPaint, the windows beneath topmost first, an icon
// with WM_PAINTICON and WM_ICONERASEBKGND. After each case the screen must
// be what a fresh repaint gives.
#include <gtest/gtest.h>

#include <functional>

#include "support/messages.h"
#include "support/repaint.h"

using namespace orvotest;
using namespace orvotest::msgflags;

namespace {

// ---- the sequences

// The window moved: its picture moves with it; the window beneath paints
// what it uncovered.
const Sequence kMove{"SetWindowPos, move",
                     {
                         {WM_WINDOWPOSCHANGING, sent, 0, 0, "top"},
                         {WM_WINDOWPOSCHANGED, sent, 0, 0, "top"},
                         {WM_MOVE, sent | defwinproc, 0, 0, "top"},
                         {WM_PAINT, posted, 0, 0, "beneath"},
                         {WM_NCPAINT, sent | beginpaint, 0, 0, "beneath"},
                         {WM_ERASEBKGND, sent | beginpaint, 0, 0, "beneath"},
                     }};

// The window sized (CS_HREDRAW | CS_VREDRAW): WM_NCCALCSIZE, WM_SIZE and
// all of it painted again; it uncovered nothing of the window beneath.
const Sequence kSize{"SetWindowPos, size",
                     {
                         {WM_WINDOWPOSCHANGING, sent, 0, 0, "top"},
                         {WM_NCCALCSIZE, sent | wparam, TRUE, 0, "top"},
                         {WM_WINDOWPOSCHANGED, sent, 0, 0, "top"},
                         {WM_SIZE, sent | defwinproc | wparam, SIZE_RESTORED, 0, "top"},
                         {WM_PAINT, posted, 0, 0, "top"},
                         {WM_NCPAINT, sent | beginpaint, 0, 0, "top"},
                         {WM_ERASEBKGND, sent | beginpaint, 0, 0, "top"},
                     }};

// The active window minimized: it becomes a 32 × 32 icon, the window
// beneath becomes active (and comes up), repaints, and the icon is painted
// by the system from the class icon.
const Sequence kMinimize{
    "ShowWindow(SW_MINIMIZE)",
    {
        {WM_WINDOWPOSCHANGING, sent, 0, 0, "top"},
        {WM_NCCALCSIZE, sent | wparam, TRUE, 0, "top"},
        {WM_WINDOWPOSCHANGED, sent, 0, 0, "top"},
        {WM_MOVE, sent | defwinproc, 0, 0, "top"},
        {WM_SIZE, sent | defwinproc | wparam | lparam, SIZE_MINIMIZED, MAKELONG(32, 32), "top"},
        {WM_NCACTIVATE, sent | wparam, FALSE, 0, "top"},
        {WM_ACTIVATE, sent | wparam, WA_INACTIVE, 0, "top"},
        {WM_WINDOWPOSCHANGING, sent, 0, 0, "beneath"},
        {WM_WINDOWPOSCHANGED, sent, 0, 0, "beneath"},
        {WM_NCACTIVATE, sent | wparam, TRUE, 0, "beneath"},
        {WM_ACTIVATE, sent | wparam, WA_ACTIVE, 0, "beneath"},
        {WM_KILLFOCUS, sent | defwinproc, 0, 0, "top"},
        {WM_SETFOCUS, sent | defwinproc, 0, 0, "beneath"},
        {WM_PAINT, posted, 0, 0, "beneath"},
        {WM_NCPAINT, sent | beginpaint, 0, 0, "beneath"},
        {WM_ERASEBKGND, sent | beginpaint, 0, 0, "beneath"},
        {WM_PAINTICON, posted | wparam, TRUE, 0, "top"},
        {WM_ICONERASEBKGND, sent | defwinproc, 0, 0, "top"},
    }};

// The icon restored: WM_QUERYOPEN first, its normal place back, activation,
// all of it painted.
const Sequence kRestoreIcon{"ShowWindow(SW_RESTORE) of an icon",
                            {
                                {WM_QUERYOPEN, sent, 0, 0, "top"},
                                {WM_WINDOWPOSCHANGING, sent, 0, 0, "top"},
                                {WM_NCCALCSIZE, sent | wparam, TRUE, 0, "top"},
                                {WM_WINDOWPOSCHANGED, sent, 0, 0, "top"},
                                {WM_MOVE, sent | defwinproc, 0, 0, "top"},
                                {WM_SIZE, sent | defwinproc | wparam, SIZE_RESTORED, 0, "top"},
                                {WM_NCACTIVATE, sent | wparam, FALSE, 0, "beneath"},
                                {WM_ACTIVATE, sent | wparam, WA_INACTIVE, 0, "beneath"},
                                {WM_WINDOWPOSCHANGING, sent, 0, 0, "top"},
                                {WM_WINDOWPOSCHANGED, sent, 0, 0, "top"},
                                {WM_NCACTIVATE, sent | wparam, TRUE, 0, "top"},
                                {WM_ACTIVATE, sent | wparam, WA_ACTIVE, 0, "top"},
                                {WM_KILLFOCUS, sent | defwinproc, 0, 0, "beneath"},
                                {WM_SETFOCUS, sent | defwinproc, 0, 0, "top"},
                                {WM_PAINT, posted, 0, 0, "top"},
                                {WM_NCPAINT, sent | beginpaint, 0, 0, "top"},
                                {WM_ERASEBKGND, sent | beginpaint, 0, 0, "top"},
                            }};

// The active window maximized: the same stages, SIZE_MAXIMIZED.
const Sequence kMaximize{"ShowWindow(SW_SHOWMAXIMIZED)",
                         {
                             {WM_WINDOWPOSCHANGING, sent, 0, 0, "top"},
                             {WM_NCCALCSIZE, sent | wparam, TRUE, 0, "top"},
                             {WM_WINDOWPOSCHANGED, sent, 0, 0, "top"},
                             {WM_MOVE, sent | defwinproc, 0, 0, "top"},
                             {WM_SIZE, sent | defwinproc | wparam, SIZE_MAXIMIZED, 0, "top"},
                             {WM_PAINT, posted, 0, 0, "top"},
                             {WM_NCPAINT, sent | beginpaint, 0, 0, "top"},
                             {WM_ERASEBKGND, sent | beginpaint, 0, 0, "top"},
                         }};

// The active window hidden: activation moves first, the focus with it,
// then the window beneath paints what showed of the hidden one.
const Sequence kHideActive{"ShowWindow(SW_HIDE) of the active window",
                           {
                               {WM_SHOWWINDOW, sent | wparam, FALSE, 0, "top"},
                               {WM_WINDOWPOSCHANGING, sent, 0, 0, "top"},
                               {WM_WINDOWPOSCHANGED, sent, 0, 0, "top"},
                               {WM_NCACTIVATE, sent | wparam, FALSE, 0, "top"},
                               {WM_ACTIVATE, sent | wparam, WA_INACTIVE, 0, "top"},
                               {WM_WINDOWPOSCHANGING, sent, 0, 0, "beneath"},
                               {WM_WINDOWPOSCHANGED, sent, 0, 0, "beneath"},
                               {WM_NCACTIVATE, sent | wparam, TRUE, 0, "beneath"},
                               {WM_ACTIVATE, sent | wparam, WA_ACTIVE, 0, "beneath"},
                               {WM_KILLFOCUS, sent | defwinproc, 0, 0, "top"},
                               {WM_SETFOCUS, sent | defwinproc, 0, 0, "beneath"},
                               {WM_PAINT, posted, 0, 0, "beneath"},
                               {WM_NCPAINT, sent | beginpaint, 0, 0, "beneath"},
                               {WM_ERASEBKGND, sent | beginpaint, 0, 0, "beneath"},
                           }};

// A window over two others hidden: the windows beneath paint, the upper
// one first, each frame, background and client.
const Sequence kHideOverTwo{"ShowWindow(SW_HIDE) over two windows",
                            {
                                {WM_SHOWWINDOW, sent | wparam, FALSE, 0, "top"},
                                {WM_WINDOWPOSCHANGING, sent, 0, 0, "top"},
                                {WM_WINDOWPOSCHANGED, sent, 0, 0, "top"},
                                {WM_PAINT, posted, 0, 0, "upper"},
                                {WM_NCPAINT, sent | beginpaint, 0, 0, "upper"},
                                {WM_ERASEBKGND, sent | beginpaint, 0, 0, "upper"},
                                {WM_PAINT, posted, 0, 0, "lower"},
                                {WM_NCPAINT, sent | beginpaint, 0, 0, "lower"},
                                {WM_ERASEBKGND, sent | beginpaint, 0, 0, "lower"},
                            }};

// A covered window raised without activation: it paints what was covered;
// the window it now covers paints nothing.
const Sequence kRaise{"SetWindowPos(HWND_TOP, SWP_NOACTIVATE)",
                      {
                          {WM_WINDOWPOSCHANGING, sent, 0, 0, "beneath"},
                          {WM_WINDOWPOSCHANGED, sent, 0, 0, "beneath"},
                          {WM_PAINT, posted, 0, 0, "beneath"},
                          {WM_NCPAINT, sent | beginpaint, 0, 0, "beneath"},
                          {WM_ERASEBKGND, sent | beginpaint, 0, 0, "beneath"},
                      }};

// A CS_SAVEBITS popup shown over a window and hidden: the bits saved under
// it are put back; the window beneath paints nothing.
const Sequence kSavedBits{"a CS_SAVEBITS popup hidden",
                          {
                              {WM_SHOWWINDOW, sent | wparam, FALSE, 0, "popup"},
                              {WM_WINDOWPOSCHANGING, sent, 0, 0, "popup"},
                              {WM_WINDOWPOSCHANGED, sent, 0, 0, "popup"},
                          }};

// The same when the window beneath was invalidated while covered: the
// saved bits are stale, the window beneath paints.
const Sequence kSavedBitsStale{"a CS_SAVEBITS popup hidden over a changed window",
                               {
                                   {WM_SHOWWINDOW, sent | wparam, FALSE, 0, "popup"},
                                   {WM_WINDOWPOSCHANGING, sent, 0, 0, "popup"},
                                   {WM_WINDOWPOSCHANGED, sent, 0, 0, "popup"},
                                   {WM_PAINT, posted, 0, 0, "beneath"},
                                   {WM_ERASEBKGND, sent | beginpaint | optional, 0, 0, "beneath"},
                               }};

class Sequences : public ::testing::Test {
  protected:
    void SetUp() override { box.boot(); }

    // Plays `action` as the application and the message loop after it;
    // what the windows heard must be `expected`, and the screen right.
    void expect(MessageRecorder& rec, const Sequence& expected,
                const std::function<void()>& action) {
        SCOPED_TRACE(expected.name);
        rec.pump();
        rec.clear();
        rec.act(action);
        rec.pump();
        EXPECT_TRUE(rec.matches(expected));
        EXPECT_TRUE(screenIsFresh(expected.name));
    }

    Sandbox box;
};

const RECT kBeneath{20, 20, 320, 220};
const RECT kTop{100, 100, 400, 300};

} // namespace

TEST_F(Sequences, SetWindowPos) {
    MessageRecorder rec(box, "SEQ");
    HWND beneath = rec.create("beneath", kBeneath);
    HWND top = rec.create("top", kTop);
    expect(rec, kMove, [&] {
        SetWindowPos(top, 0, 120, 110, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    });
    expect(rec, kSize, [&] {
        SetWindowPos(top, 0, 0, 0, 250, 150, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    });
    expect(rec, kRaise, [&] {
        SetWindowPos(beneath, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    });
}

TEST_F(Sequences, ShowWindow) {
    MessageRecorder rec(box, "SEQ", CS_HREDRAW | CS_VREDRAW, LoadIcon(0, IDI_APPLICATION));
    rec.create("beneath", kBeneath);
    HWND top = rec.create("top", kTop);
    expect(rec, kMinimize, [&] { ShowWindow(top, SW_MINIMIZE); });
    expect(rec, kRestoreIcon, [&] { ShowWindow(top, SW_RESTORE); });
    expect(rec, kMaximize, [&] { ShowWindow(top, SW_SHOWMAXIMIZED); });
    ShowWindow(top, SW_RESTORE);
    expect(rec, kHideActive, [&] { ShowWindow(top, SW_HIDE); });
}

TEST_F(Sequences, WhatTheWindowsBeneathPaint) {
    MessageRecorder rec(box, "SEQ");
    rec.create("lower", RECT{10, 10, 250, 200});
    rec.create("upper", RECT{150, 60, 400, 260});
    HWND top = rec.create("top", RECT{100, 100, 300, 300}, WS_OVERLAPPEDWINDOW, SW_SHOWNOACTIVATE);
    expect(rec, kHideOverTwo, [&] { ShowWindow(top, SW_HIDE); });
}

TEST_F(Sequences, SavedBits) {
    MessageRecorder rec(box, "SEQ");
    rec.registerClass("Saved", CS_SAVEBITS);
    HWND beneath = rec.create("beneath", kBeneath);
    // Only bits that are right are saved: the window beneath is painted
    // before the popup shows.
    rec.pump();
    const RECT at{60, 60, 200, 160};
    const DWORD popup = WS_POPUP | WS_BORDER;
    HWND p = rec.create("popup", at, popup, SW_SHOWNOACTIVATE, "Saved");
    expect(rec, kSavedBits, [&] { ShowWindow(p, SW_HIDE); });
    rec.act([&] { ShowWindow(p, SW_SHOWNOACTIVATE); });
    rec.pump();
    expect(rec, kSavedBitsStale, [&] {
        RECT r{60, 60, 120, 120};
        InvalidateRect(beneath, &r, TRUE);
        ShowWindow(p, SW_HIDE);
    });
}

// RedrawWindow's flags, each case a sequence: what is invalidated comes in
// the order painting brings it; RDW_UPDATENOW paints before it returns.
TEST_F(Sequences, RedrawWindow) {
    struct Case {
        UINT flags;
        Sequence expected;
    };
    const Case cases[] = {
        {RDW_INVALIDATE | RDW_ERASE,
         {"client and background",
          {{WM_PAINT, posted, 0, 0, "w"}, {WM_ERASEBKGND, sent | beginpaint, 0, 0, "w"}}}},
        {RDW_INVALIDATE, {"client only", {{WM_PAINT, posted, 0, 0, "w"}}}},
        {RDW_INVALIDATE | RDW_FRAME | RDW_ERASE,
         {"frame too",
          {{WM_PAINT, posted, 0, 0, "w"},
           {WM_NCPAINT, sent | beginpaint, 0, 0, "w"},
           {WM_ERASEBKGND, sent | beginpaint, 0, 0, "w"}}}},
        {RDW_INTERNALPAINT,
         {"nothing invalid, a WM_PAINT all the same", {{WM_PAINT, posted, 0, 0, "w"}}}},
        {RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW,
         {"painted at once",
          {{WM_PAINT, sent, 0, 0, "w"}, {WM_ERASEBKGND, sent | beginpaint, 0, 0, "w"}}}},
        {RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ERASENOW,
         {"frame and background at once, the client later",
          {{WM_NCPAINT, sent, 0, 0, "w"},
           {WM_ERASEBKGND, sent, 0, 0, "w"},
           {WM_PAINT, posted, 0, 0, "w"}}}},
    };
    MessageRecorder rec(box, "SEQ");
    HWND w = rec.create("w", kBeneath);
    for (const Case& c : cases)
        expect(rec, c.expected, [&] { RedrawWindow(w, nullptr, 0, c.flags); });
    // Invalidated and validated again: nothing comes.
    expect(rec, Sequence{"validated", {}}, [&] {
        RedrawWindow(w, nullptr, 0, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
        RedrawWindow(w, nullptr, 0, RDW_VALIDATE | RDW_NOFRAME | RDW_NOERASE);
    });
}
