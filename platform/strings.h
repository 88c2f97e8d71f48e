// Strings of code page 1252 (Windows ANSI) bytes: copying, comparing, case and character classes.
//
// Null pointers are taken as empty strings and never dereferenced. lstrcmp and lstrcmpi sort in
// the language order of code page 1252 (letters alphabetically, lower case before upper case,
// accented letters beside their base letter; blanks, punctuation and digits before letters)
// and return -1, 0 or 1.
#pragma once

#include <cstdarg>

#include "platform/types.h"

LPSTR lstrcpy(LPSTR destination, LPCSTR source);
// Copies at most maxChars - 1 characters and always ends the copy with a NUL (when maxChars > 0).
LPSTR lstrcpyn(LPSTR destination, LPCSTR source, int maxChars);
LPSTR lstrcat(LPSTR destination, LPCSTR source);
int lstrlen(LPCSTR string); // 0 for null
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrcmpi(LPCSTR a, LPCSTR b); // the same order with case ignored

// In place; return the string. As classic, a "pointer" whose value is below 0x10000 is a single
// character in the low byte: the converted character comes back the same way.
LPSTR AnsiUpper(LPSTR string);
LPSTR AnsiLower(LPSTR string);
char AnsiUpper(char c);
char AnsiLower(char c);
// Convert `length` bytes (NULs included); return `length`.
UINT AnsiUpperBuff(LPSTR buffer, UINT length);
UINT AnsiLowerBuff(LPSTR buffer, UINT length);
// Every character is one byte: the next one (never past the NUL) and the previous one (never
// before `start`).
LPSTR AnsiNext(LPCSTR current);
LPSTR AnsiPrev(LPCSTR start, LPCSTR current);

BOOL IsCharAlpha(char c);
BOOL IsCharAlphaNumeric(char c);
BOOL IsCharUpper(char c);
BOOL IsCharLower(char c);

// Formats into `buffer` (at most 1024 bytes with the NUL) and returns the length written.
// Conversions: %d %i %u %x %X %c %s %% with the flags '-' (left-justify), '0' (pad with
// zeros), '#' (0x before hex), a width and a precision (%s: the most characters taken; numbers:
// the fewest digits). 'l' marks a LONG or DWORD argument, 'h' a 16-bit one (truncated). On this
// platform int and LONG have the same 32 bits: pass an int (or a LONG) for %d, a UINT or DWORD
// for %u and %x, never a 64-bit long. %s of a null pointer gives "(null)".
int wsprintf(LPSTR buffer, LPCSTR format, ...);
int wvsprintf(LPSTR buffer, LPCSTR format, va_list arguments);

namespace platform {
constexpr int kWsprintfLimit = 1024;
// The access key of a caption or a menu text: the character after a single "&" ("&&" shows an
// ampersand), upper-cased as AnsiUpper does; 0 for none.
char accessKeyOf(LPCSTR text);
} // namespace platform
