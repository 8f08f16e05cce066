// Every kind of malformed resource script, with the message it gives:
// "file:line: what was expected".
#include <gtest/gtest.h>
#include <map>

#include "kernel/resources.h"

using win16::kernel::ResourceError;
using win16::kernel::ResourceScript;

namespace {

// The included files the cases may use.
std::optional<std::string> includes(const std::string& name) {
    // Each entry serves one purpose: bad.h has its fault on its second line, so the message must
    // name that file and line instead of t.rc; loop.h includes itself to reach the nesting limit;
    // ids.h is valid.
    static const std::map<std::string, std::string> files = {
        {"bad.h", "#define GOOD 1\n#if\n"},
        {"loop.h", "#include \"loop.h\"\n"},
        {"ids.h", "#define ID_OK 1\n"},
    };
    auto it = files.find(name);
    // No value means that the file does not exist, which leads to the "cannot find" message.
    // <windows.h> is not in the map either, yet the scripts that include it get as far as their
    // later lines, so the reader does not depend on this function for that header.
    if (it == files.end())
        return std::nullopt;
    return it->second;
}

// Returns the message as plain text, so a whole table of scripts can be checked with one
// comparison. Only ResourceError is caught; an exception of another type escapes and fails the
// test.
std::string errorOf(const std::string& text) {
    try {
        ResourceScript::parse(text, "t.rc", includes);
    } catch (const ResourceError& e) {
        return e.what();
    }
    // Differs from the messages in the table, so a faulty script that is accepted by mistake shows
    // up as a mismatch.
    return "(no error)";
}

std::string manyControls(int n) {
    std::string s = "D DIALOG 0, 0, 9, 9\nBEGIN\n";
    for (int i = 0; i < n; ++i)
        s += "LTEXT \"\", 1, 0, 0, 1, 1\n";
    return s + "END\n";
}

} // namespace

