// The resource script reader, last stage: the resource statements.
//
// Statements read (keywords in any case; BEGIN/END or braces):
//   name DIALOG [load/memory options] x, y, cx, cy
//       [STYLE expr] [CAPTION "text"] [FONT size, "face"] [CLASS name]
//       [MENU name]
//   BEGIN controls END
//   name MENU [options] BEGIN MENUITEM / POPUP ... END
//   STRINGTABLE [options] BEGIN id[,] "text" ... END
//   name ICON|CURSOR|BITMAP|FONT [options] file    (recorded, not loaded)
// Options are PRELOAD, LOADONCALL, FIXED, MOVEABLE, DISCARDABLE, PURE and
// IMPURE; they mean nothing here.
//
// Numbers: every number field is an expression of numbers and names, with
// `+ - | &` (one precedence, left to right, as the resource compiler takes
// them), `* /` (binding tighter), unary `-` and `~`, parentheses and NOT.
// `NOT x` clears the bits of x from what the expression has built so far,
// starting from the statement's default style: `PUSHBUTTON "x", 1, 0, 0, 9,
// 9, NOT WS_TABSTOP` is a push button without WS_TABSTOP, and
// `CONTROL "", 2, "BUTTON", NOT WS_VISIBLE, ...` a hidden one. Ids and
// coordinates are 16 bits: -1 as an id is 0xFFFF.
//
// Styles: the dialog's style is STYLE's value (WS_POPUP | WS_BORDER |
// WS_SYSMENU without one); a CAPTION statement adds WS_CAPTION and a FONT
// statement DS_SETFONT, as the resource compiler does. Every control gets
// WS_CHILD | WS_VISIBLE and the default style of its statement, then the
// optional style argument:
//   LTEXT, RTEXT, CTEXT        STATIC    SS_LEFT / SS_RIGHT / SS_CENTER | WS_GROUP
//   PUSHBUTTON, DEFPUSHBUTTON  BUTTON    BS_PUSHBUTTON / BS_DEFPUSHBUTTON | WS_TABSTOP
//   CHECKBOX, AUTOCHECKBOX     BUTTON    BS_CHECKBOX / BS_AUTOCHECKBOX | WS_TABSTOP
//   STATE3, AUTO3STATE         BUTTON    BS_3STATE / BS_AUTO3STATE | WS_TABSTOP
//   RADIOBUTTON,               BUTTON    BS_RADIOBUTTON / BS_AUTORADIOBUTTON | WS_TABSTOP
//     AUTORADIOBUTTON
//   GROUPBOX                   BUTTON    BS_GROUPBOX
//   EDITTEXT                   EDIT      ES_LEFT | WS_BORDER | WS_TABSTOP
//   LISTBOX                    LISTBOX   LBS_NOTIFY | WS_BORDER | WS_VSCROLL
//   COMBOBOX                   COMBOBOX  CBS_SIMPLE | WS_TABSTOP
//   SCROLLBAR                  SCROLLBAR SBS_HORZ
//   ICON                       STATIC    SS_ICON
//   CONTROL                    (given)   nothing more: the style argument is required
// A Win16 template holds at most 255 controls; a Win16 string table entry
// at most 255 characters. Two dialogs (or menus) of one name, or two
// strings of one id, are errors, as the second could never be found.
#include <windows.h>

#include "kernel/collation.h"
#include "kernel/resources.h"
#include "kernel/resources_preprocessor.h"

