// WIN.INI is never lost: writers killed at random moments of their writes
// leave the old file or a new one, never a mix, and a reader never sees a
// mix either.
#include <algorithm>
#include <csignal>
#include <random>
#include <set>
#include <thread>
#include <windows.h>

#include "hardening_support.h"

using namespace hardening;
using Clock = std::chrono::steady_clock;

namespace {

// A WIN.INI as a user's machine has one: many programs' sections, lines
// the stand-in does not understand, a very long line, bytes above 127, LF
// and CR LF line ends, and no final line end. A quarter of a megabyte, so that a
// write takes long enough to be struck in its middle.
std::string largeWinIni() {
    std::string ini =
        "[windows]\r\nload=\r\nrun=\r\n\r\n[Orvo RuvirEdids]\r\nTool0=old,old.exe\r\n";
    for (int i = 0; i < 1000; ++i) {
        ini += "[Program " + std::to_string(i) + "]\r\n";
        ini += "Setting=" + std::to_string(i * 7) + "\r\n";
        ini += "\xe9t\xe9=\xff\xfe value\n";
        ini += "a line without an equals sign\r\n";
        ini += "; " + std::string(150, char('a' + i % 26)) + "\r\n";
    }
    ini += "[long]\r\nline=" + std::string(100000, 'L') + "\r\nlast=no line end";
    return ini;
}

std::vector<fs::path> temporaryFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        if (e.path().filename() != "WIN.INI")
            out.push_back(e.path());
    return out;
}

} // namespace

TEST(WinIniKept, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
    WindowsOnDisk w;
    w.boot();
    const std::string old = largeWinIni();
    const char* section = "Orvo RuvirEdids";
    const char* valueA = "Editor:,C:\\APPS\\EDIT.EXE notes.txt";
    const char* valueB = "Calc,calc.exe";

    // The two new files, and how long a write takes here.
    writeFile(w.winIni(), old);
    Clock::time_point start = Clock::now();
    ASSERT_TRUE(WriteProfileString(section, "Tool0", valueA));
    Clock::duration oneWrite = Clock::now() - start;
    const std::string fileA = readFile(w.winIni());
    ASSERT_TRUE(WriteProfileString(section, "Tool0", valueB));
    const std::string fileB = readFile(w.winIni());
    ASSERT_TRUE(WriteProfileString(section, "Tool0", valueA));
    ASSERT_EQ(readFile(w.winIni()), fileA);
    ASSERT_NE(fileA, old);
    ASSERT_NE(fileB, fileA);

    // Each run: the old file, a child that writes A, B, A, B... from its
    // first moment on, killed after a random time of up to four writes,
    // while this process reads the file as another program would.
    std::mt19937 random(20000103);
    std::uniform_int_distribution<long long> delay(
        0, 4 * std::max<long long>(
                   std::chrono::duration_cast<std::chrono::microseconds>(oneWrite).count(), 200));
    const int wantedRuns = 200;
    const auto timeLimit = std::chrono::seconds(60);
    int runs = 0, mixed = 0, readsMixed = 0, reads = 0, struckMidWrite = 0;
    size_t maxLeft = 0;
    std::map<std::string, int> outcomes;
    Clock::time_point begin = Clock::now();
    while (runs < wantedRuns && Clock::now() - begin < timeLimit) {
        writeFile(w.winIni(), old);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                WriteProfileString(section, "Tool0", valueA);
                WriteProfileString(section, "Tool0", valueB);
            }
        }
        Clock::time_point killAt = Clock::now() + std::chrono::microseconds(delay(random));
        if (runs % 2) {
            // Reading as another program would, every other run (a read
            // takes long enough to put off the kill).
            while (Clock::now() < killAt) {
                std::string seen = readFile(w.winIni());
                ++reads;
                if (seen != old && seen != fileA && seen != fileB)
                    ++readsMixed;
            }
        } else {
            std::this_thread::sleep_until(killAt);
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ++runs;

        std::string now = readFile(w.winIni());
        if (now == old)
            ++outcomes["old"];
        else if (now == fileA)
            ++outcomes["A"];
        else if (now == fileB)
            ++outcomes["B"];
        else
            ++mixed;
        // A writer killed in the middle of a write leaves its temporary
        // file (never WIN.INI) behind; the next write removes it, so the
        // leftovers of earlier kills never pile up: at most the last
        // writer's is there.
        std::vector<fs::path> left = temporaryFiles(w.windowsDir());
        if (!left.empty())
            ++struckMidWrite;
        maxLeft = std::max(maxLeft, left.size());
    }
    // And a write after the last kill leaves none.
    ASSERT_TRUE(WriteProfileString(section, "Tool0", valueB));
    EXPECT_TRUE(temporaryFiles(w.windowsDir()).empty());
    EXPECT_LE(maxLeft, 1u) << "leftovers of killed writers piled up";
    std::printf("%d runs in %.1f s (one write %.1f ms): old %d, first value %d, second %d, "
                "mixed %d; %d kills struck a write in its middle; %d reads, %d mixed\n",
                runs, std::chrono::duration<double>(Clock::now() - begin).count(),
                std::chrono::duration<double, std::milli>(oneWrite).count(), outcomes["old"],
                outcomes["A"], outcomes["B"], mixed, struckMidWrite, reads, readsMixed);
    RecordProperty("runs", runs);
    RecordProperty("mixed", mixed);
    EXPECT_EQ(mixed, 0);
    EXPECT_EQ(readsMixed, 0);
    // A sanitizer build forks and writes several times slower; twenty kills
    // at random moments still show that no moment leaves a mixed file.
    EXPECT_GE(runs, 20) << "too few runs in the time limit to mean anything";
    // The kills must have struck writes in their middle, or the test
    // proved nothing. Under AddressSanitizer the writer spends most of its
    // time before the temporary file exists, so fewer kills land inside a
    // write there; the plain build is the one that shows it in numbers.
#ifndef __SANITIZE_ADDRESS__
    EXPECT_GE(struckMidWrite, runs / 10);
#endif
}
