// What the orvo command says of bad input: one line on standard error
// naming the file, the line or key and what was expected, exit status 2,
// and nothing started (no transcript, no desktop made). The same for a bad
// command line, and for an event that cannot be carried out, which names
// its line (the transcript up to it stays).
#include <gtest/gtest.h>

#include "host_test_support.h"
#include "run_support.h"

namespace fs = std::filesystem;

namespace {

// One run of the command and what must come back from it. The rows of kCases fill the members in
// this order, so a new member goes at the end or the rows shift. A row may stop after message and
// take the defaults; the last row has to spell out prefix to get at status.
struct Case {
    // The words after the program's name. The last one also labels the case's failures. In the row
    // with 120 letters x and 1234567, the two words joined by a space make 120 + 1 + 7 = 128
    // characters, one more than the 127 that fit.
    std::vector<std::string> args;
    // Names are relative to the case's own folder and may go through further folders, as
    // bigini/WINDOWS/WIN.INI does. A text that begins with the sparse marker gives a size, not
    // contents.
    std::vector<std::pair<std::string, std::string>> files; // written first
    std::string message; // the whole of standard error, or its start when `prefix`
    bool prefix = false;
    // 2 is what bad input ends with. A display that cannot be opened is no mistake in the input,
    // so that row expects 1.
    int status = 2;
};

// One member of a JSON object without its braces, so that a row can add its own mistake after it
// and close the object. It keeps a missing drive from being reported in place of that mistake.
// This string and the two size markers below must stay above kCases: strings at namespace scope
// are built in the order they are written, and kCases copies them while it is built.
const std::string kDrive = R"("drives": {"C": "drive-c"})";

// Written as sparse files of this size: one byte more than orvo reads.
const std::string kTooBig = "<sparse 16777217>";
// 1 MB is 1024 × 1024 = 1048576 bytes, and one more makes 1048577; kTooBig is 16 × 1048576 + 1 in
// the same way. If a limit moves, the marker and the size in the expected message have to move
// together.
const std::string kIniTooBig = "<sparse 1048577>";

const Case kCases[] = {
    // Desktop files.
    {{"--desktop", "none.json", "--script", "s.orvo"},
     {{"s.orvo", "dump\n"}},
     "none.json: cannot be read (expected a desktop file)\n"},
    {{"--desktop", "bad.json", "--script", "s.orvo"},
     {{"s.orvo", "dump\n"}, {"bad.json", "{\n  " + kDrive + ",\n  \"windows\": [\n}\n"}},
     "bad.json:4:1: not valid JSON: syntax error while parsing value - unexpected '}'; "
     "expected '[', '{', or a literal\n"},
    {{"--desktop", "key.json", "--script", "s.orvo"},
     {{"s.orvo", "dump\n"},
      {"key.json", "{" + kDrive + R"(, "windows": [{"task": "A", "titel": "x"}]})"}},
     "key.json: windows[0].titel: unknown key (expected one of \"task\", \"title\", "
     "\"class\", \"icon\", \"rect\", \"state\", \"restoresMaximized\", \"visible\", "
     "\"enabled\", \"style\", \"word54\", "
     "\"close\", \"question\", \"endSession\", \"systemMenu\", \"content\", \"children\", "
     "\"popups\" or \"lastActivePopup\")\n"},
    {{"--desktop", "type.json", "--script", "s.orvo"},
     {{"s.orvo", "dump\n"}, {"type.json", "{" + kDrive + R"(, "freeMemoryKB": "lots"})"}},
     "type.json: freeMemoryKB: expected an integer from 0 to 4194303, got \"lots\"\n"},
    {{"--desktop", "value.json", "--script", "s.orvo"},
     {{"s.orvo", "dump\n"},
      {"value.json",
       "{" + kDrive + R"(, "windows": [{"task": "A", "title": "x", "state": "hidden"}]})"}},
     "value.json: windows[0].state: expected \"normal\", \"minimized\" or \"maximized\", got "
     "\"hidden\"\n"},
    // Scripts.
    {{"--desktop", "three.json", "--script", "none.orvo"},
     {},
     "none.orvo: cannot be read (expected a script file)\n"},
    {{"--desktop", "three.json", "--script", "bad.orvo"},
     {{"bad.orvo", "# fine\ndump\nklick 7001\n"}},
     "bad.orvo:3: unknown event \"klick\" (expected click, dblclick, press, release, scroll, "
     "key, hold, let-go, type, choose, activate, start, dump, screenshot or wait)\n"},
    {{"--desktop", "three.json", "--script", "quote.orvo"},
     {{"quote.orvo", "type \"C:\\WINDOWS\n"}},
     "quote.orvo:1: a quoted text is not closed (expected a \" at its end; a quote inside is "
     "written \"\")\n"},
    {{"--desktop", "three.json", "--script", "shot.orvo"},
     {{"shot.orvo", "screenshot ../up.png\n"}},
     "shot.orvo:1: expected a file name relative to the script's folder, without \"..\", got "
     "../up.png\n"},
    // Files that are too big, folders and empty names (a sparse file of
    // one byte more than any desktop file or script may hold; /dev/zero
    // reads the same way).
    {{"--desktop", "big.json", "--script", "s.orvo"},
     {{"s.orvo", "dump\n"}, {"big.json", kTooBig}},
     "big.json: larger than 16 MB, more than any desktop file holds (expected a desktop file)\n"},
    {{"--desktop", "three.json", "--script", "big.orvo"},
     {{"big.orvo", kTooBig}},
     "big.orvo: larger than 16 MB, more than any script holds (expected a script file)\n"},
    {{"--desktop", "drive-c", "--script", "s.orvo"},
     {{"s.orvo", "dump\n"}},
     "drive-c: is a folder (expected a desktop file)\n"},
    {{"--desktop", "three.json", "--script", "drive-c"},
     {},
     "drive-c: is a folder (expected a script file)\n"},
    {{"--desktop", "", "--script", "s.orvo"},
     {{"s.orvo", "dump\n"}},
     "orvo: --desktop: expected the name of a desktop file, got an empty name\n"},
    {{"--desktop", "three.json", "--script", ""},
     {},
     "orvo: --script: expected the name of a script file, got an empty name\n"},
    // The desktop's drives and Windows directory.
    {{"--desktop", "nodrive.json", "--script", "s.orvo"},
     {{"s.orvo", "dump\n"}, {"nodrive.json", R"({"windows": []})"}},
     "nodrive.json: drives: missing (expected at least drive C:, which holds the Windows "
     "directory C:\\WINDOWS, such as \"drives\": {\"C\": \"drive-c\"})\n"},
    {{"--desktop", "otherdrive.json", "--script", "s.orvo"},
     {{"s.orvo", "dump\n"}, {"otherdrive.json", R"({"drives": {"D": "drive-c"}})"}},
     "otherdrive.json: windowsDirectory: expected a directory on one of the drives, and drive C: "
     "is not in \"drives\"\n"},
    {{"--desktop", "out.json", "--script", "s.orvo"},
     {{"s.orvo", "dump\n"}, {"out.json", R"({"drives": {"C": "linked"}})"}},
     "out.json: windowsDirectory: C:\\WINDOWS leads out of drive C: through a link (expected a "
     "directory inside the drive's folder)\n"},
    {{"--desktop", "bigini.json", "--script", "s.orvo"},
     {{"s.orvo", "dump\n"},
      {"bigini.json", R"({"drives": {"C": "bigini"}})"},
      {"bigini/WINDOWS/WIN.INI", kIniTooBig}},
     "bigini.json: windowsDirectory: C:\\WINDOWS\\WIN.INI is larger than 1 MB, more than any "
     "WIN.INI holds\n"},
    // The command line: the words go to the program, as long as Windows
    // can pass them.
    {{"--bogus"},
     {},
     "orvo: The following argument was not expected: --bogus (words for the program that begin "
     "with - go after --; see orvo --help)\n"},
    {{"--script", "s.orvo", std::string(120, 'x'), "1234567"},
     {{"s.orvo", "dump\n"}},
     "orvo: the command line is 128 characters long; Windows passes at most 127 (a DOS command "
     "tail)\n"},
    // Screenshots.
    {{"--script", "s.orvo", "--screenshot", "shot.bmp"},
     {{"s.orvo", "dump\n"}},
     "orvo: --screenshot: expected a file name ending in .png, got shot.bmp\n"},
    {{"--script", "s.orvo", "--screenshot", ".png"},
     {{"s.orvo", "dump\n"}},
     "orvo: --screenshot: expected a name before .png (such as shot.png), got .png\n"},
    {{"--script", "s.orvo", "--screenshot", ""},
     {{"s.orvo", "dump\n"}},
     "orvo: --screenshot: expected a file name ending in .png, got an empty name\n"},
    {{"--script", "s.orvo", "--screenshot", "nowhere/shot.png"},
     {{"s.orvo", "dump\n"}},
     "orvo: --screenshot: nowhere/shot.png: the folder nowhere does not exist (expected a file "
     "in an existing folder)\n"},
    {{"--script", "s.orvo", "--screenshot", "folder.png"},
     {{"s.orvo", "dump\n"}, {"folder.png/x", ""}},
     "orvo: --screenshot: folder.png: is a folder (expected a file name ending in .png)\n"},
    // No display, and how to run headless.
    {{"--desktop", "three.json"},
     {},
     "orvo: no display can be opened (neither DISPLAY nor WAYLAND_DISPLAY is set); run it "
     "headless instead: orvo --script FILE [--screenshot FILE.png]\n",
     false,
     1},
};

// A case's file: the text, or a sparse file of the size "<sparse N>" names.
void writeCaseFile(const fs::path& file, const std::string& text) {
    // Makes the folders that a name such as folder.png/x goes through; that row needs folder.png
    // to be a folder. For a plain name the parent is the case's folder, which exists already and
    // is left as it is.
    fs::create_directories(file.parent_path());
    // Searching backwards from position 0 can match at the very start only, so a text with the
    // marker further in is written as it stands.
    if (text.rfind("<sparse ", 0) == 0) {
        // The file has to exist before it can be resized.
        hosttest::writeFile(file, "");
        // The marker is 8 characters long, so substr(8) of "<sparse 1048577>" is "1048577>", and
        // stoull stops at the bracket. Growing the file fills it with zeros that, on file systems
        // with sparse files, take no room on the disk.
        fs::resize_file(file, std::stoull(text.substr(8)));
    } else {
        hosttest::writeFile(file, text);
    }
}

} // namespace

