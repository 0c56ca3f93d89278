#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A simple font cut from one picture: each character object stands for one
// or more characters and names a piece of the picture. Lines are printed left,
// right or centred in a box, copied opaque. The picture may hold several rows
// of the same characters (for instance lit and unlit digits); Print picks one.

#include <cstdint>

#include "corekit/CLList.h"
#include "corekit/TPoint.h"
#include "corekit/ansi/CBitmap.h"

class CResData;


enum : uint32_t {
    kPrintLeft = 0,
    kPrintRight = 1,
    kPrintCentre = 2,
};

class CBitmapFont {
public:
    class CBitmapCharacter {
    public:
        CBitmapCharacter() = default;
        virtual ~CBitmapCharacter();
        CBitmapCharacter(const CBitmapCharacter&) = delete;
        CBitmapCharacter& operator=(const CBitmapCharacter&) = delete;

        // Copies the characters; 0 when the copy cannot be made.
        long Create(const char* characters, long x, long y, unsigned char width, unsigned char height);

        // The characters this glyph stands for (owned, framework allocator).
        char* characters = nullptr;
        int32_t x = 0;
        int32_t y = 0;
        uint8_t width = 0;
        uint8_t height = 0;
    };

    CBitmapFont();
    // Deletes the character objects as well.
    virtual ~CBitmapFont();
    CBitmapFont(const CBitmapFont&) = delete;
    CBitmapFont& operator=(const CBitmapFont&) = delete;

    long Destroy();
    // Builds the font from the item of that name in the script's "Data"
    // chunk: picture file, number of characters, character height, spacing,
    // then per character its characters, x (-1: width x its number), y and
    // width. Stops at the first failure with its message; characters made
    // before stay.
    long Create(const char* name, CResData* script, unsigned long orientation);
    // Prints text at position, line by line ("\n" ends a line; the next one
    // lies lineSpacing + the character height lower), each line placed in
    // boxWidth by the orientation; glyphs come from the picture's row of
    // that number. Characters without an object are skipped.
    void Print(CBitmap* target, const TPoint* position, unsigned long boxWidth, unsigned long lineSpacing,
        const char* text, unsigned long row);
    // The first object that stands for the character; null when none does.
    CBitmapCharacter* GetCharacter(char character);
    void SetPrintOrientation(unsigned long orientation) { m_orientation = static_cast<uint32_t>(orientation); }

    // The steps that build a font from its description: the metrics, each
    // character in turn, then the picture (converted to the screen's format
    // when there is a screen). Each reports its failure and returns 0.
    long SetMetrics(unsigned long height, unsigned long spacing);
    long AddCharacter(const char* characters, long x, long y, long width);
    long LoadBitmap(const char* path);

    unsigned long GetHeight() const { return m_height; }
    unsigned long GetSpacing() const { return m_spacing; }
    unsigned long GetOrientation() const { return m_orientation; }
    CBitmap& GetBitmap() { return m_bitmap; }

private:
    void PrintLine(CBitmap* target, long x, long y, unsigned long boxWidth, CBitmapCharacter* const* line, long count,
        unsigned long row);

    CLList m_characters; // of CBitmapCharacter, owned
    CBitmap m_bitmap;
    uint32_t m_height;
    uint32_t m_spacing;
    uint32_t m_orientation;
};

COREKIT_PUBLIC_END
