// Fuzz target: CKCBL::Import on arbitrary text, then every getter on every
// value, searches, edits and the writer on what was read.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/ProcessGlobals.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void ReadValues(CKCBL& doc)
{
    const long count = doc.GetNumStrings();
    Check(count >= 0);
    for (long i = 0; i <= count && i < 64; ++i) {
        long l = 0;
        int n = 0;
        unsigned long ul = 0;
        unsigned u = 0;
        float f = 0;
        double d = 0;
        bool b = false;
        doc.GetLong(i, &l);
        doc.GetLong(i, &n);
        doc.GetULong(i, &ul);
        doc.GetULong(i, &u);
        doc.GetFloat(i, &f);
        doc.GetDouble(i, &d);
        doc.GetBool(i, &n);
        doc.GetBool(i, &b);
        const long type = doc.GetDataType(i);
        const char* text = doc.GetString(i);
        Check((text != nullptr) == (i < count));
        long elements = -1;
        if (doc.GetNumArrayItems(i, &elements)) {
            Check(type == 3 && elements >= 0);
            const long want = elements < 256 ? elements + 1 : 256;
            std::vector<long> longs(static_cast<size_t>(want));
            std::vector<double> reals(static_cast<size_t>(want));
            std::vector<int> ints(static_cast<size_t>(want));
            doc.GetLongArray(i, longs.data(), want);
            doc.GetLongArray(i, longs.data(), want - 1);
            doc.GetDoubleArray(i, reals.data(), want - 1);
            doc.GetBoolArray(i, ints.data(), want - 1);
            doc.GetULongArray(i, reinterpret_cast<unsigned*>(ints.data()), want - 1);
        }
    }
    char buffer[16];
    long l = 0;
    double d = 0;
    doc.GetItem(nullptr, KSTRING, sizeof(buffer), buffer, KLONG, &l, KDOUBLE, &d, KEND);
}

void Walk(CKCBL& doc, long depth)
{
    Check(depth <= kKCBLMaxDepth);
    for (doc.FirstItem(); doc.ItemExists(); doc.NextItem(0)) {
        ReadValues(doc);
        doc.IsComment();
        if (doc.ItemType() == 2) {
            Check(doc.EnterChunk() == 1);
            Walk(doc, depth + 1);
            Check(doc.ExitChunk() == 1);
            Check(doc.ItemType() == 2);
        }
    }
}

// The chunks and their nesting, without the plain items.
void Skeleton(CKCBL& doc, std::string& out, long depth)
{
    Check(depth <= kKCBLMaxDepth);
    for (doc.FirstItem(); doc.ItemExists(); doc.NextItem(0)) {
        if (doc.EnterChunk()) {
            out += '(';
            Skeleton(doc, out, depth + 1);
            out += ')';
            doc.ExitChunk();
        }
    }
}

std::string SkeletonOf(CKCBL& doc)
{
    std::string out;
    doc.MainChunk();
    Skeleton(doc, out, 0);
    return out;
}

// The writer's text: its size as counted, whole into an exact buffer, and
// refused (never overrun) in a buffer too small.
std::string ExportChecked(CKCBL& doc)
{
    long size = -1;
    if (!doc.ExportSize(&size))
        return std::string();
    std::vector<char> buffer(static_cast<size_t>(size) + 1);
    long written = -2;
    Check(doc.Export(buffer.data(), size + 1, &written, 0) == 1);
    Check(written == size || (size == 1 && written == 1));
    Check(std::strlen(buffer.data()) == static_cast<size_t>(written) || written == 1);
    if (size > 1) {
        std::vector<char> small(static_cast<size_t>(size));
        Check(doc.Export(small.data(), size, &written, 0) == 0 && written == -1);
    }
    return std::string(buffer.data());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    if (size == 0 || size > (1u << 20))
        return 0;
    CKCBL doc;
    doc.Import(reinterpret_cast<const char*>(data), static_cast<long>(size));
    Walk(doc, 0);

    // A deep walk visits each item and each chunk's end a bounded number of times.
    doc.MainChunk();
    doc.FirstItem();
    for (long steps = 0; steps < 4 * static_cast<long>(size) + 16; ++steps)
        doc.NextItem(1);

    doc.MainChunk();
    doc.FirstItem();
    if (doc.ItemExists()) {
        const std::string keyword = doc.GetKeyword();
        const char* first = doc.GetString(0);
        const std::string value = first ? first : "";
        doc.NextItem(0);
        doc.FindItem(keyword.c_str(), first ? value.c_str() : nullptr);
        doc.FindSubChunk(value.c_str());
        doc.RestartMode(0);
        doc.FindItem(keyword.c_str());
        doc.RestartMode(1);
    }

    const std::string text = ExportChecked(doc);
    // What the writer wrote reads back with the same chunks: no text of an
    // item can open, close or swallow a chunk.
    CKCBL again;
    if (!text.empty() && again.Import(text.c_str(), 0)) {
        Check(SkeletonOf(again) == SkeletonOf(doc));
        Walk(again, 0);
        ExportChecked(again);
    }

    // Edits on what was read.
    doc.MainChunk();
    if (doc.FirstItem()) {
        doc.ReplaceItem(nullptr, KLONG, 1, KSTRING, "x", KEND);
        doc.NewItem("Added", KDOUBLE, 0.5, KEND);
        doc.KillItem();
        doc.KillItem();
        ExportChecked(doc);
    }
    return 0;
}
