// The ANSI character set's case mapping and collation, as the Windows 3.1
// language driver applies them in lstrcmp, lstrcmpi and AnsiUpper.
//
// The collation is a three-level comparison over the Windows ANSI (Latin-1
// based) character set:
//   1. the base character: control characters, then blanks, punctuation and
//      symbols (in code order), then digits, then letters in alphabetical
//      order; an accented letter has the base letter's weight (é as e), Æ
//      follows the a's, ß the s's and Þ the z's;
//   2. the accent: the plain letter before its accented forms;
//   3. the case: a lower-case letter before the upper-case one.
// A later level counts only when every earlier level is equal over the whole
// string, so "ab" < "AC" (b < c decides) but "ab" < "Ab" (case decides).
// The case-sensitive comparison breaks remaining ties by code value, so two
// strings compare equal only when their bytes are equal.
#pragma once

#include <string_view>

namespace win16::kernel {

// AnsiUpper / AnsiLower of one character: a-z and the accented letters
// 0xE0-0xFE (except 0xF7, the division sign) have upper-case forms 0x20
// below; ß and ÿ have none in the Windows 3.1 character set.
unsigned char ansiUpper(unsigned char c);
unsigned char ansiLower(unsigned char c);

// Equal when the strings differ at most in case (ANSI case mapping).
bool equalsIgnoreCase(std::string_view a, std::string_view b);

// -1, 0 or 1 as a collates before, equal to or after b.
int collate(std::string_view a, std::string_view b);
// The same without the case level: "abc" and "ABC" are equal.
int collateIgnoreCase(std::string_view a, std::string_view b);

} // namespace win16::kernel
