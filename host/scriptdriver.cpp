/*
 * Turns parsed script events into mouse and keyboard input in the emulated system's queue. Each
 * call of idle checks the last event's result if asked to, offers a frame to the animation, then
 * hands events to play until one gives the tasks something to do. Events that name a control,
 * scroll bar or window are first resolved to a screen point, so they travel the same path as a
 * plain click. All timing comes from the simulated clock, which advance moves between the queued
 * inputs. An event that cannot be carried out leaves through fail as an exception.
 */
#include "scriptdriver.h"

#include <algorithm>

#include "animation.h"
#include "gdi/gdi.h"
#include "kernel/task.h"
#include "screen.h"
#include "transcript.h"
#include "user/input.h"
#include "user/internal.h"
#include "user/menuquery.h"
#include "user/repaintcheck.h"

namespace orvo {

namespace user = win16::user;

// Drops a single "&" and keeps the character after it, while a doubled one yields one "&": "&Open"
// gives "Open", "A && B" gives "A & B". An "&" at the very end vanishes.
std::string withoutMnemonics(const std::string& text) {
    std::string s;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&')
                s += '&';
            // Steps onto the character after the "&", so the loop's own increment passes both. A
            // second "&" was already added above and must not be added again here.
            ++i;
            if (i < text.size() && text[i] != '&')
                s += text[i];
            continue;
        }
        s += text[i];
    }
    return s;
}

