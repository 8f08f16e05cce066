// How an open menu looks: the selection bar, grayed text, the border and
// separators, and the screen put right again when the menu closes.
#include "gdi/gdi.h"
#include "menu_fixture.h"
#include "user/menuquery.h"
#include "user/message.h"

using namespace menutest;

namespace {

class MenuDrawing : public MenuTest {};

int countPixels(const RECT& r, COLORREF colour) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += screenPixel(x, y) == colour;
    return n;
}

} // namespace

TEST_F(MenuDrawing, SelectionBarGrayedTextBorderAndSeparator) {
    HWND owner = make("Owner");
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_STRING, 1, "&Restore");
    AppendMenu(m, MF_STRING | MF_GRAYED, 2, "&Move");
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_STRING, 3, "&Close\tAlt+F4");
    const COLORREF highlight = win16::gdi::sysColor(COLOR_HIGHLIGHT);
    const COLORREF highlightText = win16::gdi::sysColor(COLOR_HIGHLIGHTTEXT);
    const COLORREF grayText = win16::gdi::sysColor(COLOR_GRAYTEXT);
    const COLORREF menuColour = win16::gdi::sysColor(COLOR_MENU);
    const COLORREF black = RGB(0, 0, 0);
    RECT menuRect{}, selected{}, grayed{}, close{};
    steps.then([&] {
        auto open = win16::user::openPopupMenu();
        ASSERT_TRUE(open);
        menuRect = open->rect;
        selected = open->items[0].rect;
        grayed = open->items[1].rect;
        close = open->items[3].rect;
        EXPECT_TRUE(open->items[0].highlighted);
        // The selection bar fills the item, with its text in the highlight
        // text colour.
        EXPECT_EQ(screenPixel(selected.left + 1, selected.top + 1), highlight);
        EXPECT_EQ(screenPixel(selected.right - 1, selected.bottom - 1), highlight);
        EXPECT_GT(countPixels(selected, highlightText), 10);
        EXPECT_EQ(countPixels(selected, black), 0);
        // A grayed item: grey text on the menu colour, nothing black.
        EXPECT_EQ(screenPixel(grayed.left + 1, grayed.top + 1), menuColour);
        EXPECT_GT(countPixels(grayed, grayText), 10);
        EXPECT_EQ(countPixels(grayed, black), 0);
        // An ordinary item: black text.
        EXPECT_GT(countPixels(close, black), 10);
        // A plain black border, and the separator's line across.
        EXPECT_EQ(screenPixel(menuRect.left, menuRect.top + 5), black);
        EXPECT_EQ(screenPixel(menuRect.right - 1, menuRect.bottom - 2), black);
        RECT sep = open->items[2].rect;
        int mid = (sep.top + sep.bottom) / 2;
        EXPECT_EQ(screenPixel(sep.left + 2, mid), black);
        EXPECT_EQ(screenPixel(sep.right - 2, mid), black);
        EXPECT_EQ(screenPixel(sep.left + 2, sep.top), menuColour);
        key(VK_ESCAPE);
    });
    key(VK_DOWN);
    EXPECT_TRUE(TrackPopupMenu(m, 0, 200, 150, 0, owner, nullptr));
    // The windows beneath repaint what the menu covered.
    pump();
    EXPECT_NE(screenPixel(selected.left + 1, selected.top + 1), highlight);
    EXPECT_EQ(screenPixel(selected.left + 1, selected.top + 1), win16::gdi::sysColor(COLOR_WINDOW));
}

// An owner-drawn item is measured and drawn by the menu's owner
// (WM_MEASUREITEM, WM_DRAWITEM with the item's data and state); a bitmap
// item takes the bitmap's size.
TEST_F(MenuDrawing, OwnerDrawnAndBitmapItems) {
    HWND owner = make("Owner");
    HDC screenDC = GetDC(0);
    HBITMAP picture = CreateCompatibleBitmap(screenDC, 40, 30);
    ReleaseDC(0, screenDC);
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_OWNERDRAW, 7, reinterpret_cast<LPCSTR>(uintptr_t(0x1234)));
    AppendMenu(m, MF_BITMAP, 8, reinterpret_cast<LPCSTR>(uintptr_t(picture)));
    std::vector<DRAWITEMSTRUCT> draws;
    DWORD measuredData = 0;
    onMessage = [&](HWND, UINT msg, WPARAM, LPARAM l, bool* handled) -> LRESULT {
        if (msg == WM_MEASUREITEM) {
            auto* mis = win16::user::paramPointer<MEASUREITEMSTRUCT>(l);
            measuredData = mis->itemData;
            mis->itemWidth = 60;
            mis->itemHeight = 25;
            *handled = true;
            return TRUE;
        }
        if (msg == WM_DRAWITEM) {
            draws.push_back(*win16::user::paramPointer<DRAWITEMSTRUCT>(l));
            *handled = true;
            return TRUE;
        }
        return 0;
    };
    std::vector<RECT> rects;
    steps.then([&] {
        auto open = win16::user::openPopupMenu();
        ASSERT_TRUE(open);
        for (const auto& item : open->items)
            rects.push_back(item.rect);
        key(VK_ESCAPE);
    });
    key(VK_DOWN);
    EXPECT_TRUE(TrackPopupMenu(m, 0, 100, 100, 0, owner, nullptr));
    onMessage = nullptr;
    EXPECT_EQ(measuredData, 0x1234u);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].bottom - rects[0].top, 25);
    EXPECT_EQ(rects[1].bottom - rects[1].top, 32); // the bitmap and a pixel above and below
    EXPECT_GT(rects[0].right - rects[0].left, 60);
    ASSERT_FALSE(draws.empty());
    const DRAWITEMSTRUCT& last = draws.back();
    EXPECT_EQ(last.CtlType, UINT(ODT_MENU));
    EXPECT_EQ(last.itemID, 7u);
    EXPECT_EQ(last.itemData, 0x1234u);
    EXPECT_EQ(HMENU(last.hwndItem), m);
    EXPECT_TRUE(last.itemState & ODS_SELECTED);
    DeleteObject(picture);
}
