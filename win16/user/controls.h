// The system's own control classes. Each control file registers its class
// (as a global class of the system, instance 0).
#pragma once

namespace win16::user {

void registerButtonClass();
void registerStaticClass();
void registerScrollBarClass();
void registerEditClass();
void registerListBoxClass();
void registerComboBoxClass();
void registerDialogClass();
void registerDesktopClass();

// Registers a global class of the system (used by the files above).
ATOM registerSystemClass(const WNDCLASS& wc);

} // namespace win16::user
