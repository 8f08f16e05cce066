// The window front end: the simulated screen in an SDL2 window, scaled by a
// whole factor to fit the display, with the host's mouse and keyboard
// turned into the stand-in's input events at this edge only. The desktop
// stays up after the program ends; Ctrl+Esc starts it again, and closing
// the window ends the simulated Windows. It is built as a module of its
// own, loaded by host/window.cpp in window mode only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "session.h"
#include "windowinput.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace orvo {

class SdlDriver : public Driver {
  public:
    // Opens the window for a screen of width × height pixels; null, with
    // the reason in `error`, where no display can be opened.
    static std::unique_ptr<SdlDriver> open(Session& session, int width, int height,
                                           InputListener* listener, std::string* error);
    ~SdlDriver() override;
    SdlDriver(const SdlDriver&) = delete;
    SdlDriver& operator=(const SdlDriver&) = delete;

    bool idle() override;
    void systemStarted() override;
    void windowsEnded() override;
    void setListener(InputListener* listener) override { listener_ = listener; }

    // Shows the simulated screen in the window now.
    void present();

  private:
    SdlDriver(Session& session, int width, int height, InputListener* listener);
    // Turns one host event into the stand-in's input; false when it was
    // not used.
    bool translate(const SDL_Event& event);

    Session& session_;
    InputListener* listener_;
    int width_, height_;
    int scale_ = 1;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool quit_ = false;
    uint32_t lastTicks_ = 0;
    // The screen's change count last shown, and whether the host asked for
    // the window to be drawn again.
    uint64_t presented_ = ~uint64_t(0);
    bool exposed_ = true;
    // How long to sleep when a timer is due that no task has taken, ms.
    static constexpr int kStaleTimerWait = 50;
    // How long the DOS screen shows after Windows ended, ms.
    static constexpr uint32_t kEndShown = 2000;
};

// The virtual key of an SDL key code; 0 for a key Windows 3.1 has no key for.
WORD virtualKeyOf(int sdlKeycode);

} // namespace orvo