// Runs the rows of kCases one after the other. The checks are EXPECTs, so a row that fails does
// not keep the later ones from running.
TEST(BadInput, OneLineNamingWhatWasExpectedAndNothingStarted) {
    for (const Case& c : kCases) {
        // A new folder for each case, so that a file one row writes cannot be found by the next.
        hosttest::TempFolder folder;
        // Brings three.json and drive-c, which rows name without writing them.
        hosttest::copyDesktops(folder.path());
        for (const auto& [name, text] : c.files)
            writeCaseFile(folder.path() / name, text);
        // drive-c again, its WINDOWS a link that leads out of it.
        fs::create_directories(folder.path() / "outside" / "WINDOWS");
        // The drive's folder itself is a real one inside the case's folder, so it is accepted as
        // drive C: and the mistake first shows at its WINDOWS.
        fs::create_directories(folder.path() / "linked");
        // The target was made just above, so C:\WINDOWS does exist and the message must be about
        // where it leads, not about a missing directory.
        fs::create_directory_symlink(folder.path() / "outside" / "WINDOWS",
                                     folder.path() / "linked" / "WINDOWS");
        // Named here but not made: if it exists after the run, orvo has made it.
        fs::path data = folder.path() / "data";
        // Both display variables are emptied because the last row expects that neither can be
        // used. The data folder goes in as XDG_DATA_HOME, the place where the built-in desktop
        // would be put.
        hosttest::Run r = hosttest::runOrvo(
            c.args, folder.path(),
            {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"XDG_DATA_HOME", data.string()}});
        // Calling back() on an empty list is undefined, hence the test for a row without
        // arguments.
        std::string what = c.args.empty() ? "" : c.args.back();
        EXPECT_EQ(r.status, c.status) << what << ": " << r.err;
        if (c.prefix)
            EXPECT_EQ(r.err.substr(0, c.message.size()), c.message) << what;
        else
            EXPECT_EQ(r.err, c.message) << what;
        // Even the first line of a transcript would show here, so this proves that the run never
        // began.
        EXPECT_EQ(r.out, "") << what;
        EXPECT_FALSE(fs::exists(data)) << what << ": the built-in desktop was made";
    }
}

