// Fuzz target: the VIVU writer on items built from arbitrary texts (what a
// peer or a player gives: names, passwords, descriptions), read back by the
// reader. Whatever the writer writes reads back as the very same items.
//
// The input: 0x01 starts an item, 0x02 a chunk, 0x03 ends a chunk, 0x00
// starts the item's next value; every other byte goes into the value.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "corekit/CKCBL.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/xKcblText.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

struct TPlanned {
    char kind = 0; // 1 item, 2 chunk, 3 end of chunk
    std::vector<std::string> values;
};

long Add(CKCBL& doc, const TPlanned& item, const char* keyword)
{
    const auto& v = item.values;
    const bool chunk = item.kind == 2;
    switch (v.size()) {
    case 0:
        return chunk ? doc.NewChunk(KEND) : doc.NewItem(keyword, KEND);
    case 1:
        return chunk ? doc.NewChunk(KSTRING, v[0], KEND) : doc.NewItem(keyword, KSTRING, v[0], KEND);
    case 2:
        return chunk ? doc.NewChunk(KSTRING, v[0], KSTRING, v[1], KEND)
                     : doc.NewItem(keyword, KSTRING, v[0], KSTRING, v[1], KEND);
    case 3:
        return chunk ? doc.NewChunk(KSTRING, v[0], KSTRING, v[1], KSTRING, v[2], KEND)
                     : doc.NewItem(keyword, KSTRING, v[0], KSTRING, v[1], KSTRING, v[2], KEND);
    default:
        return chunk ? doc.NewChunk(KSTRING, v[0], KSTRING, v[1], KSTRING, v[2], KSTRING, v[3], KEND)
                     : doc.NewItem(keyword, KSTRING, v[0], KSTRING, v[1], KSTRING, v[2], KSTRING, v[3], KEND);
    }
}

// The items as keyword and values, chunks in brackets.
void Dump(CKCBL& doc, std::string& out, long depth)
{
    Check(depth <= kKCBLMaxDepth);
    for (doc.FirstItem(); doc.ItemExists(); doc.NextItem(0)) {
        out += doc.GetKeyword();
        for (long i = 0; i < doc.GetNumStrings(); ++i) {
            out += '\x01';
            out += doc.GetString(i);
        }
        out += '\x02';
        if (doc.EnterChunk()) {
            out += '(';
            Dump(doc, out, depth + 1);
            out += ')';
            doc.ExitChunk();
        }
    }
}

std::string DumpOf(CKCBL& doc)
{
    std::string out;
    doc.MainChunk();
    Dump(doc, out, 0);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    if (size > (1u << 16))
        return 0;
    std::vector<TPlanned> plan;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t c = data[i];
        if (c >= 1 && c <= 3) {
            plan.push_back(TPlanned { static_cast<char>(c), {} });
        } else if (plan.empty() || plan.back().kind == 3) {
            continue;
        } else if (c == 0 || plan.back().values.empty()) {
            plan.back().values.emplace_back();
            if (c != 0)
                plan.back().values.back() += static_cast<char>(c);
        } else if (c < kKcblArrayOpen) {
            // The bytes from kKcblArrayOpen up are the document's own marks.
            plan.back().values.back() += static_cast<char>(c);
        }
    }

    CKCBL doc;
    long depth = 0;
    long count = 0;
    for (const TPlanned& item : plan) {
        if (item.kind == 3) {
            if (depth > 0 && doc.ExitChunk())
                --depth;
            continue;
        }
        if (item.kind == 2 && depth >= kKCBLMaxDepth - 1)
            continue;
        const std::string keyword = "K" + std::to_string(count++);
        if (Add(doc, item, keyword.c_str()) && item.kind == 2)
            ++depth;
    }

    long length = 0;
    if (!doc.ExportSize(&length))
        return 0;
    std::vector<char> text(static_cast<size_t>(length) + 1);
    long written = 0;
    Check(doc.Export(text.data(), length + 1, &written, 0) == 1);
    CKCBL back;
    Check(back.Import(text.data(), 0) == 1);
    Check(DumpOf(back) == DumpOf(doc));
    return 0;
}
