// The menu loop: a popup menu open on the screen, tracking the mouse and
// the keyboard inside the task that opened it, until an item is chosen or
// the menu is dismissed. TrackPopupMenu and the system-menu box both run
// one.
#pragma once

#include <functional>
#include <optional>
#include <vector>
#include <windows.h>

namespace win16::user {

// Where the outermost menu goes. It is kept on the screen.
struct MenuPlacement {
    POINT at{0, 0};
    // TPM_LEFTALIGN, TPM_CENTERALIGN or TPM_RIGHTALIGN: `at` is the menu's
    // left edge, centre or right edge.
    UINT align = TPM_LEFTALIGN;
    // For an icon: the menu's bottom edge at `at.y` when it fits above,
    // otherwise its top at `belowTop`.
    bool above = false;
    int belowTop = 0;
};

struct MenuTrackRequest {
    HMENU menu = 0;
    HWND owner = 0; // receives the menu's messages and the command
    UINT flags = 0; // TPM_RIGHTBUTTON: the right button tracks too
    MenuPlacement place;
    std::optional<RECT> noDismiss; // presses here do not dismiss the menu
    bool keyboard = false;         // opened from the keyboard: the first item starts highlighted

    // A drop-down menu of a menu bar. WM_INITMENU (which names the bar) is
    // sent once, as the bar's menu mode starts, and the closing
    // WM_MENUSELECT once, as it ends; the position goes in
    // WM_INITMENUPOPUP. Moving to another item of the bar ends the
    // tracking with switchTo() naming that item.
    struct Bar {
        HMENU menu = 0;
        int item = 0;                     // the bar item the menu drops from
        int items = 0;                    // how many items the bar has
        std::function<int(POINT)> itemAt; // the bar item under a screen point, or -1
        bool first = true;                // the first drop-down of the menu mode
    };
    std::optional<Bar> bar;
};

class MenuTracker {
  public:
    // One open menu level: a window showing a menu (the outermost first,
    // then the submenus opened from it).
    struct Level {
        HWND window = 0;
        HMENU menu = 0;
    };

    explicit MenuTracker(const MenuTrackRequest& request);
    ~MenuTracker();
    MenuTracker(const MenuTracker&) = delete;
    MenuTracker& operator=(const MenuTracker&) = delete;

    // Opens the menu and runs the loop until it closes; then the owner
    // hears that the menu closed and gets the chosen command, posted.
    // False when there was nothing to open.
    bool run();

    // An item of `menu` was added, changed or removed: an open level that
    // shows it is laid out and drawn again.
    void menuChanged(HMENU menu);
    // Ends the loop without a choice (WM_CANCELMODE).
    void cancel() { ended_ = true; }
    // For a drop-down of a menu bar: the bar item to open next, or -1.
    int switchTo() const { return switchTo_; }

    const std::vector<Level>& levels() const { return levels_; }
    HWND owner() const { return request_.owner; }
    // Whether the owner's own system menu is being tracked: then the
    // menu's messages say MF_SYSMENU and the choice is a WM_SYSCOMMAND.
    bool systemMenu() const { return system_; }

  private:
    bool stillOpen();
    bool openLevel(HMENU menu, POINT at, const MenuPlacement* place);
    void closeLevels(size_t from);
    void keepOnTop();
    void select(size_t level, int index, bool byMouse);
    void selectFirst(size_t level);
    void moveSelection(int step);
    bool openSubmenu(size_t level, bool byKeyboard);
    void choose(size_t level, int index, POINT pt);
    void switchBar(int step);
    // Chooses the selected item of a level (Enter): opens a submenu, or
    // ends the menu with the item's command.
    void activateSelection(size_t level, POINT pt);
    void handleMouse(const MSG& msg);
    void handleKey(MSG msg);
    void handleChar(BYTE ch, POINT pt);
    int levelAt(POINT pt) const;
    void finish();

    MenuTrackRequest request_;
    std::vector<Level> levels_;
    HWND capture_ = 0;
    HWND activeAtStart_ = 0;
    bool system_ = false;
    bool initSent_ = false;
    bool ended_ = false;
    bool chosen_ = false;
    UINT chosenId_ = 0;
    POINT chosenPt_{0, 0};
    bool finished_ = false;
    int switchTo_ = -1;
};

// The menu loop running now, or null.
MenuTracker* currentMenuTracker();

} // namespace win16::user
