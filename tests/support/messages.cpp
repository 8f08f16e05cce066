/*
 * Windows of a test application log the messages their procedure gets, and the log is then checked
 * against an expected sequence. The window procedure is a free function, so it finds the active
 * recorder through one shared pointer, which the constructor sets and the destructor clears. While
 * it runs, counters in the recorder tell how deep the calls are nested and whether DefWindowProc
 * or BeginPaint is at work; the flags of each entry come from them. A test creates its windows,
 * lets pump() deliver what is queued, and calls matches(), which walks log and sequence side by
 * side.
 */
#include "support/messages.h"

#include <sstream>

#include "kernel/task.h"
#include "user/internal.h"
#include "names.h"

namespace orvotest {

using namespace msgflags;

namespace {

// One recorder is active at a time: a newly made one takes over, and windows of an older one then
// log into it.
MessageRecorder*& current() {
    static MessageRecorder* recorder = nullptr;
    return recorder;
}

bool ignored(UINT m) {
    switch (m) {
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
        case WM_NCHITTEST:
        case WM_SETCURSOR:
        case WM_CTLCOLOR:
        case WM_GETMINMAXINFO:
        case WM_ENTERIDLE:
        case WM_TIMER: return true;
        default: return false;
    }
}

// Anything not posted is shown as sent, so the sent bit itself is not looked at.
std::string flagsText(unsigned f) {
    std::string s = (f & posted) ? "posted" : "sent";
    if (f & defwinproc)
        s += "|defwinproc";
    if (f & beginpaint)
        s += "|beginpaint";
    return s;
}

std::string describe(const ReceivedMessage& r) {
    std::ostringstream o;
    o << orvo::messageName(r.message, "") << " (" << flagsText(r.flags) << ", wParam " << r.wParam
      << ", lParam " << r.lParam << ") to " << r.window;
    return o.str();
}

std::string describe(const ExpectedMessage& e) {
    std::ostringstream o;
    o << orvo::messageName(e.message, "") << " (" << flagsText(e.flags);
    if (e.flags & wparam)
        o << ", wParam " << e.wParam;
    if (e.flags & lparam)
        o << ", lParam " << e.lParam;
    if (e.flags & optional)
        o << ", optional";
    o << ")";
    if (e.window)
        o << " to " << e.window;
    return o.str();
}

// Only the posted bit is compared, so an entry without it stands for a sent message. defwinproc
// and beginpaint must agree both ways: a flag the log has and the expectation lacks is a mismatch
// too.
bool fits(const ExpectedMessage& e, const ReceivedMessage& r) {
    if (e.message != r.message)
        return false;
    if ((e.flags & posted) != (r.flags & posted))
        return false;
    if ((e.flags & defwinproc) != (r.flags & defwinproc))
        return false;
    if ((e.flags & beginpaint) != (r.flags & beginpaint))
        return false;
    if ((e.flags & wparam) && e.wParam != r.wParam)
        return false;
    if ((e.flags & lparam) && e.lParam != r.lParam)
        return false;
    return !e.window || r.window == e.window;
}

} // namespace

// With no recorder the windows still behave normally through DefWindowProc. Ignored messages are
// left out of the log only; they are handled like the others.
LRESULT CALLBACK recordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    MessageRecorder* r = current();
    if (!r)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    if (!ignored(msg)) {
        // Only the outermost call during a dispatch is the queued message. If its DefWindowProc
        // sends another, that one arrives at depth 1 and is logged as sent|defwinproc.
        unsigned flags = (r->dispatching_ && r->depth_ == 0) ? posted : sent;
        if (r->inDefProc_)
            flags |= defwinproc;
        if (r->inBeginPaint_)
            flags |= beginpaint;
        // create() learns the handle when CreateWindow returns, so messages that arrive during
        // creation are logged with the window "?".
        auto name = r->names_.find(hwnd);
        r->log.push_back(ReceivedMessage{name == r->names_.end() ? std::string("?") : name->second,
                                         msg, flags, wParam, lParam});
    }
    ++r->depth_;
    LRESULT result = 0;
    if (msg == WM_PAINT) {
        // The application paints as most do: BeginPaint and EndPaint.
        PAINTSTRUCT ps;
        ++r->inBeginPaint_;
        BeginPaint(hwnd, &ps);
        --r->inBeginPaint_;
        EndPaint(hwnd, &ps);
    } else {
        ++r->inDefProc_;
        result = DefWindowProc(hwnd, msg, wParam, lParam);
        --r->inDefProc_;
    }
    --r->depth_;
    return result;
}