// Here the input is well formed and the run begins, so unlike the cases above there is a
// transcript to check besides the message and the status.
TEST(BadInput, AnEventThatCannotBeCarriedOutNamesItsLine) {
    // Inside this test the name Run means this struct, which is why the result of a run is written
    // hosttest::Run below.
    struct Run {
        std::string script;
        std::string message;
        std::string desktop = "three.json";
    };
    const Run runs[] = {
        {"dump\nclick 4242\n",
         "e.orvo:2: the active window \"72% - 14336k - Tue Jun 01 14:30:00\" has no control "
         "with id 4242\n"},
        {"click \"Nothing\"\n", "e.orvo:1: the active window \"72% - 14336k - Tue Jun 01 "
                                "14:30:00\" has no control with the text \"Nothing\"\n"},
        {"activate \"Solitaire\"\n", "e.orvo:1: no visible window has the title \"Solitaire\"\n"},
        {"choose \"Close\"\n", "e.orvo:1: no menu is open to choose \"Close\" from\n"},
        {"click 7004\n", "e.orvo:1: the control is hidden\n"},
        {"scroll 7001 line-down\n", "e.orvo:1: control 7001 is not a scroll bar\n"},
        // Nine tasks, the list at its top: the thumb is at the top.
        {"scroll 7600 page-up\n", "e.orvo:1: scroll bar 7600 has no shaft above its thumb\n",
         "office.json"},
        // On a desktop without windows nothing is active once the list is gone.
        {"click \"Cancel\"\nclick 10 10\n", "e.orvo:2: no window is active\n", "empty.json"},
        // A screenshot that cannot be written says so once.
        {"screenshot shots.png\n", "e.orvo:1: cannot write ./shots.png: Is a directory\n"},
    };
    for (const Run& run : runs) {
        hosttest::TempFolder folder;
        hosttest::copyDesktops(folder.path());
        hosttest::writeFile(folder.path() / "e.orvo", run.script);
        // A drive and no windows: enough to be accepted as a desktop file, with nothing to
        // activate. It is written for each run, though one row uses it.
        hosttest::writeFile(folder.path() / "empty.json", "{" + kDrive + "}");
        // A folder in the place of the picture makes writing it fail while the run is under way.
        // The event's file name is well formed, so nothing can be said against it beforehand.
        fs::create_directory(folder.path() / "shots.png");
        hosttest::Run r =
            hosttest::runOrvo({"--desktop", run.desktop, "--script", "e.orvo", "300", "200"},
                              folder.path(), {{"DISPLAY", ""}});
        EXPECT_EQ(r.status, 2) << run.script;
        EXPECT_EQ(r.err, run.message) << run.script;
        // The run had started: its transcript ends with the screen and end.
        EXPECT_NE(r.out.find(R"({"event":"end")"), std::string::npos) << run.script;
        // The status in the transcript must agree with the exit status checked above.
        EXPECT_NE(r.out.find(R"("status":2})"), std::string::npos) << run.script;
    }
}

