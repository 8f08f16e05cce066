/*
 * Builds the windows of simulated applications from descriptions and gives them their behaviour.
 * createAppWindow registers a class, creates the window hidden and stores an AppWindow entry for
 * it in the desktop's `windows` map; showAppWindow then shows it. Messages come to one procedure,
 * appWindowProc, which looks the entry up by handle and paints, closes, asks or answers as it
 * says. Questions and small popups use the same class and procedure and differ by their entry's
 * role. An entry is added only after its window has been created and is erased at WM_NCDESTROY, so
 * code has to cope with a window that has none.
 */
#include "desktop/apps.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "gdi/icons.h"
#include "system.h"
#include "user/internal.h"

namespace win16::desktop {

// Made on first use and kept in the system behind an untyped pointer; the cast holds only while
// nothing but a Desktop is stored there.
Desktop& currentDesktop() {
    System& s = sys();
    if (!s.desktop)
        s.desktop = std::make_shared<Desktop>();
    return *static_cast<Desktop*>(s.desktop.get());
}

namespace {

constexpr int kLineHeight = 16; // the system font's height on VGA

// The ids with which a popup's buttons close it, as a dialog's do.
constexpr std::array<WORD, 7> kClosingIds = {IDOK,     IDCANCEL, IDABORT, IDRETRY,
                                             IDIGNORE, IDYES,    IDNO};

// Null for a window without an entry, as during its own creation. The pointer leads into the map
// and ends with the entry, so it must not be used once the window is destroyed.
AppWindow* behaviourOf(HWND hwnd) {
    // Tested first because currentDesktop would make a desktop just to search it.
    if (!haveSystem() || !sys().desktop)
        return nullptr;
    auto& ws = currentDesktop().windows;
    auto it = ws.find(hwnd);
    return it == ws.end() ? nullptr : &it->second;
}

// "Notepad - README.TXT" is Notepad's window: the name before " - ".
std::string applicationName(const std::string& title) {
    // The first separator counts: "A - B - C" gives "A". A title without one is returned whole.
    size_t dash = title.find(" - ");
    return dash == std::string::npos ? title : title.substr(0, dash);
}

// Menu text as it reads on screen: a single & is dropped, && becomes one &, and the shortcut after
// a tab is cut off. "Save && E&xit\tAlt+F4" gives "Save & Exit"; a lone & at the very end is
// dropped too.
std::string withoutMnemonic(const std::string& text) {
    std::string s;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] != '&')
            continue;
        if (text[i] == '&')
            ++i;
        if (i < text.size())
            s += text[i];
    }
    size_t tab = s.find('\t');
    return tab == std::string::npos ? s : s.substr(0, tab);
}

// Lowers all but the first character, which stays as it is: "NOTEPAD" gives "Notepad". Only A to Z
// change, and an empty name stays empty.
std::string capitalised(const std::string& name) {
    std::string s = name;
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i] >= 'A' && s[i] <= 'Z')
            s[i] = char(s[i] - 'A' + 'a');
    return s;
}

LRESULT CALLBACK appWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The icon of a window's class: the picture its description names, made
// once for the desktop whichever task shows it; IDI_APPLICATION for none.
HICON iconFor(const WindowDesc& desc) {
    if (!desc.icon)
        return LoadIcon(0, IDI_APPLICATION);
    // The file name is the key, so descriptions that name the same file share one icon.
    std::map<std::string, HICON>& icons = currentDesktop().icons;
    auto it = icons.find(desc.iconFile);
    // A cached handle counts only while its icon still exists; otherwise a new one is made and
    // replaces it.
    if (it != icons.end() && gdi::findIcon(it->second))
        return it->second;
    HICON icon = gdi::createIcon(*desc.icon);
    // The fallback is not cached, so the next call tries to make the icon again.
    if (!icon)
        return LoadIcon(0, IDI_APPLICATION);
    icons[desc.iconFile] = icon;
    return icon;
}

