/*
 * Lays out and draws text with glyphs cut from one bitmap, the sheet. A table holds an entry for
 * each character below kFontChars: a rectangle on the sheet, or a control code that moves the pen,
 * breaks the line or ends the text. Load or SetFont fills the table and makes a 24-bit drawing
 * copy of the sheet; CreateColor adds tinted copies, among which Text looks for its colour.
 * Drawing and measuring both run through WriteText, whose state lives in a TTxtData on the
 * caller's stack, not in the font.
 */
#include "corekit/base/CFont.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "corekit/CErrorBase.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CPicType.h"
#include "corekit/ansi/CPicTypeList.h"
#include "corekit/ansi/CXIFF.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/base/CScreenBase.h"

namespace {

enum : uint32_t {
    // Set by Load for the sheet it made; a sheet given to SetFont stays the caller's, and Free
    // only forgets it.
    kOwnsBitmap = 1,
};

// Results are 16-bit values; a layout that runs further is reported at the
// edge of that range, not wrapped round to the other side.
int16_t Clamp16(long value)
{
    return static_cast<int16_t>(std::clamp(value, -32768L, 32767L));
}

// The layout's end point and sizes; the line span is left to the caller.
void SetTextInfo(TTextInfo* info, long x, long y, long width, long height, long lastLineWidth)
{
    info->x = Clamp16(x);
    info->y = Clamp16(y);
    info->width = Clamp16(width);
    info->height = Clamp16(height);
    info->lastLineWidth = Clamp16(lastLineWidth);
}

unsigned long Pack(long width, long height)
{
    // The width goes into the low 16 bits and the height above it: 100 by 20 gives 100 + 20 *
    // 65536 = 1310820. The cap at 32767 keeps both halves from turning negative when GetTextWidth
    // and GetTextHeight make them short.
    const auto w = static_cast<uint16_t>(std::clamp(width, 0L, 32767L));
    const auto h = static_cast<uint16_t>(std::clamp(height, 0L, 32767L));
    return static_cast<unsigned long>(w) | (static_cast<unsigned long>(h) << 16);
}

const TFontChar s_noChar {};
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kBlank = 32;

constexpr uint8_t kXbfVersion = 1;
// Version byte, glyph height, spacing, line height.
constexpr uint32_t kXbfHeaderSize = 7;
// The file holds 8 bytes for each entry, three words and two bytes, so this size matches it only
// while TFontChar takes 8 bytes in memory too.
constexpr uint32_t kXbfLetterSize = kFontChars * sizeof(TFontChar);
const char* const s_bmpName = "glyphs.bmp";

// The registered BMP picture type, null when there is none.
CPicType* BmpType()
{
    return glb->picTypes ? glb->picTypes->GetType(s_bmpName) : nullptr;
}

// Finds and enters a chunk of the current level, or records missing.
long EnterXbfChunk(CXIFF& file, const char* name, const char* missing, long* length)
{
    if (!file.FindChunk(name, length, 0) || !file.EnterChunk())
        return xErrorTxt_Func(missing, __FILE__, __LINE__);
    return 1;
}

// The screen to draw on and convert for: the active one with a mode set.
CScreenBase* ActiveScreen()
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    return screen && screen->GetActiveMode() ? screen : nullptr;
}

} // namespace

CFont::CFont()
    : m_glyphHeight(0)
    , m_spacing(0)
    , m_lineHeight(0)
    , m_bitmap(nullptr)
    , m_drawCopy(nullptr)
    , m_flags(0)
{
    ClearTable();
}

CFont::~CFont()
{
    Free();
}

void CFont::ClearTable()
{
    std::memset(m_chars, 0, sizeof(m_chars));
}

const TFontChar& CFont::GetChar(unsigned char character) const
{
    return character < kFontChars ? m_chars[character] : s_noChar;
}

