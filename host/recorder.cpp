#include "recorder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "kernel/task.h"
#include "scriptdriver.h"
#include "user/input.h"
#include "user/internal.h"
#include "user/menuquery.h"
#include "user/state.h"
#include "user/timer.h"

namespace orvo {

namespace user = win16::user;

namespace {

constexpr WORD kModifiers[3] = {VK_CONTROL, VK_SHIFT, VK_MENU};
constexpr const char* kModifierNames[3] = {"ctrl", "shift", "alt"};

int modifierIndex(WORD vk) {
    for (int i = 0; i < 3; ++i)
        if (kModifiers[i] == vk)
            return i;
    return -1;
}

// The script's name of a key ("enter", "f4", "t"); empty for a key the
// script format has no name for.
std::string keyName(WORD vk) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return std::string(1, char(vk >= 'A' && vk <= 'Z' ? vk - 'A' + 'a' : vk));
    for (const char* name :
         {"enter", "esc",    "tab",      "space", "backspace", "delete", "insert", "home",
          "end",   "pageup", "pagedown", "up",    "down",      "left",   "right",  "f1",
          "f2",    "f3",     "f4",       "f5",    "f6",        "f7",     "f8",     "f9",
          "f10",   "f11",    "f12",      "ctrl",  "shift",     "alt"})
        if (keyByName(name) == vk)
            return name;
    return "";
}

// A quoted text as scripts write it: a quote inside is doubled.
std::string scriptText(const std::string& text) {
    std::string s = "\"";
    for (char c : text)
        s += c == '"' ? std::string("\"\"") : std::string(1, c);
    return s + "\"";
}

std::string point(const char* verb, POINT p) {
    return std::string(verb) + " " + std::to_string(p.x) + " " + std::to_string(p.y);
}

// The time of its own a played event takes after the gap before it.
DWORD playTime(const std::string& line) {
    auto is = [&](const char* verb) { return line.rfind(verb, 0) == 0; };
    if (is("dblclick "))
        return 3 * ScriptDriver::kPressTime;
    if (is("scroll ") && line.find(" drag ") != std::string::npos)
        return 2 * ScriptDriver::kPressTime;
    if (is("click ") || is("scroll ") || is("activate "))
        return ScriptDriver::kPressTime;
    return 0;
}

bool isComment(const std::string& line) {
    return line.rfind("#", 0) == 0;
}

// The active window, and a screen point in its client coordinates.
user::Window* activeWindow() {
    return user::window(user::userState().active);
}
POINT inActive(POINT at) {
    user::Window* a = activeWindow();
    return a ? POINT{at.x - a->client.left, at.y - a->client.top} : at;
}

bool programRunning() {
    for (win16::kernel::Task* t : win16::kernel::tasks())
        if (t->module && t->running)
            return true;
    return false;
}

} // namespace

Recorder::Recorder(std::filesystem::path file, std::string header)
    : file_(std::move(file)), header_(std::move(header)) {
    write();
}

bool Recorder::ok(std::string* error) const {
    if (error_.empty())
        return true;
    *error = error_;
    return false;
}

void Recorder::write() {
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    out << header_;
    for (const std::string& l : lines_)
        out << l << "\n";
    if (typed_.size())
        out << "type " << scriptText(typed_) << "\n";
    out.close();
    if (!out && error_.empty())
        error_ = file_.string() + ": cannot be written";
}

// Writes one event. `at` is the clock when the person gave it: where that
// is later than a playback would reach, and time matters to what happens
// (a timer is due, such as the caret's blink, or the program may start
// and show the time), a `wait` brings the playback's clock up to it.
void Recorder::emit(const std::string& line, DWORD at) {
    if (!started_) {
        started_ = true;
        playClock_ = at < ScriptDriver::kEventGap ? 0 : at - ScriptDriver::kEventGap;
    }
    if (!isComment(line)) {
        DWORD reached = playClock_ + ScriptDriver::kEventGap;
        bool timeMatters = user::nextTimerDue().has_value() || !programRunning() || startsList_;
        startsList_ = false;
        if (at > reached && timeMatters) {
            lines_.push_back("wait " + std::to_string(at - reached));
            reached = at;
        }
        playClock_ = reached + playTime(line);
    }
    lines_.push_back(line);
    write();
}

