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

struct Case {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> files; // written first
    std::string message; // the whole of standard error, or its start when `prefix`
    bool prefix = false;
    int status = 2;
};

const std::string kDrive = R"("drives": {"C": "drive-c"})";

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
     "\"class\", \"rect\", \"state\", \"restoresMaximized\", \"visible\", \"enabled\", \"style\", "
     "\"word54\", "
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
    // The command line.
    {{"--bogus"}, {}, "orvo: The following argument was not expected: --bogus (see orvo --help)\n"},
    {{"--script", "s.orvo", "70000"},
     {{"s.orvo", "dump\n"}},
     "orvo: X: Value 70000 not in range 0 to 65535 (see orvo --help)\n"},
    {{"--script", "s.orvo", "--screenshot", "shot.bmp"},
     {{"s.orvo", "dump\n"}},
     "orvo: --screenshot: shot.bmp: expected a file name ending in .png\n"},
    // No display, and how to run headless.
    {{"--desktop", "three.json"},
     {},
     "orvo: no display can be opened (neither DISPLAY nor WAYLAND_DISPLAY is set); run it "
     "headless instead: orvo --script FILE [--screenshot FILE.png]\n",
     false,
     1},
};

} // namespace

TEST(BadInput, OneLineNamingWhatWasExpectedAndNothingStarted) {
    for (const Case& c : kCases) {
        hosttest::TempFolder folder;
        hosttest::copyDesktops(folder.path());
        for (const auto& [name, text] : c.files)
            hosttest::writeFile(folder.path() / name, text);
        fs::path data = folder.path() / "data";
        hosttest::Run r = hosttest::runOrvo(
            c.args, folder.path(),
            {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"XDG_DATA_HOME", data.string()}});
        std::string what = c.args.empty() ? "" : c.args.back();
        EXPECT_EQ(r.status, c.status) << what << ": " << r.err;
        if (c.prefix)
            EXPECT_EQ(r.err.substr(0, c.message.size()), c.message) << what;
        else
            EXPECT_EQ(r.err, c.message) << what;
        EXPECT_EQ(r.out, "") << what;
        EXPECT_FALSE(fs::exists(data)) << what << ": the built-in desktop was made";
    }
}

TEST(BadInput, AnEventThatCannotBeCarriedOutNamesItsLine) {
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
    };
    for (const Run& run : runs) {
        hosttest::TempFolder folder;
        hosttest::copyDesktops(folder.path());
        hosttest::writeFile(folder.path() / "e.orvo", run.script);
        hosttest::writeFile(folder.path() / "empty.json", "{" + kDrive + "}");
        hosttest::Run r =
            hosttest::runOrvo({"--desktop", run.desktop, "--script", "e.orvo", "300", "200"},
                              folder.path(), {{"DISPLAY", ""}});
        EXPECT_EQ(r.status, 2) << run.script;
        EXPECT_EQ(r.err, run.message) << run.script;
        // The run had started: its transcript ends with the screen and end.
        EXPECT_NE(r.out.find(R"({"event":"end")"), std::string::npos) << run.script;
        EXPECT_NE(r.out.find(R"("status":2})"), std::string::npos) << run.script;
    }
}

TEST(BadInput, HelpShowsTheUsage) {
    hosttest::TempFolder folder;
    hosttest::Run r = hosttest::runOrvo({"--help"}, folder.path(), {{"DISPLAY", ""}});
    EXPECT_EQ(r.status, 0);
    for (const char* part :
         {"--desktop FILE", "--script FILE", "--screenshot FILE.png", "X", "Y", "Exit status"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
}

TEST(BadInput, HelpNamesEveryKeyTheWindowTakes) {
    hosttest::TempFolder folder;
    hosttest::Run r = hosttest::runOrvo({"--help"}, folder.path(), {{"DISPLAY", ""}});
    EXPECT_EQ(r.status, 0);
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