long CFont::Free()
{
    // The tinted copies and the drawing copy belong to the font, whoever owns the sheet. Pointers
    // and flag are reset, so a second call finds nothing to delete. The character table stays,
    // which is why Load and SetFont clear it themselves.
    for (TColorCopy& copy : m_colours)
        delete copy.bitmap;
    m_colours.clear();
    delete m_drawCopy;
    m_drawCopy = nullptr;
    if (m_flags & kOwnsBitmap)
        delete m_bitmap;
    m_bitmap = nullptr;
    m_flags &= ~kOwnsBitmap;
    return 1;
}

long CFont::Create(short /*width*/, short /*height*/, short /*depth*/, CPalette* /*palette*/)
{
    return xError_Func(kErrNotImplemented, __FILE__, __LINE__);
}

long CFont::Load(const char* path, short /*unused*/)
{
    // The old font goes first, so a load that fails leaves an empty font rather than the previous
    // one. What is read stays in local variables until the glyph bitmap has been accepted too.
    Free();
    ClearTable();
    m_glyphHeight = m_spacing = m_lineHeight = 0;

    CPicType* bmp = BmpType();
    if (!bmp)
        return xErrorTxt_Func("CFont::Load: No picture type reads BMP files", __FILE__, __LINE__);
    CXIFF file;
    if (!file.Open(path, kFileRead | kFileLittleEndian))
        return 0;

    long length = 0;
    if (!EnterXbfChunk(file, "XBF", "Not a XBF file", &length)
        || !EnterXbfChunk(file, "HEADER", "Header chunk missing in XBF file", &length))
        return 0;
    uint8_t version = 0;
    int16_t glyphHeight = 0, spacing = 0, lineHeight = 0;
    // A short chunk would have the reads run on into the next one.
    if (static_cast<uint32_t>(length) < kXbfHeaderSize)
        return glb->error.SetErrorf("CFont::Load: Header chunk of %ld bytes in XBF file", length);
    if (!file.ReadByte(&version))
        return xErrorTxt_Func("Header chunk missing in XBF file", __FILE__, __LINE__);
    if (version != kXbfVersion)
        return xErrorTxt_Func("Unsupported XBF version", __FILE__, __LINE__);
    if (!file.ReadWord(&glyphHeight) || !file.ReadWord(&spacing) || !file.ReadWord(&lineHeight) || !file.ExitChunk())
        return 0;
    if (glyphHeight < 0 || lineHeight < 0)
        return glb->error.SetErrorf(
            "CFont::Load: Glyph height %d or line height %d in XBF file", glyphHeight, lineHeight);

    TFontChar chars[kFontChars];
    if (!EnterXbfChunk(file, "LETTER DATA", "Letter data chunk missing in XBF file", &length))
        return 0;
    if (static_cast<uint32_t>(length) < kXbfLetterSize)
        return glb->error.SetErrorf("CFont::Load: Letter data chunk of %ld bytes in XBF file", length);
    for (TFontChar& c : chars) {
        // The order of these reads is the file's layout and must match the order in which Save
        // writes the fields.
        if (!file.ReadWord(&c.x) || !file.ReadWord(&c.y) || !file.ReadWord(&c.width) || !file.ReadByte(&c.code)
            || !file.ReadByte(&c.amount))
            return 0;
    }
    if (!file.ExitChunk())
        return 0;

    if (!EnterXbfChunk(file, "FONT BITMAP", "Bitmap chunk missing in XBF file", &length))
        return 0;
    CBitmap* sheet = XNEW((std::nothrow)CBitmap());
    if (!sheet)
        return xError_Func(kErrOutOfMemory, __FILE__, __LINE__);
    if (!bmp->Load(&file, sheet, nullptr)) {
        delete sheet;
        return xErrorTxt_Func(bmp->GetError(), __FILE__, __LINE__);
    }
    // The copies below read the sheet through the blitters, which have no
    // copy from other depths: such a sheet would draw nothing.
    if (sheet->depth != 8 && sheet->depth != 16 && sheet->depth != 24) {
        const long depth = sheet->depth;
        delete sheet;
        return glb->error.SetErrorf("CFont::Load: Glyph bitmap of %ld bits in XBF file", depth);
    }
    sheet->clip = CRect(0, 0, static_cast<long>(sheet->width) - 1, static_cast<long>(sheet->height) - 1);
    if (sheet->depth == 8) {
        // Indexed pixels have no channels; a channel description left on
        // them (wider than the pixel) would make the blitters refuse the sheet.
        sheet->redBits = sheet->greenBits = sheet->blueBits = sheet->alphaBits = 0;
        sheet->redShift = sheet->greenShift = sheet->blueShift = sheet->alphaShift = 0;
    }

    // From here on the font changes. kOwnsBitmap must be set together with the pointer, since Free
    // deletes the sheet only when it finds the flag.
    std::memcpy(m_chars, chars, sizeof(m_chars));
    m_glyphHeight = glyphHeight;
    m_spacing = spacing;
    m_lineHeight = lineHeight;
    m_bitmap = sheet;
    m_flags |= kOwnsBitmap;
    if (!MakeDrawingCopy()) {
        Free();
        ClearTable();
        return 0;
    }
    return 1;
}

