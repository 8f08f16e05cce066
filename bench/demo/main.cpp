// orvo_demo [--runs N] [--start WINDOWS] [--check-repaint FOLDER]: plays
// the scripted demo N times (once by default) on one simulated desktop, for
// a repeatable instruction count under callgrind; with --start, starts the
// program on a desktop of that many windows and cancels the task list once
// it is painted, instead. With --check-repaint, before every step the
// screen must be what a fresh repaint of every window gives (the pictures
// of a difference go into FOLDER). Exit status 0 when every run went as
// expected.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "demo_script.h"

namespace {

bool number(const char* text, long* out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < 1 || v > 100000)
        return false;
    *out = v;
    return true;
}

int usage(const char* why) {
    std::fprintf(
        stderr,
        "orvo_demo: %s\nusage: orvo_demo [--runs N] [--start WINDOWS] [--check-repaint FOLDER]\n",
        why);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    long runs = 1;
    long windows = 0;
    const char* checkFolder = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            if (!number(argv[++i], &runs))
                return usage("--runs needs a whole number from 1 to 100000");
        } else if (std::strcmp(argv[i], "--check-repaint") == 0 && i + 1 < argc) {
            checkFolder = argv[++i];
        } else if (std::strcmp(argv[i], "--start") == 0 && i + 1 < argc) {
            if (!number(argv[++i], &windows))
                return usage("--start needs a number of windows from 1 to 100000");
        } else {
            return usage((std::string("unknown argument ") + argv[i]).c_str());
        }
    }
    auto desktop =
        windows ? std::make_unique<orvobench::Desktop>(int(windows)) : orvobench::demoDesktop();
    if (checkFolder)
        desktop->player.checkFolder = checkFolder;
    for (long r = 0; r < runs; ++r) {
        std::string failure =
            windows ? orvobench::runStartToList(*desktop) : orvobench::runDemo(*desktop);
        if (!failure.empty()) {
            std::fprintf(stderr, "orvo_demo: run %ld: %s\n", r + 1, failure.c_str());
            return 1;
        }
    }
    std::printf("orvo_demo: %ld run%s of %s\n", runs, runs == 1 ? "" : "s",
                windows ? "the start to the task list" : "the scripted demo");
    return 0;
}
