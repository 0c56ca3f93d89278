/*
 * Turns a document into one string by a recursive walk, so that two documents can be compared as
 * text.
 */
#include "corekit/testing/KcblItems.h"

#include "corekit/CKCBL.h"

namespace {

void Describe(CKCBL& doc, std::string& out, int depth)
{
    for (; doc.ItemExists(); doc.NextItem(0)) {
        const TKCBLKeyword* item = doc.GetCurKeyword();
        out += '<';
        out += std::to_string(depth);
        out += ' ';
        out += std::to_string(doc.ItemType());
        out += ' ';
        for (long i = 0; i < item->numValues; ++i) {
            // Offsets from the keyword instead of addresses, so equal items at different places in
            // memory give equal text. Type 1 at depth 0 with values at 4 and 9 starts "<0 1 4,9,".
            out += std::to_string(item->values[i] - item->keyword);
            out += ',';
        }
        out.append(item->keyword, static_cast<size_t>(item->size));
        out += ">";
        if (doc.ItemType() == 2) {
            // The recursion uses the document's own position, so ExitChunk has to restore it
            // before NextItem can go on at this depth.
            doc.EnterChunk();
            Describe(doc, out, depth + 1);
            doc.ExitChunk();
        }
    }
}

} // namespace

std::string xKcblItemsExactly(CKCBL& doc)
{
    std::string out;
    doc.MainChunk();
    doc.FirstItem();
    Describe(doc, out, 0);
    doc.MainChunk();
    doc.FirstItem();
    return out;
}
