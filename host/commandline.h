// The program's command line as Windows passes it: the words given, joined
// by blanks, in a DOS command tail of at most 127 characters. Windows
// itself cannot pass a longer one, so orvo refuses it rather than cut it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvo {

inline constexpr size_t kCommandTailLimit = 127;

// The words joined with one blank between each two, as given.
std::string joinWords(const std::vector<std::string>& words);

// What keeps a command line from being passed ("" when nothing does):
// "the command line is N characters long; Windows passes at most 127 (a DOS
// command tail)".
std::string commandLineProblem(std::string_view line);

} // namespace orvo
