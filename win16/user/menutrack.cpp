// The menu loop and TrackPopupMenu.
//
// The loop runs inside the task that opened the menu, reading its queue
// as GetMessage does, so the front end's input reaches it and other tasks
// run while it waits. The outermost menu window holds the mouse capture:
// every mouse event comes to the loop, which works in screen points. Keys
// come as they come to the task's focus window. Everything else for the
// task's windows (posted messages, painting) is dispatched as usual, so a
// window of the task still hears what happens meanwhile.
//
// Messages to the owner, in order: WM_INITMENU (the menu),
// WM_INITMENUPOPUP (the menu, MAKELONG(position, system menu)) for the
// menu and for each submenu as it opens, WM_ENTERIDLE (MSGF_MENU, the
// menu window) when the queue runs empty, WM_MENUSELECT (item id or
// submenu handle, MAKELONG(item flags | MF_HILITE, the item's menu)) each
// time an item becomes highlighted (nothing is sent when the highlight
// merely goes), WM_MENUSELECT (0, MAKELONG(0xFFFF, 0)) when the menu has
// closed, and then the chosen command, posted: WM_COMMAND (id, 0), or
// WM_SYSCOMMAND (id, MAKELONG(x, y)) when the menu is the owner's own
// system menu.
//
// The menu closes without a choice on Esc (from the outermost menu), Alt
// or F10, a press of a tracking button outside every menu window (the
// press is left in the queue for the window under it, as a click that
// also dismisses), WM_QUIT (left for the caller's loop), when the owner
// or the menu is destroyed, when something else takes the capture, or
// when another window becomes active.
#include "user/menutrack.h"

#include <algorithm>
#include <cctype>

#include "kernel/task.h"
#include "system.h"
#include "user/internal.h"
#include "user/menu.h"
#include "user/menusys.h"
#include "user/menuwindow.h"

namespace win16::user {

MenuTracker* currentMenuTracker() {
    return haveSystem() && sys().user && sys().user->menus ? sys().user->menus->tracker : nullptr;
}

MenuTracker::MenuTracker(const MenuTrackRequest& request) : request_(request) {
    userState().menus->tracker = this;
    activeAtStart_ = userState().active;
}

MenuTracker::~MenuTracker() {
    closeLevels(0);
    if (capture_ && userState().capture == capture_)
        ReleaseCapture();
    if (userState().menus->tracker == this)
        userState().menus->tracker = nullptr;
}

namespace {

// WM_NCMOUSEMOVE to WM_NCMBUTTONDBLCLK, in the order of their client-area
// counterparts.
constexpr UINT kNcMouseLast = WM_NCMOUSEMOVE + (WM_MOUSELAST - WM_MOUSEFIRST);

bool isMouseMessage(UINT msg) {
    return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) ||
           (msg >= WM_NCMOUSEMOVE && msg <= kNcMouseLast);
}

bool isKeyMessage(UINT msg) {
    return msg >= WM_KEYFIRST && msg <= WM_KEYLAST;
}

void removeMessage(const MSG& m) {
    MSG gone;
    PeekMessage(&gone, 0, m.message, m.message, PM_REMOVE);
}

RECT screenBounds() {
    return RECT{0, 0, userState().screenWidth, userState().screenHeight};
}

// Keeps a rectangle of the given size on the screen.
POINT clampToScreen(POINT p, SIZE s) {
    RECT scr = screenBounds();
    p.x = std::max(int(scr.left), std::min(int(p.x), int(scr.right - s.cx)));
    p.y = std::max(int(scr.top), std::min(int(p.y), int(scr.bottom - s.cy)));
    return p;
}

} // namespace

bool MenuTracker::stillOpen() {
    if (ended_ || !window(request_.owner) || !menu(request_.menu))
        return false;
    // A submenu destroyed meanwhile closes from its level on.
    for (size_t i = 0; i < levels_.size(); ++i)
        if (!menu(levels_[i].menu) || !window(levels_[i].window)) {
            closeLevels(i);
            break;
        }
    if (levels_.empty())
        return false;
    UserState& u = userState();
    return u.capture == capture_ && u.active == activeAtStart_;
}