TEST(ResourceErrors, NameTheFileTheLineAndWhatWasExpected) {
    const std::string dialogStart = "#include <windows.h>\nD DIALOG 0, 0, 9, 9\nBEGIN\n";
    struct Case {
        std::string text;
        // The complete text, compared exactly, so rewording a message in the reader means changing
        // its row here.
        std::string message;
    };
    // An unclosed block is reported at the last line of the script, and the message also names the
    // line where the block began. An unclosed comment or #ifndef is reported where it starts. In
    // the MENU case the one END closes the POPUP, so the menu itself is still open. The WS_GROUP
    // case leaves out <windows.h> on purpose, since the name is known only after including it. The
    // second dialog 'd' clashes with 'D' because dialog names ignore case, and the 256-character
    // string is one over its limit.
    const Case cases[] = {
        // Statements.
        {"FOO BAR\n",
         "t.rc:1: expected a resource type (DIALOG, MENU, ICON, CURSOR, BITMAP or FONT) after "
         "'FOO', found 'BAR'"},
        {", x\n", "t.rc:1: expected a resource statement (name DIALOG, name MENU, STRINGTABLE "
                  "...), found ','"},
        {"D DIALOG 0, 0, 9, 9\nSTYLES 0\nBEGIN\nEND\n",
         "t.rc:2: expected STYLE, CAPTION, FONT, CLASS, MENU or BEGIN in the DIALOG 'D', found "
         "'STYLES'"},
        {dialogStart + "BUTTON \"x\", 1, 0, 0, 9, 9\nEND\n",
         "t.rc:4: expected a control statement (LTEXT, PUSHBUTTON, EDITTEXT, CONTROL ...) or END "
         "in the DIALOG 'D', found 'BUTTON'"},
        // Numbers and names.
        {"D DIALOG 0, 0, 12abc, 9\nBEGIN\nEND\n", "t.rc:1: expected a number, found '12abc'"},
        {"D DIALOG 0, 0, 0x, 9\nBEGIN\nEND\n", "t.rc:1: expected a number, found '0x'"},
        {"D DIALOG 0, 0, 99999999999, 9\nBEGIN\nEND\n",
         "t.rc:1: expected a number, found '99999999999'"},
        {dialogStart + "LTEXT \"x\", NO_SUCH_ID, 0, 0, 9, 9\nEND\n",
         "t.rc:4: expected the LTEXT's id, found the unknown name 'NO_SUCH_ID' (not a #define, "
         "nor a constant of an included <windows.h>)"},
        {"D DIALOG 0, 0, 9, 9\nBEGIN\nLTEXT \"x\", 1, 0, 0, 9, 9, WS_GROUP\nEND\n",
         "t.rc:3: expected the LTEXT's style, found the unknown name 'WS_GROUP' (not a #define, "
         "nor a constant of an included <windows.h>)"},
        {dialogStart + "LTEXT \"x\", 1 / 0, 0, 0, 9, 9\nEND\n",
         "t.rc:4: expected a divisor other than 0"},
        {dialogStart + "LTEXT \"x\", (1, 0, 0, 9, 9\nEND\n",
         "t.rc:4: expected ')' to close the '(' of the LTEXT's id, found ','"},
        // Punctuation and texts.
        {dialogStart + "LTEXT \"x\" 1, 0, 0, 9, 9\nEND\n",
         "t.rc:4: expected ',' after the LTEXT's text, found '1'"},
        {dialogStart + "LTEXT x, 1, 0, 0, 9, 9\nEND\n",
         "t.rc:4: expected the LTEXT's text in double quotes, found 'x'"},
        {dialogStart + "LTEXT \"x, 1, 0, 0, 9, 9\nEND\n",
         "t.rc:4: expected '\"' to end the text that starts with \"x, 1, 0, 0, 9, 9"},
        {dialogStart + "CONTROL \"x\", 1, WIDGET, 0, 0, 0, 9, 9\nEND\n",
         "t.rc:4: expected the CONTROL's class (BUTTON, EDIT, STATIC, LISTBOX, SCROLLBAR, "
         "COMBOBOX or a quoted name), found 'WIDGET'"},
        // Blocks that do not end.
        {dialogStart + "LTEXT \"x\", 1, 0, 0, 9, 9\n\n",
         "t.rc:5: expected END to close the DIALOG 'D' of line 2, found the end of the file"},
        {"D DIALOG 0, 0, 9, 9\n", "t.rc:1: expected STYLE, CAPTION, FONT, CLASS, MENU or BEGIN in "
                                  "the DIALOG 'D', found the end of the file"},
        {"M MENU\n",
         "t.rc:1: expected BEGIN or '{' to start the MENU 'M', found the end of the file"},
        {"STRINGTABLE\nBEGIN\n1, \"a\"\n",
         "t.rc:3: expected END to close the STRINGTABLE of line 1, found the end of the file"},
        {"M MENU\nBEGIN\nPOPUP \"x\"\nBEGIN\nEND\n",
         "t.rc:5: expected END to close the MENU 'M' of line 1, found the end of the file"},
        {"/* never closed\nD DIALOG\n",
         "t.rc:1: expected '*/' to end the comment that starts here"},
        // String tables.
        {"STRINGTABLE BEGIN 1, \"a\" 1, \"b\" END\n",
         "t.rc:1: expected a string id not used before, found 1 again"},
        {"STRINGTABLE BEGIN 1, \"" + std::string(256, 'x') + "\" END\n",
         "t.rc:1: expected at most 255 characters in string 1, found 256"},
        {"STRINGTABLE BEGIN 1, 2 END\n",
         "t.rc:1: expected the text of string 1 in double quotes, found '2'"},
        // Dialog limits and duplicates.
        {manyControls(256), "t.rc:258: expected at most 255 controls in the DIALOG 'D'"},
        {"D DIALOG 0,0,9,9 BEGIN END\nd DIALOG 0,0,9,9 BEGIN END\n",
         "t.rc:2: expected a dialog name not used before, found 'd' again"},
        // The preprocessor.
        {"#include \"missing.h\"\n",
         "t.rc:1: expected an existing file to include, cannot find 'missing.h'"},
        {"\n#include missing.h\n", "t.rc:2: expected \"file\" or <file> after #include"},
        {"#include \"bad.h\"\n", "bad.h:2: expected an expression after #if"},
        {"#include \"loop.h\"\n",
         "loop.h:1: expected at most 16 nested #include levels (does a file include itself?)"},
        {"#endif\n", "t.rc:1: expected #if, #ifdef or #ifndef before #endif"},
        {"#ifdef X\n#else\n#else\n#endif\n", "t.rc:3: expected #endif after #else, found #else"},
        {"\n#ifndef X\n", "t.rc:2: expected #endif to end this #ifndef"},
        {"#ifdef\n#endif\n", "t.rc:1: expected a macro name after #ifdef"},
        {"#define\n", "t.rc:1: expected a macro name after #define"},
        {"#define F(a,\n", "t.rc:1: expected ')' to end the parameters of 'F'"},
        {"#error stop here\n", "t.rc:1: #error stop here"},
        {"#warning x\n",
         "t.rc:1: expected a directive (#include, #define, #undef, #if, #ifdef, #ifndef, #elif, "
         "#else, #endif, #error, #pragma), found #warning"},
        {"#if 1 +\n#endif\n", "t.rc:1: expected a value at the end of the #if expression"},
        {"#if 1 / 0\n#endif\n", "t.rc:1: expected a divisor other than 0 in the #if expression"},
        {"#define F(a, b) a\nSTRINGTABLE BEGIN F(1), \"x\" END\n",
         "t.rc:2: expected 2 arguments for 'F', found 1"},
        {"#define F(a) #a\nSTRINGTABLE BEGIN F(1), \"x\" END\n",
         "t.rc:2: the macro 'F' uses # or ##, which the reader does not support"},
    };
    for (const Case& c : cases) {
        // The rows have no names, so the script itself tells which one failed.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(errorOf(c.text), c.message);
    }
}

// The counterpart to the table: without it, a reader that refused each script could go unnoticed
// here. It also shows that a macro from an included file reaches the script, as ID_OK must become
// 1 to serve as a string id.
TEST(ResourceErrors, AValidScriptWithAnIncludedHeaderHasNone) {
    EXPECT_EQ(errorOf("#include \"ids.h\"\nSTRINGTABLE BEGIN ID_OK, \"x\" END\n"), "(no error)");
}
