// Profile (INI) files: WIN.INI in the Windows directory and private profile files.
//
// Sections and keys are matched without regard to case; values are kept as written, with the
// blanks around the key and the value trimmed. A write changes only the line it concerns and keeps
// the rest of the file byte for byte (comments, order, blank lines, line ends); every write
// replaces the file atomically (a temporary file in the same directory, then a rename) under a
// lock that keeps writers of other programs apart. A private profile file named without a
// directory lives in the Windows directory.
#pragma once

#include "platform/types.h"

// A null section lists the section names, a null key the keys of the section: NUL-separated,
// ended by one more NUL. Returns the number of characters copied without the final NUL; when a
// value does not fit it is cut to size - 1, when a list does not fit the result is size - 2.
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size);
UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue); // the value's leading digits
// A null value deletes the key, a null key the whole section. FALSE when the file cannot be written.
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR fileName);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
