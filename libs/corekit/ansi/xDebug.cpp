/*
 * Reads name=value lines from an option file and turns them into switches in the process globals,
 * handing names it does not know to the program's callback. Each piece is split at an equals sign,
 * both sides are trimmed into allocated copies, and these are freed once the option has been
 * applied. The switches live in glb, so while it is null the setters do nothing and the level
 * query answers 0.
 */
#include "corekit/ansi/xDebug.h"

#include <cstdio>
#include <cstring>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xFileName.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/ansi/xWorkFolder.h"

namespace {

// fgets with room for 98 characters: a longer line comes in several pieces.
constexpr int kPieceSize = 99;

bool IsAsciiAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameText(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (AsciiLower(*a) != AsciiLower(*b))
            return false;
    // The loop stops at the first terminator, so the texts match only when both end here: "on"
    // differs from "only".
    return *a == *b;
}

// [begin, end) without the characters that are not ASCII letters or digits
// at either end; a copy from the framework allocator, null when empty or out
// of memory.
char* TrimmedCopy(const char* begin, const char* end)
{
    while (begin < end && !IsAsciiAlnum(*begin))
        ++begin;
    // Line ends, blanks and quotes go, but so does a leading sign: "-5" arrives as "5".
    while (end > begin && !IsAsciiAlnum(end[-1]))
        --end;
    if (begin == end)
        return nullptr;
    const size_t length = static_cast<size_t>(end - begin);
    char* copy = static_cast<char*>(xAllocMem(static_cast<unsigned long>(length + 1), __FILE__, __LINE__));
    if (!copy)
        return nullptr;
    std::memcpy(copy, begin, length);
    copy[length] = '\0';
    return copy;
}

void ApplyOption(const char* name, const char* value, TDebugOptionFn callback)
{
    const bool on = SameText(value, "on");
    if (SameText(name, "validate")) {
        // The option is stored inverted, and every value but "on" turns validation off.
        if (glb)
            glb->skipValidation = on ? 0 : 1;
    } else if (SameText(name, "debugscreen")) {
        if (glb)
            glb->debugScreen = on ? 1 : 0;
    } else if (SameText(name, "debugflag")) {
        xStartStdDebug(on ? 1 : 0);
    } else if (SameText(name, "debuglevel")) {
        static const struct {
            const char* name;
            long level;
        } s_levels[] = {
            { "DBGL_NONE", DBGL_NONE },
            { "DBGL_MEMORY", DBGL_MEMORY },
            { "DBGL_RESDATA", DBGL_RESDATA },
            { "DBGL_VIVU", DBGL_VIVU },
            { "DBGL_ALL", DBGL_ALL },
        };
        // An unknown level name leaves the present level as it was.
        for (const auto& level : s_levels) {
            if (SameText(value, level.name)) {
                xSetDebugLevel(level.level);
                break;
            }
        }
    } else if (callback) {
        callback(name, value);
    }
}

void ApplyPiece(const char* piece, size_t length, TDebugOptionFn callback)
{
    if (length < 3)
        return;
    const char* equals = nullptr;
    // The last equals sign splits the piece: "ab=c=d" gives the name "ab=c" and the value "d".
    for (const char* p = piece; p < piece + length; ++p)
        if (*p == '=')
            equals = p;
    if (!equals || equals - piece < 2 || equals + 1 == piece + length)
        return;
    char* name = TrimmedCopy(piece, equals);
    char* value = TrimmedCopy(equals + 1, piece + length);
    // Either copy can be null, as for "ab=" with only a line end after it; the other must still be
    // freed below.
    if (name && value)
        ApplyOption(name, value, callback);
    if (name)
        xFreeMem(name, __FILE__, __LINE__);
    if (value)
        xFreeMem(value, __FILE__, __LINE__);
}

} // namespace

void xGetDebugOptions(const char* path, TDebugOptionFn callback)
{
    if (!path)
        return;
    FILE* in = std::fopen(xResolveFileName(path).c_str(), "rb");
    if (!in)
        return;
    char piece[kPieceSize];
    // Each piece is parsed on its own, so the tail of an overlong line counts as an option only if
    // it has its own equals sign.
    while (std::fgets(piece, sizeof(piece), in))
        ApplyPiece(piece, std::strlen(piece), callback);
    std::fclose(in);
}

void xStartStdDebug(long on)
{
    if (glb)
        glb->stdDebug = static_cast<int32_t>(on);
}

void xSetDebugLevel(long level)
{
    if (glb)
        glb->debugLevel = static_cast<uint32_t>(level);
}

long xGetDebugLevel(long bits)
{
    if (!glb)
        return 0;
    // With level 5, bits 4 gives 1 and bits 2 gives 0; DBGL_NONE always gives 0.
    return (glb->debugLevel & static_cast<uint32_t>(bits)) != 0 ? 1 : 0;
}

void xSetDbgStdOut(void (*out)(char* text))
{
    if (glb)
        glb->dbgStdOut = out;
}

void xSetDbgLvlOut(void (*out)(char* text))
{
    if (glb)
        glb->dbgLvlOut = out;
}

void xDeleteDbgFiles()
{
    // The paths are built just as the default output hooks build them, so both must change
    // together.
    for (const char* name : { "DbgStd.txt", "DbgLevel.txt" })
        std::remove(xResolveFileName(xLogFilePath(name).c_str()).c_str());
}

void xDebugTrace(const char* /*format*/, ...) { }
