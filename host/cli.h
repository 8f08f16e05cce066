// The `orvo` command: `orvo [options] [--] [WORDS...]` starts a simulated
// Windows 3.1 desktop and runs the program in it with the WORDS, joined by
// blanks, as its command line, as Windows would pass them (usually "X Y").
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace orvo {

// Runs the command with its arguments (without the program name); the
// transcript goes to `out`, messages to `err`. Returns the exit status:
// the program's exit code, 3 when a script ended with the program still
// waiting, 2 for a bad command line, desktop file or script, 1 when no
// display can be opened or the built-in desktop cannot be set up.
int runOrvo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace orvo
