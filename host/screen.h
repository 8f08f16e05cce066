// The screen as the transcript's "screen" line shows it: every top-level
// window, the program's open windows with their controls, and the popup
// menu that is open.
#pragma once

#include "names.h"

namespace orvo {

// {"event": "screen", "windows": [...], "dialogs": [...], "menu": [...]}.
// Reading it sends no message from one task to another: each window is
// asked by its own task.
Json screenState();

} // namespace orvo
