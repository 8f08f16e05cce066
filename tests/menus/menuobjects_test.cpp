// Menu objects: making them, their items and the values the item
// functions return.
#include <string>

#include "menu_fixture.h"

using namespace menutest;

namespace {

std::string menuString(HMENU m, UINT item, UINT flags, int size = 64) {
    char buf[64] = "unchanged";
    int n = GetMenuString(m, item, buf, size, flags);
    EXPECT_EQ(n, int(std::string(buf).size()));
    return buf;
}

class MenuObjects : public MenuTest {};

} // namespace

TEST_F(MenuObjects, HandlesAreMenusUntilDestroyedWithTheirSubmenus) {
    HMENU bar = CreateMenu(), file = CreatePopupMenu(), recent = CreatePopupMenu();
    ASSERT_TRUE(IsMenu(bar) && IsMenu(file) && IsMenu(recent));
    EXPECT_TRUE(AppendMenu(recent, MF_STRING, 11, "&1 A.TXT"));
    EXPECT_TRUE(AppendMenu(file, MF_POPUP, UINT(recent), "&Recent"));
    EXPECT_TRUE(AppendMenu(bar, MF_POPUP, UINT(file), "&File"));
    // A menu handle is no window, and a window handle no menu.
    HWND w = make("W");
    EXPECT_FALSE(IsMenu(HMENU(w)));
    EXPECT_FALSE(IsWindow(HWND(bar)));
    EXPECT_FALSE(AppendMenu(bar, MF_POPUP, UINT(w), "Bad"));
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(bar));
    EXPECT_FALSE(IsMenu(file));
    EXPECT_FALSE(IsMenu(recent));
    EXPECT_FALSE(DestroyMenu(bar));
    EXPECT_EQ(GetMenuItemCount(bar), -1);
}

TEST_F(MenuObjects, ItemsByPositionAndByCommandInsideSubmenus) {
    HMENU bar = CreateMenu(), edit = CreatePopupMenu();
    AppendMenu(edit, MF_STRING, 20, "&Undo\tAlt+Bksp");
    AppendMenu(edit, MF_SEPARATOR, 0, nullptr);
    AppendMenu(edit, MF_STRING | MF_GRAYED, 21, "Cu&t\tShift+Del");
    AppendMenu(bar, MF_STRING, 10, "&Go!");
    AppendMenu(bar, MF_POPUP, UINT(edit), "&Edit");

    EXPECT_EQ(GetMenuItemCount(bar), 2);
    EXPECT_EQ(GetMenuItemID(bar, 0), 10u);
    EXPECT_EQ(GetMenuItemID(bar, 1), UINT(-1)); // a popup item has no id
    EXPECT_EQ(GetMenuItemID(bar, 2), UINT(-1));
    EXPECT_EQ(GetMenuItemID(edit, 1), 0u); // a separator
    EXPECT_EQ(GetSubMenu(bar, 1), edit);
    EXPECT_EQ(GetSubMenu(bar, 0), HMENU(0));
    // The text keeps its mnemonic and accelerator.
    EXPECT_EQ(menuString(bar, 21, MF_BYCOMMAND), "Cu&t\tShift+Del");
    EXPECT_EQ(menuString(bar, 1, MF_BYPOSITION), "&Edit");
    EXPECT_EQ(menuString(edit, 21, MF_BYCOMMAND, 4), "Cu&");
    EXPECT_EQ(menuString(edit, 1, MF_BYPOSITION), "");
    EXPECT_EQ(menuString(edit, 99, MF_BYCOMMAND), "");

    // GetMenuState: the flags; for a popup item the item count goes in
    // the high byte.
    EXPECT_EQ(GetMenuState(bar, 21, MF_BYCOMMAND), UINT(MF_GRAYED));
    EXPECT_EQ(GetMenuState(edit, 1, MF_BYPOSITION), UINT(MF_SEPARATOR));
    EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION), UINT(MAKEWORD(MF_POPUP, 3)));
    EXPECT_EQ(GetMenuState(bar, 99, MF_BYCOMMAND), UINT(-1));

    // Insert before a command (in the submenu that holds it), before a
    // position, and at the end with -1.
    EXPECT_TRUE(InsertMenu(bar, 21, MF_BYCOMMAND | MF_STRING, 22, "&Copy"));
    EXPECT_EQ(GetMenuItemID(edit, 2), 22u);
    EXPECT_TRUE(InsertMenu(bar, 0, MF_BYPOSITION | MF_STRING, 9, "&First"));
    EXPECT_EQ(GetMenuItemID(bar, 0), 9u);
    EXPECT_TRUE(InsertMenu(edit, UINT(-1), MF_BYPOSITION | MF_STRING, 23, "&Last"));
    EXPECT_EQ(GetMenuItemID(edit, GetMenuItemCount(edit) - 1), 23u);
    EXPECT_FALSE(InsertMenu(bar, 77, MF_BYCOMMAND | MF_STRING, 24, "Nowhere"));

    // ModifyMenu changes the item in place.
    EXPECT_TRUE(ModifyMenu(bar, 22, MF_BYCOMMAND | MF_STRING | MF_CHECKED, 25, "C&opy all"));
    EXPECT_EQ(GetMenuItemID(edit, 2), 25u);
    EXPECT_EQ(GetMenuState(edit, 25, MF_BYCOMMAND), UINT(MF_CHECKED));
    EXPECT_EQ(menuString(edit, 25, MF_BYCOMMAND), "C&opy all");
}