// Registers an application class for the task's instance unless it has one
// of that name already; a class that has the default icon takes the one
// the window names.
bool ensureClass(kernel::Task& task, const std::string& name, const WindowDesc& desc) {
    // A global class or one of another instance does not count, even under the same name: the task
    // then registers its own.
    if (user::WindowClass* c = user::findClass(name.c_str(), task.instance);
        c && !c->global && c->instance == task.instance) {
        // This lets a later window supply the icon when the first had none. Once the class has an
        // icon of its own, further descriptions leave it alone.
        if (desc.icon && c->icon == LoadIcon(0, IDI_APPLICATION))
            c->icon = iconFor(desc);
        return true;
    }
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = appWindowProc;
    wc.hInstance = task.instance;
    wc.hIcon = iconFor(desc);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    // A system colour is passed as its index plus one, so that index 0 is not taken for no brush.
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = name.c_str();
    return RegisterClass(&wc) != 0;
}

// Centres over the owner, or over the screen when there is none or it is an icon, then moves the
// box onto the screen. On a 640-wide screen, a box of 300 over an owner from 500 to 640 would
// start at 420 and is moved to 340.
RECT centredOver(HWND owner, int width, int height) {
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT over = area;
    if (owner && !IsIconic(owner))
        GetWindowRect(owner, &over);
    int x = (over.left + over.right - width) / 2, y = (over.top + over.bottom - height) / 2;
    // The left and top edges are applied last, so a box larger than the screen starts at 0 and its
    // caption stays reachable.
    x = std::max<int>(area.left, std::min<int>(x, area.right - width));
    y = std::max<int>(area.top, std::min<int>(y, area.bottom - height));
    return RECT{x, y, x + width, y + height};
}