void Recorder::flushTyped() {
    if (typed_.empty())
        return;
    std::string text = std::move(typed_);
    typed_.clear();
    emit("type " + scriptText(text), typedAt_);
}

// Modifiers held while the mouse is used are written as `hold`.
void Recorder::holdModifiers() {
    for (int i = 0; i < 3; ++i)
        if (down_[i] && !held_[i]) {
            flushTyped();
            emit(std::string("hold ") + kModifierNames[i], user::userState().clock);
            held_[i] = used_[i] = true;
        }
}

std::string Recorder::scrollEvent(HWND bar, POINT at) const {
    ScrollBarLayout l = scrollBarLayout(bar);
    int along = l.vertical ? at.y - l.rect.top : at.x - l.rect.left;
    const char* action = nullptr;
    if (along < l.arrow)
        action = "line-up";
    else if (along >= l.length - l.arrow)
        action = "line-down";
    else if (along < l.thumbStart)
        action = "page-up";
    else if (along >= l.thumbEnd)
        action = "page-down";
    if (!action)
        return "";
    return "scroll " + std::to_string(int(short(user::window(bar)->id))) + " " + action;
}

// What a click at `at` is, read on the desktop as it is now.
std::string Recorder::clickEvent(POINT at, std::string* scrollBar) const {
    // An item of an open menu, found as `choose` finds it: innermost menu
    // first, the first item with its text.
    std::vector<user::OpenMenu> menus = user::openPopupMenus();
    for (auto m = menus.rbegin(); m != menus.rend(); ++m)
        for (const user::OpenMenuItem& item : m->items) {
            if (item.separator || !PtInRect(&item.rect, at))
                continue;
            for (auto n = menus.rbegin(); n != menus.rend(); ++n)
                for (const user::OpenMenuItem& other : n->items)
                    if (!other.separator && other.text == item.text)
                        return &other == &item ? "choose " + scriptText(item.text) : "";
        }
    if (!menus.empty())
        return "";
    user::Window* active = activeWindow();
    HWND hit = WindowFromPoint(at);
    user::Window* w = user::window(hit);
    user::Window* top = w ? user::topLevel(w) : nullptr;
    if (!active || !top || top->hwnd == user::desktopHandle())
        return "";
    if (top != active) {
        // Another window: the click activates it; named by its title
        // where that finds it (the topmost visible window of that title).
        if (top->text.empty())
            return "";
        for (HWND h : user::topLevelWindows())
            if (user::Window* o = user::window(h);
                o && o->text == top->text && user::reallyVisible(*o))
                return h == top->hwnd ? "activate " + scriptText(top->text) : "";
        return "";
    }
    if (w == active || !w->cls)
        return "";
    std::string cls = w->cls->name;
    std::transform(cls.begin(), cls.end(), cls.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    if (cls == "SCROLLBAR") {
        *scrollBar = scrollEvent(hit, at);
        return *scrollBar;
    }
    if (cls != "BUTTON")
        return "";
    // A button: by its text where that finds it, else by its id.
    std::string text = withoutMnemonics(w->text);
    if (!text.empty() && findControl(active->hwnd, false, 0, text) == hit)
        return "click " + scriptText(text);
    int id = int(short(w->id));
    if (findControl(active->hwnd, true, id, "") == hit)
        return "click " + std::to_string(id);
    return "";
}

void Recorder::mouseMoved(int x, int y) {
    mouse_ = POINT{x, y};
}

void Recorder::button(int x, int y, bool down, int button) {
    DWORD now = user::userState().clock;
    POINT at{x, y};
    if (button != 0) {
        if (down) {
            flushTyped();
            emit("# a " + std::string(button == 1 ? "right" : "middle") + " click at " +
                     std::to_string(x) + " " + std::to_string(y) +
                     " (scripts have the left button only)",
                 now);
        }
        return;
    }
    if (down) {
        flushTyped();
        holdModifiers();
        // A click on the desktop may start the list, which shows the time.
        if (HWND hit = WindowFromPoint(at); !hit || hit == user::desktopHandle())
            startsList_ = true;
        Press p;
        p.at = at;
        p.client = inActive(at);
        p.time = now;
        p.asClick = clickEvent(at, &p.scrollBar);
        if (p.asClick.empty())
            p.asClick = point("click", p.client);
        press_ = p;
        return;
    }
    if (!press_)
        return;
    Press p = *press_;
    press_.reset();
    int dx = std::abs(x - p.at.x), dy = std::abs(y - p.at.y);
    bool still =
        dx <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 && dy <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (!still) {
        emit(point("press", p.client), p.time);
        emit(point("release", inActive(at)), now);
        lastClick_.reset();
        return;
    }
    // The second click of a double-click turns the first into one event.
    if (lastClick_ && lastClick_->line + 1 == lines_.size() &&
        p.time - lastClick_->time <= GetDoubleClickTime() &&
        std::abs(p.at.x - lastClick_->at.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
        std::abs(p.at.y - lastClick_->at.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2) {
        std::string first = lines_.back();
        lines_.back() = point("dblclick", lastClick_->client);
        playClock_ += playTime(lines_.back()) - playTime(first);
        lastClick_.reset();
        write();
        return;
    }
    emit(p.asClick, p.time);
    p.line = lines_.size() - 1;
    lastClick_ = p;
}

void Recorder::key(WORD vk, bool down) {
    DWORD now = user::userState().clock;
    int m = modifierIndex(vk);
    if (m >= 0) {
        if (down) {
            if (!down_[m]) {
                down_[m] = true;
                used_[m] = false;
            }
            return;
        }
        if (held_[m]) {
            flushTyped();
            emit(std::string("let-go ") + kModifierNames[m], now);
        } else if (down_[m] && !used_[m]) {
            // Pressed and let go alone (Alt alone opens the menu bar).
            flushTyped();
            emit(std::string("key ") + kModifierNames[m], now);
        }
        down_[m] = held_[m] = used_[m] = false;
        return;
    }
    if (vk == VK_CAPITAL) {
        if (down)
            capsLock_ = !capsLock_;
        return;
    }
    if (!down)
        return;
    lastClick_.reset();
    bool ctrl = down_[0], shift = down_[1], alt = down_[2];
    // A character typed: with no Ctrl or Alt, a key that makes one.
    if (!ctrl && !alt && vk != VK_RETURN && vk != VK_TAB && vk != VK_BACK && vk != VK_ESCAPE) {
        bool upper = shift != (capsLock_ && vk >= 'A' && vk <= 'Z');
        if (BYTE c = user::charForKey(vk, upper)) {
            used_[1] = true;
            if (typed_.empty())
                typedAt_ = now;
            typed_ += char(c);
            write();
            return;
        }
    }
    flushTyped();
    std::string name = keyName(vk);
    if (name.empty()) {
        emit("# a key the scripts have no name for (virtual key " + std::to_string(vk) + ")", now);
        return;
    }
    std::string combo;
    for (int i = 0; i < 3; ++i)
        if (down_[i] && !held_[i]) {
            combo += std::string(kModifierNames[i]) + "+";
            used_[i] = true;
        }
    emit("key " + combo + name, now);
}

void Recorder::taskListKey() {
    flushTyped();
    // Ctrl+Esc: the Ctrl that came with it is no key of its own.
    used_[0] = true;
    lastClick_.reset();
    startsList_ = true;
    emit("start", user::userState().clock);
}

} // namespace orvo
