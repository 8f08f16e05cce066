// The file dialogs' name arithmetic: filter lists, typed names, paths and
// the shortened path label.
#include <gtest/gtest.h>

#include "commdlg/filenames.h"

using namespace win16::commdlg;

namespace {

// Answers with X:\DIR for drive X, a directory that occurs nowhere else in these tests. A result
// with DIR in it therefore shows that this lookup was used.
std::string noOtherDrive(char drive) {
    return std::string{drive, ':', '\\', 'D', 'I', 'R'};
}

} // namespace

TEST(FileNames, FilterLists) {
    struct Case {
        std::vector<std::string> strings; // the list's strings, each ended by a NUL
        std::vector<Filter> expected;
        const char* proves;
    };
    const Case cases[] = {
        {{"Programs", "*.exe;*.com", "All files (*.*)", "*.*"},
         {{"Programs", "*.exe;*.com"}, {"All files (*.*)", "*.*"}},
         "pairs up to the empty string"},
        {{"Text", "*.txt", "Odd"},
         {{"Text", "*.txt"}},
         "a description without patterns is no entry"},
        {{}, {}, "an empty list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proves);
        std::string buffer;
        // The NUL is added as a char and so becomes part of the string.
        for (const std::string& s : c.strings)
            buffer += s + '\0';
        // The parser gets a bare pointer and no length, so the list must end in an empty string.
        // For the empty list these two NULs are all there is; after "Odd" they leave its patterns
        // empty, so that entry is dropped.
        buffer.append(2, '\0');
        std::vector<Filter> got = parseFilters(buffer.c_str());
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].description, c.expected[i].description);
            EXPECT_EQ(got[i].patterns, c.expected[i].patterns);
        }
    }
    EXPECT_TRUE(parseFilters(nullptr).empty());
}

TEST(FileNames, TypedNamesSplit) {
    struct Case {
        const char* typed;
        const char* directory;
        const char* name;
    };
    // The cut comes after the last backslash, slash or colon, which stays with the directory.
    // Directory and name put together give the typed text again, and either may be empty.
    const Case cases[] = {
        {"readme.txt", "", "readme.txt"},
        {"c:\\dos\\edit.com", "c:\\dos\\", "edit.com"},
        {"..\\*.ini", "..\\", "*.ini"},
        {"d:notes.txt", "d:", "notes.txt"},
        {"sub/file", "sub/", "file"},
        {"\\", "\\", ""},
        {"c:", "c:", ""},
    };
    for (const Case& c : cases) {
        TypedName t = splitTyped(c.typed);
        EXPECT_EQ(t.directory, c.directory) << c.typed;
        EXPECT_EQ(t.name, c.name) << c.typed;
    }
}

TEST(FileNames, PathsCombine) {
    struct Case {
        const char* current;
        const char* typed;
        const char* expected; // nullptr: refused
        const char* proves;
    };
    const Case cases[] = {
        {"C:\\WINDOWS", "win.ini", "C:\\WINDOWS\\win.ini", "a name in the directory"},
        {"C:\\", "win.ini", "C:\\win.ini", "in the root"},
        {"C:\\WINDOWS\\SYSTEM", "..\\win.ini", "C:\\WINDOWS\\win.ini", "up one"},
        {"C:\\WINDOWS", ".\\a\\.\\b", "C:\\WINDOWS\\a\\b", "dots stay where they are"},
        {"C:\\WINDOWS", "\\dos\\edit.com", "C:\\dos\\edit.com", "from the root"},
        {"C:\\WINDOWS", "d:\\x", "D:\\x", "another drive's root"},
        {"C:\\WINDOWS", "d:x", "D:\\DIR\\x", "another drive's current directory"},
        {"C:\\WINDOWS", "c:x", "C:\\WINDOWS\\x", "the same drive's directory"},
        {"C:\\WINDOWS", "..\\..", nullptr, "above the root: off the drive"},
        {"C:\\", "..\\etc\\passwd", nullptr, "above the root from the root"},
        {"C:\\WINDOWS", "\\\\server\\share", nullptr, "a network name"},
        {"C:\\WINDOWS", "1:x", nullptr, "a drive that is no letter"},
        {"C:\\A", "b\\..\\..\\c", "C:\\c", "down and up again stays on the drive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.proves) + ": " + c.typed);
        auto got = combinePath(c.current, c.typed, noOtherDrive);
        if (c.expected) {
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(*got, c.expected);
        } else {
            // The message is streamed only when the check fails, and then got does hold a value to
            // print.
            EXPECT_FALSE(got.has_value()) << *got;
        }
    }
}

TEST(FileNames, PathPartsAndParents) {
    EXPECT_EQ(pathParts("C:\\A\\B"), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(pathParts("C:\\").empty());
    EXPECT_EQ(parentOf("C:\\A\\B"), "C:\\A");
    EXPECT_EQ(parentOf("C:\\A"), "C:\\");
    // The root is its own parent, so code that climbs by parentOf() must stop when the path no
    // longer changes.
    EXPECT_EQ(parentOf("C:\\"), "C:\\");
    EXPECT_EQ(joinPath("C:\\", "X"), "C:\\X");
    EXPECT_EQ(joinPath("C:\\A", "X"), "C:\\A\\X");
}

TEST(FileNames, LongPathsAreShortenedFromTheFront) {
    struct Case {
        const char* path;
        size_t room; // characters that fit
        const char* shown;
    };
    // Whole directories are dropped from the front until the rest fits. "c:\...\system\drivers" is
    // exactly 21 long, and "c:\...\drivers" is 14, which fits in 16. When even that is too long,
    // the last name is shown whatever its length: 7 characters in a room of 5. A bare root is not
    // shortened either.
    const Case cases[] = {
        {"c:\\windows\\system", 40, "c:\\windows\\system"},
        {"c:\\windows\\system\\drivers", 21, "c:\\...\\system\\drivers"},
        {"c:\\windows\\system\\drivers", 16, "c:\\...\\drivers"},
        {"c:\\windows\\system\\drivers", 5, "drivers"},
        {"c:\\", 1, "c:\\"},
    };
    for (const Case& c : cases) {
        // The caller decides what fits, so the function itself does not measure; here the measure
        // is a plain count of characters.
        auto fits = [&](const std::string& s) { return s.size() <= c.room; };
        EXPECT_EQ(abbreviatePath(c.path, fits), c.shown) << c.path << " in " << c.room;
    }
}

TEST(FileNames, CaseHelpers) {
    // Only A to Z change; the byte C4 lies outside ASCII and must come through as it is.
    EXPECT_EQ(lowerAscii("C:\\WinDows\\\xC4"), "c:\\windows\\\xC4");
    EXPECT_EQ(upperAscii("c:\\readme.txt"), "C:\\README.TXT");
    EXPECT_TRUE(equalsIgnoreCase("TXT", "txt"));
    // A name that is only the start of the other is not equal to it.
    EXPECT_FALSE(equalsIgnoreCase("TXT", "TX"));
    EXPECT_TRUE(hasWildcards("*.txt"));
    EXPECT_TRUE(hasWildcards("a?"));
    EXPECT_FALSE(hasWildcards("a.txt"));
}
