// The profile functions: GetProfileString, GetProfileInt, WriteProfileString
// and their private-file forms, on real files reached through the drives.
//
// Windows 3.1 keeps WIN.INI cached in memory; here every call reads the file
// from disk, so a change made by another program is seen at once, and every
// write goes straight to disk (see kernel/profile_text.h for the reading
// rules and the edits, kernel/atomic_file.h for the replacement).
//
// Choices where Windows leaves room:
//  - A NULL section (which Windows 3.1 does not support for reading) gives
//    the default, as a missing section does; so does the key list (NULL
//    key) of a missing section or file.
//  - GetProfileInt accepts a sign before the digits and returns the number
//    cut to 16 bits ("-1" gives 0xFFFF, as a signed short seen as UINT).
//  - Writes refuse (return FALSE) what would corrupt the file or could not
//    be read back: section or key names or values holding CR or LF,
//    section or key names ending in Ctrl-Z, a section name holding `]`, and key names that are
//    empty, hold `=` or start with `;` or `[`. Blanks around the section and key names that a
//    caller gives are dropped, by writing and reading alike, as reading drops them around the names
//    in the file: what was written under a name is found again under the same name.
//  - A profile file named without a directory ("ORVO.INI") lives in the
//    Windows directory, as in Windows 3.1; a name with a directory or drive
//    is taken relative to the current directory.
//  - The observer is told of every write call except the flush
//    (NULL, NULL, NULL): the file as the caller named it ("WIN.INI" for the
//    WriteProfileString family), the section, the key ("" for a NULL key,
//    which removes the section), the value ("" for a NULL value, which
//    removes the key) and whether the write succeeded.
#include "kernel/profile.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "kernel/atomic_file.h"
#include "kernel/drives.h"
#include "kernel/profile_text.h"
#include "kernel/state.h"
#include "observer.h"
#include "kernel/task.h"
#include "system.h"

namespace win16::kernel {

HTASK currentTaskForObserver() {
    return currentTaskHandle();
}

namespace {

constexpr const char* winIni = "WIN.INI";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The host file of a profile: a bare name is in the Windows directory.
std::optional<std::filesystem::path> profileHostPath(std::string_view fileName) {
    const DriveTable& drives = sys().kernel->drives;
    if (fileName.empty())
        return std::nullopt;
    std::string dosPath(fileName);
    if (fileName.find_first_of("\\/:") == std::string_view::npos) {
        std::string windows = drives.windowsDirectory();
        if (!windows.empty() && windows.back() != '\\')
            windows += '\\';
        dosPath = windows + dosPath;
    }
    return drives.hostPath(dosPath);
}

int copyString(std::string_view text, LPSTR buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    size_t n = text.size() < size_t(size - 1) ? text.size() : size_t(size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return int(n);
}

// Each key NUL-terminated and one more NUL; cut short it ends with two NULs
// and the result is size - 2.
int copyList(const std::vector<std::string>& names, LPSTR buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    std::string list;
    for (const std::string& name : names) {
        list += name;
        list += '\0';
    }
    if (list.size() + 1 <= size_t(size)) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return int(list.size()); // the inner NULs count, the final one does not
    }
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), size_t(size - 2));
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

int getString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
              std::string_view fileName) {
    if (!buffer || size <= 0)
        return 0;
    std::string_view fallback = defaultValue ? defaultValue : "";
    while (!fallback.empty() && isBlank(fallback.back()))
        fallback.remove_suffix(1);
    if (!section)
        return copyString(fallback, buffer, size);
    std::string_view sectionName = trimBlanks(section);
    ProfileText text = readProfile(fileName);
    if (!key) {
        std::optional<std::vector<std::string>> names = text.keys(sectionName);
        return names ? copyList(*names, buffer, size) : copyString(fallback, buffer, size);
    }
    std::optional<std::string> value;
    if (std::string_view keyName = trimBlanks(key); !keyName.empty())
        value = text.value(sectionName, keyName);
    return copyString(value ? std::string_view(*value) : fallback, buffer, size);
}

UINT getInt(LPCSTR section, LPCSTR key, int defaultValue, std::string_view fileName) {
    if (!section || !key || !*key)
        return UINT(defaultValue);
    std::string_view keyName = trimBlanks(key);
    if (keyName.empty())
        return UINT(defaultValue);
    std::optional<std::string> value = readProfile(fileName).value(trimBlanks(section), keyName);
    if (!value || value->empty())
        return UINT(defaultValue);
    std::string_view digits = *value;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    uint32_t number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            break;
        number = number * 10u + uint32_t(c - '0');
    }
    if (negative)
        number = 0u - number;
    return UINT(number & 0xFFFFu);
}

