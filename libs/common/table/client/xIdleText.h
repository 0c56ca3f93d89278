#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The notice of a seat lost to idle rounds, as the round games show it: the
// script's text before the count, the count, and the script's text after
// it. The text after it speaks of rounds; a game whose script also has the
// words for a single round gives them, and a count of one takes those.

#include <string>

// before + rounds + after, or + afterOne when rounds is 1 and afterOne is
// given (not null, not empty). Null texts count as empty.
std::string xIdleRoundsText(const char* before, long rounds, const char* after, const char* afterOne);

COMMON_PUBLIC_END
