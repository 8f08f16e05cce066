// Setting up a fresh simulated Windows as a desktop description says: the
// applications' tasks and windows, in the described Z-order, states and
// activation.
#pragma once

#include "desktop/description.h"

namespace win16::desktop {

// Installs the desktop into the current System, which must be new (made
// with description.config()): starts one task per task name, in the order
// the names first appear from the top, creates their windows, places them
// in the described Z-order (each window's popups directly above it) and
// activates the topmost window that can be active. Nothing is reported to
// the observer: install before attaching one.
void installDesktop(const Description& description);

} // namespace win16::desktop