long CFont::Save(const char* path, short /*unused*/)
{
    CPicType* bmp = BmpType();
    if (!bmp)
        return xErrorTxt_Func("CFont::Save: No picture type writes BMP files", __FILE__, __LINE__);
    if (!m_bitmap || !m_bitmap->data)
        return xErrorTxt_Func("CFont::Save: The font has no glyph bitmap", __FILE__, __LINE__);
    CXIFF file;
    if (!file.Open(path, kFileWrite | kFileLittleEndian))
        return 0;
    // The chain stops writing at the first failure, and ok carries that through the later steps.
    // The chunks are nested as Load enters them: header, letter data and bitmap inside XBF.
    bool ok = file.AddChunk("XBF", 0) && file.AddChunk("HEADER", 0) && file.WriteByte(kXbfVersion)
        && file.WriteWord(m_glyphHeight) && file.WriteWord(m_spacing) && file.WriteWord(m_lineHeight) && file.EndChunk()
        && file.AddChunk("LETTER DATA", 0);
    for (const TFontChar& c : m_chars) {
        ok = ok && file.WriteWord(static_cast<int16_t>(c.x)) && file.WriteWord(static_cast<int16_t>(c.y))
            && file.WriteWord(static_cast<int16_t>(c.width)) && file.WriteByte(static_cast<char>(c.code))
            && file.WriteByte(static_cast<char>(c.amount));
    }
    ok = ok && file.EndChunk() && file.AddChunk("FONT BITMAP", 0);
    if (ok && !bmp->Save(&file, m_bitmap, nullptr, nullptr, 0)) {
        xErrorTxt_Func(bmp->GetError(), __FILE__, __LINE__);
        ok = false;
    }
    // The first EndChunk closes the bitmap, the second XBF. Flush comes before Close so that its
    // failure still shows in the result.
    ok = ok && file.EndChunk() && file.EndChunk() && file.Flush();
    file.Close();
    return ok ? 1 : 0;
}

// The sheet as a 24-bit bitmap that Text can draw from.
long CFont::MakeDrawingCopy()
{
    delete m_drawCopy;
    m_drawCopy = nullptr;
    // A font without glyphs can still be set up and measured, so a missing sheet is no failure.
    if (!m_bitmap || !m_bitmap->data)
        return 1;
    CBitmap* copy = XNEW((std::nothrow)CBitmap());
    if (!copy)
        return xError_Func(kErrOutOfMemory, __FILE__, __LINE__);
    if (!copy->CreateRGB(m_bitmap->width, m_bitmap->height, 24, 8, 8, 8, 16, 8, 0, 1)) {
        delete copy;
        return 0;
    }
    copy->Blt(m_bitmap, 0, 0, 0, 0, -1, -1, 0, 0, 0);
    // In the screen's format no conversion happens while drawing; a copy
    // that cannot be converted still draws, through the blitters.
    if (CScreenBase* screen = ActiveScreen())
        screen->MakeScreenFormat(copy, 1);
    m_drawCopy = copy;
    return 1;
}

