// Scripts: what each event reads as, the quoting rules, and every kind of
// malformed line with its message.
#include <gtest/gtest.h>

#include "script.h"

using orvo::parseScript;
using orvo::Script;
using orvo::ScriptError;
using orvo::ScriptEvent;
using Kind = orvo::ScriptEvent::Kind;

namespace {

// The name given here is the prefix of each expected message, as in "s.orvo:1: ...". A ScriptError
// passes through to the test, which then fails.
Script parse(const std::string& text) {
    return parseScript(text, "s.orvo", ".");
}

// Turns the outcome into a string, so a malformed line that is wrongly accepted shows up as "(no
// error)" beside the message that was expected.
std::string errorOf(const std::string& text) {
    try {
        parse(text);
    } catch (const ScriptError& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

TEST(Script, ReadsEachEvent) {
    Script s = parse("# a comment line\n"
                     "\n"
                     "click 7001\n"
                     "click \"&Cancel\"   # the Cancel button\n"
                     "click 10 -20\n"
                     "dblclick 5 6\n"
                     "press 1 2\n"
                     "release 3 4\n"
                     "scroll 7600 page-down\n"
                     "scroll 7600 drag -30\n"
                     "key alt+t\n"
                     "hold ctrl\n"
                     "let-go ctrl\n"
                     "type \"C:\\WINDOWS\\NOTEPAD.EXE\"\n"
                     "choose \"&Close\"\n"
                     "activate \"Notepad - README.TXT\"\n"
                     "start\n"
                     "start 300 200\n"
                     "dump\n"
                     "screenshot shots/list.png\n"
                     "wait 1000\n");
    // Has to stop the test on a mismatch, because the indexes below would otherwise run past the
    // end of the vector.
    ASSERT_EQ(s.events.size(), 19u);
    const auto& e = s.events;
    // The arguments decide the kind of click: one number is a control id, a quoted text names the
    // control by its caption, and two numbers are a point.
    EXPECT_EQ(e[0].kind, Kind::ClickControl);
    EXPECT_TRUE(e[0].byId);
    EXPECT_EQ(e[0].id, 7001);
    // Lines count from 1 and include those that gave no event.
    EXPECT_EQ(e[0].line, 3);
    EXPECT_EQ(e[1].kind, Kind::ClickControl);
    EXPECT_FALSE(e[1].byId);
    EXPECT_EQ(e[1].text, "&Cancel");
    // The source keeps the line as written, trailing comment included, while the text above has
    // lost only its quotes.
    EXPECT_EQ(e[1].source, "click \"&Cancel\"   # the Cancel button");
    EXPECT_EQ(e[2].kind, Kind::Click);
    EXPECT_EQ(e[2].x, 10);
    // Coordinates may be negative.
    EXPECT_EQ(e[2].y, -20);
    EXPECT_EQ(e[3].kind, Kind::DoubleClick);
    EXPECT_EQ(e[4].kind, Kind::Press);
    EXPECT_EQ(e[5].kind, Kind::Release);
    EXPECT_EQ(e[6].kind, Kind::Scroll);
    EXPECT_EQ(e[6].scroll, orvo::ScrollAction::PageDown);
    EXPECT_EQ(e[7].scroll, orvo::ScrollAction::Drag);
    // The amount is signed for a drag, and the same field holds the milliseconds of a wait further
    // down.
    EXPECT_EQ(e[7].amount, -30);
    EXPECT_EQ(e[8].kind, Kind::Key);
    // Keys are virtual-key codes in the order written, the modifier first. The code of a letter is
    // its capital, so alt+t gives 'T'.
    EXPECT_EQ(e[8].keys, (std::vector<WORD>{VK_MENU, 'T'}));
    EXPECT_EQ(e[9].kind, Kind::Hold);
    EXPECT_EQ(e[9].keys, (std::vector<WORD>{VK_CONTROL}));
    EXPECT_EQ(e[10].kind, Kind::LetGo);
    EXPECT_EQ(e[11].kind, Kind::Type);
    EXPECT_EQ(e[11].text, "C:\\WINDOWS\\NOTEPAD.EXE"); // backslashes are ordinary characters
    EXPECT_EQ(e[12].kind, Kind::Choose);
    EXPECT_EQ(e[13].kind, Kind::Activate);
    EXPECT_EQ(e[13].text, "Notepad - README.TXT");
    EXPECT_EQ(e[14].kind, Kind::Start);
    // A bare start leaves an empty command line. With words, the text holds them unparsed, so 300
    // and 200 are not turned into numbers.
    EXPECT_EQ(e[14].text, "");
    EXPECT_EQ(e[15].text, "300 200");
    EXPECT_EQ(e[16].kind, Kind::Dump);
    EXPECT_EQ(e[17].kind, Kind::Screenshot);
    EXPECT_EQ(e[17].text, "shots/list.png");
    EXPECT_EQ(e[18].kind, Kind::Wait);
    EXPECT_EQ(e[18].amount, 1000);
}

// Each line must give exactly one event with the expected text. In the row of four quotes, the
// first opens the text, the next two stand for one quote character and the last closes it.
TEST(Script, QuotedTextsRunToTheirClosingQuote) {
    struct Case {
        std::string line;
        std::string text;
    };
    const Case cases[] = {
        {"type \"a \"\"quoted\"\" word\"", "a \"quoted\" word"}, // a quote is written twice
        {"type \"# not a comment\"", "# not a comment"},
        {"type \"\"", ""},
        {"type \"\"\"\"", "\""},
        {"type \"trailing \\\"", "trailing \\"}, // a backslash does not escape the quote
        {"type \"x\"\r", "x"},                   // a DOS line end
    };
    for (const Case& c : cases) {
        Script s = parse(c.line);
        // A count other than one stops here, before events[0] is read.
        ASSERT_EQ(s.events.size(), 1u) << c.line;
        EXPECT_EQ(s.events[0].text, c.text) << c.line;
    }
}

// Covers named keys, single characters and combinations. "Esc" with a capital shows that case does
// not matter, and ctrl+shift+x shows that more than one modifier may come before the key.
TEST(Script, KeyNamesAndCombinations) {
    struct Case {
        std::string name;
        std::vector<WORD> keys;
    };
    const Case cases[] = {
        {"enter", {VK_RETURN}},
        {"Esc", {VK_ESCAPE}},
        {"tab", {VK_TAB}},
        {"up", {VK_UP}},
        {"down", {VK_DOWN}},
        {"f4", {VK_F4}},
        {"t", {'T'}},
        {"7", {'7'}},
        {"alt+f4", {VK_MENU, VK_F4}},
        {"ctrl+esc", {VK_CONTROL, VK_ESCAPE}},
        {"shift+tab", {VK_SHIFT, VK_TAB}},
        {"ctrl+shift+x", {VK_CONTROL, VK_SHIFT, 'X'}},
    };
    for (const Case& c : cases) {
        // The names hold no blanks, so each makes a whole one-line script such as "key alt+f4".
        Script s = parse("key " + c.name);
        ASSERT_EQ(s.events.size(), 1u);
        EXPECT_EQ(s.events[0].keys, c.keys) << c.name;
    }
}

// Messages are compared whole: file, line number, what was expected and, where there is one, the
// word that was found. A changed wording in the parser therefore needs its row changed too.
TEST(Script, MalformedLinesNameTheLineAndWhatWasExpected) {
    struct Case {
        std::string text;
        std::string message;
    };
    // The first row has a valid line before the bad one, so it checks the line number 2. A number
    // can also be refused for its range: 99999 gets the same message as the word ok. The row with
    // 128 characters is one past the limit, and the NUL is built with std::string(1, '\0') because
    // a literal converted to a string would end at it.
    const Case cases[] = {
        {"dump\nklick 1\n",
         "s.orvo:2: unknown event \"klick\" (expected click, dblclick, press, release, scroll, "
         "key, hold, let-go, type, choose, activate, start, dump, screenshot or wait)"},
        {"type \"open", "s.orvo:1: a quoted text is not closed (expected a \" at its end; a "
                        "quote inside is written \"\")"},
        {"type \"a\"b", "s.orvo:1: expected a blank after the closing quote"},
        {"type a\"b\"", "s.orvo:1: a quote inside a word (a quoted text starts with its quote)"},
        {"type hello", "s.orvo:1: expected a text in quotes, got hello"},
        {"type \"a\" \"b\"", "s.orvo:1: expected type \"TEXT\""},
        {"activate Notepad", "s.orvo:1: expected a window title in quotes, got Notepad"},
        {"click", "s.orvo:1: expected click ID, click \"TEXT\" or click X Y"},
        {"click 1 2 3", "s.orvo:1: expected click ID, click \"TEXT\" or click X Y"},
        {"click ok", "s.orvo:1: expected a control id or a \"TEXT\", got ok"},
        {"click 1 two", "s.orvo:1: expected a client y coordinate, got two"},
        {"click 99999", "s.orvo:1: expected a control id or a \"TEXT\", got 99999"},
        {"dblclick 1", "s.orvo:1: expected dblclick X Y"},
        {"press \"1\" 2", "s.orvo:1: expected a client x coordinate, got \"1\""},
        {"scroll 7600", "s.orvo:1: expected scroll ID line-up|line-down|page-up|page-down|drag N"},
        {"scroll 7600 sideways",
         "s.orvo:1: expected line-up, line-down, page-up, page-down or drag N, got sideways"},
        {"scroll 7600 drag", "s.orvo:1: expected scroll ID drag N (the pixels to drag the thumb "
                             "by)"},
        {"scroll 7600 line-up 3", "s.orvo:1: expected nothing after line-up"},
        {"key", "s.orvo:1: expected key NAME"},
        {"key ctl",
         "s.orvo:1: unknown key \"ctl\" (expected enter, esc, tab, space, backspace, up, down, "
         "left, right, home, end, pageup, pagedown, f1 to f12, ctrl, shift, alt, a letter or a "
         "digit)"},
        {"key t+alt", "s.orvo:1: expected ctrl, shift or alt before the \"+\" of t+alt"},
        {"hold \"ctrl\"", "s.orvo:1: expected a key name such as enter, esc, tab, ctrl, a or "
                          "alt+t, got \"ctrl\""},
        {"start " + std::string(128, 'x'),
         "s.orvo:1: the command line is 128 characters long; Windows passes at most 127 (a DOS "
         "command tail)"},
        {"start \"a" + std::string(1, '\0') + "b\"",
         "s.orvo:1: the command line holds a NUL character, which would end it there"},
        {"dump now", "s.orvo:1: expected nothing after dump"},
        {"screenshot list.bmp", "s.orvo:1: expected a file name ending in .png, got list.bmp"},
        {"screenshot .png", "s.orvo:1: expected a name before .png (such as shot.png), got .png"},
        {"screenshot shots/.png",
         "s.orvo:1: expected a name before .png (such as shot.png), got shots/.png"},
        {"screenshot ../list.png", "s.orvo:1: expected a file name relative to the script's "
                                   "folder, without \"..\", got ../list.png"},
        {"screenshot /tmp/list.png", "s.orvo:1: expected a file name relative to the script's "
                                     "folder, without \"..\", got /tmp/list.png"},
        {"wait soon", "s.orvo:1: expected milliseconds from 0 to 3600000, got soon"},
        {"\"click\" 1", "s.orvo:1: expected an event (click, key, type, ...) at the start of the "
                        "line, got \"click\""},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the streamed
    // input tells which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(c.text), c.message) << c.text;
}

// start takes the program's command line as Windows passes it: the words,
// whatever they are, joined with blanks; a quoted text is one word, taken
// as written.
TEST(Script, StartTakesAnyWordsAsTheCommandLine) {
    struct Case {
        std::string line;
        std::string commandLine;
    };
    // Blanks and tabs between words shrink to one blank and those at the end are dropped, so
    // "300", a tab, "200" and two blanks give "300 200". Blanks inside quotes stay. Numbers keep
    // their spelling, as 010 and 0x10 show. The last row is the longest line accepted, 127
    // characters; 128 is among the malformed lines above.
    const Case cases[] = {
        {"start", ""},
        {"start 300 200", "300 200"},
        {"start abc", "abc"},
        {"start 300 abc", "300 abc"},
        {"start 010 0x10", "010 0x10"},
        {"start -5 70000 1 2 3", "-5 70000 1 2 3"},
        {"start   300\t200  ", "300 200"},
        {"start \"  two  blanks\" x", "  two  blanks x"},
        {"start " + std::string(127, 'x'), std::string(127, 'x')},
    };
    for (const Case& c : cases) {
        Script s = parse(c.line);
        ASSERT_EQ(s.events.size(), 1u) << c.line;
        // The kind is checked as well, since the first row expects an empty text, which alone
        // would say little.
        EXPECT_EQ(s.events[0].kind, Kind::Start);
        EXPECT_EQ(s.events[0].text, c.commandLine) << c.line;
    }
}

// A script without events is valid: it gives an empty list and no ScriptError.
TEST(Script, AnEmptyScriptHasNoEvents) {
    EXPECT_TRUE(parse("").events.empty());
    // A comment may also follow leading blanks on its line.
    EXPECT_TRUE(parse("# only\n   # comments\n\n").events.empty());
}
