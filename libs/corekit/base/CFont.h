#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The framework's bitmap font: a glyph sheet and a table of 255 character
// entries, kept in XBF files (XIFF chunks "XBF" > "HEADER", "LETTER DATA",
// "FONT BITMAP", little-endian). Text is laid out in a box with word
// wrapping, centring and control codes, drawn into a bitmap or onto the
// screen, or only measured; measuring and drawing share one layout.
//
// Control codes of a character entry (0: the character is a glyph):
//   1 end of the text, 3 line break (amount pixels lower), 100/101 move up /
//   down, 102/103 move left / right by amount pixels; any other code takes no
//   room and draws nothing. An amount of 255 means the amount is the next
//   byte of the text. A zero byte ends every text, whatever its entry says.
//
// Colours: glyph sheets hold their coverage in the blue channel. CreateColor
// makes a coloured copy of the sheet once per colour; Text draws with the copy
// of its colour, or with the plain drawing copy when there is none.

#include <cstdint>
#include <vector>

#include "corekit/ansi/TRGBA.h"

class CBitmap;
class CPalette;

// Text flags.
enum : long {
    kTextOneLine = 0x001, // no wrapping: the first word that does not fit ends the text
    kTextCentre = 0x002, // each line centred in the box
    kTextCentreV = 0x004, // the text centred vertically in the box (Text only)
    kTextFitsOnly = 0x400, // with kTextOneLine: a word that does not fit counts as nothing
    // When wrapping: a word longer than a whole line (an address) goes on
    // over the next lines instead of being cut at the box's right edge.
    kTextBreakWords = 0x800,
};

// Character codes of the entries.
enum : uint8_t {
    kFontGlyph = 0,
    kFontEnd = 1,
    kFontLineBreak = 3,
    kFontMoveUp = 100,
    kFontMoveDown = 101,
    kFontMoveLeft = 102,
    kFontMoveRight = 103,
};

constexpr int kFontChars = 255;
// The amount that says "the amount is the next byte of the text".
constexpr uint8_t kFontAmountInText = 255;

// Text's target besides a bitmap: null draws on the screen, this value on the
// screen through the GUI's drawing (nothing recorded for the next frame).
inline CBitmap* const kTextScreenGui = reinterpret_cast<CBitmap*>(static_cast<intptr_t>(-1));

// What Text and GetLineIndex report back.
struct TTextInfo {
    int16_t x; // where drawing ended
    int16_t y;
    int16_t width; // of the widest line
    int16_t height; // from the box's top to the last line's bottom
    int16_t lastLineWidth;
    int16_t lineStart; // GetLineIndex: first and last character of the line
    int16_t lineEnd;
};
static_assert(sizeof(TTextInfo) == 14, "TTextInfo is seven 16-bit values");

// One glyph for SetFont; an entry with width -1 ends the array.
struct TCharData {
    int16_t x;
    int16_t y;
    int16_t width;
};

// One entry of the character table, as stored in "LETTER DATA" (8 bytes).
struct TFontChar {
    uint16_t x;
    uint16_t y;
    uint16_t width;
    uint8_t code;
    uint8_t amount;
};
static_assert(sizeof(TFontChar) == 8, "a letter entry is 8 bytes in the file");

class CFont {
public:
    CFont();
    ~CFont();
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    // The second arguments are not used.
    long Load(const char* path, short unused);
    long Save(const char* path, short unused);
    // Not available (error 1).
    long Create(short width, short height, short depth, CPalette* palette);

    // A font over a glyph sheet that the caller keeps alive while the font
    // uses it: entries first, first + 1, ... from characters (until width -1,
    // at most up to 254), line feed a line break of glyphHeight + 2, blank a
    // move right by 4, character 0 the end of the text.
    long SetFont(CBitmap* bitmap, const TCharData* characters, short first, short glyphHeight, short spacing);
    // Code and amount of one entry; code 3 also sets the wrap's line height.
    // An amount of 255 or the character 255 is refused.
    long SetBasic(unsigned char character, unsigned char code, unsigned char amount);
    // Code of one entry whose amount is the byte after it in the text.
    long SetCtrlCode(unsigned char character, unsigned char code);
    // 0 when a copy with the same red, green and blue exists already.
    long CreateColor(TRGBA colour);

    // Lays out and draws text into the box (x, y, w, h) of target (a bitmap,
    // null for the screen, kTextScreenGui for the screen through the GUI).
    // w -1: the target's width, one line; h -1: the target's height. colour
    // and info may be null. Returns width | height << 16; 1 for an empty text.
    unsigned long Text(CBitmap* target, const char* text, short x, short y, short w, short h, const TRGBA* colour,
        TTextInfo* info, long flags);
    // The same layout at (0, 0), nothing drawn: width | height << 16.
    unsigned long GetTextSize(const char* text, short w, short h, long flags);
    short GetTextWidth(const char* text, short w, short h, long flags);
    short GetTextHeight(const char* text, short w, short h, long flags);
    // Line number line (from 1, wraps included): 1 with its first and last
    // character index in info; 0 with both 0 when the text has no such line.
    short GetLineIndex(const char* text, short w, short h, long line, TTextInfo* info, long flags);

    long Free();

    short GetGlyphHeight() const { return m_glyphHeight; }
    short GetSpacing() const { return m_spacing; }
    short GetLineHeight() const { return m_lineHeight; }
    const TFontChar& GetChar(unsigned char character) const;
    // The glyph sheet (owned by the font when it was loaded), null when none.
    CBitmap* GetBitmap() const { return m_bitmap; }

private:
    enum class EDraw : uint8_t { Measure, Bitmap, Screen, ScreenGui };

    // The layout state of one run of WriteText.
    struct TTxtData {
        EDraw mode;
        CBitmap* target;
        CBitmap* source;
        const uint8_t* text;
        long left, top, width, height;
        long x, y;
        long line; // asked line (0: none), with its first and last index
        long lineStart;
        long lineEnd;
        bool lineFound;
        long pos;
        long lineWidth;
        long lines; // lines laid out so far
        long maxWidth;
    };

    struct TColorCopy {
        int16_t originX;
        int16_t originY;
        CBitmap* bitmap;
        TRGBA colour;
    };

    long WriteText(TTxtData* data, long* width, long* height, long flags);
    long MeasureLine(const TTxtData& data, long pos, long flags);
    long LineStartX(const TTxtData& data, long pos, long flags);
    void NoteChar(TTxtData* data, long index) const;
    void DrawGlyph(TTxtData* data, const TFontChar& glyph, long width, long height);
    unsigned long Measure(const char* text, short w, short h, long line, TTextInfo* info, long flags, bool* found);
    long MakeDrawingCopy();
    void ClearTable();

    int16_t m_glyphHeight;
    int16_t m_spacing;
    int16_t m_lineHeight;
    // The sheet as loaded or as given to SetFont; owned when kOwnsBitmap is set.
    CBitmap* m_bitmap;
    // 24-bit copy of the sheet in the screen's format; owned.
    CBitmap* m_drawCopy;
    TFontChar m_chars[kFontChars];
    std::vector<TColorCopy> m_colours;
    uint32_t m_flags;
};

COREKIT_PUBLIC_END