namespace {

// Changes only ASCII letters, so the result does not depend on the locale.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

// Right and bottom lie just outside a rectangle, yet the halved sum stays within one that is not
// empty: 5 to 6 gives 5, 10 to 20 gives 15.
POINT centre(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The largest rectangle of a region; an empty one for an empty region.
RECT largest(const win16::gdi::Region& region) {
    RECT best{};
    long bestArea = 0;
    for (const RECT& r : region.rects()) {
        long area = long(r.right - r.left) * long(r.bottom - r.top);
        // Strictly greater, so the first of several equally large rectangles wins.
        if (area > bestArea) {
            bestArea = area;
            best = r;
        }
    }
    return best;
}

// Appends each child before its own children, which gives findControl its depth-first order. The
// parent itself is not added, and a handle without a window adds nothing.
void collect(HWND parent, std::vector<HWND>& out) {
    user::Window* p = user::window(parent);
    if (!p)
        return;
    for (HWND c : p->children) {
        out.push_back(c);
        collect(c, out);
    }
}

} // namespace

namespace {

// Whether `file` stays inside `folder` once every link on its way is
// followed, a link at its end included, whether or not its target exists
// (the script's own check of the name is only lexical: "shots/x.png" may
// pass through a link "shots" that leads elsewhere).
bool leadsInside(std::filesystem::path file, const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path root = fs::weakly_canonical(folder, ec);
    // Each round resolves the path and follows one link at its end. The limit of 40 ends a chain
    // that never settles; that case and any file system error count as leading outside.
    for (int links = 0; !ec && links < 40; ++links) {
        file = fs::weakly_canonical(file, ec);
        if (ec)
            break;
        // weakly_canonical leaves a link whose target does not exist as it is, so the last
        // component is tested separately. Once it is no link, the path is final and can be
        // compared.
        if (!fs::is_symlink(fs::symlink_status(file, ec))) {
            // Compares whole path components, not characters: with the root /a/b, the file
            // /a/b/x.png is inside and /a/bc/x.png is not.
            auto [r, f] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
            return r == root.end();
        }
        fs::path target = fs::read_symlink(file, ec);
        // A relative target counts from the directory that holds the link, not from the current
        // directory.
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return false;
}

} // namespace

// Never returns, so callers use a window or control without a further test once the check that
// calls this has passed.
void ScriptDriver::fail(const ScriptEvent& e, const std::string& what) const {
    throw ScriptError(script_.file + ":" + std::to_string(e.line) + ": " + what);
}

// Nothing sleeps here: a wait of any length costs no real time.
void ScriptDriver::advance(DWORD ms) {
    user::userState().clock += ms;
}

HWND ScriptDriver::activeWindow(const ScriptEvent& e) const {
    HWND a = user::userState().active;
    if (!user::window(a))
        fail(e, "no window is active");
    return a;
}

// Adds the client area's origin, as the input queue takes screen coordinates. With the client area
// at 100,80 the script's point 5,10 becomes 105,90. A point outside the client area is not
// rejected.
POINT ScriptDriver::clientPoint(const ScriptEvent& e) const {
    user::Window* w = user::window(activeWindow(e));
    return POINT{w->client.left + e.x, w->client.top + e.y};
}

HWND findControl(HWND top, bool byId, int id, const std::string& text) {
    std::vector<HWND> all;
    collect(top, all);
    for (HWND h : all) {
        user::Window* w = user::window(h);
        if (!w)
            continue;
        // An id is compared both as signed and as unsigned 16 bits, so a control with id 65535 is
        // found by 65535 and by -1. Text must match exactly, case included. Hidden controls match
        // too; the callers test visibility afterwards.
        bool match = byId ? (int(short(w->id)) == id || int(w->id) == id)
                          : withoutMnemonics(w->text) == text;
        if (match)
            return h;
    }
    return 0;
}

// For a vertical bar 16 wide and 100 long, arrow is 16, the shaft 68 and the thumb 16. With the
// range 0 to 100 and position 50, the thumb starts at 16 + 52 * 50 / 100 = 42 and ends at 58. A
// handle without a window gives a layout of zeros.
ScrollBarLayout scrollBarLayout(HWND bar) {
    // Where the arrows, the shaft and the thumb are, as Windows 3.1 lays a
    // scroll bar out: an arrow at each end as long as the bar is thick (at
    // most half the bar), the thumb as long as an arrow between them.
    ScrollBarLayout l;
    user::Window* w = user::window(bar);
    if (!w)
        return l;
    l.vertical = (w->style & SBS_VERT) != 0;
    l.rect = w->rect;
    RECT r = w->rect;
    l.length = l.vertical ? r.bottom - r.top : r.right - r.left;
    int across = l.vertical ? r.right - r.left : r.bottom - r.top;
    l.arrow = std::min(across, l.length / 2);
    int shaft = l.length - 2 * l.arrow;
    int thumb = std::min(l.arrow, shaft);
    int min = 0, max = 0, pos = 0;
    {
        // The range and position are asked for within the scope of the task that owns the bar; the
        // block ends that scope right after the two calls.
        win16::kernel::TaskScope scope(w->task);
        GetScrollRange(bar, SB_CTL, &min, &max);
        pos = GetScrollPos(bar, SB_CTL);
    }
    l.thumbStart = l.arrow;
    // An empty range would divide by zero, and without spare shaft the thumb cannot move; in both
    // cases it stays against the first arrow. The product is formed in long long before dividing,
    // which keeps the fraction and avoids overflow.
    if (max > min && shaft > thumb)
        l.thumbStart = l.arrow + int((long long)(shaft - thumb) * (pos - min) / (max - min));
    l.thumbEnd = l.thumbStart + thumb;
    return l;
}

// Wraps the free function of the same name, so that a search without a result becomes a script
// error and callers always get a handle.
HWND ScriptDriver::findControl(const ScriptEvent& e, HWND top) const {
    if (HWND h = orvo::findControl(top, e.byId, e.id, e.text))
        return h;
    std::string caption = user::window(top)->text;
    if (e.byId)
        fail(e, "the active window \"" + caption + "\" has no control with id " +
                    std::to_string(e.id));
    fail(e,
         "the active window \"" + caption + "\" has no control with the text \"" + e.text + "\"");
}

// Takes a screen point. The move comes first so that the pointer is already there at the press,
// and the clock advances between press and release.
void ScriptDriver::click(POINT p) {
    user::queueMouseMove(p.x, p.y);
    user::queueButton(p.x, p.y, true);
    advance(kPressTime);
    user::queueButton(p.x, p.y, false);
}

void ScriptDriver::scroll(const ScriptEvent& e) {
    HWND top = activeWindow(e);
    HWND bar = findControl(e, top);
    user::Window* w = user::window(bar);
    if (!w->cls || upper(w->cls->name) != "SCROLLBAR")
        fail(e, "control " + std::to_string(e.id) + " is not a scroll bar");
    if (!user::reallyVisible(*w))
        fail(e, "scroll bar " + std::to_string(e.id) + " is hidden");
    ScrollBarLayout l = scrollBarLayout(bar);
    bool vertical = l.vertical;
    RECT r = l.rect;
    int length = l.length, arrow = l.arrow, thumbStart = l.thumbStart, thumbEnd = l.thumbEnd;
    // Maps a distance along the bar to a screen point on its centre line, so the cases below need
    // not care about the direction.
    auto at = [&](int along) {
        int mid = vertical ? (r.left + r.right) / 2 : (r.top + r.bottom) / 2;
        return vertical ? POINT{mid, r.top + along} : POINT{r.left + along, mid};
    };
    switch (e.scroll) {
        case ScrollAction::LineUp: click(at(arrow / 2)); break;
        case ScrollAction::LineDown: click(at(length - 1 - arrow / 2)); break;
        case ScrollAction::PageUp:
            // With the thumb against the arrow there is no pixel between them, and a click there
            // would hit the arrow or the thumb instead. In a bar with arrow 16 and the thumb from
            // 42 to 58, the click lands at 29.
            if (thumbStart - arrow < 1)
                fail(e, "scroll bar " + std::to_string(e.id) + " has no shaft above its thumb");
            click(at((arrow + thumbStart) / 2));
            break;
        case ScrollAction::PageDown:
            if (length - arrow - thumbEnd < 1)
                fail(e, "scroll bar " + std::to_string(e.id) + " has no shaft below its thumb");
            click(at((thumbEnd + length - arrow) / 2));
            break;
        // Grabs the thumb at its middle and moves the pointer by the amount along the bar. The end
        // point is not clamped to the shaft.
        case ScrollAction::Drag: {
            POINT from = at((thumbStart + thumbEnd) / 2);
            POINT to =
                vertical ? POINT{from.x, from.y + e.amount} : POINT{from.x + e.amount, from.y};
            user::queueMouseMove(from.x, from.y);
            user::queueButton(from.x, from.y, true);
            advance(kPressTime);
            user::queueMouseMove(to.x, to.y);
            advance(kPressTime);
            user::queueButton(to.x, to.y, false);
            break;
        }
    }
}

void ScriptDriver::activate(const ScriptEvent& e) {
    HWND target = 0;
    // The first visible window in the order of topLevelWindows wins when several share the title,
    // which must match exactly.
    for (HWND h : user::topLevelWindows())
        if (user::Window* w = user::window(h); w && w->text == e.text && user::reallyVisible(*w)) {
            target = h;
            break;
        }
    if (!target)
        fail(e, "no visible window has the title \"" + e.text + "\"");
    user::Window* w = user::window(target);
    // A point of the window that shows: its client area where no child
    // covers it, else its caption away from the buttons, else any of it.
    win16::gdi::Region shows = user::visibleRegion(*w, false);
    // Starts from what shows on the screen, so parts covered by other windows are already out.
    // Visible children are cut away as well, because a click on one would also operate that
    // control.
    win16::gdi::Region client = shows;
    client.intersect(w->client);
    for (HWND c : w->children)
        if (user::Window* cw = user::window(c); cw && (cw->style & WS_VISIBLE))
            client.subtract(cw->rect);
    RECT pick = largest(client);
    if (win16::gdi::rectEmpty(pick) && user::hasCaption(w->style) && !(w->style & WS_MINIMIZE)) {
        win16::gdi::Region caption = shows;
        caption.intersect(user::captionRect(*w));
        caption.subtract(user::sysMenuButtonRect(*w));
        caption.subtract(user::minButtonRect(*w));
        caption.subtract(user::maxButtonRect(*w));
        pick = largest(caption);
    }
    if (win16::gdi::rectEmpty(pick))
        pick = largest(shows);
    if (win16::gdi::rectEmpty(pick))
        fail(e, "no part of \"" + e.text + "\" shows on the screen");
    // The window is activated by an ordinary click, not by setting the active window directly.
    click(centre(pick));
}

void ScriptDriver::choose(const ScriptEvent& e) {
    std::string error;
    if (!user::chooseMenuItem(e.text, &error))
        fail(e, error);
}

// Input is only queued here, so the tasks see it after idle has returned. Dump and Screenshot
// return false, as they leave the tasks nothing to do.
bool ScriptDriver::play(const ScriptEvent& e) {
    using Kind = ScriptEvent::Kind;
    switch (e.kind) {
        case Kind::ClickControl: {
            HWND control = findControl(e, activeWindow(e));
            user::Window* w = user::window(control);
            if (!user::reallyVisible(*w))
                fail(e, "the control is hidden");
            click(centre(w->rect));
            return true;
        }
        case Kind::Click: click(clientPoint(e)); return true;
        // The presses lie 100 ms apart: 50 ms until the first release and 50 ms more until the
        // second press. That is well below kEventGap, which keeps separate clicks apart. The point
        // is worked out once for both.
        case Kind::DoubleClick: {
            POINT p = clientPoint(e);
            click(p);
            advance(kPressTime);
            click(p);
            return true;
        }
        case Kind::Press: {
            POINT p = clientPoint(e);
            user::queueMouseMove(p.x, p.y);
            user::queueButton(p.x, p.y, true);
            return true;
        }
        case Kind::Release: {
            POINT p = clientPoint(e);
            user::queueMouseMove(p.x, p.y);
            user::queueButton(p.x, p.y, false);
            return true;
        }
        case Kind::Scroll: scroll(e); return true;
        // Presses the modifiers in order, strikes the last key, then releases the modifiers in
        // reverse: "alt+t" gives Alt down, T down, T up, Alt up. The list must hold at least one
        // key, since back() and size() - 1 rely on it.
        case Kind::Key:
            for (size_t i = 0; i + 1 < e.keys.size(); ++i)
                user::queueKey(e.keys[i], true);
            user::queueKey(e.keys.back(), true);
            user::queueKey(e.keys.back(), false);
            for (size_t i = e.keys.size() - 1; i-- > 0;)
                user::queueKey(e.keys[i], false);
            return true;
        case Kind::Hold:
            for (WORD vk : e.keys)
                user::queueKey(vk, true);
            return true;
        case Kind::LetGo:
            for (size_t i = e.keys.size(); i-- > 0;)
                user::queueKey(e.keys[i], false);
            return true;
        case Kind::Type:
            for (char c : e.text)
                user::queueTypedChar(BYTE(c));
            return true;
        case Kind::Choose: choose(e); return true;
        case Kind::Activate: activate(e); return true;
        case Kind::Start: session_.requestStart(e.text); return true;
        case Kind::Dump: transcript_.write(screenState()); return false;
        case Kind::Screenshot: {
            std::string error;
            std::filesystem::path file = script_.folder / e.text;
            if (!leadsInside(file, script_.folder))
                fail(e, "expected a file below the script's folder, but " + file.string() +
                            " leads out of it through a link");
            if (!win16::gdi::writePng(win16::gdi::screen(), file, &error))
                fail(e, error); // "cannot write FILE: why"
            return false;
        }
        // The tasks get their turn after the time has passed: the timers
        // that came due (a caret's blink, an application's WM_TIMER) run.
        case Kind::Wait: advance(DWORD(e.amount)); return true;
    }
    return false;
}

void ScriptDriver::checkScreen() {
    // Counts every check, matching or not, so the number in a picture's name tells which check
    // failed: a mismatch at the fifth writes "repaint-5".
    ++checks_;
    user::RepaintCheck check = user::checkFreshRepaint();
    if (check.same())
        return;
    // next_ already points past the last event played, hence the - 1; at 0 nothing has been played
    // yet.
    std::string when = next_ == 0 ? std::string("before the first event")
                                  : "after line " + std::to_string(script_.events[next_ - 1].line);
    std::string what = script_.file + ": " + when + ": " + user::describeDifference(check);
    if (check.compared()) {
        std::error_code ec;
        // An error here is not reported by itself; it shows when the pictures cannot be written.
        std::filesystem::create_directories(*checkFolder_, ec);
        std::filesystem::path stem = *checkFolder_ / ("repaint-" + std::to_string(checks_));
        std::string error;
        if (user::writeRepaintPictures(check, stem, &error))
            what += " (pictures: " + stem.string() + "-{screen,fresh,diff}.png)";
        else
            what += " (the pictures could not be written: " + error + ")";
    }
    throw RepaintMismatch(what);
}

// The check and the frame come before the clock moves on, so they see the screen as the previous
// events left it. Both also happen on the call that finds the script at its end.
bool ScriptDriver::idle() {
    if (checkFolder_)
        checkScreen();
    if (animation_)
        animation_->frame(user::userState().clock);
    while (next_ < script_.events.size()) {
        const ScriptEvent& e = script_.events[next_++];
        // Looking events take no simulated time, so a dump shows the very moment the last input
        // settled. Wait adds only its own amount: "wait 100" moves the clock by 100, not 700.
        if (e.kind != ScriptEvent::Kind::Dump && e.kind != ScriptEvent::Kind::Screenshot &&
            e.kind != ScriptEvent::Kind::Wait)
            advance(kEventGap);
        if (play(e))
            return true;
    }
    return false;
}

} // namespace orvo