MessageRecorder::MessageRecorder(Sandbox& sandbox, const std::string& task, UINT classStyle,
                                 HICON icon)
    : task_(sandbox.appTask(task)) {
    current() = this;
    registerClass("Recorded", classStyle, icon);
}

void MessageRecorder::registerClass(const char* className, UINT classStyle, HICON icon) {
    win16::kernel::TaskScope scope(task_);
    WNDCLASS wc{};
    wc.style = classStyle;
    wc.lpfnWndProc = recordingProc;
    wc.hInstance = win16::kernel::task(task_)->instance;
    wc.hIcon = icon;
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = className;
    RegisterClass(&wc);
}

MessageRecorder::~MessageRecorder() {
    // A later recorder may have taken over, and its registration must survive this one's end.
    if (current() == this)
        current() = nullptr;
}

HWND MessageRecorder::create(const std::string& name, RECT rect, DWORD style, int show,
                             const char* className) {
    win16::kernel::TaskScope scope(task_);
    HWND h =
        CreateWindow(className, name.c_str(), style, rect.left, rect.top, rect.right - rect.left,
                     rect.bottom - rect.top, 0, 0, win16::kernel::task(task_)->instance, nullptr);
    // The name is stored before ShowWindow so that the messages of showing carry it.
    names_[h] = name;
    ShowWindow(h, show);
    return h;
}

void MessageRecorder::pump() {
    win16::kernel::TaskScope scope(task_);
    // The limit on turns keeps tasks that go on giving each other work from hanging the test.
    for (int guard = 0; guard < 100000; ++guard) {
        MSG m;
        if (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            // WM_QUIT is dropped and the loop goes on, so messages still waiting are delivered.
            if (m.message == WM_QUIT)
                continue;
            TranslateMessage(&m);
            // Set around DispatchMessage alone, so what reaches the procedure during PeekMessage
            // counts as sent.
            dispatching_ = true;
            DispatchMessage(&m);
            dispatching_ = false;
        } else if (!win16::user::runOtherTasks(task_)) {
            return;
        }
    }
}

::testing::AssertionResult MessageRecorder::matches(const Sequence& expected) const {
    // An optional message takes the log entry if it fits and is otherwise passed over without
    // using one up. There is no going back: an optional message followed by a required one of the
    // same kind needs two entries, as the first takes the only one.
    size_t a = 0;
    for (size_t e = 0; e < expected.messages.size(); ++e) {
        const ExpectedMessage& want = expected.messages[e];
        if (a < log.size() && fits(want, log[a])) {
            ++a;
            continue;
        }
        if (want.flags & optional)
            continue;
        return ::testing::AssertionFailure()
               << expected.name << ": message " << e + 1 << " should be " << describe(want)
               << ", but it is " << (a < log.size() ? describe(log[a]) : std::string("missing"))
               << "\nwhat was received:\n"
               << dump();
    }
    if (a < log.size())
        return ::testing::AssertionFailure() << expected.name << ": more than expected, from "
                                             << describe(log[a]) << "\nwhat was received:\n"
                                             << dump();
    return ::testing::AssertionSuccess();
}

std::string MessageRecorder::dump() const {
    std::string s;
    for (const ReceivedMessage& r : log)
        s += "  " + describe(r) + "\n";
    return s;
}

} // namespace orvotest
