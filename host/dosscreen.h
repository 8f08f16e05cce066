// What the screen shows once Windows has ended: back in DOS, in text mode,
// the command that started Windows and the prompt after it.
#pragma once

namespace orvo {

// Paints the DOS screen over the whole simulated screen.
void paintDosScreen();

} // namespace orvo