TEST(BadInput, HelpShowsTheUsage) {
    hosttest::TempFolder folder;
    // No script and no display are given: the help must come without either, on standard output
    // and with status 0.
    hosttest::Run r = hosttest::runOrvo({"--help"}, folder.path(), {{"DISPLAY", ""}});
    EXPECT_EQ(r.status, 0);
    for (const char* part :
         {"--desktop FILE", "--script FILE", "--screenshot FILE.png", "WORDS", "--", "Exit status"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
}

TEST(BadInput, HelpNamesEveryKeyTheWindowTakes) {
    hosttest::TempFolder folder;
    hosttest::Run r = hosttest::runOrvo({"--help"}, folder.path(), {{"DISPLAY", ""}});
    EXPECT_EQ(r.status, 0);
    // The texts are searched for exactly, capitals included, so a change to the wording of the
    // help has to be made here too. A failure prints the missing text and then the whole help.
    for (const char* part : {"--record FILE.orvo",
                             "--transcript FILE",
                             "--animation FILE.gif",
                             "Ctrl+Esc",
                             "double-click on the desktop",
                             "closing the window",
                             "F1 to F12",
                             "Enter",
                             "Esc",
                             "Tab",
                             "Backspace",
                             "Insert",
                             "Delete",
                             "Home",
                             "End",
                             "Page Up",
                             "Page Down",
                             "the arrows",
                             "Shift",
                             "Ctrl",
                             "Alt",
                             "Caps Lock",
                             "punctuation",
                             "middle mouse button"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
}

// A screenshot that cannot be written when the run ends (its disk is
// full): said once, and the end line gives the status orvo ends with.
TEST(BadInput, AFinalScreenshotThatCannotBeWrittenEndsTheRunWithOne) {
    hosttest::TempFolder folder;
    hosttest::copyDesktops(folder.path());
    hosttest::writeFile(folder.path() / "s.orvo", "dump\n");
    // On Linux /dev/full can be opened, but writing to it fails as on a full disk. The link gives
    // it a name that ends in .png, as --screenshot demands.
    fs::create_symlink("/dev/full", folder.path() / "full.png");
    hosttest::Run r = hosttest::runOrvo(
        {"--desktop", "three.json", "--script", "s.orvo", "--screenshot", "full.png", "300", "200"},
        folder.path(), {{"DISPLAY", ""}});
    // 1 and not 2: the input was good and the script was carried out; what failed is the output.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "orvo: --screenshot: cannot write full.png: Write Error\n");
    // The whole end line is compared, so the tasks still running and their order count as well. On
    // failure the last 200 characters are shown; the size is tested first because it is unsigned,
    // and 200 taken from a smaller one would wrap to a huge start.
    EXPECT_NE(
        r.out.find(R"({"event":"end","running":["NOTEPAD","CLOCK","CALC","ORVO"],"status":1})"),
        std::string::npos)
        << r.out.substr(r.out.size() > 200 ? r.out.size() - 200 : 0);
}

// The built-in desktop's errors are orvo's own: they say so.
TEST(BadInput, TheBuiltInDesktopsErrorsAreOrvos) {
    hosttest::TempFolder folder;
    hosttest::writeFile(folder.path() / "s.orvo", "dump\n");
    // A plain file where XDG_DATA_HOME should name a folder, so that the folder orvo below it
    // cannot be made.
    hosttest::writeFile(folder.path() / "file", "not a folder");
    // Without --desktop the built-in desktop is used, and making it is the first thing to fail.
    hosttest::Run r =
        hosttest::runOrvo({"--script", "s.orvo"}, folder.path(),
                          {{"DISPLAY", ""}, {"XDG_DATA_HOME", (folder.path() / "file").string()}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "orvo: built-in desktop: " + (folder.path() / "file" / "orvo").string() +
                         ": cannot be made (expected a folder for the built-in desktop: Not a "
                         "directory)\n");
    // The desktop is made before the transcript begins, so nothing has been written yet.
    EXPECT_EQ(r.out, "");
}
