#include "commandline.h"

namespace orvo {

std::string joinWords(const std::vector<std::string>& words) {
    std::string line;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            line += ' ';
        line += words[i];
    }
    return line;
}

std::string commandLineProblem(std::string_view line) {
    if (line.size() > kCommandTailLimit)
        return "the command line is " + std::to_string(line.size()) +
               " characters long; Windows passes at most " + std::to_string(kCommandTailLimit) +
               " (a DOS command tail)";
    // A NUL would end the text the program is given: it would not read
    // the line that was named.
    if (line.find('\0') != std::string_view::npos)
        return "the command line holds a NUL character, which would end it there";
    return "";
}

} // namespace orvo
