/*
 * Fills a client table's variables from its script by walking a table of item descriptions. One
 * function reads a single item by its kind, and the other goes through the table in order and
 * stops at the first required item that fails.
 */
#include "common/game/xScriptItems.h"

#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"

// The kind alone decides how out is cast, so it must match the type of the variable behind the
// pointer.
long xReadScriptItem(CResData& s, const TScriptItem& item)
{
    if (!s.FindItem(item.name))
        return 0;
    switch (item.kind) {
    case EScriptItem::Long:
        return s.GetLong(0, static_cast<long*>(item.out));
    case EScriptItem::Double:
        return s.GetDouble(0, static_cast<double*>(item.out));
    case EScriptItem::Bool:
        return s.GetBool(0, static_cast<bool*>(item.out));
    case EScriptItem::LongArray:
    case EScriptItem::DoubleArray:
    case EScriptItem::ULongArray: {
        // "NAME = v1, v2, ...": one value a number, at least count of them.
        if (item.count < 1 || s.GetNumStrings() < item.count)
            return 0;
        for (long i = 0; i < item.count; ++i) {
            long ok = 0;
            if (item.kind == EScriptItem::LongArray)
                ok = s.GetLong(i, static_cast<long*>(item.out) + i);
            else if (item.kind == EScriptItem::DoubleArray)
                ok = s.GetDouble(i, static_cast<double*>(item.out) + i);
            else
                ok = s.GetULong(i, static_cast<unsigned long*>(item.out) + i);
            // The elements before the failing one are already written.
            if (!ok)
                return 0;
        }
        return 1;
    }
    }
    return 0;
}

long xReadScriptItems(CResData& s, const TScriptItem* items, long count, const char* who)
{
    for (long i = 0; i < count; ++i) {
        const TScriptItem& item = items[i];
        // An optional item is passed over on any failed read, a wrong kind or too few values
        // included.
        if (xReadScriptItem(s, item) || item.optional)
            continue;
        s.ExitDataChunk();
        if (item.message)
            return xErrorf("%s", item.message);
        return xErrorf("%s: Couldn't get %s", who ? who : "ClientGetParams", item.name);
    }
    return 1;
}