long CFont::SetFont(CBitmap* bitmap, const TCharData* characters, short first, short glyphHeight, short spacing)
{
    // The bitmap is borrowed: it must live until the font is freed or given another sheet, because
    // CreateColor and Save read it later.
    Free();
    ClearTable();
    m_bitmap = bitmap;
    m_glyphHeight = glyphHeight;
    m_spacing = spacing;
    if (characters) {
        // The list ends at a width of -1 or at the end of the table, whichever comes first. With
        // first at 65 and three entries before the -1, characters 65, 66 and 67 become glyphs; a
        // negative first takes none.
        for (long c = first; c >= 0 && c < kFontChars && characters->width != -1; ++c, ++characters)
            m_chars[c] = { static_cast<uint16_t>(characters->x), static_cast<uint16_t>(characters->y),
                static_cast<uint16_t>(characters->width), kFontGlyph, 0 };
    }
    // 255 would mean that the amount stands in the text, so 254 is the largest step. A glyph
    // height of 12 gives a step of 14.
    const auto lineFeed = static_cast<uint8_t>(std::clamp(glyphHeight + 2, 0, 254));
    m_chars[kLineFeed].code = kFontLineBreak;
    m_chars[kLineFeed].amount = lineFeed;
    // A wrapped line moves down as far as a line feed does; without this the
    // lines of a wrapped text would be drawn over each other.
    m_lineHeight = lineFeed;
    // Line feed, blank and zero are set after the list and so win over glyphs it gave for them. A
    // blank moves the pen 4 pixels and, being no glyph, also ends a word for wrapping.
    m_chars[kBlank].code = kFontMoveRight;
    m_chars[kBlank].amount = 4;
    m_chars[0].code = kFontEnd;
    m_chars[0].amount = 0;
    return MakeDrawingCopy();
}

long CFont::SetBasic(unsigned char character, unsigned char code, unsigned char amount)
{
    if (character >= kFontChars)
        return glb->error.SetErrorf("CFont::SetBasic: The character %u has no entry", character);
    // WriteText takes an amount of 255 as a sign to read the next byte of the text, which would
    // swallow a character.
    if (amount == kFontAmountInText)
        return xErrorTxt_Func("CFont::SetBasic: An amount of 255 is set with SetCtrlCode", __FILE__, __LINE__);
    m_chars[character].code = code;
    m_chars[character].amount = amount;
    // Wrapped lines then step down as far as an explicit break does; with several break characters
    // the last one set decides.
    if (code == kFontLineBreak)
        m_lineHeight = amount;
    return 1;
}

long CFont::SetCtrlCode(unsigned char character, unsigned char code)
{
    if (character >= kFontChars)
        return glb->error.SetErrorf("CFont::SetCtrlCode: The character %u has no entry", character);
    // The text then carries the amount in the byte after the character, from 1 to 255; a zero
    // there ends the text instead. With kFontMoveRight set for character 1, the bytes 1, 10 move
    // the pen 10 pixels.
    m_chars[character].code = code;
    m_chars[character].amount = kFontAmountInText;
    return 1;
}

