// The resource script reader, second stage: the preprocessor.
//
// It runs the directives the resource compiler's preprocessor knows:
// #include "file" and #include <file>, #define (object-like and function-like
// macros), #undef, #ifdef, #ifndef, #if, #elif, #else, #endif (with
// `defined` and C's integer operators), #error and #pragma (ignored). The
// name RC_INVOKED is defined, as the resource compiler defines it.
//
// #include <windows.h> and #include <commdlg.h> (with quotes or brackets, any
// case) are not read from files: they define the constants of the built-in
// tables (kernel/resources_constants.h). Any other file comes from the
// IncludeResolver. As with the resource compiler, in an included file whose
// name ends in .h or .c only the directives count: the C declarations of a
// header shared by the program and the script are passed over.
//
// What remains of the text (the resource statements), with the macros
// expanded, is the preprocessor's output: one token list for the whole
// script. A function-like macro's arguments must stand on the line of its
// name; its # and ## operators are not supported (an error where such a
// macro is used).
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/resources.h"
#include "kernel/resources_lexer.h"

namespace win16::kernel::rc {

class Preprocessor {
  public:
    explicit Preprocessor(const IncludeResolver& includes);

    // Reads a script (`headerRules`: only its directives count) and appends
    // its tokens to the output. Throws ResourceError.
    void run(std::string_view text, const std::string& fileName, bool headerRules = false);

    std::vector<Token>& output() { return output_; }
    // Where the script ends: its file and last line, for "expected END".
    const std::string& endFile() const { return endFile_; }
    int endLine() const { return endLine_; }

    bool isDefined(const std::string& name) const { return macros_.count(name) != 0; }
    // A macro's value as an #if expression would give it; nullopt when it
    // is not defined or is not a constant expression.
    std::optional<long long> macroValue(const std::string& name) const;

  private:
    struct Macro {
        bool function = false;
        std::vector<std::string> params;
        std::vector<Token> body;
    };
    struct Conditional {
        bool outerActive = true; // whether the enclosing text is active
        bool taken = false;      // a branch has been chosen
        bool active = false;     // the current branch is active
        bool sawElse = false;
        int line = 0;
        std::string directive;
    };

    void processFile(std::string_view text, const std::string& fileName, bool headerRules,
                     int depth);
    void directive(const LogicalLine& line, std::string_view rest,
                   const std::shared_ptr<const std::string>& file,
                   std::vector<Conditional>& conditions, int depth);
    void include(std::string_view rest, const std::shared_ptr<const std::string>& file, int line,
                 int depth);
    void define(std::string_view rest, const std::shared_ptr<const std::string>& file, int line);
    bool evaluateCondition(std::vector<Token> tokens,
                           const std::shared_ptr<const std::string>& file, int line) const;
    void defineBuiltins(bool commdlg);

    // Expands the macros of `in` (not those in `active`) into `out`.
    // Macros nest at most maxMacroDepth deep, and all expansions of a
    // script give at most maxExpandedTokens tokens (a few macros that each
    // use the next twice would otherwise double the text forty times). A
    // real script's macros give a few hundred (each id and style name one;
    // the program's own give fewer than 512); the bound, eight times that,
    // keeps a hostile script's time to milliseconds.
    using ActiveMacros = std::vector<const std::string*>; // the macros being expanded
    // Where the tokens of an expansion are: where the macro was used (its
    // file and line, and, when `first`, the blank before it for the first
    // token).
    struct Site {
        const std::shared_ptr<const std::string>* file;
        int line;
        bool first;
        bool spaceBefore;
    };
    void expand(const std::vector<Token>& in, std::vector<Token>& out, ActiveMacros& active,
                int depth = 0, const Site* site = nullptr) const;
    static constexpr int maxMacroDepth = 200;
    static constexpr size_t maxExpandedTokens = size_t(1) << 12;
    mutable size_t expandedTokens_ = 0;

    const IncludeResolver& includes_;
    // Looked up for every identifier of the script and of each expansion:
    // hashed, not ordered.
    std::unordered_map<std::string, Macro> macros_;
    std::vector<Token> output_;
    std::string endFile_;
    int endLine_ = 1;
};

// Evaluates a constant expression with C's operators and precedence, as
// #if does (identifiers left after expansion count as 0). Throws
// ResourceError naming `file` and `line`.
long long evaluateIfExpression(const std::vector<Token>& tokens, const std::string& file, int line);

} // namespace win16::kernel::rc
