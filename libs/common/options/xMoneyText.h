#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The one form of money shown to the player: whole cents and no padding, so
// that every window writes an amount alike ("$0.00", "$25.00", "$1250.00" in
// the default currency pattern). A padded form ("%5.2f") wrote "$ 0.00" in
// one window and "$25.00" in the next.

#include <cstddef>

class CTranslate;

// The number format of every amount the player reads.
inline constexpr const char* kMoneyFormat = "%.2f";

// translate.CreateCurrStr with kMoneyFormat: the amount in the casino's
// currency pattern after the buffer's current text. 1, or 0 with the
// current error and the buffer unchanged.
long xCreateMoneyStr(CTranslate& translate, char* buffer, size_t size, double amount);

COMMON_PUBLIC_END
