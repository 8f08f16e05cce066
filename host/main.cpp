// orvo: the command that starts a simulated Windows 3.1 desktop and runs
// the task switcher in it (see cli.h).
#include <iostream>
#include <string>
#include <vector>

#include "cli.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return orvo::runOrvo(args, std::cout, std::cerr);
}
