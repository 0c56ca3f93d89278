/*
 * Builds a font from a script item and prints text by copying pieces of one picture onto a target.
 * Metrics are set first, then the character objects are made, then the picture is loaded; each
 * object takes the height the metrics have already set, so that order matters. Printing looks up
 * the objects of one line, then measures, places and copies the line as a whole. Lookup and
 * teardown walk the one owned list through its own cursor, so neither may run inside the other's
 * walk.
 */
#include "corekit/gui/CBitmapFont.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "corekit/CErrorBase.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/ansi/xPath.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CResData.h"

namespace {

// Widths and heights are bytes in a character object.
constexpr unsigned long kMaxGlyphSide = 255;
// SetMetrics holds the height to 255, so the row offset in PrintLine is at most 65536 * 255 =
// 16711680, which fits a 32-bit long.
constexpr unsigned long kMaxRow = 65536;

} // namespace

CBitmapFont::CBitmapCharacter::~CBitmapCharacter()
{
    if (characters)
        xFreeMem(characters, __FILE__, __LINE__);
}

// The new copy is made before the old one is freed, so a failed allocation leaves the object as it
// was, and text may even be its own current string. A null text is stored as an empty string,
// which matches no character.
long CBitmapFont::CBitmapCharacter::Create(
    const char* text, long atX, long atY, unsigned char glyphWidth, unsigned char glyphHeight)
{
    const size_t length = text ? std::strlen(text) : 0;
    char* copy = static_cast<char*>(xAllocMem(static_cast<unsigned long>(length + 1), __FILE__, __LINE__));
    if (!copy)
        return xErrorTxt_Func("CBitmapCharacter::Create: Couldn't allocate memory for characters.", __FILE__, __LINE__);
    if (length)
        std::memcpy(copy, text, length);
    copy[length] = '\0';
    if (characters)
        xFreeMem(characters, __FILE__, __LINE__);
    characters = copy;
    x = static_cast<int32_t>(atX);
    y = static_cast<int32_t>(atY);
    width = glyphWidth;
    height = glyphHeight;
    return 1;
}

CBitmapFont::CBitmapFont()
    : m_height(0)
    , m_spacing(0)
    , m_orientation(kPrintLeft)
{
}

CBitmapFont::~CBitmapFont()
{
    // Character objects left behind by a caller that never destroyed the
    // font would otherwise be lost.
    Destroy();
}

long CBitmapFont::Destroy()
{
    // The list holds plain pointers, so each object is deleted before KillAll empties the list.
    for (m_characters.First(); m_characters.Exists(); m_characters.Next())
        delete static_cast<CBitmapCharacter*>(m_characters.Get());
    m_characters.KillAll();
    return 1;
}

// Every failure after EnterDataChunk leaves the chunk again before returning; a new early return
// has to do the same.
long CBitmapFont::Create(const char* name, CResData* script, unsigned long orientation)
{
    m_orientation = static_cast<uint32_t>(orientation);
    if (!script || !script->EnterDataChunk())
        return xErrorTxt_Func("CBitmapFont::Create: Couldn't find datachunk in res script.", __FILE__, __LINE__);
    if (!name || !script->FindItem(name)) {
        script->ExitDataChunk();
        return xErrorTxt_Func("CBitmapFont::Create: Unable to find font data.", __FILE__, __LINE__);
    }
    const char* file = script->GetString(0);
    unsigned long count = 0, height = 0, spacing = 0;
    if (!file || !script->GetULong(1, &count) || !script->GetULong(2, &height) || !script->GetULong(3, &spacing)) {
        script->ExitDataChunk();
        return xErrorTxt_Func("CBitmapFont::Create: Couldn't start of font data.", __FILE__, __LINE__);
    }
    // The file is named by the script: it must stay below the working folder.
    const std::string path(file);
    if (!xIsRelativeBelow(path.c_str(), static_cast<unsigned long>(path.size()))) {
        script->ExitDataChunk();
        return glb->error.SetErrorf("CBitmapFont::Create: The bitmap \"%s\" is refused: scripts name files below the "
                                    "working folder only.",
            path.c_str());
    }
    if (!SetMetrics(height, spacing)) {
        script->ExitDataChunk();
        return 0;
    }
    // One character has four values: there can be no more than that.
    if (count > static_cast<unsigned long>(script->GetNumStrings()) / 4) {
        script->ExitDataChunk();
        return xErrorTxt_Func("CBitmapFont::Create: Couldn't get character coords.", __FILE__, __LINE__);
    }
    for (unsigned long k = 0; k < count; ++k) {
        // Four strings describe the font, then four follow per character: k = 2 reads strings 12
        // to 15.
        const long at = 4 + 4 * static_cast<long>(k);
        const char* characters = script->GetString(at);
        unsigned long x = 0;
        long y = 0, width = 0;
        if (!characters || !script->GetULong(at + 1, &x) || !script->GetLong(at + 2, &y)
            || !script->GetLong(at + 3, &width)) {
            script->ExitDataChunk();
            return xErrorTxt_Func("CBitmapFont::Create: Couldn't get character coords.", __FILE__, __LINE__);
        }
        // An x of -1 arrives here as 0xFFFFFFFF and places the glyphs side by side: with width 8,
        // the character k = 3 starts at 24.
        const long left = x == 0xFFFFFFFFul ? width * static_cast<long>(k) : static_cast<long>(x);
        if (!AddCharacter(characters, left, y, width)) {
            script->ExitDataChunk();
            return 0;
        }
    }
    if (!script->ExitDataChunk())
        return xErrorTxt_Func("CBitmapFont::Create: Couldn't exit data chunk.", __FILE__, __LINE__);
    return LoadBitmap(path.c_str());
}

