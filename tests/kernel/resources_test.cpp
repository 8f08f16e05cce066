// The resource script reader: the statements of a fixture script, the
// default styles of the short forms, LoadString's rules and the program's
// own script.
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <windows.h>

#include "kernel/resources.h"

using win16::kernel::DialogControl;
using win16::kernel::DialogTemplate;
using win16::kernel::ResourceScript;

namespace {

// Binary mode keeps the line endings as they are on disk. The signature also fits the parser's
// file callback, so a name that cannot be opened gives nullopt rather than failing a test here.
std::optional<std::string> fixture(const std::string& name) {
    std::ifstream in(std::string(ORVO_TEST_DIR) + "/fixtures/" + name, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The fixture function serves twice: it reads the script itself and is handed to the parser to
// fetch further files by name. A missing script records a failure and parsing goes on with an
// empty text, because the ASSERT_ macros cannot be used in a function that returns a value.
ResourceScript parseFixture(const std::string& name) {
    std::optional<std::string> text = fixture(name);
    EXPECT_TRUE(text) << name;
    return ResourceScript::parse(text.value_or(""), name, fixture);
}

// The callback finds no file, yet several of these texts include windows.h and use its style
// constants. The expected styles therefore hold only if the parser supplies that header itself.
ResourceScript parseText(const std::string& text) {
    return ResourceScript::parse(text, "t.rc", [](const std::string&) { return std::nullopt; });
}

// The two styles a control is expected to have unless a NOT in its style argument clears one.
constexpr DWORD childVisible = WS_CHILD | WS_VISIBLE;

} // namespace

TEST(ResourceScript, ReadsTheDialogHeader) {
    ResourceScript script = parseFixture("sample.rc");
    const DialogTemplate* d = script.findDialog("sample"); // names ignore case
    // ASSERT rather than EXPECT, since the lines below dereference the pointer and must not run on
    // null.
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->name, "SAMPLE");
    EXPECT_EQ(d->x, 10);
    EXPECT_EQ(d->y, 20);
    EXPECT_EQ(d->cx, 200);
    EXPECT_EQ(d->cy, 100);
    // CAPTION adds WS_CAPTION and FONT adds DS_SETFONT to STYLE's value.
    EXPECT_EQ(d->style, DWORD(WS_POPUP | DS_MODALFRAME | WS_CAPTION | DS_SETFONT));
    EXPECT_EQ(d->caption, "Sample \"quoted\" caption");
    EXPECT_EQ(d->pointSize, 8);
    EXPECT_EQ(d->faceName, "Helv");
    EXPECT_EQ(d->className, "SampleClass");
    EXPECT_EQ(d->menu, "SAMPLEMENU");
}

TEST(ResourceScript, ReadsEveryControlOfTheDialog) {
    // One row per control, in script order. Rows are matched by index, so a control added to the
    // fixture needs a row at the same place.
    struct Expected {
        const char* className;
        const char* text;
        WORD id;
        int x, y, cx, cy;
        DWORD style;
    };
    const Expected expected[] = {
        // The generic form: the class string is upper-cased for a predefined class.
        {"BUTTON", "&Generic", 1001, 1, 2, 30, 12, childVisible | BS_AUTOCHECKBOX | WS_TABSTOP},
        // A class keyword; NOT clears WS_VISIBLE from the defaults; id -1 is 0xFFFF.
        {"STATIC", "", 0xFFFF, 3, 4, 5, 6, WS_CHILD | SS_BLACKRECT},
        // A registered class keeps its spelling; a negative coordinate.
        {"MyClass", "Custom", 42, -1, 1, 1, 1, childVisible | 0x1234},
        // Expressions with + - * and parentheses.
        {"BUTTON", "&Push", IDOK, 15, 18, 40, 12, childVisible | BS_PUSHBUTTON | WS_TABSTOP},
        // A short form's style argument is ORed into its defaults, NOT clears one.
        {"EDIT", "", 1002, 0, 0, 10, 10, childVisible | ES_LEFT | WS_TABSTOP | ES_AUTOHSCROLL},
        {"LISTBOX", "", 1003, 0, 0, 10, 10,
         childVisible | LBS_NOTIFY | WS_BORDER | WS_VSCROLL | LBS_SORT},
        // A function-like macro from the header; #if chose FROM_IF 3.
        {"STATIC", "SampleIcon", 2003, 5, 6, 0, 0, childVisible | SS_ICON},
        // An icon named by number.
        {"STATIC", "#7", 0xFFFF, 5, 6, 0, 0, childVisible | SS_ICON},
        // Backslashes before other letters stay.
        {"STATIC", "Path: C:\\WINDOWS\\SYSTEM", 0xFFFF, 0, 0, 10, 10,
         childVisible | SS_LEFT | WS_GROUP},
    };
    ResourceScript script = parseFixture("sample.rc");
    const DialogTemplate* d = script.findDialog("SAMPLE");
    ASSERT_NE(d, nullptr);
    // The counts must agree before the loop starts, because it indexes the controls by the size of
    // the expected table and a shorter vector would be read past its end.
    ASSERT_EQ(d->controls.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const DialogControl& c = d->controls[i];
        const Expected& e = expected[i];
        SCOPED_TRACE("control " + std::to_string(i));
        EXPECT_EQ(c.className, e.className);
        EXPECT_EQ(c.text, e.text);
        EXPECT_EQ(c.id, e.id);
        EXPECT_EQ(c.x, e.x);
        EXPECT_EQ(c.y, e.y);
        EXPECT_EQ(c.cx, e.cx);
        EXPECT_EQ(c.cy, e.cy);
        EXPECT_EQ(c.style, e.style) << std::hex << c.style << " != " << e.style;
    }
}

TEST(ResourceScript, NumberedDialogWithBracesAndDefaultStyle) {
    ResourceScript script = parseFixture("sample.rc");
    // A dialog numbered in the script is stored under its decimal text, so the integer form, "#2"
    // and the name "2" all refer to one template.
    const DialogTemplate* d = script.findDialog(MAKEINTRESOURCE(2));
    ASSERT_NE(d, nullptr);
    // This compares pointers: both spellings must reach the same object, not merely equal ones.
    EXPECT_EQ(d, script.findDialog("#2"));
    EXPECT_EQ(d->name, "2");
    EXPECT_EQ(d->style, DWORD(WS_POPUP | WS_BORDER | WS_SYSMENU));
    ASSERT_EQ(d->controls.size(), 1u);
    EXPECT_EQ(d->controls[0].style, childVisible | BS_DEFPUSHBUTTON | WS_TABSTOP);
    // An unknown number and an unknown name both give null; neither throws.
    EXPECT_EQ(script.findDialog(MAKEINTRESOURCE(3)), nullptr);
    EXPECT_EQ(script.findDialog("NOSUCH"), nullptr);
}

TEST(ResourceScript, ReadsMenusAndFileResources) {
    ResourceScript script = parseFixture("sample.rc");
    const win16::kernel::MenuTemplate* m = script.findMenu("SampleMenu");
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->items.size(), 2u);
    const win16::kernel::MenuItem& file = m->items[0];
    EXPECT_EQ(file.text, "&File");
    EXPECT_EQ(file.flags, UINT(MF_POPUP));
    // A popup keeps its entries in its own items vector, so each level needs its size checked
    // before it is indexed.
    ASSERT_EQ(file.items.size(), 3u);
    EXPECT_EQ(file.items[0].text, "&Open...\tCtrl+O");
    EXPECT_EQ(file.items[0].id, 300);
    EXPECT_EQ(file.items[1].flags, UINT(MF_SEPARATOR));
    // The flags are compared whole, so an extra or missing bit fails: two options on one item must
    // be combined and nothing else added.
    EXPECT_EQ(file.items[2].flags, UINT(MF_GRAYED | MF_CHECKED));
    EXPECT_EQ(m->items[1].flags, UINT(MF_HELP));