long CFont::CreateColor(TRGBA colour)
{
    // Alpha takes no part in the comparison. A colour that is already there gets no second copy
    // and gives 0 without setting an error.
    for (const TColorCopy& copy : m_colours) {
        if (copy.colour.r == colour.r && copy.colour.g == colour.g && copy.colour.b == colour.b)
            return 0;
    }
    if (!m_bitmap || !m_bitmap->data)
        return xErrorTxt_Func("CFont::CreateColor: The font has no glyphs", __FILE__, __LINE__);

    // The area the glyphs use, kept inside the sheet: a damaged entry must not
    // ask for a copy larger than the sheet it is made from.
    long right = 0, bottom = 0;
    for (const TFontChar& c : m_chars) {
        right = std::max(right, static_cast<long>(c.x) + c.width);
        bottom = std::max(bottom, static_cast<long>(c.y) + m_glyphHeight);
    }
    right = std::min(right, static_cast<long>(m_bitmap->width));
    bottom = std::min(bottom, static_cast<long>(m_bitmap->height));

    CBitmap* copy = XNEW((std::nothrow)CBitmap());
    if (!copy || right <= 0 || bottom <= 0 || !copy->CreateRGB(right, bottom, 24, 8, 8, 8, 16, 8, 0, 1)) {
        delete copy;
        return xErrorTxt_Func("Couldn't allocate bitmap for new font!\n", __FILE__, __LINE__);
    }
    for (long y = 0; y < bottom; ++y) {
        for (long x = 0; x < right; ++x) {
            TRGBA glyph(0, 0, 0, 0);
            m_bitmap->GetPixel(x, y, &glyph);
            // The sheet's blue channel serves as the coverage; its red and green are not used. A
            // colour value of 200 under a coverage of 128 becomes 200 * 128 / 255 = 100.
            TRGBA out(static_cast<uint8_t>(colour.r * glyph.b / 255),
                static_cast<uint8_t>(colour.g * glyph.b / 255), static_cast<uint8_t>(colour.b * glyph.b / 255),
                glyph.a);
            // Black is the copy's transparent colour: a dark colour (the
            // framework's black is 1, 1, 1) scaled down would leave only the
            // glyphs' fullest pixels, a text of dots. A pixel the glyph
            // covers by half or more keeps the colour itself.
            if (out.r == 0 && out.g == 0 && out.b == 0 && glyph.b >= 128) {
                out.r = colour.r;
                out.g = colour.g;
                out.b = colour.b;
            }
            copy->PutPixel(x, y, &out);
        }
    }
    // Without an active screen the copy stays at 24 bits. An indexed screen needs the copy
    // converted to its palette; otherwise MakeScreenBitmap is tried first, and MakeScreenFormat
    // takes over when it fails.
    if (CScreenBase* screen = ActiveScreen()) {
        if (screen->GetActiveMode()->indexed)
            copy->ConvertIndex(-1, -1, 8, screen->GetPalette(), 1);
        else if (!screen->MakeScreenBitmap(copy, 1))
            screen->MakeScreenFormat(copy, 1);
    }
    m_colours.push_back({ 0, 0, copy, colour });
    return 1;
}

void CFont::NoteChar(TTxtData* data, long index) const
{
    // line is 0 when no line is wanted, and then nothing is noted. The end is the index of the
    // line's last character, not the one after it.
    if (data->line && data->lines == data->line)
        data->lineEnd = std::max(data->lineEnd, index);
}

// Width of the line that starts at pos, as one-line layout counts it.
long CFont::MeasureLine(const TTxtData& data, long pos, long flags)
{
    TTxtData line {};
    line.mode = EDraw::Measure;
    line.text = data.text + pos;
    line.left = data.left;
    line.top = data.top;
    line.width = data.width;
    line.height = data.height;
    long width = 0, height = 0;
    // The flag kTextCentre must go: with it LineStartX would call back here for the same position
    // without end. One-line layout stops at a line break, and kTextFitsOnly leaves out the word
    // that no longer fits.
    WriteText(&line, &width, &height, (flags & ~(kTextCentre | kTextCentreV)) | kTextOneLine | kTextFitsOnly);
    return width;
}

