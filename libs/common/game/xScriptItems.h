#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// A table of the items a client table reads from its script's "Data" chunk:
// each item's key, kind, count and destination, with the message that its
// absence gives. The card games (blackjack, caribbean stud) describe their
// chunks this way and read them with one call.

class CResData;

enum class EScriptItem { Long, Double, Bool, LongArray, DoubleArray, ULongArray };

struct TScriptItem {
    const char* name;
    EScriptItem kind;
    long count; // values of an array item (a single value: 1)
    void* out; // long, double, bool or unsigned long (array) of the kind
    const char* message; // null: "<who>: Couldn't get <name>"
    bool optional = false; // a missing optional item keeps out as it was
};

// Reads one item at the script's current chunk: 1, or 0 when it is missing,
// holds fewer than its count of values or a value of another kind.
long xReadScriptItem(CResData& script, const TScriptItem& item);

// Reads the items in their order; at the first required item that does not
// read, the chunk is left and 0 returned with the item's message. The chunk
// itself is entered and left by the caller.
long xReadScriptItems(CResData& script, const TScriptItem* items, long count, const char* who);

COMMON_PUBLIC_END