    ASSERT_EQ(script.fileResources().size(), 1u);
    EXPECT_EQ(script.fileResources()[0].type, "ICON");
    EXPECT_EQ(script.fileResources()[0].name, "SAMPLEICON");
    EXPECT_EQ(script.fileResources()[0].file, "sample.ico");
}

TEST(ResourceScript, ReadsTheStringTable) {
    ResourceScript script = parseFixture("sample.rc");
    EXPECT_EQ(script.findString(1), "Hello, world");
    EXPECT_EQ(script.findString(2), "Tab\there\nnew line \"quote\" \"double\" AA back\\slash");
    EXPECT_EQ(script.findString(10), "");
    EXPECT_EQ(script.findString(0xFFFF), "Last");
    // An id the table does not list gives nullopt, not a default text.
    EXPECT_EQ(script.findString(3), std::nullopt);
    // The four entries are ids 1, 2, 10 and 0xFFFF, all looked up above, so nothing else may have
    // been stored.
    EXPECT_EQ(script.strings().size(), 4u);
}

// Each short form with no style argument, then with one ORed in.
TEST(ResourceScript, ShortFormsHaveTheResourceCompilersDefaultStyles) {
    struct Case {
        const char* statement;
        const char* className;
        DWORD style; // besides WS_CHILD | WS_VISIBLE
    };
    const Case cases[] = {
        {"LTEXT \"t\", 1, 0, 0, 9, 9", "STATIC", SS_LEFT | WS_GROUP},
        {"RTEXT \"t\", 1, 0, 0, 9, 9", "STATIC", SS_RIGHT | WS_GROUP},
        {"CTEXT \"t\", 1, 0, 0, 9, 9", "STATIC", SS_CENTER | WS_GROUP},
        {"PUSHBUTTON \"t\", 1, 0, 0, 9, 9", "BUTTON", BS_PUSHBUTTON | WS_TABSTOP},
        {"DEFPUSHBUTTON \"t\", 1, 0, 0, 9, 9", "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP},
        {"CHECKBOX \"t\", 1, 0, 0, 9, 9", "BUTTON", BS_CHECKBOX | WS_TABSTOP},
        {"AUTOCHECKBOX \"t\", 1, 0, 0, 9, 9", "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP},
        {"STATE3 \"t\", 1, 0, 0, 9, 9", "BUTTON", BS_3STATE | WS_TABSTOP},
        {"AUTO3STATE \"t\", 1, 0, 0, 9, 9", "BUTTON", BS_AUTO3STATE | WS_TABSTOP},
        {"RADIOBUTTON \"t\", 1, 0, 0, 9, 9", "BUTTON", BS_RADIOBUTTON | WS_TABSTOP},
        {"AUTORADIOBUTTON \"t\", 1, 0, 0, 9, 9", "BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP},
        {"GROUPBOX \"t\", 1, 0, 0, 9, 9", "BUTTON", BS_GROUPBOX},
        {"EDITTEXT 1, 0, 0, 9, 9", "EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP},
        {"LISTBOX 1, 0, 0, 9, 9", "LISTBOX", LBS_NOTIFY | WS_BORDER | WS_VSCROLL},
        {"COMBOBOX 1, 0, 0, 9, 9", "COMBOBOX", CBS_SIMPLE | WS_TABSTOP},
        {"SCROLLBAR 1, 0, 0, 9, 9", "SCROLLBAR", SBS_HORZ},
        {"ICON \"i\", 1, 0, 0", "STATIC", SS_ICON},
        {"CONTROL \"t\", 1, \"edit\", 0, 0, 0, 9, 9", "EDIT", 0},
        {"control \"t\", 1, button, 0, 0, 0, 9, 9", "BUTTON", 0}, // keywords in any case
    };
    // Each statement is parsed twice inside a minimal dialog: once as it stands, to see the bare
    // defaults, and once with a style argument appended, to see how that argument changes them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        std::string script = std::string("#include <windows.h>\nD DIALOG 0, 0, 9, 9\nBEGIN\n") +
                             c.statement + "\nEND\n";
        ResourceScript plain = parseText(script);
        // at(0) throws if no dialog was parsed, which fails the test instead of reading outside
        // the vector. The size check then makes the plain index below valid.
        ASSERT_EQ(plain.dialogs().at(0).controls.size(), 1u);
        const DialogControl& control = plain.dialogs()[0].controls[0];
        EXPECT_EQ(control.className, c.className);
        // The two generic rows pass 0 as their style and still must come out with WS_CHILD |
        // WS_VISIBLE, so the parser adds those to the generic form too.
        EXPECT_EQ(control.style, childVisible | c.style);

        // strncmp catches the upper-case row and the small c the lower-case one. CTEXT, CHECKBOX
        // and COMBOBOX begin with a capital C and differ from CONTROL, so they are still tested.
        if (std::strncmp(c.statement, "CONTROL", 7) == 0 || c.statement[0] == 'c')
            continue; // the generic form's style is not optional
        // ICON is the one statement starting with I, and its row leaves out width and height. The
        // style comes after those two, so they are filled in first; otherwise the style would be
        // read as the width.
        std::string withStyle = std::string("#include <windows.h>\nD DIALOG 0, 0, 9, 9\nBEGIN\n") +
                                c.statement + (c.statement[0] == 'I' ? ", 9, 9" : "") +
                                ", WS_DISABLED | NOT WS_VISIBLE\nEND\n";
        ResourceScript styled = parseText(withStyle);
        // WS_DISABLED is added, WS_VISIBLE is cleared from the defaults and the rest stays. LTEXT,
        // for example, ends as WS_CHILD | WS_DISABLED | SS_LEFT | WS_GROUP.
        EXPECT_EQ(styled.dialogs().at(0).controls.at(0).style,
                  DWORD(WS_CHILD | WS_DISABLED | c.style));
    }
}

TEST(ResourceScript, StyleExpressionsFollowTheResourceCompiler) {
    struct Case {
        const char* style;
        DWORD expected; // of a PUSHBUTTON, whose defaults hold WS_TABSTOP
    };
    // NOT works on the defaults in reading order: clearing WS_TABSTOP and then naming it leaves it
    // set, the reverse leaves it clear. Plain numbers are worked out on their own and then ORed
    // in: "~0 & 1" adds 1 and does not mask the defaults, and "2 * 3 + 1" adds 7. In C, "1 | 2 &
    // 2" would be 3.
    const Case cases[] = {
        {"NOT WS_TABSTOP", childVisible | BS_PUSHBUTTON},
        {"NOT WS_TABSTOP | WS_TABSTOP", childVisible | BS_PUSHBUTTON | WS_TABSTOP},
        {"WS_TABSTOP | NOT WS_TABSTOP", childVisible | BS_PUSHBUTTON},
        {"NOT (WS_TABSTOP | WS_VISIBLE)", WS_CHILD | BS_PUSHBUTTON},
        {"0x10L | 8", childVisible | WS_TABSTOP | 0x18},
        {"~0 & 1", childVisible | WS_TABSTOP | 1},
        // + - | & have one precedence, left to right: (1 | 2) & 2 = 2.
        {"1 | 2 & 2", childVisible | WS_TABSTOP | 2},
        {"2 * 3 + 1", childVisible | WS_TABSTOP | 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // The style is the last argument of the PUSHBUTTON, so the tested expression runs to the
        // end of its line.
        ResourceScript script = parseText(
            std::string("#include <windows.h>\nD DIALOG 0,0,9,9\nBEGIN\nPUSHBUTTON \"x\", 1, 0, 0, "
                        "9, 9, ") +
            c.style + "\nEND\n");
        EXPECT_EQ(script.dialogs().at(0).controls.at(0).style, c.expected);
    }
}

TEST(ResourceScript, PreprocessorFeatures) {
    // Macros in #if, #elif chains, #undef, function-like macros, line
    // splicing, comments in odd places and a header's C declarations.
    const char* text = "#include <windows.h>\n"
                       "#define BASE 100\n"
                       "#define TWICE(x) ((x) * 2)\n"
                       "#define NAME \"Long \\\n"
                       "name\"\n"
                       "#if BASE > 200\n#define PICK 1\n#elif BASE > 50 && !defined(NOPE)\n"
                       "#define PICK 2\n#else\n#define PICK 3\n#endif\n"
                       "#undef BASE\n#ifdef BASE\n#error BASE is gone\n#endif\n"
                       "STRINGTABLE BEGIN TWICE(PICK) NAME /* comment */ 5, \"// not a comment\" "
                       "END\n";
    ResourceScript script = parseText(text);
    // BASE is 100, so the first condition fails and the #elif holds, as NOPE is not defined. PICK
    // is then 2 and TWICE(PICK) gives the id 4. This entry also has no comma between id and text,
    // while the next one has. The #error must stay silent because its group is skipped.
    EXPECT_EQ(script.findString(4), "Long name");
    EXPECT_EQ(script.findString(5), "// not a comment");
}

TEST(LoadStringRules, CopiesAtMostBufferMinusOne) {
    ResourceScript script = parseText("STRINGTABLE BEGIN 1, \"Hello\" 2, \"\" END\n");
    struct Case {
        UINT id;
        int size;
        const char* buffer; // expected contents, "#" when untouched
        int result;
    };
    // The size counts the terminating null: 6 just fits "Hello", 5 leaves room for "Hell" and 1
    // for the terminator alone. With size 0, or with id 3, which the table lacks, nothing is
    // written and the result is 0.
    const Case cases[] = {
        {1, 16, "Hello", 5}, {1, 6, "Hello", 5}, {1, 5, "Hell", 4}, {1, 1, "", 0},
        {1, 0, "#", 0},      {2, 16, "", 0},     {3, 16, "#", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " in " + std::to_string(c.size));
        // The "#" marks a buffer that was never written to. Its 16 bytes match the largest size in
        // the table, so no case claims more room than there is.
        char buffer[16] = "#";
        EXPECT_EQ(win16::kernel::loadString(script, c.id, buffer, c.size), c.result);
        EXPECT_STREQ(buffer, c.buffer);
    }
    // A null buffer with size 0 asks for the full length, 5, whereas a real buffer with size 0
    // gives 0 in the table above.
    EXPECT_EQ(win16::kernel::loadString(script, 1, nullptr, 0), 5);
}

TEST(ProgramResources, ParsesTheBuiltInScriptWhenThereIsOne) {
    if (!win16::kernel::haveProgramResources()) {
        // This check comes before the skip because GTEST_SKIP returns from the test. Without a
        // built-in script the accessor must throw, not hand back an empty one.
        EXPECT_THROW(win16::kernel::programResources(), win16::kernel::ResourceError);
        GTEST_SKIP() << "res/orvo.rc is not part of this build";
    }
    const ResourceScript& script = win16::kernel::programResources();
    for (const char* name : {"TASKS", "TOOLS", "TOOLSETUP", "RUN", "DESKTOP"})
        EXPECT_NE(script.findDialog(name), nullptr) << name;
    // Only the presence of these ids is tested, so their wording can change freely.
    for (UINT id : {1u, 2u, 3u})
        EXPECT_TRUE(script.findString(id)) << id;
}