long CFont::LineStartX(const TTxtData& data, long pos, long flags)
{
    if (!(flags & kTextCentre) || data.width == -1)
        return data.left;
    const long width = MeasureLine(data, pos, flags);
    return width ? data.left + (data.width - width) / 2 : data.left;
}

void CFont::DrawGlyph(TTxtData* data, const TFontChar& glyph, long width, long height)
{
    // WriteText cuts the size to the box, so it can reach 0 or less when the pen is beyond the
    // edge.
    if (width <= 0 || height <= 0 || !data->source)
        return;
    switch (data->mode) {
    case EDraw::Bitmap:
        data->target->Blt(data->source, glyph.x, glyph.y, data->x, data->y, width, height, 1, 0, 0);
        break;
    case EDraw::Screen:
        if (CScreenBase* screen = ActiveScreen())
            screen->DrawBitmapScreen(data->source, glyph.x, glyph.y, data->x, data->y, width, height, 1, 0);
        break;
    case EDraw::ScreenGui:
        if (CScreenBase* screen = ActiveScreen())
            screen->DrawBitmapScreenGui(data->source, glyph.x, glyph.y, data->x, data->y, width, height, 1, 0);
        break;
    case EDraw::Measure:
        break;
    }
}

long CFont::WriteText(TTxtData* d, long* width, long* height, long flags)
{
    // Walks the text in turns: first the control characters up to the next glyph, then one word,
    // the run of glyphs up to the next control character. The caller fills in mode, text, box and
    // wanted line. A box width or height of -1 means no limit, so boxRight and boxBottom are used
    // only after a test for it.
    const uint8_t* text = d->text;
    const bool oneLine = flags & kTextOneLine;
    const bool breakWords = !oneLine && d->width != -1 && (flags & kTextBreakWords);
    const long boxRight = d->left + d->width; // first column outside the box
    const long boxBottom = d->top + d->height;
    auto code = [&](long at) { return text[at] < kFontChars ? m_chars[text[at]].code : static_cast<uint8_t>(2); };
    auto newLine = [&](long down, long startPos) {
        // The finished line's width must enter the maximum before it is cleared. The new pen
        // position comes last, because centring measures the text from startPos.
        d->maxWidth = std::max(d->maxWidth, d->lineWidth);
        d->lineWidth = 0;
        d->y += down;
        ++d->lines;
        if (d->line && d->lines == d->line) {
            d->lineFound = true;
            d->lineStart = d->lineEnd = startPos;
        }
        d->x = LineStartX(*d, startPos, flags);
    };

    d->x = d->left;
    d->y = d->top;
    d->lineWidth = 0;
    d->maxWidth = 0;
    d->lines = 1;
    d->pos = 0;
    // The first line is not begun by newLine, so it is marked as found here.
    if (d->line == 1) {
        d->lineFound = true;
        d->lineStart = d->lineEnd = 0;
    }
    d->x = LineStartX(*d, 0, flags);

    bool stop = false;
    while (!stop) {
        // The control characters before the next word.
        while (text[d->pos] && code(d->pos) != kFontGlyph) {
            const uint8_t c = code(d->pos);
            if (c == kFontEnd) {
                stop = true;
                break;
            }
            long amount = text[d->pos] < kFontChars ? m_chars[text[d->pos]].amount : 0;
            NoteChar(d, d->pos);
            // The position moves on before a break is handled, so the next line starts behind it
            // and the break character counts to the line it ends.
            ++d->pos;
            if (amount == kFontAmountInText) {
                // The amount is the next byte; a text that ends there has none.
                if (!text[d->pos]) {
                    stop = true;
                    break;
                }
                amount = text[d->pos];
                NoteChar(d, d->pos);
                ++d->pos;
            }
            switch (c) {
            case kFontLineBreak:
                newLine(amount, d->pos);
                stop = oneLine;
                break;
            case kFontMoveUp:
                d->y -= amount;
                break;
            case kFontMoveDown:
                d->y += amount;
                break;
            case kFontMoveLeft:
                d->x -= amount;
                d->lineWidth -= amount;
                break;
            case kFontMoveRight:
                d->x += amount;
                d->lineWidth += amount;
                break;
            default:
                break; // takes no room
            }
            if (stop)
                break;
        }
        if (stop || !text[d->pos])
            break;

        // The word: the run of glyphs from here.
        const long wordStart = d->pos;
        long wordEnd = wordStart;
        // Spacing is added after the last glyph too: widths of 5 and 6 with a spacing of 1 make
        // 13.
        long wordWidth = 0;
        while (text[wordEnd] && code(wordEnd) == kFontGlyph)
            wordWidth += m_chars[text[wordEnd++]].width + m_spacing;

        bool last = false;
        if (oneLine) {
            if (d->width != -1 && d->lineWidth + wordWidth > d->width) {
                // With kTextFitsOnly the word is left out whole; otherwise it is still laid out,
                // cut at the box's edge, and ends the text.
                if (flags & kTextFitsOnly)
                    break;
                last = true;
            }
        } else if (d->width != -1) {
            long soFar = 0;
            for (long i = wordStart; i < wordEnd; ++i) {
                soFar += m_chars[text[i]].width + m_spacing;
                // The word moves down as a whole when its glyphs cross the box's edge while the
                // part so far would fit on a line of its own. In a box of 50 with 30 used and
                // glyphs of 8, the third gives 30 + 24 = 54, so it wraps. A word at the start of a
                // line never meets both conditions at once and stays where it is.
                if (d->lineWidth + soFar > d->width && soFar < d->width) {
                    newLine(m_lineHeight, wordStart);
                    break;
                }
            }
        }

        long run = 0; // the word's width on the current line
        for (long i = wordStart; i < wordEnd; ++i) {
            const TFontChar& glyph = m_chars[text[i]];
            const long advance = glyph.width + m_spacing;
            // A line keeps at least one glyph, so a box narrower than a glyph does not put an
            // empty line before it. In a box of 20 with an advance of 8, the third glyph would
            // reach 24 and starts a new line. The run joins lineWidth first, because newLine takes
            // the maximum from there.
            if (breakWords && d->lineWidth + run > 0 && d->lineWidth + run + advance > d->width) {
                d->lineWidth += run;
                run = 0;
                newLine(m_lineHeight, i);
            }
            // Glyphs below the box are not drawn, but the layout goes on, so the size returned
            // covers the lines that do not show.
            const bool visible = d->mode != EDraw::Measure && (d->height == -1 || d->y < boxBottom);
            if (visible) {
                long w = glyph.width;
                if (d->width != -1)
                    w = std::min(w, boxRight - d->x);
                long h = m_glyphHeight;
                if (d->height != -1)
                    h = std::min(h, boxBottom - d->y);
                DrawGlyph(d, glyph, w, h);
            }
            d->x += advance;
            run += advance;
            NoteChar(d, i);
        }
        d->lineWidth += run;
        d->pos = wordEnd;
        if (last)
            break;
    }

    // The last line has not been through newLine, so its width is added here. The height reaches
    // to the bottom of that line: two lines with a step of 14 and glyphs of 12 give 26.
    d->maxWidth = std::max(d->maxWidth, d->lineWidth);
    *width = d->maxWidth;
    *height = d->y + m_glyphHeight - d->top;
    return 1;
}

