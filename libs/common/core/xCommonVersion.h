#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The version banner of the table framework library, which the programs
// report once at start. It shows nothing to the player.

void xShowVersionInfoCommonlib();

COMMON_PUBLIC_END