namespace win16::kernel {

namespace {

using rc::describe;
using rc::Token;
using rc::TokenKind;

// An expression's value: bits to set and bits to clear (NOT), applied in
// order, so that a style can start from a default.
struct Value {
    uint32_t set = 0;
    uint32_t clear = 0;
    // Clearing comes before setting, so a bit found in both ends up set. With base 0x50010000
    // (PUSHBUTTON's default style), clear 0x00010000 from NOT WS_TABSTOP and set 0, the result is
    // 0x50000000.
    uint32_t apply(uint32_t base) const { return (base & ~clear) | set; }
};

// Which arguments control() looks for: Text needs a quoted text, NoText goes straight to the id,
// Icon may end after y, and Control has a class and a style between the id and x.
enum class Form { Text, NoText, Icon, Control };

// One row per control statement. The style holds just the statement's own bits; control() adds
// WS_CHILD | WS_VISIBLE to them.
struct ControlKind {
    const char* keyword;
    Form form;
    const char* className;
    DWORD style;
};

// control() walks the whole table without stopping at a match, so two rows must not share a
// keyword: the later one would win. The empty class of CONTROL is replaced by the class read from
// the script.
constexpr ControlKind controlKinds[] = {
    {"LTEXT", Form::Text, "STATIC", SS_LEFT | WS_GROUP},
    {"RTEXT", Form::Text, "STATIC", SS_RIGHT | WS_GROUP},
    {"CTEXT", Form::Text, "STATIC", SS_CENTER | WS_GROUP},
    {"PUSHBUTTON", Form::Text, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP},
    {"DEFPUSHBUTTON", Form::Text, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"CHECKBOX", Form::Text, "BUTTON", BS_CHECKBOX | WS_TABSTOP},
    {"AUTOCHECKBOX", Form::Text, "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP},
    {"STATE3", Form::Text, "BUTTON", BS_3STATE | WS_TABSTOP},
    {"AUTO3STATE", Form::Text, "BUTTON", BS_AUTO3STATE | WS_TABSTOP},
    {"RADIOBUTTON", Form::Text, "BUTTON", BS_RADIOBUTTON | WS_TABSTOP},
    {"AUTORADIOBUTTON", Form::Text, "BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP},
    {"GROUPBOX", Form::Text, "BUTTON", BS_GROUPBOX},
    {"EDITTEXT", Form::NoText, "EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP},
    {"LISTBOX", Form::NoText, "LISTBOX", LBS_NOTIFY | WS_BORDER | WS_VSCROLL},
    {"COMBOBOX", Form::NoText, "COMBOBOX", CBS_SIMPLE | WS_TABSTOP},
    {"SCROLLBAR", Form::NoText, "SCROLLBAR", SBS_HORZ},
    {"ICON", Form::Icon, "STATIC", SS_ICON},
    {"CONTROL", Form::Control, "", 0},
};

constexpr const char* predefinedClasses[] = {"BUTTON",  "EDIT",      "STATIC",
                                             "LISTBOX", "SCROLLBAR", "COMBOBOX"};

constexpr const char* memoryOptions[] = {"PRELOAD",     "LOADONCALL", "FIXED", "MOVEABLE",
                                         "DISCARDABLE", "PURE",       "IMPURE"};

// Both limits are the largest value of one byte, which is what a Win16 template has for its
// control count and a Win16 string table for the length before a string.
constexpr size_t maxControls = 255;
constexpr size_t maxStringLength = 255;

// Ends a decoded string at its first NUL, as a C string ends: "ab\0cd" becomes "ab". Without a
// NUL, find() returns npos and substr() copies the whole string.
std::string cut(const std::string& s) {
    return s.substr(0, s.find('\0'));
}

// Recursive descent over the finished token list, with pos_ as the single cursor. The accept
// methods move it only on a match; next() and the expect methods throw when the input does not
// fit. Results gather in the public members and are complete once run() has returned. The token
// list is held by reference and not changed here, which is why methods may keep Token references
// and pointers while they read on.
class Parser {
  public:
    // endFile and endLine are the place to report when the tokens run out, as there is no token
    // left then to take a position from.
    Parser(std::vector<Token>& tokens, std::string endFile, int endLine)
        : tokens_(tokens), endFile_(std::move(endFile)), endLine_(endLine) {}

    // A call of statement() either consumes at least one token or throws, so the loop comes to an
    // end.
    void run() {
        while (!atEnd())
            statement();
    }

    std::vector<DialogTemplate> dialogs;
    std::vector<MenuTemplate> menus;
    std::map<UINT, std::string> strings;
    std::vector<FileResource> files;

  private:
    // ---- tokens ---------------------------------------------------------

    bool atEnd() const { return pos_ >= tokens_.size(); }
    const Token* peek() const { return atEnd() ? nullptr : &tokens_[pos_]; }
    // Takes the next token whatever its kind; checking it is the caller's job. The text in
    // `expected` is used just for the message at the end of the input.
    const Token& next(const std::string& expected) {
        if (atEnd())
            rc::fail(endFile_, endLine_, "expected " + expected + ", found the end of the file");
        return tokens_[pos_++];
    }
    // Reports the token at the cursor, so it must be called before that token is consumed. Where
    // the token has already been taken, the methods call rc::fail with the token itself.
    [[noreturn]] void failHere(const std::string& expected) {
        if (atEnd())
            rc::fail(endFile_, endLine_, "expected " + expected + ", found the end of the file");
        rc::fail(tokens_[pos_], "expected " + expected + ", found " + describe(tokens_[pos_]));
    }

    // Accepts null, so the result of peek() can be passed in at the end of the input. A quoted
    // "BEGIN" is a String token and does not count as the keyword.
    static bool isKeyword(const Token* t, std::string_view word) {
        return t && t->kind == TokenKind::Identifier && equalsIgnoreCase(t->text, word);
    }
    bool acceptKeyword(std::string_view word) {
        if (!isKeyword(peek(), word))
            return false;
        ++pos_;
        return true;
    }
    bool acceptPunct(std::string_view p) {
        if (!peek() || !peek()->isPunct(p))
            return false;
        ++pos_;
        return true;
    }
    void expectComma(const std::string& after) {
        if (!acceptPunct(","))
            failHere("',' after " + after);
    }
    bool acceptBegin() { return acceptKeyword("BEGIN") || acceptPunct("{"); }
    bool acceptEnd() { return acceptKeyword("END") || acceptPunct("}"); }
    void expectBegin(const std::string& what) {
        if (!acceptBegin())
            failHere("BEGIN or '{' to start " + what);
    }

    // Options may come in any order and repeat, so the list is gone through again until a whole
    // pass takes nothing. For DISCARDABLE PRELOAD the first pass takes DISCARDABLE, the second
    // PRELOAD, and the third ends the loop.
    void skipMemoryOptions() {
        for (bool more = true; more;) {
            more = false;
            for (const char* option : memoryOptions)
                if (acceptKeyword(option))
                    more = true;
        }
    }

    // ---- numbers ----------------------------------------------------------

    // Counts one level of nesting (a parenthesis, a unary operator, a
    // POPUP) while it lives; the parser recurses once for each.
    class Nest {
      public:
        Nest(Parser& p, const Token& at, const char* what) : p_(p) {
            if (++p_.nesting_ > maxNesting)
                rc::fail(at, "expected at most " + std::to_string(maxNesting) + " nested " + what);
        }
        ~Nest() { --p_.nesting_; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;

      private:
        Parser& p_;
    };
    // One counter serves expressions and popups together: with ten popups open, an expression
    // inside them has 246 levels left.
    static constexpr int maxNesting = 256;
    int nesting_ = 0;

    // Reads one operand with its prefix operators. A prefix operator calls primary() again, not
    // expression(), so it binds to the nearest operand: -2 * 3 is (-2) * 3. Parentheses go back to
    // expression(), which is how a looser operator gets inside.
    Value primary(const std::string& what) {
        const Token& t = next(what);
        Nest nest(*this, t, "parentheses and operators in an expression");
        if (t.kind == TokenKind::Number) {
            if (!t.numberOk)
                rc::fail(t, "expected a number, found " + describe(t));
            return {t.number, 0};
        }
        if (t.isPunct("(")) {
            Value v = expression(what);
            if (!acceptPunct(")"))
                failHere("')' to close the '(' of " + what);
            return v;
        }
        // The arithmetic is on 32 unsigned bits and wraps: -1 becomes 0xFFFFFFFF, which word()
        // cuts to 0xFFFF and coordinate() reads as -1 again.
        if (t.isPunct("-"))
            return {0u - primary(what).set, 0};
        if (t.isPunct("~"))
            return {~primary(what).set, 0};
        // The operand's bits become bits to clear, and nothing is set. NOT WS_TABSTOP | WS_GROUP
        // clears the first and sets the second, while NOT (WS_TABSTOP | WS_GROUP) clears both.
        if (isKeyword(&t, "NOT"))
            return {0, primary(what).set};
        // Macros were expanded before parsing, so a name still standing here was not replaced by a
        // number. It gets a message of its own, because a forgotten #include or #define is the
        // likely reason.
        if (t.kind == TokenKind::Identifier)
            rc::fail(t, "expected " + what + ", found the unknown name " + describe(t) +
                            " (not a #define, nor a constant of an included <windows.h>)");
        rc::fail(t, "expected " + what + ", found " + describe(t));
    }

    Value product(const std::string& what) {
        Value v = primary(what);
        for (;;) {
            const Token* t = peek();
            if (!t || !(t->isPunct("*") || t->isPunct("/")))
                return v;
            // t keeps pointing at the operator after the cursor has moved on; it selects the
            // operation below and gives the position for a zero divisor.
            ++pos_;
            Value r = primary(what);
            if (t->text == "/" && r.set == 0)
                rc::fail(*t, "expected a divisor other than 0");
            v.set = t->text == "*" ? v.set * r.set : v.set / r.set;
            v.clear |= r.clear;
        }
    }

    // The four operators share one loop and so group from the left: 1 | 2 & 2 is (1 | 2) & 2 = 2,
    // where C would give 3.
    Value expression(const std::string& what) {
        Value v = product(what);
        for (;;) {
            const Token* t = peek();
            if (!t || !(t->isPunct("|") || t->isPunct("&") || t->isPunct("+") || t->isPunct("-")))
                return v;
            ++pos_;
            Value r = product(what);
            if (t->text == "|") {
                // The later operand wins in both directions: a bit it clears leaves the set bits,
                // and a bit it sets leaves the bits to clear. WS_BORDER | NOT WS_BORDER ends with
                // the bit cleared, NOT WS_BORDER | WS_BORDER with it set.
                v = {(v.set & ~r.clear) | r.set, (v.clear & ~r.set) | r.clear};
            } else {
                v.set = t->text == "&"   ? v.set & r.set
                        : t->text == "+" ? v.set + r.set
                                         : v.set - r.set;
                v.clear |= r.clear;
            }
        }
    }

    // For fields without a default value: the expression is applied to 0, so a NOT can remove
    // nothing but bits set earlier in the same expression.
    uint32_t number(const std::string& what) { return expression(what).apply(0); }
    WORD word(const std::string& what) { return WORD(number(what)); }
    // Keeps the low 16 bits and reads them as signed: 65535 gives -1 and 40000 gives -25536.
    int coordinate(const std::string& what) { return int(int16_t(uint16_t(number(what)))); }

    // ---- names and texts -----------------------------------------------

    // A resource's name: a number (kept as its decimal digits), a name or a
    // quoted name.
    std::string resourceName(const std::string& what) {
        // Takes exactly one token and no expression, so the keyword after a name is left for the
        // caller. A number keeps its low 16 bits: 65537 gives "1". As the result is a plain
        // string, the number 1 and the quoted "1" are the same name.
        const Token& t = next(what);
        if (t.kind == TokenKind::Number) {
            if (!t.numberOk)
                rc::fail(t, "expected a number, found " + describe(t));
            return std::to_string(WORD(t.number));
        }
        if (t.kind == TokenKind::Identifier)
            return t.text;
        if (t.kind == TokenKind::String)
            return cut(t.value);
        rc::fail(t, "expected " + what + ", found " + describe(t));
    }

    // Returns the decoded bytes whole. Callers that need the text to end at a NUL pass it through
    // cut(); stringTable() does not, so its strings keep what follows a NUL.
    std::string text(const std::string& what) {
        const Token& t = next(what);
        if (t.kind != TokenKind::String)
            rc::fail(t, "expected " + what + " in double quotes, found " + describe(t));
        return t.value;
    }

    // A control's text that may also be a resource number or name (icons).
    std::string textOrResource(const std::string& what) {
        // The first token decides. A string or a name is taken as it stands; everything else is
        // read as a 16-bit expression and written with a leading #, so 101 becomes "#101". NOT
        // looks like a name but is an operator, so it goes to the expression.
        const Token* t = peek();
        if (t && t->kind == TokenKind::String)
            return cut(next(what).value);
        if (t && t->kind == TokenKind::Identifier && !isKeyword(t, "NOT"))
            return next(what).text;
        return "#" + std::to_string(word(what));
    }

    // A file name: quoted, or the tokens that follow each other without a
    // blank on one line (orvo.ico, ..\res\orvo.ico).
    std::string fileName() {
        const Token* t = peek();
        if (!t)
            failHere("a file name");
        if (t->kind == TokenKind::String)
            return next("a file name").value;
        std::string name = next("a file name").text;
        // An unquoted name stops at a blank: of `my icon.ico` just `my` is taken, and `icon` is
        // then read as the start of the next statement. Such names need quotes.
        while (peek() && !peek()->spaceBefore && peek()->line == t->line && peek()->file == t->file)
            name += next("a file name").text;
        return name;
    }

    // ---- statements -------------------------------------------------------

    void statement() {
        // Tested first, because this statement begins with its keyword and has no name before it.
        // A resource called STRINGTABLE therefore needs quotes.
        if (acceptKeyword("STRINGTABLE")) {
            stringTable();
            return;
        }
        const Token& first = *peek();
        if (first.kind != TokenKind::Identifier && first.kind != TokenKind::Number &&
            first.kind != TokenKind::String)
            failHere("a resource statement (name DIALOG, name MENU, STRINGTABLE ...)");
        std::string name = resourceName("a resource name");
        // Null when the name was the last token. isKeyword() accepts that, and the final
        // failHere() then reports the end of the file.
        const Token* type = peek();
        if (acceptKeyword("DIALOG"))
            dialog(name, first);
        else if (acceptKeyword("MENU"))
            menu(name, first);
        else if (isKeyword(type, "ICON") || isKeyword(type, "CURSOR") ||
                 isKeyword(type, "BITMAP") || isKeyword(type, "FONT")) {
            // The type is stored in capitals, so that icon, Icon and ICON are recorded alike.
            std::string kind = next("a resource type").text;
            for (char& c : kind)
                c = char(ansiUpper(static_cast<unsigned char>(c)));
            skipMemoryOptions();
            files.push_back({kind, name, fileName()});
        } else {
            failHere("a resource type (DIALOG, MENU, ICON, CURSOR, BITMAP or FONT) after " +
                     describe(first));
        }
    }

    // Reads what follows the keyword DIALOG. `at` is the token of the name and serves the
    // messages. The template is added to `dialogs` after its END has been read, so a dialog is
    // compared with the finished ones before it; About and ABOUT count as one name.
    void dialog(const std::string& name, const Token& at) {
        for (const DialogTemplate& d : dialogs)
            if (equalsIgnoreCase(d.name, name))
                rc::fail(at, "expected a dialog name not used before, found " + describe(at) +
                                 " again");
        DialogTemplate d;
        d.name = name;
        skipMemoryOptions();
        d.x = coordinate("the dialog's x");
        expectComma("the dialog's x");
        d.y = coordinate("the dialog's y");
        expectComma("the dialog's y");
        d.cx = coordinate("the dialog's width");
        expectComma("the dialog's width");
        d.cy = coordinate("the dialog's height");

        // These statements come in any order and may repeat, the last one counting. CAPTION and
        // FONT are therefore just noted here and their style bits added after the loop; set at
        // once, they would be lost to a STYLE further down.
        std::optional<DWORD> style;
        bool caption = false, font = false;
        while (!acceptBegin()) {
            if (acceptKeyword("STYLE")) {
                style = number("the dialog's style");
            } else if (acceptKeyword("CAPTION")) {
                d.caption = cut(text("the caption"));
                caption = true;
            } else if (acceptKeyword("FONT")) {
                d.pointSize = word("the font's point size");
                expectComma("the font's point size");
                d.faceName = cut(text("the font's face name"));
                font = true;
            } else if (acceptKeyword("CLASS")) {
                d.className = resourceName("the dialog's class name");
            } else if (acceptKeyword("MENU")) {
                d.menu = resourceName("the dialog's menu name");
            } else {
                failHere("STYLE, CAPTION, FONT, CLASS, MENU or BEGIN in the DIALOG " +
                         describe(at));
            }
        }
        // Without STYLE the value is 0x80880000; a CAPTION makes it 0x80C80000, and a FONT on top
        // of that 0x80C80040. Both additions apply to an explicit STYLE too.
        d.style = style.value_or(WS_POPUP | WS_BORDER | WS_SYSMENU);
        if (caption)
            d.style |= WS_CAPTION;
        if (font)
            d.style |= DS_SETFONT;

        while (!acceptEnd()) {
            // control() reads the token at the cursor without testing for the end, so the test has
            // to be made here. It also lets the message name the dialog and the line it began on.
            if (atEnd())
                rc::fail(endFile_, endLine_,
                         "expected END to close the DIALOG " + describe(at) + " of line " +
                             std::to_string(at.line) + ", found the end of the file");
            d.controls.push_back(control(at));
            // The count is tested after the control has been read, so the error stands at the last
            // token of control number 256.
            if (d.controls.size() > maxControls)
                rc::fail(tokens_[pos_ - 1],
                         "expected at most 255 controls in the DIALOG " + describe(at));
        }
        dialogs.push_back(std::move(d));
    }

    // Reads one control from its keyword to its last argument; the caller has made sure that a
    // token is there. The arguments are [text,] id, [class, style,] x, y, cx, cy [, style], and
    // the form of the table row decides which of the bracketed parts apply.
    DialogControl control(const Token& dialogName) {
        const Token& keyword = *peek();
        const ControlKind* kind = nullptr;
        for (const ControlKind& k : controlKinds)
            if (isKeyword(&keyword, k.keyword))
                kind = &k;
        if (!kind)
            failHere("a control statement (LTEXT, PUSHBUTTON, EDITTEXT, CONTROL ...) or END in "
                     "the DIALOG " +
                     describe(dialogName));
        ++pos_;
        std::string what = std::string("the ") + kind->keyword + "'s ";

        DialogControl c;
        c.className = kind->className;
        // The style argument is applied to this value instead of 0, which is what lets NOT take
        // away a default bit. PUSHBUTTON starts from 0x50010000, and NOT WS_VISIBLE leaves
        // 0x40010000.
        DWORD base = WS_CHILD | WS_VISIBLE | kind->style;
        if (kind->form == Form::Text) {
            c.text = cut(text(what + "text"));
            expectComma(what + "text");
        } else if (kind->form == Form::Icon || kind->form == Form::Control) {
            c.text = textOrResource(what + "text");
            expectComma(what + "text");
        }
        c.id = word(what + "id");
        expectComma(what + "id");
        if (kind->form == Form::Control) {
            c.className = controlClass(what + "class");
            expectComma(what + "class");
            c.style = expression(what + "style").apply(base);
            expectComma(what + "style");
        }
        c.x = coordinate(what + "x");
        expectComma(what + "x");
        c.y = coordinate(what + "y");
        if (kind->form == Form::Icon) {
            // ICON text, id, x, y [, cx, cy [, style]]: the icon sizes itself.
            c.style = base;
            // Width and height come as a pair: after this comma both are required, and a style can
            // follow only behind them. Without them cx and cy stay as DialogControl initializes
            // them.
            if (acceptPunct(",")) {
                c.cx = coordinate(what + "width");
                expectComma(what + "width");
                c.cy = coordinate(what + "height");
                if (acceptPunct(","))
                    c.style = expression(what + "style").apply(base);
            }
            return c;
        }
        expectComma(what + "y");
        c.cx = coordinate(what + "width");
        expectComma(what + "width");
        c.cy = coordinate(what + "height");
        // CONTROL read its required style before x, so it must be left out here or the base style
        // would replace it.
        if (kind->form != Form::Control)
            c.style = acceptPunct(",") ? expression(what + "style").apply(base) : base;
        return c;
    }

    std::string controlClass(const std::string& what) {
        const Token& t = next(what);
        std::string name;
        if (t.kind == TokenKind::String)
            name = cut(t.value);
        else if (t.kind == TokenKind::Identifier)
            name = t.text;
        else
            rc::fail(t, "expected " + what + ", found " + describe(t));
        // Quoted and unquoted names are both looked up first, and the table's spelling is
        // returned, so "Button" and BUTTON give the same class. Past this loop only a quoted name
        // is accepted, as the name of some other window class.
        for (const char* predefined : predefinedClasses)
            if (equalsIgnoreCase(name, predefined))
                return predefined;
        if (t.kind == TokenKind::Identifier)
            rc::fail(t, "expected " + what +
                            " (BUTTON, EDIT, STATIC, LISTBOX, SCROLLBAR, COMBOBOX or a quoted "
                            "name), found " +
                            describe(t));
        return name;
    }

    void menu(const std::string& name, const Token& at) {
        // Menus are compared with menus alone, so a dialog and a menu may have the same name.
        for (const MenuTemplate& m : menus)
            if (equalsIgnoreCase(m.name, name))
                rc::fail(at,
                         "expected a menu name not used before, found " + describe(at) + " again");
        MenuTemplate m;
        m.name = name;
        skipMemoryOptions();
        expectBegin("the MENU " + describe(at));
        m.items = menuItems(at, "MENU");
        menus.push_back(std::move(m));
    }

    // Reads items up to and including the END that closes `owner`; the caller has already read the
    // BEGIN. It calls itself for a POPUP and passes that popup's title as the new owner, so a
    // missing END is reported for the innermost menu still open.
    std::vector<MenuItem> menuItems(const Token& owner, const std::string& ownerKind) {
        std::vector<MenuItem> items;
        while (!acceptEnd()) {
            if (atEnd())
                rc::fail(endFile_, endLine_,
                         "expected END to close the " + ownerKind + " " + describe(owner) +
                             " of line " + std::to_string(owner.line) +
                             ", found the end of the file");
            MenuItem item;
            if (acceptKeyword("MENUITEM")) {
                // A separator takes no text, id or options; the next token has to begin another
                // item or be the END.
                if (acceptKeyword("SEPARATOR")) {
                    item.flags = MF_SEPARATOR;
                } else {
                    item.text = cut(text("the MENUITEM's text"));
                    expectComma("the MENUITEM's text");
                    item.id = word("the MENUITEM's id");
                    item.flags = menuOptions();
                }
            } else if (isKeyword(peek(), "POPUP")) {
                const Token& popup = next("POPUP");
                // Lives until the nested menuItems() call below has returned, so the popup is
                // counted for as long as it is open.
                Nest nest(*this, popup, "POPUP menus");
                // Has to come before the dereference on the next line, as peek() is null at the
                // end of the input.
                if (atEnd())
                    failHere("the POPUP's text");
                const Token& title = *peek();
                item.text = cut(text("the POPUP's text"));
                item.flags = MF_POPUP | menuOptions();
                expectBegin("the POPUP " + describe(title));
                item.items = menuItems(title, "POPUP");
                (void)popup;
            } else {
                failHere("MENUITEM, POPUP or END in the " + ownerKind + " " + describe(owner));
            }
            items.push_back(std::move(item));
        }
        return items;
    }

    // Reads options separated by commas or just blanks. A comma is taken on trial: if no option
    // follows, the cursor goes back to it, and the caller's next check reports it. `, GRAYED,
    // CHECKED` gives MF_GRAYED | MF_CHECKED, which is 0x0009.
    UINT menuOptions() {
        static constexpr std::pair<const char*, UINT> options[] = {
            {"CHECKED", MF_CHECKED},           {"GRAYED", MF_GRAYED},
            {"INACTIVE", MF_DISABLED},         {"HELP", MF_HELP},
            {"MENUBARBREAK", MF_MENUBARBREAK}, {"MENUBREAK", MF_MENUBREAK}};
        UINT flags = 0;
        for (;;) {
            size_t save = pos_;
            acceptPunct(",");
            bool found = false;
            for (const auto& [word, flag] : options)
                if (acceptKeyword(word)) {
                    flags |= flag;
                    found = true;
                }
            if (!found) {
                pos_ = save;
                return flags;
            }
        }
    }

    void stringTable() {
        // The STRINGTABLE keyword that statement() has just accepted, kept for its line number.
        const Token& at = tokens_[pos_ - 1];
        skipMemoryOptions();
        expectBegin("the STRINGTABLE");
        while (!acceptEnd()) {
            if (atEnd())
                rc::fail(endFile_, endLine_,
                         "expected END to close the STRINGTABLE of line " +
                             std::to_string(at.line) + ", found the end of the file");
            const Token& idToken = *peek();
            WORD id = word("a string id or END");
            // The comma can be left out because a string is no operator: the id's expression ends
            // in front of it by itself.
            acceptPunct(",");
            // At the end of the input idToken merely gives the reference something to refer to;
            // the call of text() below then fails.
            const Token& textToken = *(peek() ? peek() : &idToken);
            std::string value = text("the text of string " + std::to_string(id));
            // The limit counts decoded bytes, so an escape such as \n counts as one.
            if (value.size() > maxStringLength)
                rc::fail(textToken, "expected at most 255 characters in string " +
                                        std::to_string(id) + ", found " +
                                        std::to_string(value.size()));
            // emplace() leaves an existing entry alone and says so in `second`. The map is shared
            // by the script's string tables and its ids have been cut to 16 bits, so 65537 clashes
            // with 1 even from another table.
            if (!strings.emplace(id, std::move(value)).second)
                rc::fail(idToken, "expected a string id not used before, found " +
                                      std::to_string(id) + " again");
        }
    }

    std::vector<Token>& tokens_;
    std::string endFile_;
    int endLine_;
    size_t pos_ = 0;
};

} // namespace

// Runs the two stages one after the other. The preprocessor has to finish first, as its end
// position is set during run(), and has to stay alive while the parser works, as the parser refers
// to its token list. An error leaves as an exception, so no half-read script is returned.
ResourceScript ResourceScript::parse(std::string_view text, const std::string& fileName,
                                     const IncludeResolver& includes) {
    rc::Preprocessor preprocessor(includes);
    preprocessor.run(text, fileName);
    Parser parser(preprocessor.output(), preprocessor.endFile(), preprocessor.endLine());
    parser.run();
    ResourceScript script;
    script.dialogs_ = std::move(parser.dialogs);
    script.menus_ = std::move(parser.menus);
    script.strings_ = std::move(parser.strings);
    script.files_ = std::move(parser.files);
    return script;
}

} // namespace win16::kernel