unsigned long CFont::Text(CBitmap* target, const char* text, short x, short y, short w, short h, const TRGBA* colour,
    TTextInfo* info, long flags)
{
    if (!text || !*text)
        return 1;

    TTxtData d {};
    // A colour for which CreateColor made no copy falls back to this source, so the text then
    // appears untinted.
    d.source = m_drawCopy ? m_drawCopy : m_bitmap;
    if (colour) {
        for (const TColorCopy& copy : m_colours) {
            if (copy.colour.r == colour->r && copy.colour.g == colour->g && copy.colour.b == colour->b) {
                d.source = copy.bitmap;
                break;
            }
        }
    }

    long top = y, boxWidth = w, boxHeight = h;
    if ((flags & kTextCentreV) && boxHeight != -1) {
        // A text 40 high in a box of 100 moves down by 30, and the box shrinks to 70 so that its
        // lower edge stays in place. A text as high as the box or higher starts at the top.
        const long measured = GetTextHeight(text, w, h, flags & ~kTextCentreV);
        if (measured < boxHeight) {
            const long shift = (boxHeight - measured) / 2;
            top += shift;
            boxHeight -= shift;
        }
    }

    // Both values are markers, not bitmaps, and must be sorted out before the other branch reads
    // the target's size.
    if (target == nullptr || target == kTextScreenGui) {
        // The GUI's callers give the box; the screen's size stands in when
        // one does not.
        d.mode = target ? EDraw::ScreenGui : EDraw::Screen;
        if (CScreenBase* screen = ActiveScreen()) {
            // A missing width also forces one-line layout, so such a text ends at its first line
            // break and does not wrap.
            if (boxWidth == -1) {
                boxWidth = screen->GetActiveMode()->width;
                flags |= kTextOneLine;
            }
            if (boxHeight == -1)
                boxHeight = screen->GetActiveMode()->height;
        }
    } else {
        d.mode = EDraw::Bitmap;
        d.target = target;
        if (boxWidth == -1) {
            boxWidth = target->width;
            flags |= kTextOneLine;
        }
        if (boxHeight == -1)
            boxHeight = target->height;
    }

    d.text = reinterpret_cast<const uint8_t*>(text);
    d.left = x;
    d.top = top;
    d.width = boxWidth;
    d.height = boxHeight;
    long width = 0, height = 0;
    WriteText(&d, &width, &height, flags);
    if (info)
        SetTextInfo(info, d.x, d.y, width, height, d.lineWidth);
    return Pack(width, height);
}

