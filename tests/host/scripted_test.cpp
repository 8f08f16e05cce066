// End-to-end: `orvo --script` runs on the test desktops (tests/desktops),
// each giving the transcript it must give (tests/host/runs/NAME.jsonl) and
// its exit status. The transcripts are compared whole; each case also names
// the lines that show its point, so that a transcript refreshed without
// looking (scripts/refresh-transcripts.sh) still has to show them.
#include <fstream>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host_test_support.h"
#include "png_support.h"
#include "run_support.h"

namespace fs = std::filesystem;

namespace {

struct Case {
    const char* name;    // the script runs/NAME.orvo and its transcript runs/NAME.jsonl
    const char* desktop; // in tests/desktops
    int status;
    std::vector<std::string> shows;  // lines (or parts of lines) that must be there, in order
    std::vector<std::string> absent; // parts of lines that must not be there
    std::vector<std::string> words = {"300", "200"}; // the command line
};

const std::string kClockRaised =
    R"({"event":"window","by":"ORVO","task":"CLOCK","title":"Clock","change":"raised"})";

const Case kCases[] = {
    {"switch",
     "three.json",
     0,
     {R"({"event":"start","commandLine":"300 200"})",
      R"("caption":"72% - 14336k - Tue Jun 01 14:30:00")", kClockRaised,
      R"("to":"CLOCK","title":"Clock","msg":"WM_ACTIVATE","wParam":"WA_ACTIVE")",
      R"({"event":"exit","task":"ORVO","code":0})",
      R"({"title":"Clock","task":"CLOCK","state":"normal","visible":true,"active":true)",
      R"({"event":"end","running":["NOTEPAD","CLOCK","CALC"],"status":0})"},
     {R"("event":"post")"}},
    {"cancel",
     "three.json",
     0,
     {R"({"event":"exit","task":"ORVO","code":0})",
      R"({"event":"end","running":["NOTEPAD","CLOCK","CALC"],"status":0})"},
     {R"("event":"post")", R"("change":"minimized")"}},
    {"activate",
     "three.json",
     0,
     {R"("to":"CLOCK","title":"Clock","msg":"WM_MOUSEACTIVATE")",
      R"("to":"CLOCK","title":"Clock","msg":"WM_ACTIVATE","wParam":"WA_CLICKACTIVE")",
      R"({"event":"exit","task":"ORVO","code":0})"},
     {R"("event":"post")"}},
    {"second-copy",
     "three.json",
     3,
     {R"({"event":"start","commandLine":"10 10"})", R"({"event":"exit","task":"ORVO#2","code":0})",
      R"("dialogs":[{"caption":"72% - 14336k - Tue Jun 01 14:30:00")",
      R"({"event":"end","running":["NOTEPAD","CLOCK","CALC","ORVO"],"status":3})"},
     {}},
    {"restart",
     "three.json",
     0,
     {R"("to":"CALC","title":"Calculator","msg":"WM_QUERYENDSESSION")",
      R"("to":"CALC","title":"Calculator","msg":"WM_ENDSESSION","wParam":"TRUE")",
      R"({"event":"exitwindows","by":"ORVO","code":"EW_RESTARTWINDOWS","ended":true})",
      R"({"event":"restart"})",
      R"({"title":"Notepad - NOTES.TXT","task":"NOTEPAD","state":"normal","visible":true,"active":true)",
      R"({"event":"end","running":["NOTEPAD","CLOCK","CALC"],"status":0})"},
     {R"("task":"ORVO","state")"}},
    {"waiting",
     "three.json",
     3,
     {R"({"event":"end","running":["NOTEPAD","CLOCK","CALC","ORVO"],"status":3})"},
     {R"("event":"exit")"}},
    {"second-run",
     "three.json",
     0,
     {R"({"event":"exit","task":"ORVO","code":0})", R"({"event":"start","commandLine":"320 100"})",
      // The second list is placed at the new point: centred on x 320.
      R"("dialogs":[{"caption":"72% - 14336k - Tue Jun 01 14:30:01","rect":[172,90,468,311])",
      R"({"event":"exit","task":"ORVO#2","code":0})"},
     {}},
    {"ctrl-close",
     "office.json",
     0,
     {R"({"event":"window","by":"ORVO","task":"NOTEPAD","title":"Notepad - README.TXT","change":"raised","system":true})",
      R"({"event":"post","from":"ORVO","to":"NOTEPAD","title":"Notepad - README.TXT","msg":"WM_CLOSE","wParam":0,"lParam":0,"delivered":true})",
      R"({"event":"exit","task":"ORVO","code":0})",
      R"({"title":"Notepad","task":"NOTEPAD","state":"normal","visible":true,"active":true)",
      R"({"event":"exit","task":"NOTEPAD","code":0})"},
     {}},
    {"scroll",
     "office.json",
     0,
     {R"({"id":7600,"class":"SCROLLBAR","text":"","visible":true,"enabled":true,"focus":true,"min":0,"max":3,"pos":1})",
      R"({"id":7001,"class":"BUTTON","text":"Calculator")", R"("min":0,"max":3,"pos":3})",
      R"({"id":7001,"class":"BUTTON","text":"Write - LETTER.WRI")",
      R"({"event":"window","by":"ORVO","task":"WINFILE","title":"File Manager","change":"raised"})"},
     {R"("event":"post")"}},
    {"exit-refused",
     "office.json",
     0,
     {R"("to":"TERMINAL","title":"Terminal - MODEM.TRM","msg":"WM_QUERYENDSESSION")",
      R"("to":"NOTEPAD","title":"Notepad - README.TXT","msg":"WM_ENDSESSION","wParam":"FALSE")",
      R"({"event":"exitwindows","by":"ORVO","code":0,"ended":false,"refusedBy":"TERMINAL","window":"Terminal - MODEM.TRM"})",
      R"({"event":"exit","task":"ORVO","code":0})"},
     // Those never asked hear nothing; the one that refused neither.
     {R"("to":"PROGMAN","title":"Program Manager","msg":"WM_QUERYENDSESSION")",
      R"("to":"TERMINAL","title":"Terminal - MODEM.TRM","msg":"WM_ENDSESSION")"}},
    {"end-session-ask",
     "ending.json",
     0,
     {R"("to":"NOTEPAD","title":"Notepad - TODO.TXT","msg":"WM_QUERYENDSESSION")",
      // Notepad's question, over its window, which it disables meanwhile.
      R"({"title":"Notepad","task":"NOTEPAD","state":"normal","visible":true,"active":true,"rect":[130,143,500,290],"owner":"Notepad - TODO.TXT"})",
      R"({"event":"exitwindows","by":"ORVO","code":0,"ended":false,"refusedBy":"NOTEPAD","window":"Notepad - TODO.TXT"})",
      R"({"event":"start","commandLine":""})",
      R"("to":"PROGMAN","title":"Program Manager","msg":"WM_QUERYENDSESSION")",
      R"({"event":"exitwindows","by":"ORVO#2","code":0,"ended":true})",
      R"({"event":"end","running":[],"status":0})"},
     // Cancel: the others are never asked.
     {R"("to":"CALC","title":"Calculator","msg":"WM_ENDSESSION","wParam":"FALSE")"}},
    {"sysmenu",
     "office.json",
     0,
     {R"({"id":61472,"text":"Minimize","grayed":false})",
      R"({"id":272,"text":"Always on Top","grayed":false})", kClockRaised,
      R"({"event":"post","from":"ORVO","to":"CLOCK","title":"Clock","msg":"WM_SYSCOMMAND","wParam":"SC_MINIMIZE","lParam":0,"delivered":true})",
      R"({"title":"Clock","task":"CLOCK","state":"minimized")"},
     {}},
    {"tools",
     "three.json",
     0,
     {R"({"id":8300,"class":"EDIT","text":"Notes")",
      R"({"event":"profile","by":"ORVO","file":"WIN.INI","section":"Orvo RuvirEdids","key":"Tool0","value":"Notes,C:\\WINDOWS\\NOTEPAD.EXE ","ok":true})",
      R"({"event":"exec","by":"ORVO","command":"C:\\WINDOWS\\NOTEPAD.EXE ","show":"SW_SHOWNORMAL","result":"instance:NOTEPAD#2"})",
      R"x({"title":"Notepad - (Untitled)","task":"NOTEPAD#2","state":"normal","visible":true,"active":true)x",
      R"({"event":"end","running":["NOTEPAD","CLOCK","CALC","NOTEPAD#2"],"status":0})"},
     {}},
    {"switch-to",
     "three.json",
     3,
     {R"({"id":61744,"text":"Switch To...","grayed":false})",
      R"({"event":"start","commandLine":""})",
      R"("dialogs":[{"caption":"72% - 14336k - Tue Jun 01 14:30:02","rect":[172,129,468,350])",
      R"({"id":7001,"class":"BUTTON","text":"Clock")"},
     {}},
    {"move",
     "office.json",
     0,
     {R"({"event":"post","from":"ORVO","to":"CLOCK","title":"Clock","msg":"WM_SYSCOMMAND","wParam":"SC_MOVE","lParam":0,"delivered":true})",
      // While the outline moves the window stays; then it is 16 right, 8 down.
      R"({"title":"Clock","task":"CLOCK","state":"normal","visible":true,"active":true,"rect":[460,250,620,400]})",
      R"({"title":"Clock","task":"CLOCK","state":"normal","visible":true,"active":true,"rect":[476,258,636,408]})"},
     {}},
    {"modal-popup",
     "office.json",
     0,
     {R"({"event":"window","by":"ORVO","task":"WRITE","title":"Save As","change":"raised"})",
      R"("to":"WRITE","title":"Save As","msg":"WM_ACTIVATE","wParam":"WA_ACTIVE")",
      R"({"title":"Save As","task":"WRITE","state":"normal","visible":true,"active":true)"},
     {R"("title":"Write - LETTER.WRI","change":"raised")"}},
    // Minimizing, three ways, on three windows side by side: the icon
    // appears, nothing of the old picture stays, and the next window's
    // caption alone is active (the check after every event proves the
    // pixels).
    {"side-minimize",
     "side.json",
     0,
     {R"({"event":"post","from":"ORVO","to":"CARDFILE","title":"Cardfile - PHONE.CRD","msg":"WM_SYSCOMMAND","wParam":"SC_MINIMIZE","lParam":0,"delivered":true})",
      R"({"title":"Notepad - TODO.TXT","task":"NOTEPAD","state":"normal","visible":true,"active":true)",
      R"({"title":"Cardfile - PHONE.CRD","task":"CARDFILE","state":"minimized","visible":true,"active":false,"rect":[21,407,53,439]})"},
     {}},
    {"own-minimize",
     "side.json",
     0,
     {R"({"event":"exit","task":"ORVO","code":0})",
      R"({"title":"Cardfile - PHONE.CRD","task":"CARDFILE","state":"normal","visible":true,"active":true)",
      R"({"title":"Notepad - TODO.TXT","task":"NOTEPAD","state":"minimized","visible":true,"active":false,"rect":[21,407,53,439]})"},
     {}},
    {"sysmenu-minimize",
     "side.json",
     0,
     {R"({"event":"exit","task":"ORVO","code":0})",
      R"("menu":[{"id":61728,"text":"Restore","grayed":true})",
      R"({"title":"Notepad - TODO.TXT","task":"NOTEPAD","state":"minimized","visible":true,"active":false,"rect":[21,407,53,439]})"},
     {}},
    // Command lines as Windows passes them, the program reading them itself.
    {"letter-first",
     "three.json",
     3,
     {R"({"event":"start","commandLine":"abc 300 200"})",
      R"("dialogs":[{"caption":"72% - 14336k - Tue Jun 01 14:30:00","rect":[172,129,468,350])",
      R"({"event":"start","commandLine":"abc"})",
      R"("dialogs":[{"caption":"72% - 14336k - Tue Jun 01 14:30:01","rect":[172,129,468,350])"},
     {},
     {"abc", "300", "200"}},
    {"lone-number",
     "three.json",
     3,
     {R"({"event":"start","commandLine":"300"})",
      R"("dialogs":[{"caption":"72% - 14336k - Tue Jun 01 14:30:00","rect":[152,-10,448,211])"},
     {},
     {"300"}},
    {"number-too-large",
     "three.json",
     3,
     {R"({"event":"start","commandLine":"70000 200"})",
      R"("dialogs":[{"caption":"72% - 14336k - Tue Jun 01 14:30:00","rect":[4316,190,4612,411])"},
     {},
     {"70000", "200"}},
    {"octal-and-hex",
     "three.json",
     3,
     {R"({"event":"start","commandLine":"010 0x10"})",
      R"("dialogs":[{"caption":"72% - 14336k - Tue Jun 01 14:30:00","rect":[-138,-10,158,211])"},
     {},
     {"010", "0x10"}},
    {"enter-on-scroll-bar",
     "office.json",
     0,
     {R"({"id":7600,"class":"SCROLLBAR","text":"","visible":true,"enabled":true,"focus":true,"min":0,"max":3,"pos":0})",
      R"({"event":"exit","task":"ORVO","code":0})"},
     {R"("event":"post")", R"("msg":"WM_SYSCOMMAND")"}},
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// The first difference between two transcripts, for the failure message.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    std::vector<std::string> e = lines(expected), a = lines(actual);
    for (size_t i = 0; i < std::max(e.size(), a.size()); ++i) {
        std::string el = i < e.size() ? e[i] : "(nothing)";
        std::string al = i < a.size() ? a[i] : "(nothing)";
        if (el != al)
            return "line " + std::to_string(i + 1) + ":\n  expected: " + el + "\n  actual:   " + al;
    }
    return "";
}

class ScriptedRuns : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(ScriptedRuns, GiveTheirTranscript) {
    const Case& c = GetParam();
    hosttest::TempFolder folder;
    hosttest::copyDesktops(folder.path());
    fs::path runs = fs::path(ORVO_TEST_DIR) / "runs";
    fs::copy_file(runs / (std::string(c.name) + ".orvo"),
                  folder.path() / (std::string(c.name) + ".orvo"));
    // The run also proves its screen after every event (runOrvo adds
    // --check-repaint): a difference ends it with status 4 and a message
    // naming the event and the pictures.
    std::vector<std::string> args{"--desktop", c.desktop, "--script", std::string(c.name) + ".orvo",
                                  "--"};
    args.insert(args.end(), c.words.begin(), c.words.end());
    hosttest::Run r =
        hosttest::runOrvo(args, folder.path(),
                          {{"DISPLAY", ""}, {"XDG_DATA_HOME", (folder.path() / "data").string()}});
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err, "");

    fs::path golden = runs / (std::string(c.name) + ".jsonl");
    if (const char* refresh = std::getenv("ORVO_REFRESH_TRANSCRIPTS"); refresh && *refresh) {
        hosttest::writeFile(golden, r.out);
    } else {
        std::string expected = hosttest::readFile(golden);
        EXPECT_EQ(expected, r.out) << firstDifference(expected, r.out);
    }
    size_t at = 0;
    for (const std::string& part : c.shows) {
        size_t found = r.out.find(part, at);
        EXPECT_NE(found, std::string::npos) << "missing, or out of order: " << part;
        if (found != std::string::npos)
            at = found + part.size();
    }
    for (const std::string& part : c.absent)
        EXPECT_EQ(r.out.find(part), std::string::npos) << "must not be there: " << part;
    // Every line is one JSON object with its event first.
    for (const std::string& l : lines(r.out))
        EXPECT_EQ(l.rfind("{\"event\":\"", 0), 0u) << l;
}

// The check changes nothing the run shows: without it every run gives the
// same transcript, byte for byte.
TEST(ScriptedRunsUnchecked, GiveTheSameTranscripts) {
    fs::path runs = fs::path(ORVO_TEST_DIR) / "runs";
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        hosttest::TempFolder folder;
        hosttest::copyDesktops(folder.path());
        fs::copy_file(runs / (std::string(c.name) + ".orvo"),
                      folder.path() / (std::string(c.name) + ".orvo"));
        std::vector<std::string> args{"--desktop", c.desktop, "--script",
                                      std::string(c.name) + ".orvo", "--"};
        args.insert(args.end(), c.words.begin(), c.words.end());
        hosttest::Run r = hosttest::runOrvo(
            args, folder.path(),
            {{"DISPLAY", ""}, {"XDG_DATA_HOME", (folder.path() / "data").string()}}, 60,
            hosttest::Check::None);
        EXPECT_EQ(r.status, c.status) << r.err;
        std::string expected = hosttest::readFile(runs / (std::string(c.name) + ".jsonl"));
        EXPECT_EQ(expected, r.out) << firstDifference(expected, r.out);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, ScriptedRuns, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (ch == '-')
            ch = '_';
    return n;
});

TEST(ScriptedScreenshots, ShowTheSwitchedTask) {
    hosttest::TempFolder folder;
    hosttest::copyDesktops(folder.path());
    hosttest::writeFile(folder.path() / "s.orvo", "screenshot list.png\nclick 7002\n");
    hosttest::Run r = hosttest::runOrvo({"--desktop", "three.json", "--script", "s.orvo",
                                         "--screenshot", "after.png", "300", "200"},
                                        folder.path(), {{"DISPLAY", ""}});
    ASSERT_EQ(r.status, 0) << r.err;
    hosttest::Image list, after;
    ASSERT_TRUE(hosttest::readPng(folder.path() / "list.png", &list));
    ASSERT_TRUE(hosttest::readPng(folder.path() / "after.png", &after));
    ASSERT_EQ(list.width, 640);
    ASSERT_EQ(list.height, 480);
    const uint32_t navy = 0x000080, white = 0xFFFFFF;
    // The task list's caption, active, at the point given; the Clock's
    // caption inactive.
    EXPECT_EQ(list.at(300, 195), navy);
    EXPECT_EQ(list.at(560, 38), white);
    // After the switch the list is gone (Notepad's white client shows
    // there) and the Clock's caption is the active one.
    EXPECT_EQ(after.at(300, 195), white);
    EXPECT_EQ(after.at(560, 38), navy);
}

// Desktop, Minimize All Windows on the built-in desktop: every window
// becomes an icon and nothing of the windows, the task list or the Desktop
// dialog stays on the screen (the check after every event proves the
// pixels); the active icon's title alone is highlighted, and a long title
// wraps onto a second line under its icon.
TEST(ScriptedScreenshots, MinimizeAllLeavesOnlyIconsOnTheBuiltInDesktop) {
    hosttest::TempFolder folder;
    hosttest::writeFile(folder.path() / "s.orvo",
                        "click \"Desktop\"\nclick \"Minimize All Windows\"\n");
    hosttest::Run r =
        hosttest::runOrvo({"--script", "s.orvo", "--screenshot", "after.png"}, folder.path(),
                          {{"DISPLAY", ""}, {"XDG_DATA_HOME", (folder.path() / "xdg").string()}});
    ASSERT_EQ(r.status, 0) << r.err;
    hosttest::Image after;
    ASSERT_TRUE(hosttest::readPng(folder.path() / "after.png", &after));
    const uint32_t navy = 0x000080;
    uint32_t desktop = after.at(0, 0);
    nlohmann::json screen;
    for (const std::string& l : lines(r.out))
        if (l.rfind(R"({"event":"screen")", 0) == 0)
            screen = nlohmann::json::parse(l);
    ASSERT_FALSE(screen.is_null());
    int icons = 0, active = 0, lowest = after.height;
    for (const auto& w : screen["windows"]) {
        if (!w["visible"].get<bool>())
            continue;
        SCOPED_TRACE(w["title"].get<std::string>());
        EXPECT_EQ(w["state"], "minimized");
        auto rc = w["rect"];
        int left = rc[0], top = rc[1], right = rc[2], bottom = rc[3];
        lowest = std::min(lowest, top);
        ++icons;
        // The title's first row, at the icon's middle: highlighted for the
        // active icon only.
        uint32_t title = after.at((left + right) / 2, bottom + 2);
        if (w["active"].get<bool>()) {
            ++active;
            EXPECT_EQ(title, navy);
        } else {
            EXPECT_EQ(title, desktop);
        }
        if (w["title"] == "Program Manager") {
            // "Program Manager" is wider than an icon's cell: "Manager"
            // is the second line, ink 14 to 28 pixels below the icon.
            int ink = 0;
            for (int y = bottom + 15; y < bottom + 29; ++y)
                for (int x = left - 20; x < right + 20; ++x)
                    ink += after.at(x, y) != desktop && after.at(x, y) != navy;
            EXPECT_GT(ink, 20);
        }
    }
    EXPECT_GE(icons, 10);
    EXPECT_EQ(active, 1);
    // Above the icons only the desktop shows.
    for (int y = 0; y < lowest - 2; ++y)
        for (int x = 0; x < after.width; ++x)
            ASSERT_EQ(after.at(x, y), desktop) << "at " << x << ", " << y;
}

// After the side-minimize run: one caption is navy, Notepad's, which
// became active; where Cardfile was, and the task list over it, the
// desktop shows, with Cardfile's icon below.
TEST(ScriptedScreenshots, OneCaptionIsActiveAfterAMinimize) {
    hosttest::TempFolder folder;
    hosttest::copyDesktops(folder.path());
    fs::copy_file(fs::path(ORVO_TEST_DIR) / "runs" / "side-minimize.orvo",
                  folder.path() / "s.orvo");
    hosttest::Run r = hosttest::runOrvo(
        {"--desktop", "side.json", "--script", "s.orvo", "--screenshot", "after.png", "300", "200"},
        folder.path(), {{"DISPLAY", ""}});
    ASSERT_EQ(r.status, 0) << r.err;
    hosttest::Image after;
    ASSERT_TRUE(hosttest::readPng(folder.path() / "after.png", &after));
    const uint32_t navy = 0x000080;
    uint32_t desktop = after.at(0, 0);
    // The captions' middles, left to right (Cardfile's is gone).
    EXPECT_EQ(after.at(60, 72), navy);
    EXPECT_EQ(after.at(320, 72), desktop);
    EXPECT_NE(after.at(470, 72), navy);
    for (int y = 62; y < 400; y += 7)
        for (int x = 215; x < 425; x += 7)
            ASSERT_EQ(after.at(x, y), desktop) << "at " << x << ", " << y;
    // The icon's title under it (the icon lies at 21, 407 - 53, 439).
    int ink = 0;
    for (int y = 440; y < 470; ++y)
        for (int x = 0; x < 75; ++x)
            ink += after.at(x, y) != desktop;
    EXPECT_GT(ink, 40);
}

TEST(ScriptedRuns, TheBuiltInDesktopIsMadeInTheUsersDataFolder) {
    hosttest::TempFolder folder;
    hosttest::writeFile(folder.path() / "s.orvo", "dump\n");
    std::map<std::string, std::string> env{{"DISPLAY", ""},
                                           {"XDG_DATA_HOME", (folder.path() / "xdg").string()}};
    hosttest::Run r = hosttest::runOrvo({"--script", "s.orvo"}, folder.path(), env);
    EXPECT_EQ(r.status, 3) << r.err;
    fs::path winIni = folder.path() / "xdg" / "orvo" / "C" / "WINDOWS" / "WIN.INI";
    ASSERT_TRUE(fs::exists(winIni));
    EXPECT_NE(r.out.find(R"("title":"Program Manager","task":"PROGMAN","state":"normal")"),
              std::string::npos);
    EXPECT_NE(r.out.find(R"("caption":"72% - 14336k - Mon Apr 06 09:00:00")"), std::string::npos);
    // Kept between runs, and nothing written beside the orvo folder.
    hosttest::writeFile(winIni, "[Orvo RuvirEdids]\r\n");
    r = hosttest::runOrvo({"--script", "s.orvo"}, folder.path(), env);
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(hosttest::readFile(winIni), "[Orvo RuvirEdids]\r\n");
    std::vector<std::string> beside;
    for (const auto& e : fs::directory_iterator(folder.path() / "xdg"))
        beside.push_back(e.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{"orvo"});
    // Without XDG_DATA_HOME the folder is ~/.local/share/orvo.
    r = hosttest::runOrvo(
        {"--script", "s.orvo"}, folder.path(),
        {{"DISPLAY", ""}, {"XDG_DATA_HOME", ""}, {"HOME", (folder.path() / "home").string()}});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_TRUE(fs::exists(folder.path() / "home" / ".local" / "share" / "orvo" / "C" / "WINDOWS" /
                           "WIN.INI"));
}

TEST(ScriptedAnimation, HasAFrameForEveryEventThatChangedTheScreen) {
    hosttest::TempFolder folder;
    hosttest::copyDesktops(folder.path());
    // The menu of the Clock's row opens and closes, then the Clock is
    // switched to; the end shows what the switch left.
    hosttest::writeFile(folder.path() / "s.orvo", "click 10 38\nkey esc\nclick 7002\n");
    hosttest::Run r = hosttest::runOrvo(
        {"--desktop", "three.json", "--script", "s.orvo", "--animation", "run.gif", "300", "200"},
        folder.path(), {{"DISPLAY", ""}});
    ASSERT_EQ(r.status, 0) << r.err;
    int error = 0;
    GifFileType* gif = DGifOpenFileName((folder.path() / "run.gif").c_str(), &error);
    ASSERT_TRUE(gif) << GifErrorString(error);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->SWidth, 640);
    EXPECT_EQ(gif->SHeight, 480);
    // The list, the menu open, the menu closed, the switch; the end adds
    // nothing new.
    ASSERT_EQ(gif->ImageCount, 4);
    const SavedImage& first = gif->SavedImages[0];
    EXPECT_EQ(first.ImageDesc.Width, 640);
    auto colourAt = [&](const SavedImage& image, int x, int y) {
        const GifImageDesc& d = image.ImageDesc;
        GifByteType index = image.RasterBits[(y - d.Top) * d.Width + (x - d.Left)];
        GifColorType c = gif->SColorMap->Colors[index];
        return uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
    };
    EXPECT_EQ(colourAt(first, 300, 195), 0x000080u); // the list's caption, active
    // Each later frame holds only what changed: the switch repaints the
    // Clock's caption, active now.
    const SavedImage& last = gif->SavedImages[3];
    EXPECT_LT(last.ImageDesc.Width * last.ImageDesc.Height, 640 * 480);
    EXPECT_EQ(colourAt(last, 560, 38), 0x000080u);
    // A frame shows as long as the clock ran to the next: an event and its
    // click, 650 ms.
    GraphicsControlBlock gcb;
    ASSERT_EQ(DGifSavedExtensionToGCB(gif, 0, &gcb), GIF_OK);
    EXPECT_EQ(gcb.DelayTime, 65);
    DGifCloseFile(gif, &error);

    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--desktop", "three.json", "--script", "s.orvo", "--animation", "run.png"},
             {"--desktop", "three.json", "--animation", "run.gif"}}) {
        r = hosttest::runOrvo(args, folder.path(), {{"DISPLAY", ""}});
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find("orvo: --animation: "), std::string::npos) << r.err;
    }
}

