#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The table ticket the client was handed with its last granted seat
// (CTableTicket.h), held for the game it launches next: the client holds it
// when the user process grants the seat, and the game's entry takes it for
// its client table, which hands it to a server table of another process.
// One ticket is held at a time, for one table.

#include <string>

// Holds the ticket for the table (an empty or missing ticket holds none).
void xHoldTableTicket(long tableId, const char* ticket);
// The ticket held for the table, once: whatever was held is forgotten by
// any take. "" when none is held, or when it was held for another table.
std::string xTakeTableTicket(long tableId);

COMMON_PUBLIC_END