TEST_F(MenuObjects, DeleteDestroysTheSubmenuRemoveKeepsIt) {
    HMENU bar = CreateMenu(), a = CreatePopupMenu(), b = CreatePopupMenu();
    AppendMenu(a, MF_STRING, 1, "One");
    AppendMenu(b, MF_STRING, 2, "Two");
    AppendMenu(bar, MF_POPUP, UINT(a), "&A");
    AppendMenu(bar, MF_POPUP, UINT(b), "&B");
    EXPECT_TRUE(RemoveMenu(bar, 0, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(a));
    EXPECT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(b));
    EXPECT_EQ(GetMenuItemCount(bar), 0);
    EXPECT_FALSE(DeleteMenu(bar, 0, MF_BYPOSITION));
    // By command, inside a submenu.
    AppendMenu(bar, MF_POPUP, UINT(a), "&A");
    EXPECT_TRUE(DeleteMenu(bar, 1, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(a), 0);
    // A popup item changed into a command drops its submenu.
    HMENU c = CreatePopupMenu();
    AppendMenu(bar, MF_POPUP, UINT(c), "&C");
    EXPECT_TRUE(ModifyMenu(bar, 1, MF_BYPOSITION | MF_STRING, 30, "&Plain"));
    EXPECT_FALSE(IsMenu(c));
}

// EnableMenuItem gives back the previous MF_GRAYED / MF_DISABLED bits,
// -1 for an item that does not exist; CheckMenuItem the previous check.
TEST_F(MenuObjects, EnableAndCheckReturnThePreviousState) {
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_STRING, 1, "&One");
    AppendMenu(m, MF_STRING | MF_GRAYED, 2, "&Two");
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    struct Case {
        UINT item, flags;
        int expected;
        UINT stateAfter;
    };
    const Case cases[] = {
        {1, MF_BYCOMMAND | MF_GRAYED, MF_ENABLED, MF_GRAYED},    // was enabled
        {1, MF_BYCOMMAND | MF_GRAYED, MF_GRAYED, MF_GRAYED},     // again: grayed already
        {1, MF_BYCOMMAND | MF_DISABLED, MF_GRAYED, MF_DISABLED}, // disabled, not gray
        {1, MF_BYCOMMAND | MF_ENABLED, MF_DISABLED, MF_ENABLED},
        {2, MF_BYCOMMAND | MF_ENABLED, MF_GRAYED, MF_ENABLED},  // made grayed by AppendMenu
        {1, MF_BYPOSITION | MF_GRAYED, MF_ENABLED, MF_ENABLED}, // position 1 is item 2
        {7, MF_BYCOMMAND | MF_GRAYED, -1, 0},                   // no such command
        {5, MF_BYPOSITION | MF_GRAYED, -1, 0},                  // no such position
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " flags " << c.flags);
        EXPECT_EQ(EnableMenuItem(m, c.item, c.flags), c.expected);
        if (c.expected != -1 && (c.flags & MF_BYPOSITION) == 0) {
            EXPECT_EQ(GetMenuState(m, c.item, MF_BYCOMMAND), c.stateAfter);
        }
    }
    EXPECT_EQ(GetMenuState(m, 2, MF_BYCOMMAND), UINT(MF_GRAYED));

    EXPECT_EQ(CheckMenuItem(m, 1, MF_BYCOMMAND | MF_CHECKED), DWORD(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(m, 1, MF_BYCOMMAND | MF_CHECKED), DWORD(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(m, 1, MF_BYCOMMAND | MF_UNCHECKED), DWORD(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(m, 9, MF_BYCOMMAND | MF_CHECKED), DWORD(-1));
    EXPECT_EQ(EnableMenuItem(HMENU(0x0102), 1, MF_GRAYED), -1);
}

TEST_F(MenuObjects, AStringItemWithoutATextIsASeparator) {
    HMENU m = CreatePopupMenu();
    EXPECT_TRUE(AppendMenu(m, MF_STRING, 5, nullptr));
    EXPECT_EQ(GetMenuState(m, 0, MF_BYPOSITION), UINT(MF_SEPARATOR));
    EXPECT_EQ(GetMenuItemID(m, 0), 0u);
}
