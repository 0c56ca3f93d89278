/*
 * Loads a recipe through the framework's CKCBL reader and gives checked access to its values.
 * LoadRecipe walks the top-level chunks, checks each name and lets ReadItem copy the items as
 * plain text. Nothing is converted while loading: a bad number shows only when a caller asks for
 * it through Number, Integer or ReadColour, each built on the one before.
 */
#include "Recipe.h"

#include <strings.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>

#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"

namespace datagen {

bool TRecipeItem::Number(size_t i, double& out, std::string& error) const
{
    // An empty value needs its own check: strtod would stop at once on the terminator and pass it
    // as 0. Messages count values from 1.
    if (i >= values.size() || values[i].empty()) {
        error = keyword + ": value " + std::to_string(i + 1) + " is missing";
        return false;
    }
    char* end = nullptr;
    // strtod sets errno on overflow but does not clear it on success, so an old error would reject
    // a good number.
    errno = 0;
    const double v = std::strtod(values[i].c_str(), &end);
    // The test of end refuses trailing text such as "12px"; isfinite refuses "inf" and "nan",
    // which strtod accepts.
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) {
        error = keyword + ": value " + std::to_string(i + 1) + " (\"" + values[i] + "\") is not a number";
        return false;
    }
    out = v;
    return true;
}

bool TRecipeItem::Integer(size_t i, long& out, std::string& error) const
{
    double v = 0;
    if (!Number(i, v, error))
        return false;
    // The value decides, not the spelling: "1e3" and "4.0" pass, "2.5" fails. The limit of 1e9
    // keeps the result within a 32-bit long.
    if (v != std::floor(v) || std::fabs(v) > 1e9) {
        error = keyword + ": value " + std::to_string(i + 1) + " (\"" + values[i] + "\") is not a whole number";
        return false;
    }
    out = static_cast<long>(v);
    return true;
}

std::string TRecipeItem::Text(size_t i, const std::string& fallback) const
{
    // A value that is present but empty is returned as it is, without the fallback.
    return i < values.size() ? values[i] : fallback;
}

const TRecipeItem* TRecipeOutput::Find(const std::string& keyword) const
{
    // The result points into items, so it is valid only while that vector stays unchanged.
    for (const TRecipeItem& item : items)
        if (strcasecmp(item.keyword.c_str(), keyword.c_str()) == 0)
            return &item;
    return nullptr;
}

bool IsSafeRelativePath(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return false;
    for (char c : path)
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20)
            return false;
    size_t start = 0;
    // The <= lets a trailing slash yield one last empty part, so "a/" is refused just like "a//b".
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool ReadColour(const TRecipeItem& item, size_t first, TColour& out, std::string& error)
{
    long c[3] = {};
    for (size_t i = 0; i < 3; ++i) {
        if (!item.Integer(first + i, c[i], error))
            return false;
        // Checked before narrowing to a byte, where 256 would turn into 0. out is written only
        // once all three channels are good.
        if (c[i] < 0 || c[i] > 255) {
            error = item.keyword + ": colour channel " + std::to_string(c[i]) + " is outside 0..255";
            return false;
        }
    }
    out = {static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[2])};
    return true;
}

namespace {

TRecipeItem ReadItem(CKCBL& doc)
{
    TRecipeItem item;
    item.keyword = doc.GetKeyword();
    for (long i = 0; i < doc.GetNumStrings(); ++i) {
        // Skipped values take no index, so a comment between values does not shift those after it.
        if (doc.GetDataType(i) == 1)
            continue; // a comment value
        item.values.emplace_back(doc.GetString(i));
    }
    return item;
}

} // namespace

// On failure outputs may still hold the chunks read before the error, so use it only when the
// result is true.
bool LoadRecipe(const std::string& path, std::vector<TRecipeOutput>& outputs, std::string& error)
{
    outputs.clear();
    CKCBL doc;
    if (!doc.Load(path.c_str())) {
        error = path + ": not a readable recipe (" + std::string(glb->error.GetError(nullptr)) + ")";
        return false;
    }
    std::set<std::string> seen;
    doc.MainChunk();
    for (long more = doc.FirstItem(); more; more = doc.NextItem(0)) {
        if (doc.IsComment())
            continue;
        if (doc.ItemType() != 2) {
            error = path + ": \"" + std::string(doc.GetKeyword()) + "\" stands outside an output chunk";
            return false;
        }
        TRecipeOutput out;
        out.name = doc.GetNumStrings() > 0 ? doc.GetString(0) : "";
        if (!IsSafeRelativePath(out.name)) {
            error = path + ": the output \"" + out.name + "\" is not a relative path inside the working folder";
            return false;
        }
        if (!seen.insert(out.name).second) {
            error = path + ": the output \"" + out.name + "\" comes twice";
            return false;
        }
        doc.EnterChunk();
        // Starts at the item the reader stands on after EnterChunk. An empty chunk gives an output
        // without items, which is accepted.
        for (long item = doc.ItemExists() ? 1 : 0; item; item = doc.NextItem(0)) {
            if (doc.IsComment())
                continue;
            if (doc.ItemType() == 2) {
                error = path + ": " + out.name + ": chunks do not nest in a recipe";
                return false;
            }
            out.items.push_back(ReadItem(doc));
        }
        // Back to the top level, so that the outer NextItem moves on to the next output.
        doc.ExitChunk();
        outputs.push_back(std::move(out));
    }
    if (outputs.empty()) {
        error = path + ": no output chunk";
        return false;
    }
    return true;
}

} // namespace datagen
