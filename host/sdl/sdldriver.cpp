#include "sdldriver.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <type_traits>

#include "gdi/gdi.h"
#include "system.h"
#include "user/input.h"
#include "user/state.h"
#include "user/timer.h"
#include "window.h"

namespace orvo {

namespace user = win16::user;

constexpr const char* kWindowTitle =
    "Orvo - Windows 3.1 - task list: Ctrl+Esc, or double-click the desktop";

WORD virtualKeyOf(int key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return WORD('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return WORD('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return WORD(VK_F1 + (key - SDLK_F1));
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return VK_RETURN;
        case SDLK_ESCAPE: return VK_ESCAPE;
        case SDLK_BACKSPACE: return VK_BACK;
        case SDLK_TAB: return VK_TAB;
        case SDLK_SPACE: return VK_SPACE;
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_UP: return VK_UP;
        case SDLK_DOWN: return VK_DOWN;
        case SDLK_HOME: return VK_HOME;
        case SDLK_END: return VK_END;
        case SDLK_PAGEUP: return VK_PRIOR;
        case SDLK_PAGEDOWN: return VK_NEXT;
        case SDLK_INSERT: return VK_INSERT;
        case SDLK_DELETE: return VK_DELETE;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return VK_CONTROL;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return VK_SHIFT;
        case SDLK_LALT:
        case SDLK_RALT: return VK_MENU;
        case SDLK_CAPSLOCK: return VK_CAPITAL;
        case SDLK_SEMICOLON: return 0xBA;
        case SDLK_EQUALS: return 0xBB;
        case SDLK_COMMA: return 0xBC;
        case SDLK_MINUS: return 0xBD;
        case SDLK_PERIOD: return 0xBE;
        case SDLK_SLASH: return 0xBF;
        case SDLK_BACKQUOTE: return 0xC0;
        case SDLK_LEFTBRACKET: return 0xDB;
        case SDLK_BACKSLASH: return 0xDC;
        case SDLK_RIGHTBRACKET: return 0xDD;
        case SDLK_QUOTE: return 0xDE;
        default: return 0;
    }
}

std::unique_ptr<SdlDriver> SdlDriver::open(Session& session, int width, int height,
                                           InputListener* listener, std::string* error) {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    // Without a display to name SDL would only try the others and print
    // their complaints: say so at once.
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        *error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    // The display named is the one to use; SDL trying the others instead
    // would end in a window nobody sees.
    if (!set("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, set("WAYLAND_DISPLAY") ? "wayland,x11" : "x11");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        *error = SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing; unless
    // someone asked for one of them by name, that is no display at all.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (!asked || !*asked) &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
         std::strcmp(driver, "evdev") == 0)) {
        *error = "SDL found no display, only its \"" + std::string(driver) + "\" driver";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // A click that gives the host window the focus is a click all the
    // same: what it does is for the simulated Windows to decide.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    std::unique_ptr<SdlDriver> d(new SdlDriver(session, width, height, listener));
    SDL_Rect usable{0, 0, width, height};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        usable = SDL_Rect{0, 0, width, height};
    // A whole factor, so that every pixel of the screen stays square and
    // sharp; room is left for the window's own frame.
    d->scale_ = std::max(1, std::min(usable.w / width, (usable.h - 48) / height));
    // The title names the two ways back to the task list.
    d->window_ = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width * d->scale_, height * d->scale_, 0);
    if (!d->window_) {
        *error = SDL_GetError();
        return nullptr;
    }
    // SDL's own software renderer, drawing into the window's shared-memory
    // image: showing a changed screen costs a copy and no more, where a
    // GL renderer without a GPU (Mesa's llvmpipe, as on a virtual display)
    // spends about ten times as much on each frame, which a blinking caret
    // asks for twice a second.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!d->renderer_)
        d->renderer_ = SDL_CreateRenderer(d->window_, -1, 0);
    if (!d->renderer_) {
        *error = SDL_GetError();
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_RenderSetLogicalSize(d->renderer_, width, height);
    SDL_RenderSetIntegerScale(d->renderer_, SDL_TRUE);
    d->texture_ = SDL_CreateTexture(d->renderer_, SDL_PIXELFORMAT_RGB888,
                                    SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!d->texture_) {
        *error = SDL_GetError();
        return nullptr;
    }
    d->lastTicks_ = SDL_GetTicks();
    return d;
}

SdlDriver::SdlDriver(Session& session, int width, int height, InputListener* listener)
    : session_(session), listener_(listener), width_(width), height_(height) {}

SdlDriver::~SdlDriver() {
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlDriver::systemStarted() {
    lastTicks_ = SDL_GetTicks();
}

void SdlDriver::windowsEnded() {
    // The DOS screen stays a moment before the window goes, or until a key
    // or a click says so.
    present();
    uint32_t until = SDL_GetTicks() + kEndShown;
    SDL_Event e;
    for (uint32_t now = SDL_GetTicks(); now < until; now = SDL_GetTicks()) {
        if (!SDL_WaitEventTimeout(&e, int(until - now)))
            continue;
        if (e.type == SDL_QUIT || e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN ||
            (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
            return;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED)
            present();
    }
}

void SdlDriver::present() {
    const win16::gdi::Screen& s = win16::gdi::screen();
    if (s.width == width_ && s.height == height_ && !s.pixels.empty())
        SDL_UpdateTexture(texture_, nullptr, s.pixels.data(), s.width * 4);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

bool SdlDriver::translate(const SDL_Event& e) {
    auto clampX = [&](int x) { return std::clamp(x, 0, width_ - 1); };
    auto clampY = [&](int y) { return std::clamp(y, 0, height_ - 1); };
    switch (e.type) {
        case SDL_QUIT: quit_ = true; return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                quit_ = true;
                return true;
            }
            // The host may have lost what the window showed.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED) {
                exposed_ = true;
                return true;
            }
            return false;
        case SDL_MOUSEMOTION:
            if (listener_)
                listener_->mouseMoved(clampX(e.motion.x), clampY(e.motion.y));
            user::queueMouseMove(clampX(e.motion.x), clampY(e.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                         : e.button.button == SDL_BUTTON_RIGHT  ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
            if (button < 0)
                return false;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (listener_)
                listener_->button(clampX(e.button.x), clampY(e.button.y), down, button);
            user::queueButton(clampX(e.button.x), clampY(e.button.y), down, button);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            WORD vk = virtualKeyOf(e.key.keysym.sym);
            if (!vk)
                return false;
            bool down = e.type == SDL_KEYDOWN;
            // Ctrl+Esc: the shell starts the task list, as Windows 3.1's
            // does; the Esc itself goes to no window.
            if (vk == VK_ESCAPE && (e.key.keysym.mod & KMOD_CTRL)) {
                if (down && !e.key.repeat) {
                    if (listener_)
                        listener_->taskListKey();
                    session_.requestStart("");
                }
                return true;
            }
            if (listener_)
                listener_->key(vk, down);
            user::queueKey(vk, down);
            return true;
        }
        default: return false;
    }
}

bool SdlDriver::idle() {
    // What the window shows changes only when the stand-in drew on the
    // screen (or the host lost the window's contents).
    uint64_t changes = win16::gdi::screen().changes;
    if (changes != presented_ || exposed_) {
        present();
        presented_ = changes;
        exposed_ = false;
    }
    // The stand-in's clock follows the host's while the window is up.
    auto tick = [&] {
        uint32_t now = SDL_GetTicks();
        user::userState().clock += now - lastTicks_;
        lastTicks_ = now;
    };
    tick();
    // Asleep until the next input or the next timer the simulated Windows
    // has due; with none due, until the next input. A timer already due
    // that no task took (its task busy in a loop that filters it out)
    // must not make this a busy loop: then the wait is a short one.
    SDL_Event e;
    bool got;
    if (std::optional<DWORD> due = user::nextTimerDue()) {
        DWORD clock = user::userState().clock;
        int wait = *due > clock ? int(std::min<DWORD>(*due - clock, 60000)) : kStaleTimerWait;
        got = SDL_WaitEventTimeout(&e, wait) != 0;
    } else {
        got = SDL_WaitEvent(&e) != 0;
    }
    if (got) {
        do {
            tick();
            translate(e);
            // While recording, the desktop settles after each press and
            // key before the next is read against it, as a playback
            // lets it.
            if (listener_ && (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                              e.type == SDL_KEYDOWN || e.type == SDL_KEYUP))
                break;
        } while (!quit_ && SDL_PollEvent(&e));
    }
    tick();
    return !quit_;
}

} // namespace orvo

// The entry point host/window.cpp looks for.
extern "C" __attribute__((visibility("default"))) orvo::Driver*
orvo_open_window_1(orvo::Session* session, int width, int height, orvo::InputListener* listener,
                   std::string* error) {
    return orvo::SdlDriver::open(*session, width, height, listener, error).release();
}
static_assert(std::is_same_v<decltype(&orvo_open_window_1), orvo::OpenWindowFunction>);