void addButton(HWND parent, HINSTANCE instance, const char* text, WORD id, int x, int y,
               bool isDefault) {
    // For a child window the menu argument carries its id, which comes back in WM_COMMAND and by
    // which GetDlgItem finds it.
    CreateWindow("BUTTON", text,
                 WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                     (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                 x, y, 80, 28, parent, HMENU(id), instance, nullptr);
}

// The exclamation mark of a warning message box, 32 × 32.
void drawWarningIcon(HDC dc, int x, int y) {
    HBRUSH face = CreateSolidBrush(RGB(255, 255, 0));
    RECT r{x + 2, y + 2, x + 30, y + 30};
    FillRect(dc, &r, face);
    // The solid brush belongs to this function and has to be deleted; the black one is a stock
    // object and is not.
    DeleteObject(face);
    FrameRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawText(dc, "!", 1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// The icon starts at 16 and is 32 wide; another 16 of space puts the text at 64.
constexpr int kQuestionTextLeft = 64;
constexpr int kQuestionTextWidth = 240;

// Measures the wrapped text without drawing it. openQuestion sizes the box with it and paintWindow
// draws into the same rectangle, so both must use the same font and flags.
RECT questionTextRect(HDC dc, const std::string& text) {
    RECT r{kQuestionTextLeft, 16, kQuestionTextLeft + kQuestionTextWidth, 16};
    DrawText(dc, text.c_str(), int(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    // Measuring may narrow the rectangle to the longest line; the full width is restored so that
    // drawing breaks the lines at the same places.
    r.right = kQuestionTextLeft + kQuestionTextWidth;
    return r;
}

// What a window that asks before it closes or lets Windows end asks.
std::string questionOf(HWND hwnd, const AppWindow& app) {
    // Without a question of its own the window's title is used, so the handle has to be that of a
    // live window.
    if (!app.question.empty())
        return app.question;
    return "Save changes to " + user::window(hwnd)->text + "?";
}

// Opens the question a window with CloseRule::Ask asks before it closes:
// a message box with Yes, No and Cancel, owned by the window, which stays
// disabled while it is up.
void openQuestion(HWND hwnd, AppWindow& app) {
    // Closing again while the question is up brings it to the front instead of opening a second
    // one.
    if (IsWindow(app.asking)) {
        BringWindowToTop(app.asking);
        return;
    }
    kernel::Task& task = kernel::currentTask();
    std::string title = applicationName(user::window(hwnd)->text);
    std::string text = questionOf(hwnd, app);
    HDC dc = GetDC(0);
    RECT tr = questionTextRect(dc, text);
    ReleaseDC(0, dc);
    // The buttons go below the icon or the text, whichever reaches lower. One line of 16 ends at
    // 32, above the icon's end at 48, so they start at 64; five lines end at 96 and put them at
    // 112.
    int buttonsTop = std::max<int>(16 + 32, tr.bottom) + 16;
    RECT client{0, 0, kQuestionTextLeft + kQuestionTextWidth + 16, buttonsTop + 28 + 12};
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    // Grows the client area to the whole window. Left and top may become negative, so the size is
    // taken from the differences.
    AdjustWindowRectEx(&client, style, FALSE, WS_EX_DLGMODALFRAME);
    int w = client.right - client.left, h = client.bottom - client.top;
    RECT at = centredOver(hwnd, w, h);
    // With the owner's class the box gets appWindowProc too; only its entry makes it a question.
    std::string cls = user::window(hwnd)->cls->name;
    HWND box = CreateWindowEx(WS_EX_DLGMODALFRAME, cls.c_str(), title.c_str(), style, at.left,
                              at.top, w, h, hwnd, 0, task.instance, nullptr);
    if (!box)
        return;
    AppWindow question;
    question.role = AppWindow::Role::Question;
    question.question = text;
    currentDesktop().windows[box] = question;
    int cw = kQuestionTextLeft + kQuestionTextWidth + 16;
    // The row takes 3 * 80 + 2 * 16 = 272 of the 320 pixels, so the buttons start at 24, 120 and
    // 216.
    int left = (cw - (3 * 80 + 2 * 16)) / 2;
    addButton(box, task.instance, "&Yes", IDYES, left, buttonsTop, true);
    addButton(box, task.instance, "&No", IDNO, left + 96, buttonsTop, false);
    addButton(box, task.instance, "Cancel", IDCANCEL, left + 192, buttonsTop, false);
    // Looked up afresh, since creating windows sends messages that can change the map.
    if (AppWindow* again = behaviourOf(hwnd))
        again->asking = box;
    // From here until it is answered the owner takes no input; answerQuestion has to enable it
    // again.
    EnableWindow(hwnd, FALSE);
    ShowWindow(box, SW_SHOWNORMAL);
    if (HWND yes = GetDlgItem(box, IDYES))
        SetFocus(yes);
}

// The question of a window with EndSessionRule::Ask when Windows is to
// end, as an application with unsaved work asks it from its
// WM_QUERYENDSESSION: a modal message box; Yes (save) and No (discard)
// let Windows end, Cancel keeps it going.
BOOL askBeforeEnding(HWND hwnd, const AppWindow& app) {
    std::string title = applicationName(user::window(hwnd)->text);
    std::string text = questionOf(hwnd, app);
    return MessageBox(hwnd, text.c_str(), title.c_str(), MB_YESNOCANCEL | MB_ICONEXCLAMATION) !=
           IDCANCEL;
}

// The window an added system-menu item opens: a small box with the item's
// text and an OK button.
void openItemWindow(HWND hwnd, const MenuItemDesc& item) {
    // Unlike a question, this box leaves its owner enabled, and several can be open at once.
    kernel::Task& task = kernel::currentTask();
    RECT client{0, 0, 280, 100};
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    AdjustWindowRectEx(&client, style, FALSE, WS_EX_DLGMODALFRAME);
    int w = client.right - client.left, h = client.bottom - client.top;
    RECT at = centredOver(hwnd, w, h);
    std::string cls = user::window(hwnd)->cls->name;
    HWND box = CreateWindowEx(WS_EX_DLGMODALFRAME, cls.c_str(), item.opens.c_str(), style, at.left,
                              at.top, w, h, hwnd, 0, task.instance, nullptr);
    if (!box)
        return;
    AppWindow popup;
    popup.role = AppWindow::Role::Popup;
    // paintWindow draws this line as the box's content, so no static control is needed.
    popup.content = {withoutMnemonic(item.text)};
    currentDesktop().windows[box] = popup;
    // Centred in the client width: (280 - 80) / 2 = 100.
    addButton(box, task.instance, "OK", IDOK, 100, 60, true);
    ShowWindow(box, SW_SHOWNORMAL);
}

// A popup closes as a dialog does: its owner is enabled again first, so
// that activation goes back to it.
void closePopup(HWND hwnd, const AppWindow& app) {
    // Only a modal popup or a question holds its owner disabled; for others the owner's state is
    // left as it is.
    if (app.modal || app.role == AppWindow::Role::Question)
        if (HWND owner = GetWindow(hwnd, GW_OWNER))
            EnableWindow(owner, TRUE);
    // This erases the entry `app` refers to, so nothing may read it afterwards.
    DestroyWindow(hwnd);
}

// The owner is fetched while the box still exists. For Yes and No it is destroyed directly: a
// WM_CLOSE would go through CloseRule::Ask and open the question again.
void answerQuestion(HWND box, WORD answer) {
    HWND owner = GetWindow(box, GW_OWNER);
    if (owner)
        EnableWindow(owner, TRUE);
    DestroyWindow(box);
    if (AppWindow* o = behaviourOf(owner))
        o->asking = 0;
    // Yes saves and No discards; either way the window closes. Cancel
    // keeps it.
    if (owner && (answer == IDYES || answer == IDNO))
        DestroyWindow(owner);
}

// A window without content of its own and without children shows the
// application's name, taken from its title.
bool showsApplicationName(HWND hwnd, const AppWindow* app) {
    if (app && (!app->content.empty() || app->role != AppWindow::Role::Main))
        return false;
    // Hidden children count as well, since GW_CHILD finds them too.
    return !GetWindow(hwnd, GW_CHILD);
}

// BeginPaint and EndPaint must run on every path, the icon's included: they validate the update
// region, without which WM_PAINT would keep coming.
void paintWindow(HWND hwnd, const AppWindow* app) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (IsIconic(hwnd)) {
        // The class's icon shows; there is nothing of the window's own.
        EndPaint(hwnd, &ps);
        return;
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    if (app && app->role == AppWindow::Role::Question) {
        drawWarningIcon(dc, 16, 16);
        RECT tr = questionTextRect(dc, app->question);
        DrawText(dc, app->question.c_str(), int(app->question.size()), &tr,
                 DT_WORDBREAK | DT_NOPREFIX);
    } else {
        std::vector<std::string> lines;
        if (app && !app->content.empty())
            lines = app->content;
        else if (showsApplicationName(hwnd, app))
            // Something to know the application by, where its children
            // leave room.
            lines = {applicationName(user::window(hwnd)->text)};
        // Lines start at 6, 22, 38 and so on; long ones are not wrapped.
        int y = 6;
        for (const std::string& line : lines) {
            TextOut(dc, 8, y, line.c_str(), int(line.size()));
            y += kLineHeight;
        }
    }
    EndPaint(hwnd, &ps);
}

// Other top-level windows of the same task count even when hidden, but not those already being
// destroyed. A child window gives false, so destroying a control never ends its application.
bool lastWindowOfTask(HWND hwnd) {
    user::Window* w = user::window(hwnd);
    if (!w || !user::isTopLevel(*w))
        return false;
    for (HWND h : user::topLevelWindows())
        if (user::Window* o = user::window(h);
            o && h != hwnd && o->task == w->task && !o->destroying)
            return false;
    return true;
}

// `app` is null for messages that arrive during creation, so each case has to allow for that.
// Cases that destroy the window return without touching `app` again.
LRESULT CALLBACK appWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    AppWindow* app = behaviourOf(hwnd);
    switch (msg) {
        case WM_PAINT: paintWindow(hwnd, app); return 0;
        case WM_SETTEXT: {
            // The client shows the name from the title: a new title
            // repaints it, as an application that shows its title would.
            LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
            // The default procedure has stored the new title by now, which is what painting reads.
            // The background is erased so that nothing of a longer old name remains.
            if (showsApplicationName(hwnd, app))
                InvalidateRect(hwnd, nullptr, TRUE);
            return r;
        }
        case WM_CLOSE:
            if (!app) {
                DestroyWindow(hwnd);
                return 0;
            }
            // Closing the question by its system menu counts as Cancel, whatever its close rule
            // says.
            if (app->role == AppWindow::Role::Question) {
                answerQuestion(hwnd, IDCANCEL);
                return 0;
            }
            switch (app->close) {
                case CloseRule::Refuse: MessageBeep(0); return 0;
                case CloseRule::Ask: openQuestion(hwnd, *app); return 0;
                case CloseRule::Destroy:
                    if (app->role == AppWindow::Role::Popup)
                        closePopup(hwnd, *app);
                    else
                        DestroyWindow(hwnd);
                    return 0;
            }
            return 0;
        // The low word of lParam is the control's handle; zero there means the command came from a
        // menu or an accelerator, which is ignored.
        case WM_COMMAND: {
            // A button's click: WM_COMMAND with the button's id, and
            // BN_CLICKED in the high word of lParam.
            if (!app || LOWORD(lParam) == 0 || HIWORD(lParam) != BN_CLICKED)
                return 0;
            WORD id = WORD(wParam);
            if (app->role == AppWindow::Role::Question) {
                if (id == IDYES || id == IDNO || id == IDCANCEL)
                    answerQuestion(hwnd, id);
            } else if (app->role == AppWindow::Role::Popup &&
                       std::find(kClosingIds.begin(), kClosingIds.end(), id) != kClosingIds.end()) {
                closePopup(hwnd, *app);
            }
            return 0;
        }
        case WM_SYSCOMMAND:
            if (app) {
                for (const MenuItemDesc& item : app->systemMenu) {
                    if (item.separator || item.id != wParam)
                        continue;
                    // A disabled window, such as one with its question up, opens nothing.
                    if (!item.opens.empty() && IsWindowEnabled(hwnd)) {
                        MenuItemDesc copy = item; // the map may change while it opens
                        openItemWindow(hwnd, copy);
                    }
                    // A matching item is used up here even if it opens nothing; only other
                    // commands reach the default procedure.
                    return 0;
                }
            }
            return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_QUERYENDSESSION:
            if (!app)
                return TRUE;
            switch (app->endSession) {
                case EndSessionRule::Agree: return TRUE;
                case EndSessionRule::Refuse: return FALSE;
                case EndSessionRule::Ask: return askBeforeEnding(hwnd, *app);
            }
            return TRUE;
        case WM_DESTROY:
            // The application ends with its last window.
            if (lastWindowOfTask(hwnd))
                PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY:
            // Without this test currentDesktop would make a new desktop while the old one is going
            // away.
            if (sys().desktop) {
                auto& ws = currentDesktop().windows;
                // Erased only now, so that the entry is still there for WM_DESTROY.
                ws.erase(hwnd);
                // A handle may be given out again, so no owner may keep that of a vanished
                // question.
                for (auto& [h, other] : ws)
                    if (other.asking == hwnd)
                        other.asking = 0;
            }
            return 0;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

kernel::Task& createApplication(const std::string& taskName) {
    currentDesktop();
    return kernel::createAppTask(taskName);
}

// Returns 0 if the class or the window cannot be made. The window comes back hidden whatever the
// description says; the caller shows it with showAppWindow. `popup` chooses the role as well as
// the default style.
HWND createAppWindow(kernel::Task& task, const WindowDesc& desc, HWND owner, bool popup) {
    kernel::TaskScope scope(task);
    std::string cls = desc.className.empty() ? capitalised(task.name) : desc.className;
    if (!ensureClass(task, cls, desc))
        return 0;
    DWORD style = desc.style.value_or(popup ? (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME)
                                            : WS_OVERLAPPEDWINDOW);
    // DS_MODALFRAME means something only in dialog templates, so for a popup it is turned into the
    // extended style that draws the same frame and then removed.
    DWORD exStyle = 0;
    if (popup && (style & DS_MODALFRAME))
        exStyle |= WS_EX_DLGMODALFRAME;
    if (popup)
        style &= ~DWORD(DS_MODALFRAME);
    // The window starts hidden, enabled and in its normal size, so nothing is seen before its
    // entry and children exist. Disabling follows below, and the show state comes with ShowWindow.
    style &= ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE | WS_DISABLED);
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, cx = CW_USEDEFAULT, cy = CW_USEDEFAULT;
    if (desc.rect) {
        x = desc.rect->x;
        y = desc.rect->y;
        cx = desc.rect->width;
        cy = desc.rect->height;
    }
    HWND hwnd = CreateWindowEx(exStyle, cls.c_str(), desc.title.c_str(), style, x, y, cx, cy, owner,
                               0, task.instance, nullptr);
    if (!hwnd)
        return 0;
    AppWindow app;
    app.role = popup ? AppWindow::Role::Popup : AppWindow::Role::Main;
    app.close = desc.close;
    app.question = desc.question;
    app.endSession = desc.endSession;
    app.modal = desc.modal;
    app.systemMenu = desc.systemMenu;
    app.content = desc.content;
    currentDesktop().windows[hwnd] = app;
    if (desc.word54)
        SetWindowWord(hwnd, -54, desc.word54);
    for (const ChildDesc& c : desc.children) {
        // A child without a class name gets the window's own class and so appWindowProc; the entry
        // added below gives it its text to paint.
        std::string childClass = c.className.empty() ? cls : c.className;
        DWORD childStyle = WS_CHILD | c.style | (c.visible ? WS_VISIBLE : 0);
        HWND child =
            CreateWindow(childClass.c_str(), c.text.c_str(), childStyle, c.rect.x, c.rect.y,
                         c.rect.width, c.rect.height, hwnd, HMENU(c.id), task.instance, nullptr);
        // A child that cannot be made is left out and the window is still built.
        if (!child)
            continue;
        if (c.className.empty()) {
            AppWindow part;
            part.content = {c.text};
            currentDesktop().windows[child] = part;
        }
        if (!c.enabled)
            EnableWindow(child, FALSE);
        if (c.checked)
            SendMessage(child, BM_SETCHECK, 1, 0);
    }
    if (!desc.enabled)
        EnableWindow(hwnd, FALSE);
    if (!desc.systemMenu.empty()) {
        // FALSE gives the window its own copy of the system menu, so the added items appear in no
        // other window. appWindowProc finds them again by id in the entry's list.
        HMENU menu = GetSystemMenu(hwnd, FALSE);
        for (const MenuItemDesc& item : desc.systemMenu) {
            if (item.separator)
                AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
            else
                AppendMenu(menu, MF_STRING, item.id, item.text.c_str());
        }
    }
    return hwnd;
}

void showAppWindow(kernel::Task& task, HWND hwnd, int show) {
    kernel::TaskScope scope(task);
    ShowWindow(hwnd, show);
}

// The command for showAppWindow that avoids taking activation where it can: ShowWindow has no
// maximized form without activation. A description that is not visible gives SW_HIDE whatever its
// state.
int quietShowCommand(const WindowDesc& desc) {
    if (!desc.visible)
        return SW_HIDE;
    switch (desc.state) {
        case ShowState::Minimized: return SW_SHOWMINNOACTIVE;
        case ShowState::Maximized: return SW_SHOWMAXIMIZED;
        case ShowState::Normal: break;
    }
    return SW_SHOWNOACTIVATE;
}

} // namespace win16::desktop