unsigned long CFont::Measure(const char* text, short w, short h, long line, TTextInfo* info, long flags, bool* found)
{
    TTxtData d {};
    d.mode = EDraw::Measure;
    d.text = reinterpret_cast<const uint8_t*>(text ? text : "");
    d.width = w;
    d.height = h;
    // left and top stay 0, so the positions in info count from the text's own corner. A wanted
    // line of 0 or less means none.
    d.line = line > 0 ? line : 0;
    long width = 0, height = 0;
    WriteText(&d, &width, &height, flags);
    if (info) {
        SetTextInfo(info, d.x, d.y, width, height, d.lineWidth);
        info->lineStart = d.lineFound ? Clamp16(d.lineStart) : 0;
        info->lineEnd = d.lineFound ? Clamp16(d.lineEnd) : 0;
    }
    if (found)
        *found = d.lineFound;
    return Pack(width, height);
}

unsigned long CFont::GetTextSize(const char* text, short w, short h, long flags)
{
    return Measure(text, w, h, 0, nullptr, flags, nullptr);
}

short CFont::GetTextWidth(const char* text, short w, short h, long flags)
{
    return static_cast<short>(GetTextSize(text, w, h, flags) & 0xFFFF);
}

short CFont::GetTextHeight(const char* text, short w, short h, long flags)
{
    return static_cast<short>(GetTextSize(text, w, h, flags) >> 16);
}

short CFont::GetLineIndex(const char* text, short w, short h, long line, TTextInfo* info, long flags)
{
    TTextInfo local {};
    TTextInfo* out = info ? info : &local;
    bool found = false;
    if (line >= 1)
        Measure(text, w, h, line, out, flags, &found);
    if (!found) {
        out->lineStart = 0;
        out->lineEnd = 0;
    }
    return found ? 1 : 0;
}
