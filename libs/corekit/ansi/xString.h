#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The framework's string layer: 8-bit, zero-terminated strings. Thin wrappers
// over the C library with 32-bit counts, and a few operations of its own
// (character sets, labelled appends).

// Standard meanings; the comparisons return -1, 0 or 1 (xStrcmp) or a
// negative, zero or positive value (the others).
long xStrlen(const char* s);
char* xStrcpy(char* dst, const char* src);
// At most n characters; like strncpy, no terminator when src is longer.
char* xStrncpy(char* dst, const char* src, long n);
char* xStrcat(char* dst, const char* src);
// Appends at most n characters and always a terminator.
char* xStrncat(char* dst, const char* src, long n);
char* xStrchr(const char* s, int c);
char* xStrrchr(const char* s, int c);
char* xStrstr(const char* s, const char* sub);
char* xStrpbrk(const char* s, const char* set);
long xStrcmp(const char* a, const char* b);
long xStrncmp(const char* a, const char* b, long n);
long xStricmp(const char* a, const char* b);
long xStrnicmp(const char* a, const char* b, long n);
// In place; return s.
char* xStrUpperCase(char* s);
char* xStrLowerCase(char* s);

// Appends label, then "TRUE" for 1, "FALSE" for 0, else the value in decimal.
void xStrcatVariableTRUEFALSE(char* dst, const char* label, long value);
// Appends label, then value.
void xStrcatVariableSTRING(char* dst, const char* label, const char* value);
// How many characters of s belong to set (0 when either is null).
unsigned long xStrCntSet(const char* s, const char* set);
// Removes in place every character of s that belongs to set; returns s.
char* xStrRemoveSet(char* s, const char* set);
// Writes into dst a copy of src in which every character of set appears
// twice and returns dst. Returns src itself, writing nothing, when an argument
// is null or 0, when src holds no character of set, or when dst cannot hold
// the result and its terminator.
char* xStuffSet(char* src, char* dst, unsigned long dstSize, const char* set);

COREKIT_PUBLIC_END
