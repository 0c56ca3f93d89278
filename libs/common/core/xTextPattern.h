#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// Texts of resource scripts that hold one "%s" where a value goes (currency
// patterns, the chat's ignore messages). Such a text is never handed to
// printf: the value is put in as plain text, so a script cannot smuggle in
// conversions that read or write memory.

#include <string>

// The pattern with its one "%s" replaced by value and each "%%" by '%'. False
// (out untouched) when the pattern is null, holds no "%s" or more than one, or
// any other '%' conversion.
bool xFillTextPattern(const char* pattern, const char* value, std::string* out);

COMMON_PUBLIC_END
