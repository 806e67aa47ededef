// The wide-character runtime of the device, for WCHAR (UTF-16) text. The
// platform's C runtime headers in this folder (stdio.h, stdlib.h, string.h,
// wchar.h, wctype.h, ctype.h) bring it in; a program includes those, not this.
//
// These are C++ overloads on WCHAR, so they never collide with the host's
// wchar_t functions of the same names in device code. They behave as the
// platform's runtime does:
// - swprintf has the platform's old form without a count; _snwprintf is the
//   bounded one: when the text does not fit it writes `count` units without a
//   terminator and returns -1; when it fits exactly it writes `count` units,
//   no terminator, and returns `count`.
// - In the formats, %s and %c take WCHAR text, %S, %hs, %hc and %C narrow
//   char text, %ls and %lc WCHAR text. %l is 32 bits, as `long` is on the
//   device; %ll and %I64 are 64 bits, %I is pointer-sized. %n is not supported.
// - _wcsicmp and _wcsnicmp compare after folding both sides to lower case:
//   Latin A-Z, Latin-1 letters and Cyrillic (А-Я, Ё and the other letters of
//   U+0400..U+042F).
// - _wfopen takes a device path (\My Documents\x.txt), which the device maps
//   into its file store. Text written through fwprintf, vfwprintf, fputws and
//   fputwc is stored as UTF-8 without a byte-order mark and without line-end
//   translation. A mode with ccs=UNICODE or ccs=UTF-16LE stores UTF-16LE
//   instead (no byte-order mark written; one is skipped when read). fclose,
//   fflush and the other stream calls are the host's.
#pragma once

// The host's wide headers come first: the standard library takes the
// addresses of its own wcstol, vswprintf, ... and must see them before these
// overloads exist.
#include <cwchar>
#include <cwctype>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "windef.h"

size_t wcslen(const WCHAR* s);
WCHAR* wcscpy(WCHAR* dest, const WCHAR* src);
WCHAR* wcsncpy(WCHAR* dest, const WCHAR* src, size_t count);
WCHAR* wcscat(WCHAR* dest, const WCHAR* src);
WCHAR* wcsncat(WCHAR* dest, const WCHAR* src, size_t count);
int wcscmp(const WCHAR* a, const WCHAR* b);
int wcsncmp(const WCHAR* a, const WCHAR* b, size_t count);
int _wcsicmp(const WCHAR* a, const WCHAR* b);
int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t count);
WCHAR* wcschr(WCHAR* s, WCHAR c);
const WCHAR* wcschr(const WCHAR* s, WCHAR c);
WCHAR* wcsrchr(WCHAR* s, WCHAR c);
const WCHAR* wcsrchr(const WCHAR* s, WCHAR c);
WCHAR* wcsstr(WCHAR* s, const WCHAR* sub);
const WCHAR* wcsstr(const WCHAR* s, const WCHAR* sub);
size_t wcsspn(const WCHAR* s, const WCHAR* accept);
size_t wcscspn(const WCHAR* s, const WCHAR* reject);
WCHAR* _wcsdup(const WCHAR* s);  // malloc'ed copy; free() it
WCHAR* _wcslwr(WCHAR* s);
WCHAR* _wcsupr(WCHAR* s);

WCHAR towlower(WCHAR c);
WCHAR towupper(WCHAR c);
int iswspace(WCHAR c);
int iswdigit(WCHAR c);
int iswxdigit(WCHAR c);
int iswalpha(WCHAR c);
int iswupper(WCHAR c);
int iswlower(WCHAR c);

int _wtoi(const WCHAR* s);
long _wtol(const WCHAR* s);
long wcstol(const WCHAR* s, WCHAR** end, int base);
unsigned long wcstoul(const WCHAR* s, WCHAR** end, int base);
double wcstod(const WCHAR* s, WCHAR** end);
WCHAR* _itow(int value, WCHAR* buffer, int radix);
WCHAR* _ltow(long value, WCHAR* buffer, int radix);
WCHAR* _ultow(unsigned long value, WCHAR* buffer, int radix);

int swprintf(WCHAR* buffer, const WCHAR* format, ...);
int vswprintf(WCHAR* buffer, const WCHAR* format, va_list args);
int _snwprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...);
int _vsnwprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args);
int _scwprintf(const WCHAR* format, ...);  // length the text would have

FILE* _wfopen(const WCHAR* path, const WCHAR* mode);
int fwprintf(FILE* stream, const WCHAR* format, ...);
int vfwprintf(FILE* stream, const WCHAR* format, va_list args);
int fputws(const WCHAR* text, FILE* stream);
WCHAR fputwc(WCHAR c, FILE* stream);
// Reads up to count-1 units or through the first line end; NULL at end of file.
WCHAR* fgetws(WCHAR* buffer, int count, FILE* stream);

// On the platform wchar_t is 16 bits and wint_t is unsigned short, so WEOF
// is (wint_t)0xFFFF, a value no text holds (U+FFFF is a noncharacter), and
// what fputwc returns on failure. The host's
// WEOF is a 32-bit value that no WCHAR result ever compares equal to, so it is
// replaced. The device's own code uses no wchar_t streams of the host.
#undef WEOF
#define WEOF ((WCHAR)0xFFFF)
