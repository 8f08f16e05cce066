// The Run Program command line: the chosen path, then one blank and the
// parameters when there are any.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "helpers.h"

namespace {

// spawnCommand: a path of up to 254 characters, the blank, up to 49
// characters of parameters and the NUL.
constexpr int kSpawnSize = 255 + 1 + 49;

std::string join(const std::string& path, const std::string& params, int size = kSpawnSize) {
    char buffer[kSpawnSize + 8];
    std::memset(buffer, '#', sizeof buffer);
    std::strcpy(buffer, path.c_str());
    JoinRunCommand(buffer, size, params.c_str());
    for (int i = size; i < int(sizeof buffer); ++i)
        EXPECT_EQ(buffer[i], '#') << "written past the buffer at " << i;
    return buffer;
}

TEST(RunCommand, Joins) {
    EXPECT_EQ(join("C:\\WINDOWS\\NOTEPAD.EXE", ""), "C:\\WINDOWS\\NOTEPAD.EXE");
    EXPECT_EQ(join("C:\\WINDOWS\\NOTEPAD.EXE", "readme.txt"),
              "C:\\WINDOWS\\NOTEPAD.EXE readme.txt");
    EXPECT_EQ(join("A.EXE", " x "), "A.EXE  x ");
}

TEST(RunCommand, LongestJoinFitsWhole) {
    std::string path(254, 'p');
    std::string params(49, 'x');
    std::string joined = join(path, params);
    EXPECT_EQ(joined.size(), 304u);
    EXPECT_EQ(joined, path + " " + params);
}

TEST(RunCommand, SmallerBufferIsCutNeverOverrun) {
    EXPECT_EQ(join("ABCDEF", "ghijkl", 10), "ABCDEF gh");
    EXPECT_EQ(join("ABCDEFG", "hij", 10), "ABCDEFG h");
    // Not even the blank and one character fit: nothing is joined.
    EXPECT_EQ(join("ABCDEFGH", "ijk", 10), "ABCDEFGH");
    EXPECT_EQ(join("ABCDEFGHI", "jk", 10), "ABCDEFGHI");
}

} // namespace