bool MenuTracker::openLevel(HMENU m, POINT at, const MenuPlacement* place) {
    PopupLayout layout = layoutPopup(m, request_.owner);
    if (layout.items.empty())
        return false;
    SIZE size = menuWindowSize(layout);
    POINT p = at;
    if (place) {
        if (place->align & TPM_CENTERALIGN)
            p.x -= size.cx / 2;
        else if (place->align & TPM_RIGHTALIGN)
            p.x -= size.cx;
        if (place->above)
            p.y = (at.y - size.cy >= 0) ? at.y - size.cy : place->belowTop;
    } else if (!levels_.empty()) {
        // A submenu opens to the right of its menu, or to the left when
        // there is no room on the right.
        Window* parent = window(levels_.back().window);
        if (parent && p.x + size.cx > userState().screenWidth)
            p.x = parent->rect.left - size.cx + GetSystemMetrics(SM_CXBORDER);
    }
    p = clampToScreen(p, size);
    HWND w = createMenuWindow(m, request_.owner, layout, p.x, p.y);
    if (!w)
        return false;
    levels_.push_back(Level{w, m});
    setWindowPos(w, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    UpdateWindow(w);
    return true;
}

void MenuTracker::closeLevels(size_t from) {
    while (levels_.size() > from) {
        Level level = levels_.back();
        levels_.pop_back();
        if (PopupWindowState* st = menuWindowState(level.window))
            if (Menu* m = menu(level.menu);
                m && st->selected >= 0 && size_t(st->selected) < m->items.size())
                m->items[size_t(st->selected)].flags &= ~MF_HILITE;
        if (window(level.window))
            DestroyWindow(level.window);
    }
}

// The menu windows stay above every other window while they are open.
void MenuTracker::keepOnTop() {
    const auto& top = desktop().children;
    bool inPlace = top.size() >= levels_.size();
    for (size_t i = 0; inPlace && i < levels_.size(); ++i)
        inPlace = top[i] == levels_[levels_.size() - 1 - i].window;
    if (inPlace)
        return;
    for (const Level& l : levels_)
        setWindowPos(l.window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void MenuTracker::select(size_t level, int index, bool byMouse) {
    if (level >= levels_.size())
        return;
    PopupWindowState* st = menuWindowState(levels_[level].window);
    Menu* m = menu(levels_[level].menu);
    if (!st || !m)
        return;
    if (index >= int(m->items.size()) || (index >= 0 && isSeparator(m->items[size_t(index)])))
        index = -1;
    if (st->selected == index)
        return;
    // The submenus of the item that was highlighted close.
    closeLevels(level + 1);
    int old = st->selected;
    if (old >= 0 && size_t(old) < m->items.size())
        m->items[size_t(old)].flags &= ~MF_HILITE;
    st->selected = index;
    drawMenuItem(levels_[level].window, old);
    if (index < 0)
        return;
    MenuItem& item = m->items[size_t(index)];
    item.flags |= MF_HILITE;
    drawMenuItem(levels_[level].window, index);
    UINT flags = (item.flags & (kMenuTypeBits | kMenuStateBits)) | MF_HILITE;
    if (byMouse)
        flags |= MF_MOUSESELECT;
    if (system_)
        flags |= MF_SYSMENU;
    WPARAM id = (item.flags & MF_POPUP) ? WPARAM(item.popup) : WPARAM(item.id);
    sendMessage(request_.owner, WM_MENUSELECT, id, MAKELONG(flags, levels_[level].menu));
}

void MenuTracker::selectFirst(size_t level) {
    if (level >= levels_.size())
        return;
    if (Menu* m = menu(levels_[level].menu))
        for (size_t i = 0; i < m->items.size(); ++i)
            if (!isSeparator(m->items[i])) {
                select(level, int(i), false);
                return;
            }
}

// Up and Down: the previous or next item that is not a separator, round
// the end; grayed items are highlighted too.
void MenuTracker::moveSelection(int step) {
    if (levels_.empty())
        return;
    size_t level = levels_.size() - 1;
    PopupWindowState* st = menuWindowState(levels_[level].window);
    Menu* m = menu(levels_[level].menu);
    if (!st || !m || m->items.empty())
        return;
    int n = int(m->items.size());
    int i = st->selected;
    for (int k = 0; k < n; ++k) {
        i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
        if (!isSeparator(m->items[size_t(i)])) {
            select(level, i, false);
            return;
        }
    }
}

bool MenuTracker::openSubmenu(size_t level, bool byKeyboard) {
    if (level >= levels_.size())
        return false;
    if (levels_.size() > level + 1)
        return true; // open already
    PopupWindowState* st = menuWindowState(levels_[level].window);
    Menu* m = menu(levels_[level].menu);
    if (!st || !m || st->selected < 0 || size_t(st->selected) >= m->items.size())
        return false;
    const MenuItem& item = m->items[size_t(st->selected)];
    // A grayed or disabled popup item does not open.
    if (!(item.flags & MF_POPUP) || !isChoosable(item) || !menu(item.popup))
        return false;
    HMENU sub = item.popup;
    int position = st->selected;
    RECT r = menuItemScreenRect(levels_[level].window, position);
    sendMessage(request_.owner, WM_INITMENUPOPUP, sub, MAKELONG(position, system_ ? 1 : 0));
    if (!stillOpen() || levels_.size() != level + 1)
        return false;
    POINT at{r.right, r.top - GetSystemMetrics(SM_CYBORDER)};
    if (!openLevel(sub, at, nullptr))
        return false;
    if (byKeyboard)
        selectFirst(levels_.size() - 1);
    return true;
}

// Left and Right in a drop-down of a menu bar: the bar's previous or next
// item, round the end.
void MenuTracker::switchBar(int step) {
    const MenuTrackRequest::Bar& bar = *request_.bar;
    if (bar.items <= 1)
        return;
    switchTo_ = (bar.item + step + bar.items) % bar.items;
    ended_ = true;
}

void MenuTracker::choose(size_t level, int index, POINT pt) {
    Menu* m = level < levels_.size() ? menu(levels_[level].menu) : nullptr;
    if (!m || index < 0 || size_t(index) >= m->items.size())
        return;
    chosen_ = true;
    chosenId_ = m->items[size_t(index)].id;
    chosenPt_ = pt;
    ended_ = true;
}

void MenuTracker::activateSelection(size_t level, POINT pt) {
    PopupWindowState* st =
        level < levels_.size() ? menuWindowState(levels_[level].window) : nullptr;
    Menu* m = level < levels_.size() ? menu(levels_[level].menu) : nullptr;
    if (!st || !m || st->selected < 0 || size_t(st->selected) >= m->items.size())
        return;
    const MenuItem& item = m->items[size_t(st->selected)];
    if (item.flags & MF_POPUP)
        openSubmenu(level, true);
    else if (isChoosable(item))
        choose(level, st->selected, pt);
    // A grayed or disabled item does nothing: the menu stays open.
}

int MenuTracker::levelAt(POINT pt) const {
    for (size_t i = levels_.size(); i-- > 0;)
        if (Window* w = window(levels_[i].window); w && PtInRect(&w->rect, pt))
            return int(i);
    return -1;
}

void MenuTracker::handleMouse(const MSG& msg) {
    UINT m = msg.message;
    if (m >= WM_NCMOUSEMOVE && m <= kNcMouseLast)
        m = m - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
    POINT pt = msg.pt;
    int level = levelAt(pt);
    int item = level >= 0 ? menuItemAt(levels_[size_t(level)].window, pt) : -1;
    bool right = request_.flags & TPM_RIGHTBUTTON;
    bool press = m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK ||
                 (right && (m == WM_RBUTTONDOWN || m == WM_RBUTTONDBLCLK));
    bool release = m == WM_LBUTTONUP || (right && m == WM_RBUTTONUP);

    // Over the menu bar a drop-down comes from: another item of the bar
    // opens its own menu instead; a press on the same one closes it.
    if (request_.bar && level < 0 && request_.bar->itemAt) {
        int b = request_.bar->itemAt(pt);
        if (b >= 0) {
            removeMessage(msg);
            if ((m == WM_MOUSEMOVE || press) && b != request_.bar->item) {
                switchTo_ = b;
                ended_ = true;
            } else if (press) {
                ended_ = true;
            }
            return;
        }
    }

    if (press && level < 0) {
        if (request_.noDismiss && PtInRect(&*request_.noDismiss, pt)) {
            removeMessage(msg);
            return;
        }
        // Left in the queue: the press also goes to the window under it.
        ended_ = true;
        return;
    }
    removeMessage(msg);
    if (level < 0)
        return; // the selection stays as it is outside the menus
    if (m == WM_MOUSEMOVE || press) {
        select(size_t(level), item, true);
        // WM_MENUSELECT may have changed anything: look again.
        if (!stillOpen() || size_t(level) >= levels_.size())
            return;
        Menu* menuOf = menu(levels_[size_t(level)].menu);
        if (menuOf && item >= 0 && size_t(item) < menuOf->items.size() &&
            (menuOf->items[size_t(item)].flags & MF_POPUP))
            openSubmenu(size_t(level), false);
        return;
    }
    Menu* menuOf = menu(levels_[size_t(level)].menu);
    if (release && menuOf && item >= 0 && size_t(item) < menuOf->items.size()) {
        const MenuItem& it = menuOf->items[size_t(item)];
        if (it.flags & MF_POPUP)
            openSubmenu(size_t(level), false);
        else if (isChoosable(it))
            choose(size_t(level), item, pt);
    }
}

void MenuTracker::handleKey(MSG msg) {
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
        handleChar(BYTE(msg.wParam), msg.pt);
        return;
    }
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return;
    size_t deepest = levels_.size() - 1;
    switch (msg.wParam) {
        case VK_UP: moveSelection(-1); break;
        case VK_DOWN: moveSelection(1); break;
        case VK_LEFT:
            if (levels_.size() > 1)
                closeLevels(deepest);
            else if (request_.bar)
                switchBar(-1);
            break;
        case VK_RIGHT:
            if (!openSubmenu(deepest, true) && request_.bar)
                switchBar(1);
            break;
        case VK_RETURN: activateSelection(deepest, msg.pt); break;
        case VK_ESCAPE:
            if (levels_.size() > 1)
                closeLevels(deepest);
            else
                ended_ = true;
            break;
        case VK_MENU:
        case VK_F10: ended_ = true; break;
        default:
            // Other keys may type a mnemonic.
            TranslateMessage(&msg);
            break;
    }
}

// A character: the item of the innermost menu with that mnemonic. One
// such item is chosen (a grayed one only highlighted); when several share
// it the highlight moves to the next of them; when none has it the owner
// is asked with WM_MENUCHAR (HIWORD of its answer: 0 beep, 1 close the
// menu, 2 choose the item at the position in LOWORD).
void MenuTracker::handleChar(BYTE ch, POINT pt) {
    size_t level = levels_.size() - 1;
    PopupWindowState* st = menuWindowState(levels_[level].window);
    Menu* m = menu(levels_[level].menu);
    if (!st || !m)
        return;
    char key = char(std::toupper(ch));
    int n = int(m->items.size()), matches = 0, next = -1;
    for (int k = 1; k <= n; ++k) {
        int i = ((st->selected < 0 ? -1 : st->selected) + k + n) % n;
        const MenuItem& item = m->items[size_t(i)];
        if (isSeparator(item) || (item.flags & (MF_BITMAP | MF_OWNERDRAW)))
            continue;
        if (menuMnemonic(item.text) == key) {
            if (next < 0)
                next = i;
            ++matches;
        }
    }
    if (matches > 1) {
        select(level, next, false);
        return;
    }
    if (matches == 0) {
        UINT flags = MF_POPUP | (system_ ? MF_SYSMENU : 0);
        HMENU h = levels_[level].menu;
        LRESULT r = sendMessage(request_.owner, WM_MENUCHAR, ch, MAKELONG(flags, h));
        if (!stillOpen())
            return;
        switch (HIWORD(r)) {
            case 1: ended_ = true; return;
            case 2: next = LOWORD(r); break;
            default: MessageBeep(0); return;
        }
        if (next < 0 || next >= n)
            return;
    }
    select(level, next, false);
    if (levels_.size() > level && stillOpen())
        activateSelection(level, pt);
}

bool MenuTracker::run() {
    // As in Windows the caret does not blink while a menu is up: its menus
    // save the screen beneath them, which must not hold the caret.
    CaretOffScreen caret;
    HWND owner = request_.owner;
    Menu* top = menu(request_.menu);
    if (!top || !window(owner))
        return false;
    // The owner's own system menu is tracked as a system menu. A copy
    // shown by some other window (the task list shows other tasks'
    // system menus) is an ordinary popup menu for its owner.
    system_ = top->systemMenuOf && top->systemMenuOf == owner;

    initSent_ = true;
    if (!request_.bar || request_.bar->first)
        sendMessage(owner, WM_INITMENU, request_.bar ? request_.bar->menu : request_.menu, 0);
    if (!window(owner) || !menu(request_.menu) || ended_) {
        finish();
        return false;
    }
    // The system grays a system menu's window-state items from its
    // window's state, as its window opens it; first, so that the owner
    // can still change them on WM_INITMENUPOPUP. It does so only for the
    // window's own task. A task that pops up another task's system menu
    // (the task list) sets the items itself, with EnableMenuItem just
    // before TrackPopupMenu, and those states are the ones shown: the
    // system's rules would differ from them (they keep Move usable on an
    // icon, which the task list grays).
    if (Menu* m = menu(request_.menu); m && m->systemMenuOf)
        if (Window* w = window(m->systemMenuOf); w && w->task == kernel::currentTaskHandle())
            applySystemMenuGraying(*w, request_.menu);
    int position = request_.bar ? request_.bar->item : 0;
    sendMessage(owner, WM_INITMENUPOPUP, request_.menu, MAKELONG(position, system_ ? 1 : 0));
    if (!window(owner) || !menu(request_.menu) || ended_ ||
        !openLevel(request_.menu, request_.place.at, &request_.place)) {
        finish();
        return false;
    }
    capture_ = levels_.front().window;
    SetCapture(capture_);
    if (request_.keyboard)
        selectFirst(0);

    bool idleSent = false;
    while (stillOpen()) {
        keepOnTop();
        MSG msg;
        if (!PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) {
            if (!idleSent) {
                idleSent = true;
                sendMessage(owner, WM_ENTERIDLE, MSGF_MENU, MAKELONG(levels_.back().window, 0));
                continue;
            }
            WaitMessage();
            continue;
        }
        if (msg.message != WM_TIMER)
            idleSent = false;
        if (msg.message == WM_QUIT)
            break; // left for the caller's loop, which ends on it
        if (isMouseMessage(msg.message)) {
            handleMouse(msg);
        } else if (isKeyMessage(msg.message)) {
            removeMessage(msg);
            handleKey(msg);
        } else {
            removeMessage(msg);
            DispatchMessage(&msg);
        }
    }
    finish();
    return true;
}

void MenuTracker::finish() {
    if (finished_)
        return;
    finished_ = true;
    closeLevels(0);
    if (capture_ && userState().capture == capture_)
        ReleaseCapture();
    if (userState().menus->tracker == this)
        userState().menus->tracker = nullptr;
    HWND owner = request_.owner;
    if (!initSent_ || !window(owner) || switchTo_ >= 0)
        return;
    sendMessage(owner, WM_MENUSELECT, 0, MAKELONG(0xFFFF, 0));
    if (!chosen_ || !window(owner))
        return;
    if (system_)
        postMessage(owner, WM_SYSCOMMAND, chosenId_, MAKELONG(chosenPt_.x, chosenPt_.y));
    else
        postMessage(owner, WM_COMMAND, chosenId_, 0);
}

void MenuTracker::menuChanged(HMENU m) {
    for (const Level& level : levels_) {
        if (level.menu != m)
            continue;
        PopupWindowState* st = menuWindowState(level.window);
        Window* w = window(level.window);
        if (!st || !w)
            continue;
        PopupLayout layout = layoutPopup(m, request_.owner);
        if (st->selected >= int(layout.items.size()))
            st->selected = -1;
        SIZE old = menuWindowSize(st->layout), now = menuWindowSize(layout);
        st->layout = layout;
        if (old.cx != now.cx || old.cy != now.cy) {
            POINT p = clampToScreen(POINT{w->rect.left, w->rect.top}, now);
            setWindowPos(level.window, 0, p.x, p.y, now.cx, now.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        }
        drawMenu(level.window);
    }
}

} // namespace win16::user

using namespace win16;
using namespace win16::user;

extern "C" {

// Opens a popup menu at (x, y) on the screen and tracks it until it
// closes; TRUE once it has closed, whether or not an item was chosen.
// FALSE when the menu or the owner is not valid, the menu has no items,
// or another menu is being tracked.
BOOL WINAPI TrackPopupMenu(HMENU hmenu, UINT fuFlags, int x, int y, int nReserved, HWND hwnd,
                           const RECT FAR* lprc) {
    (void)nReserved;
    if (!menu(hmenu) || !window(hwnd) || currentMenuTracker())
        return FALSE;
    MenuTrackRequest request;
    request.menu = hmenu;
    request.owner = hwnd;
    request.flags = fuFlags;
    request.place.at = POINT{x, y};
    request.place.align = fuFlags & (TPM_CENTERALIGN | TPM_RIGHTALIGN);
    if (lprc)
        request.noDismiss = *lprc;
    MenuTracker tracker(request);
    return tracker.run();
}

} // extern "C"
