/*
 * Turns a script and the files it includes into one flat list of tokens with the macros already
 * replaced, ready for the parser. Each file is read line by line: a directive changes the macro
 * table or the file's stack of open conditions, and other lines of an active block are cut into
 * tokens and expanded into the output. The macro table and the output are shared by the nested
 * files, so a definition holds from its line onwards, across file borders. Conditions go through
 * the same expansion and then to a small evaluator with 64-bit arithmetic. Errors carry the
 * position in the script where a macro was used, not where it was defined.
 */
#include "kernel/resources_preprocessor.h"

#include <algorithm>

#include "kernel/collation.h"
#include "kernel/resources_constants.h"

namespace win16::kernel::rc {

namespace {

// The file given to run() has depth 0, so depths 0 to 15 are possible. A file that includes itself
// without a guard ends at this limit instead of using up the stack.
constexpr int maxIncludeDepth = 16;
// Parentheses, unary operators and ?: nested in one #if expression; the
// evaluator recurses once for each.
constexpr int maxIfNesting = 256;

// The carriage return counts as a blank, so one left at the end of a line does not become part of
// a directive's arguments.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\r';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Both kinds of slash count: sys\windows.h and sys/windows.h give windows.h. Without a slash the
// whole path is the name.
std::string_view baseName(std::string_view path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool endsWithIgnoreCase(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() &&
           equalsIgnoreCase(s.substr(s.size() - suffix.size()), suffix);
}

// Makes a number token that takes the place of `at` in the token list. It copies the position and
// the blank, so that later messages still point into the script.
Token numberToken(long long value, const Token& at) {
    Token t;
    t.kind = TokenKind::Number;
    t.text = std::to_string(value);
    t.number = uint32_t(value);
    t.file = at.file;
    t.line = at.line;
    t.spaceBefore = at.spaceBefore;
    return t;
}

// Recursive descent over C's operators, loosest first.
class IfEvaluator {
  public:
    // Keeps references, so the tokens and the file name must outlive the evaluator; both callers
    // use it as a temporary. `strict` decides what a leftover name means: 0, as in a C #if, or an
    // error, which macroValue() relies on to recognize text that is not a number.
    IfEvaluator(const std::vector<Token>& tokens, const std::string& file, int line, bool strict)
        : tokens_(tokens), file_(file), line_(line), strict_(strict) {}

    // The tokens have been expanded before, so the list can also be empty because of a macro
    // without a body: after `#define X`, the line `#if X` fails here.
    long long run() {
        if (tokens_.empty())
            fail(file_, line_, "expected an expression after #if");
        long long v = conditional();
        if (pos_ < tokens_.size())
            fail(file_, line_,
                 "expected the end of the expression, found " + describe(tokens_[pos_]));
        return v;
    }

  private:
    // Counts one level of nesting while it lives.
    class Nest {
      public:
        // A parenthesis costs far more stack than one call, since it passes through conditional(),
        // eleven calls of binary() and unary(). The limit keeps a long row of them from exhausting
        // the stack.
        explicit Nest(IfEvaluator& e) : e_(e) {
            if (++e_.nesting_ > maxIfNesting)
                fail(e_.file_, e_.line_,
                     "expected at most " + std::to_string(maxIfNesting) +
                         " nested parentheses and operators in the #if expression");
        }
        ~Nest() { --e_.nesting_; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;

      private:
        IfEvaluator& e_;
    };

    bool accept(std::string_view op) {
        if (pos_ < tokens_.size() && tokens_[pos_].isPunct(op)) {
            ++pos_;
            return true;
        }
        return false;
    }

    // The second and third operands are read by conditional() itself, so ?: groups from the right:
    // 1 ? 2 : 0 ? 3 : 4 is 1 ? 2 : (0 ? 3 : 4) and gives 2.
    long long conditional() {
        Nest nest(*this);
        long long c = binary(0);
        if (accept("?")) {
            long long a = conditional();
            if (!accept(":"))
                fail(file_, line_, "expected ':' in the #if expression");
            long long b = conditional();
            return c ? a : b;
        }
        return c;
    }

    // Binary operators by precedence level, loosest first.
    long long binary(int level) {
        static const std::vector<std::vector<std::string_view>> levels = {{"||"},
                                                                          {"&&"},
                                                                          {"|"},
                                                                          {"^"},
                                                                          {"&"},
                                                                          {"==", "!="},
                                                                          {"<", ">", "<=", ">="},
                                                                          {"<<", ">>"},
                                                                          {"+", "-"},
                                                                          {"*", "/", "%"}};
        // One step past the tightest level there are no binary operators left, just a single
        // operand.
        if (level == int(levels.size()))
            return unary();
        long long left = binary(level + 1);
        for (;;) {
            std::string_view op;
            // isPunct() compares the whole token, so < does not match the beginning of <=, and the
            // order within a level does not matter.
            for (std::string_view candidate : levels[size_t(level)])
                if (pos_ < tokens_.size() && tokens_[pos_].isPunct(candidate))
                    op = candidate;
            if (op.empty())
                return left;
            ++pos_;
            // The right side is read one level tighter, so operators of the same level group from
            // the left: 10 - 4 - 3 first gives 6, then 3.
            long long right = binary(level + 1);
            left = apply(op, left, right);
        }
    }

    long long apply(std::string_view op, long long a, long long b) {
        if (op == "||")
            return a || b;
        if (op == "&&")
            return a && b;
        if (op == "|")
            return a | b;
        if (op == "^")
            return a ^ b;
        if (op == "&")
            return a & b;
        if (op == "==")
            return a == b;
        if (op == "!=")
            return a != b;
        if (op == "<")
            return a < b;
        if (op == ">")
            return a > b;
        if (op == "<=")
            return a <= b;
        if (op == ">=")
            return a >= b;
        // C++ leaves a shift by 64 or more undefined, so only the low six bits of the count are
        // used: 1 << 65 gives 2. The detour through the unsigned type, here and for + - *, makes a
        // result that is too large wrap, where signed overflow would be undefined.
        if (op == "<<")
            return (long long)((unsigned long long)a << (b & 63));
        if (op == ">>")
            return a >> (b & 63);
        if (op == "+")
            return (long long)((unsigned long long)a + (unsigned long long)b);
        if (op == "-")
            return (long long)((unsigned long long)a - (unsigned long long)b);
        if (op == "*")
            return (long long)((unsigned long long)a * (unsigned long long)b);
        // Only / and % get this far, and neither has a result for a divisor of 0.
        if (b == 0)
            fail(file_, line_, "expected a divisor other than 0 in the #if expression");
        // The one quotient too large for the type wraps, as the other
        // operators here do.
        if (b == -1)
            return op == "/" ? (long long)(0ull - (unsigned long long)a) : 0;
        return op == "/" ? a / b : a % b;
    }

    long long unary() {
        Nest nest(*this);
        if (accept("-"))
            return (long long)(0ull - (unsigned long long)unary());
        if (accept("+"))
            return unary();
        if (accept("~"))
            return ~unary();
        if (accept("!"))
            return !unary();
        // Goes back to the loosest level, so even a ?: can stand inside parentheses.
        if (accept("(")) {
            long long v = conditional();
            if (!accept(")"))
                fail(file_, line_, "expected ')' in the #if expression");
            return v;
        }
        if (pos_ >= tokens_.size())
            fail(file_, line_, "expected a value at the end of the #if expression");
        const Token& t = tokens_[pos_++];
        if (t.kind == TokenKind::Number) {
            if (!t.numberOk)
                fail(file_, line_, "expected a number, found " + describe(t));
            // A token's 32 unsigned bits are widened to 64 signed ones: 0xFFFFFFFF is 4294967295
            // here and not -1, while -1 < 0 is true.
            return (long long)t.number;
        }
        // A name left after expansion has no macro value. Outside strict mode it counts as 0, so
        // `#if VERSION < 2` holds when VERSION is not defined.
        if (t.kind == TokenKind::Identifier && !strict_)
            return 0;
        fail(file_, line_, "expected a value in the #if expression, found " + describe(t));
    }

    const std::vector<Token>& tokens_;
    const std::string& file_;
    int line_;
    bool strict_;
    size_t pos_ = 0;
    int nesting_ = 0;
};

} // namespace

long long evaluateIfExpression(const std::vector<Token>& tokens, const std::string& file,
                               int line) {
    return IfEvaluator(tokens, file, line, false).run();
}

// RC_INVOKED is the name by which a header shared with C code hides declarations from a resource
// compiler (#ifndef RC_INVOKED). The token has no file or line of its own; expand() gives it those
// of the place of use.
Preprocessor::Preprocessor(const IncludeResolver& includes) : includes_(includes) {
    Macro rcInvoked;
    Token one;
    one.kind = TokenKind::Number;
    one.text = "1";
    one.number = 1;
    rcInvoked.body.push_back(one);
    macros_["RC_INVOKED"] = rcInvoked;
}

// Nothing is cleared first, so the output and macros of an earlier call stay. Depth 0 marks this
// file as the outermost one.
void Preprocessor::run(std::string_view text, const std::string& fileName, bool headerRules) {
    processFile(text, fileName, headerRules, 0);
}

// The conditions are local to the call, so an #if must be closed in the file that opened it, and
// an included file cannot end its includer's block.
void Preprocessor::processFile(std::string_view text, const std::string& fileName, bool headerRules,
                               int depth) {
    auto file = std::make_shared<const std::string>(fileName);
    std::vector<LogicalLine> lines = splitLines(text, fileName);
    std::vector<Conditional> conditions;
    for (const LogicalLine& line : lines) {
        std::string_view s = trim(line.text);
        // Directives are handled before the test for an active block, because a skipped block can
        // end only if its #else and #endif are still seen.
        if (!s.empty() && s.front() == '#') {
            directive(line, s.substr(1), file, conditions, depth);
            continue;
        }
        bool active = conditions.empty() || conditions.back().active;
        // Under headerRules only directives have an effect: the C declarations of a header are
        // dropped, while its #define lines still fill the macro table.
        if (!active || headerRules || s.empty())
            continue;
        std::vector<Token> tokens = tokenize(line.text, file, line.line);
        ActiveMacros expanding;
        // Expansion happens line by line as the file is read. A macro thus has the value it had at
        // this line, whatever is defined later, and the arguments of a macro call have to end on
        // the same logical line.
        expand(tokens, output_, expanding);
    }
    if (!conditions.empty())
        fail(fileName, conditions.back().line,
             "expected #endif to end this #" + conditions.back().directive);
    if (depth == 0) {
        endFile_ = fileName;
        endLine_ = lines.empty() ? 1 : lines.back().line;
    }
}

void Preprocessor::directive(const LogicalLine& line, std::string_view rest,
                             const std::shared_ptr<const std::string>& file,
                             std::vector<Conditional>& conditions, int depth) {
    rest = trim(rest);
    size_t nameEnd = 0;
    // The name ends at the first character that is neither a letter nor an underscore, so
    // #include"a.h" and #if(X) work without a blank.
    while (nameEnd < rest.size() &&
           ((rest[nameEnd] >= 'a' && rest[nameEnd] <= 'z') ||
            (rest[nameEnd] >= 'A' && rest[nameEnd] <= 'Z') || rest[nameEnd] == '_'))
        ++nameEnd;
    std::string name(rest.substr(0, nameEnd));
    std::string_view args = trim(rest.substr(nameEnd));
    bool active = conditions.empty() || conditions.back().active;
    const std::string& fileName = *file;

    auto macroName = [&](const char* directiveName) {
        std::vector<Token> tokens = tokenize(args, file, line.line);
        if (tokens.empty() || tokens[0].kind != TokenKind::Identifier)
            fail(fileName, line.line, std::string("expected a macro name after #") + directiveName);
        return tokens[0].text;
    };

    if (name == "ifdef" || name == "ifndef" || name == "if") {
        Conditional c;
        c.outerActive = active;
        c.line = line.line;
        c.directive = name;
        if (active) {
            bool value;
            // The comparison with (name == "ifdef") below turns the answer round for #ifndef.
            if (name == "if")
                value = evaluateCondition(tokenize(args, file, line.line), file, line.line);
            else
                value = isDefined(macroName(name.c_str())) == (name == "ifdef");
            c.active = c.taken = value;
        } else {
            c.taken = true; // no branch of a skipped block is ever taken
        }
        conditions.push_back(c);
        return;
    }
    if (name == "elif" || name == "else" || name == "endif") {
        if (conditions.empty())
            fail(fileName, line.line, "expected #if, #ifdef or #ifndef before #" + name);
        Conditional& c = conditions.back();
        if (name == "endif") {
            conditions.pop_back();
            return;
        }
        if (c.sawElse)
            fail(fileName, line.line, "expected #endif after #else, found #" + name);
        if (name == "else") {
            c.sawElse = true;
            // Active only if the surrounding block is read and no earlier branch was chosen. After
            // `#if 0` and `#elif 1`, taken is true and the #else stays off.
            c.active = c.outerActive && !c.taken;
            c.taken = true;
        } else {
            // The condition is evaluated only while it can still matter. After a chosen branch, or
            // inside a skipped block, it is not even cut into tokens, so errors in it are not
            // reported.
            c.active = false;
            if (c.outerActive && !c.taken) {
                c.active = evaluateCondition(tokenize(args, file, line.line), file, line.line);
                c.taken = c.active;
            }
        }
        return;
    }
    if (!active)
        return; // other directives of a skipped block are not read
    if (name.empty()) {
        if (!rest.empty())
            fail(fileName, line.line, "expected a directive name after '#'");
        return; // the null directive
    }
    if (name == "include") {
        include(args, file, line.line, depth);
    } else if (name == "define") {
        define(args, file, line.line);
    } else if (name == "undef") {
        // Removing a name that is not defined does nothing and is no error.
        macros_.erase(macroName("undef"));
    } else if (name == "error") {
        fail(fileName, line.line, "#error " + std::string(args));
    } else if (name == "pragma") {
        // #pragma code_page(...) and the like: nothing for the reader.
    } else {
        fail(fileName, line.line,
             "expected a directive (#include, #define, #undef, #if, #ifdef, #ifndef, #elif, "
             "#else, #endif, #error, #pragma), found #" +
                 name);
    }
}

void Preprocessor::include(std::string_view rest, const std::shared_ptr<const std::string>& file,
                           int line, int depth) {
    // The name stays empty if the opening mark or its matching partner is missing, and also for
    // empty marks. The text is not expanded, so a macro cannot supply the file name.
    std::string name;
    if (!rest.empty() && (rest.front() == '"' || rest.front() == '<')) {
        size_t close = rest.find(rest.front() == '"' ? '"' : '>', 1);
        if (close != std::string_view::npos)
            name = std::string(rest.substr(1, close - 1));
    }
    if (name.empty())
        fail(*file, line, "expected \"file\" or <file> after #include");
    std::string_view base = baseName(name);
    // These headers are answered from built-in tables before the resolver is asked. The directory
    // is ignored, so a file of that name elsewhere is not read either; commdlg.h brings the
    // constants of windows.h with it.
    if (equalsIgnoreCase(base, "windows.h") || equalsIgnoreCase(base, "commdlg.h")) {
        defineBuiltins(equalsIgnoreCase(base, "commdlg.h"));
        return;
    }
    if (depth + 1 >= maxIncludeDepth)
        fail(*file, line,
             "expected at most " + std::to_string(maxIncludeDepth) +
                 " nested #include levels (does a file include itself?)");
    std::optional<std::string> text = includes_ ? includes_(name) : std::nullopt;
    if (!text)
        fail(*file, line, "expected an existing file to include, cannot find '" + name + "'");
    // The rule follows from this file's own name and is not passed down: a .dlg file included from
    // a header is still read in full.
    bool headerRules = endsWithIgnoreCase(name, ".h") || endsWithIgnoreCase(name, ".c");
    processFile(*text, name, headerRules, depth + 1);
}

void Preprocessor::define(std::string_view rest, const std::shared_ptr<const std::string>& file,
                          int line) {
    std::vector<Token> tokens = tokenize(rest, file, line);
    if (tokens.empty() || tokens[0].kind != TokenKind::Identifier)
        fail(*file, line, "expected a macro name after #define");
    if (tokens[0].text == "defined")
        fail(*file, line, "expected a macro name other than 'defined' after #define");
    Macro macro;
    size_t bodyStart = 1;
    // A blank makes the difference: `#define F(x) x` has a parameter, while `#define F (x)` is a
    // plain macro whose body starts with the parenthesis.
    if (tokens.size() > 1 && tokens[1].isPunct("(") && !tokens[1].spaceBefore) {
        macro.function = true;
        size_t i = 2;
        bool expectName = true;
        for (;; ++i) {
            if (i >= tokens.size())
                fail(*file, line, "expected ')' to end the parameters of '" + tokens[0].text + "'");
            const Token& t = tokens[i];
            // expectName alternates between names and commas. The closing parenthesis may follow a
            // name or, for F(), come at once, but not follow a comma as in F(a,).
            if (t.isPunct(")") && (!expectName || macro.params.empty()))
                break;
            if (expectName && t.kind == TokenKind::Identifier)
                macro.params.push_back(t.text);
            else if (!expectName && t.isPunct(","))
                ;
            else
                fail(*file, line,
                     "expected a parameter name of '" + tokens[0].text + "', found " + describe(t));
            expectName = !expectName;
        }
        bodyStart = i + 1;
    }
    macro.body.assign(tokens.begin() + long(bodyStart), tokens.end());
    // The body is stored unexpanded, so names in it may be defined later, as long as that happens
    // before the macro is used. A second #define of a name replaces the first without an error.
    macros_[tokens[0].text] = std::move(macro);
}

bool Preprocessor::evaluateCondition(std::vector<Token> tokens,
                                     const std::shared_ptr<const std::string>& file,
                                     int line) const {
    // `defined NAME` and `defined(NAME)` are answered before expansion.
    std::vector<Token> resolved;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        // Expansion would replace the name being asked about: after `#define X 5`, defined(X)
        // would turn into defined(5).
        if (t.kind != TokenKind::Identifier || t.text != "defined") {
            resolved.push_back(t);
            continue;
        }
        bool paren = i + 1 < tokens.size() && tokens[i + 1].isPunct("(");
        size_t nameAt = i + (paren ? 2 : 1);
        if (nameAt >= tokens.size() || tokens[nameAt].kind != TokenKind::Identifier ||
            (paren && (nameAt + 1 >= tokens.size() || !tokens[nameAt + 1].isPunct(")"))))
            fail(*file, line, "expected defined(NAME) or defined NAME in the #if expression");
        resolved.push_back(numberToken(isDefined(tokens[nameAt].text) ? 1 : 0, t));
        // Moves to the last token of the form. For defined(X) beginning at index 0, the name is at
        // 2 and i becomes 3, the closing parenthesis; the loop then steps past it.
        i = nameAt + (paren ? 1 : 0);
    }
    std::vector<Token> expanded;
    ActiveMacros expanding;
    expand(resolved, expanded, expanding);
    return evaluateIfExpression(expanded, *file, line) != 0;
}

// The constants become ordinary macros, so a script can #undef or redefine them, and including the
// header again sets them back. Like RC_INVOKED they have no position of their own.
void Preprocessor::defineBuiltins(bool commdlg) {
    auto add = [&](std::span<const BuiltinConstant> table) {
        for (const BuiltinConstant& c : table) {
            Macro m;
            Token t;
            t.kind = TokenKind::Number;
            t.text = std::to_string(c.value);
            t.number = c.value;
            m.body.push_back(t);
            macros_[c.name] = std::move(m);
        }
    };
    add(windowsConstants());
    if (commdlg)
        add(commdlgConstants());
}

// Gives the number a macro stands for, or nothing if it takes parameters, has no body or is no
// numeric expression. `(100 + 1)` gives 101. A quoted text or an unknown name makes the strict
// evaluator throw, and the catch turns that into an empty result.
std::optional<long long> Preprocessor::macroValue(const std::string& name) const {
    auto it = macros_.find(name);
    if (it == macros_.end() || it->second.function || it->second.body.empty())
        return std::nullopt;
    std::vector<Token> expanded;
    // The macro itself is marked as being expanded from the start, as its body is handed to
    // expand() directly.
    ActiveMacros expanding{&it->first};
    try {
        expand(it->second.body, expanded, expanding);
        return IfEvaluator(expanded, name, 0, true).run();
    } catch (const ResourceError&) {
        return std::nullopt;
    }
}

// Appends `in` to `out` with its macros replaced, calling itself for bodies and arguments.
// `active` holds the macros now being expanded; their names are copied unchanged, so `#define A A
// + 1` comes to an end. `site` is null for the script's own tokens, which keep their position.
void Preprocessor::expand(const std::vector<Token>& in, std::vector<Token>& out,
                          ActiveMacros& active, int depth, const Site* site) const {
    // The tokens of an expansion are where the macro was used: `site`, when
    // there is one, stands for their own file and line (the macro's body is
    // not copied to say so).
    auto placed = [&](const Token& t, size_t i) {
        Token p = t;
        if (site) {
            p.file = *site->file;
            p.line = site->line;
            if (i == 0 && site->first)
                p.spaceBefore = site->spaceBefore;
        }
        return p;
    };
    auto emit = [&](const Token& t, size_t i) {
        out.push_back(t);
        if (site) {
            Token& p = out.back();
            p.file = *site->file;
            p.line = site->line;
            // The first token takes the blank from before the macro's name, not the one from the
            // #define line. The parser's fileName() joins tokens that have no blank between them,
            // so a wrong blank here would cut a file name short.
            if (i == 0 && site->first)
                p.spaceBefore = site->spaceBefore;
        }
    };
    for (size_t i = 0; i < in.size(); ++i) {
        const Token& t = in[i];
        auto it = t.kind == TokenKind::Identifier ? macros_.find(t.text) : macros_.end();
        // A macro being expanded is named by its key in macros_: the names
        // are compared as pointers.
        if (it == macros_.end() ||
            std::find(active.begin(), active.end(), &it->first) != active.end()) {
            // The script's own tokens are not counted: only what macros
            // make of them can grow past the script's size.
            if (depth > 0 && ++expandedTokens_ > maxExpandedTokens)
                fail(placed(t, i), "expected macros that expand to at most " +
                                       std::to_string(maxExpandedTokens) +
                                       " tokens in all, but the text "
                                       "grows past that here");
            emit(t, i);
            continue;
        }
        // `active` already keeps a macro from expanding inside itself. This limit is for long
        // chains of different macros, where one more link means one more recursive call.
        if (depth >= maxMacroDepth)
            fail(placed(t, i), "expected macros nested at most " + std::to_string(maxMacroDepth) +
                                   " deep, but '" + t.text + "' is nested deeper");
        const Macro& macro = it->second;
        // Where this use is, for the tokens it expands to.
        Site use{site ? site->file : &t.file, site ? site->line : t.line, true,
                 site && site->first && i == 0 ? site->spaceBefore : t.spaceBefore};
        if (!macro.function) {
            active.push_back(&it->first);
            expand(macro.body, out, active, depth + 1, &use);
            active.pop_back();
            continue;
        }
        if (i + 1 >= in.size() || !in[i + 1].isPunct("(")) {
            emit(t, i); // a function-like macro's name alone is not a call
            continue;
        }
        // Starts with one empty argument, so F() passes one. A comma separates arguments only at
        // nesting 1: F((1, 2), 3) has two, the first being (1, 2) with its parentheses.
        std::vector<std::vector<Token>> args(1);
        int nesting = 1;
        size_t j = i + 2;
        for (; j < in.size(); ++j) {
            const Token& a = in[j];
            if (a.isPunct("("))
                ++nesting;
            else if (a.isPunct(")") && --nesting == 0)
                break;
            if (nesting == 1 && a.isPunct(","))
                args.emplace_back();
            else
                args.back().push_back(a);
        }
        if (j >= in.size())
            fail(placed(t, i), "expected ')' to end the arguments of '" + t.text + "'");
        // A macro without parameters expects no arguments, but the list always starts with one;
        // F() is put right here.
        if (macro.params.empty() && args.size() == 1 && args[0].empty())
            args.clear();
        if (args.size() != macro.params.size())
            fail(placed(t, i), "expected " + std::to_string(macro.params.size()) +
                                   " arguments for '" + t.text + "', found " +
                                   std::to_string(args.size()));
        std::vector<Token> body;
        for (const Token& b : macro.body) {
            // Refused where the macro is used and not where it is defined, so a header may define
            // such macros as long as the script leaves them alone.
            if (b.isPunct("#") || b.isPunct("##"))
                fail(placed(t, i), "the macro '" + t.text +
                                       "' uses # or ##, which the reader does not "
                                       "support");
            size_t p = 0;
            while (p < macro.params.size() &&
                   !(b.kind == TokenKind::Identifier && b.text == macro.params[p]))
                ++p;
            if (p == macro.params.size()) {
                body.push_back(b);
            } else {
                // The arguments are where this use is too (their blanks
                // are their own).
                std::vector<Token> arg;
                Site within{use.file, use.line, false, false};
                // The macro is not yet in `active` here, so it may appear in its own arguments:
                // with `#define F(x) x + 1`, F(F(2)) gives 2 + 1 + 1. Tokens from an argument
                // count towards the size limit here and again when the finished body is scanned.
                expand(args[p], arg, active, depth + 1, &within);
                body.insert(body.end(), arg.begin(), arg.end());
            }
        }
        // j is at the closing parenthesis, so the loop goes on behind the call.
        i = j;
        active.push_back(&it->first);
        // Scans the body again with the arguments in place, as they and the body's own tokens may
        // hold further macros. This macro is active now, so its own name is left as it is.
        expand(body, out, active, depth + 1, &use);
        active.pop_back();
    }
}

} // namespace win16::kernel::rc