long CBitmapFont::SetMetrics(unsigned long height, unsigned long spacing)
{
    if (height > kMaxGlyphSide)
        return glb->error.SetErrorf(
            "CBitmapFont::Create: A character height of %lu is more than %lu", height, kMaxGlyphSide);
    m_height = static_cast<uint32_t>(height);
    m_spacing = static_cast<uint32_t>(spacing);
    return 1;
}

long CBitmapFont::AddCharacter(const char* characters, long x, long y, long width)
{
    if (width < 0 || static_cast<unsigned long>(width) > kMaxGlyphSide)
        return xErrorTxt_Func("CBitmapFont::Create: Couldn't get character coords.", __FILE__, __LINE__);
    CBitmapCharacter* character = XNEW((std::nothrow)CBitmapCharacter());
    if (!character)
        return xErrorTxt_Func("CBitmapFont::Create: Unable to allocate character object.", __FILE__, __LINE__);
    // Width was checked above and height in SetMetrics, so both casts to a byte keep their value.
    if (!character->Create(characters, x, y, static_cast<unsigned char>(width), static_cast<unsigned char>(m_height))) {
        delete character;
        return xErrorTxt_Func("CBitmapFont::Create: Unable to create character object.", __FILE__, __LINE__);
    }
    m_characters.InsertLast(character);
    return 1;
}

long CBitmapFont::LoadBitmap(const char* path)
{
    if (!m_bitmap.Load(path, 0))
        return xErrorTxt_Func("CBitmapFont::Create: Unable to load bitmap.", __FILE__, __LINE__);
    // Without a screen in an active mode the picture stays unconverted, and that is no failure.
    CScreenBase* screen = glb->activeScreen;
    if (screen && screen->GetActiveMode())
        screen->MakeScreenFormat(&m_bitmap, 1);
    return 1;
}

CBitmapFont::CBitmapCharacter* CBitmapFont::GetCharacter(char character)
{
    // The zero byte ends every character list; no object stands for it.
    if (!character)
        return nullptr;
    for (m_characters.First(); m_characters.Exists(); m_characters.Next()) {
        auto* object = static_cast<CBitmapCharacter*>(m_characters.Get());
        // strchr also finds the terminating zero, which is why a zero byte had to be turned away
        // above.
        if (object->characters && std::strchr(object->characters, character))
            return object;
    }
    return nullptr;
}

void CBitmapFont::Print(CBitmap* target, const TPoint* position, unsigned long boxWidth, unsigned long lineSpacing,
    const char* text, unsigned long row)
{
    if (!target || !position || !text)
        return;
    std::vector<CBitmapCharacter*> line;
    long y = position->y;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            PrintLine(target, position->x, y, boxWidth, line.data(), static_cast<long>(line.size()), row);
            line.clear();
            y += static_cast<long>(lineSpacing) + static_cast<long>(m_height);
            continue;
        }
        if (CBitmapCharacter* character = GetCharacter(*p))
            line.push_back(character);
    }
    PrintLine(target, position->x, y, boxWidth, line.data(), static_cast<long>(line.size()), row);
}

void CBitmapFont::PrintLine(CBitmap* target, long x, long y, unsigned long boxWidth, CBitmapCharacter* const* line,
    long count, unsigned long row)
{
    if (count <= 0)
        return;
    // Spacing lies only between glyphs: three of width 8 with spacing 2 measure 4 + 24 = 28. A box
    // of 40 then has room 12, which moves x by 12 for right, by 6 for centred and not at all
    // otherwise.
    long width = (count - 1) * static_cast<long>(m_spacing);
    for (long i = 0; i < count; ++i)
        width += line[i]->width;
    // Signed, so that a line wider than its box overhangs instead of being
    // thrown to the far side of the target.
    const long room = static_cast<long>(boxWidth) - width;
    if (m_orientation == kPrintRight)
        x += room;
    else if (m_orientation == kPrintCentre)
        x += static_cast<long>(static_cast<double>(room) / 2);
    // Rows beyond any picture's height draw nothing; keep the product small.
    const long rowTop = static_cast<long>(std::min(row, kMaxRow)) * static_cast<long>(m_height);
    for (long i = 0; i < count; ++i) {
        const CBitmapCharacter* c = line[i];
        // c->y counts from the top of the chosen row, so one set of objects serves all rows: row 2
        // at height 12 with y = 0 is read from 24 down.
        target->Blt(&m_bitmap, c->x, rowTop + c->y, x, y, c->width, c->height, 0, 0, 0);
        x += c->width + static_cast<long>(m_spacing);
    }
}