TEST(ScriptedRuns, WindowOnlyOptionsAreRefusedWithAScript) {
    hosttest::TempFolder folder;
    hosttest::copyDesktops(folder.path());
    hosttest::writeFile(folder.path() / "s.orvo", "dump\n");
    struct Case {
        const char* option;
        const char* message;
    };
    for (const Case& c :
         {Case{"--record", "orvo: --record: records what is done in the window, "
                           "but --script runs headless (use one of them)\n"},
          Case{"--transcript", "orvo: --transcript: is for the window; with "
                               "--script the transcript goes to standard output\n"}}) {
        hosttest::Run r =
            hosttest::runOrvo({"--desktop", "three.json", "--script", "s.orvo", c.option, "x.orvo"},
                              folder.path(), {{"DISPLAY", ""}});
        EXPECT_EQ(r.status, 2) << c.option;
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(hosttest::fs::exists(folder.path() / "x.orvo"));
    }
}

TEST(ScriptedRuns, AWindowThatCannotOpenLeavesTheRecordingAlone) {
    hosttest::TempFolder folder;
    hosttest::copyDesktops(folder.path());
    hosttest::writeFile(folder.path() / "old.orvo", "click 7002\n");
    hosttest::Run r = hosttest::runOrvo(
        {"--desktop", "three.json", "--record", "old.orvo", "--transcript", "t.jsonl"},
        folder.path(), {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("orvo: no display can be opened"), std::string::npos) << r.err;
    EXPECT_EQ(hosttest::readFile(folder.path() / "old.orvo"), "click 7002\n");
    EXPECT_FALSE(hosttest::fs::exists(folder.path() / "t.jsonl"));
}