bool hasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// Whether a section or key name could be written: no line break, and no
// Ctrl-Z at its end, which reading drops from the end of a name (as the
// end-of-file mark), so that the entry could never be found again and
// every write of it would add another.
bool writableName(std::string_view name) {
    return !hasLineBreak(name) && (name.empty() || name.back() != '\x1a');
}

bool writeString(LPCSTR section, LPCSTR key, LPCSTR value, std::string_view fileName) {
    std::optional<std::string_view> sectionName, keyName, newValue;
    if (section)
        sectionName = trimBlanks(section);
    if (key)
        keyName = trimBlanks(key);
    if (value) {
        std::string_view v = value;
        while (!v.empty() && isBlank(v.front()))
            v.remove_prefix(1);
        newValue = v;
    }
    if (!sectionName || !writableName(*sectionName) ||
        sectionName->find(']') != std::string_view::npos)
        return false;
    if (keyName && (keyName->empty() || !writableName(*keyName) ||
                    keyName->find('=') != std::string_view::npos || keyName->front() == ';' ||
                    keyName->front() == '['))
        return false;
    if (newValue && hasLineBreak(*newValue))
        return false;

    std::optional<std::filesystem::path> host = profileHostPath(fileName);
    if (!host)
        return false;
    std::error_code ec;
    bool exists = std::filesystem::exists(*host, ec);
    std::optional<std::string> bytes = readHostFile(*host);
    if (exists && !bytes)
        return false; // a folder, or a file that cannot be read: leave it alone
    ProfileText text(bytes ? std::move(*bytes) : std::string());
    std::string before = text.bytes();

    if (!keyName)
        text.removeSection(*sectionName);
    else if (!newValue)
        text.removeKey(*sectionName, *keyName);
    else
        text.set(*sectionName, *keyName, *newValue);
    if (text.bytes() == before)
        return true; // nothing to change (a removal of what is not there)
    return replaceHostFile(std::filesystem::weakly_canonical(*host, ec), text.bytes());
}

BOOL write(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName, std::string_view shownName) {
    if (!section && !key && !value)
        return TRUE; // flush: the files are always up to date
    bool ok = fileName && writeString(section, key, value, fileName);
    if (Observer* o = sys().observer)
        o->profileWrite(currentTaskForObserver(), std::string(shownName), section ? section : "",
                        key ? key : "", value ? value : "", ok);
    return ok ? TRUE : FALSE;
}

} // namespace

ProfileText readProfile(std::string_view fileName) {
    std::optional<std::filesystem::path> host = profileHostPath(fileName);
    if (!host)
        return {};
    std::optional<std::string> bytes = readHostFile(*host);
    return bytes ? ProfileText(std::move(*bytes)) : ProfileText();
}

} // namespace win16::kernel

using namespace win16::kernel;

extern "C" {

int WINAPI GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault,
                            LPSTR lpszReturnBuffer, int cbReturnBuffer) {
    return getString(lpszSection, lpszEntry, lpszDefault, lpszReturnBuffer, cbReturnBuffer, winIni);
}

UINT WINAPI GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) {
    return getInt(lpszSection, lpszEntry, nDefault, winIni);
}

BOOL WINAPI WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString) {
    return write(lpszSection, lpszEntry, lpszString, winIni, winIni);
}

int WINAPI GetPrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault,
                                   LPSTR lpszReturnBuffer, int cbReturnBuffer,
                                   LPCSTR lpszFilename) {
    return getString(lpszSection, lpszEntry, lpszDefault, lpszReturnBuffer, cbReturnBuffer,
                     lpszFilename ? lpszFilename : "");
}

UINT WINAPI GetPrivateProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault,
                                 LPCSTR lpszFilename) {
    return getInt(lpszSection, lpszEntry, nDefault, lpszFilename ? lpszFilename : "");
}

BOOL WINAPI WritePrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString,
                                      LPCSTR lpszFilename) {
    return write(lpszSection, lpszEntry, lpszString, lpszFilename,
                 lpszFilename ? lpszFilename : "");
}

} // extern "C"
