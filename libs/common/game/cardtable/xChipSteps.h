#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// What one click of the right mouse button takes off a bet spot of a card
// table whose chips are worth 1, 5, 25, 100 and 500: the largest of 500, 100,
// 25 and 5 that the bet (as a whole number) reaches and divides evenly, else
// 1 when the bet is at least 1, else nothing (0).

long xChipToRemove(double bet);

COMMON_PUBLIC_END
