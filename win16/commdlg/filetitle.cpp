// GetFileTitle: the name part of a path, as COMMDLG.DLL of Windows 3.1
// gives it.
//
//  - success: 0, and the title (the text after the last `\`, `/` or `:`,
//    extension kept) in the buffer;
//  - buffer too small (or none): the size needed, NUL included, and the
//    buffer is left alone;
//  - a null or empty path, a path ending in `\`, `/` or `:` (a directory or
//    a drive), a title of "." or "..", or a path with a character that no
//    file name may hold (`*`, `?`, `[`, `]`, `"`, `<`, `>`, `|` or a control
//    character): -1.
// The path is only parsed; the file need not exist.
#include <commdlg.h>
#include <cstring>
#include <string_view>

extern "C" {

short WINAPI GetFileTitle(LPCSTR lpszFile, LPSTR lpszTitle, WORD cbBuf) {
    if (!lpszFile || !*lpszFile)
        return -1;
    std::string_view path = lpszFile;
    for (char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || std::strchr("*?[]\"<>|", c))
            return -1;
    size_t separator = path.find_last_of("\\/:");
    std::string_view title =
        separator == std::string_view::npos ? path : path.substr(separator + 1);
    if (title.empty() || title == "." || title == "..")
        return -1;
    if (!lpszTitle || cbBuf <= title.size())
        return short(title.size() + 1);
    std::memcpy(lpszTitle, title.data(), title.size());
    lpszTitle[title.size()] = '\0';
    return 0;
}

} // extern "C"
