// The window a popup menu shows in (the system class "#32768"), how a
// menu is laid out in it and how its items are drawn, in the look of
// Windows 3.1: black text on the menu colour, a plain black border, the
// selected item on a bar of the highlight colour.
#pragma once

#include <string>
#include <vector>
#include <windows.h>

#include "user/menu.h"
#include "user/window.h"

namespace win16::user {

inline constexpr char kMenuWindowClass[] = "#32768";

// Where the items of a popup menu go, in the client coordinates of its
// window.
struct PopupLayout {
    int width = 0;
    int height = 0;
    std::vector<RECT> items;
    std::vector<int> columnX;   // per item: where its column text (after "\t") starts
    std::vector<int> barBreaks; // x of the lines that MF_MENUBARBREAK draws between columns
};

// What a menu window shows.
struct PopupWindowState : ControlState {
    HMENU menu = 0;
    HWND owner = 0; // measures and draws owner-drawn items
    PopupLayout layout;
    int selected = -1;
};

// Lays a menu out (owner-drawn items are measured by `owner`).
PopupLayout layoutPopup(HMENU menu, HWND owner);
// A hidden menu window for `menu` whose client area holds `layout`, with
// its top left corner at (x, y) on the screen; 0 on failure.
HWND createMenuWindow(HMENU menu, HWND owner, const PopupLayout& layout, int x, int y);
PopupWindowState* menuWindowState(HWND window);
bool isMenuWindow(HWND window);
// The outer size of a menu window for a layout: the client area and the
// border.
SIZE menuWindowSize(const PopupLayout& layout);

// Draws one item now (after its selection changed), or the whole menu.
void drawMenuItem(HWND window, int index);
void drawMenu(HWND window);
// The item under a screen point (separators included), or -1.
int menuItemAt(HWND window, POINT screen);
// An item's rectangle on the screen.
RECT menuItemScreenRect(HWND window, int index);

// What popup menus and menu bars share: a bitmap's size, a text's width
// (with its "&" prefixes), an owner-drawn item measured and drawn by its
// owner, and a bitmap item drawn (inverted when selected).
SIZE menuBitmapSize(HBITMAP bitmap);
int menuTextWidth(HDC dc, const std::string& text);
SIZE measureOwnerDrawnItem(HWND owner, const MenuItem& item);
void drawOwnerDrawnItem(HWND owner, HMENU menu, const MenuItem& item, HDC dc, const RECT& r,
                        bool selected);
void drawMenuBitmap(HDC dc, HBITMAP bitmap, int x, int y, bool selected);

} // namespace win16::user
