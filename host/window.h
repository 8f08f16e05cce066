// The window front end, loaded only when a window is asked for: it lives
// in a module of its own (orvo-window.so beside the orvo command, linked
// with SDL2), so that headless runs load neither SDL nor the display's
// libraries.
#pragma once

#include <memory>
#include <string>

#include "session.h"
#include "windowinput.h"

namespace orvo {

// The window for a screen of width × height pixels, feeding `session`;
// `listener` (may be null) hears every input first. Null, with the reason
// in `error`, where the module cannot be loaded or no display opened.
std::unique_ptr<Driver> openWindow(Session& session, int width, int height, InputListener* listener,
                                   std::string* error);

// The module's entry point, by which it is found: its version is in the
// name, so that a module of another build is refused rather than misused.
#define ORVO_WINDOW_ENTRY "orvo_open_window_1"
using OpenWindowFunction = Driver* (*)(Session* session, int width, int height,
                                       InputListener* listener, std::string* error);

} // namespace orvo
