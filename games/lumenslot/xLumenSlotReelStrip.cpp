/*
 * Builds the tall picture of card faces that a reel scrolls through, by copying cells out of four
 * suit pictures. The picture names and the card geometry come from an item in the script's data
 * chunk. Everything is validated before a bitmap is made: first the item, then the size of the
 * suit pictures, then the card ids. The caller's strip and height are written only once the whole
 * picture is finished, so a failure leaves them as they were.
 */
#include "xLumenSlotReelStrip.h"

#include <string>

#include "GameTables.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"

namespace {

constexpr long kValues = 13;
constexpr long kSuits = 4;
// The item names the suits in this order.
constexpr long kItemSuit[kSuits] = { 2, 3, 0, 1 };
constexpr long kMaxCardSide = 4096;

// The text goes in as an argument, so a percent sign in it is not taken for a format.
long Fail(const char* text)
{
    return xErrorf("%s", text);
}

} // namespace

long xCreateQ7ReelStrip(CResData* script, const std::vector<long>& cards, std::unique_ptr<CBitmap>* strip,
    long* cardHeight)
{
    if (!script || !strip)
        return Fail("CMLSlotScreen::CreateReelBitmap: Could not read data");
    const char* itemName = script->GetResString(kQ7ReelStripString, nullptr);
    const std::string item = itemName ? itemName : "";
    if (!script->EnterDataChunk())
        return Fail("CSlotScreen::CreateReelBitmap: Could not enter data chunk in resdata!");
    std::string names[kSuits];
    long values[4] = {};
    // From here to ExitDataChunk failures are only noted in got, because an early return would
    // leave the script inside its chunk. Eight strings are needed: four names and four numbers.
    bool got = !item.empty() && script->FindItem(item.c_str()) && script->GetNumStrings() >= 8;
    for (long i = 0; got && i < kSuits; ++i) {
        const char* name = script->GetString(i);
        got = name != nullptr;
        if (got)
            names[i] = name;
    }
    // The numbers follow the names, at positions 4 to 7.
    for (long i = 0; got && i < 4; ++i)
        got = script->GetLong(kSuits + i, &values[i]) != 0;
    if (!script->ExitDataChunk())
        return Fail("CSlotScreen::CreateReelBitmap: Could not exit data chunk");
    if (!got)
        return Fail("CMLSlotScreen::CreateReelBitmap: Could not read data");
    const long sx = values[0];
    const long sy = values[1];
    const long w = values[2];
    const long h = values[3];
    // Reordered so that suits[] is indexed by suit: the first name lands in suits[2], the third in
    // suits[0].
    CBitmap* suits[kSuits] = {};
    for (long i = 0; i < kSuits; ++i)
        suits[kItemSuit[i]] = script->GetBm(names[i].c_str());
    // Each picture must hold the card column in full. For cards of 60 by 80 at 0, 0 that means at
    // least 60 by 1040 pixels.
    bool fits = sx >= 0 && sy >= 0 && w > 0 && h > 0 && w <= kMaxCardSide && h <= kMaxCardSide;
    for (CBitmap* suit : suits)
        fits = fits && suit && static_cast<long>(suit->width) >= sx + w
            && static_cast<long>(suit->height) >= sy + kValues * h;
    if (!fits)
        return xErrorf("CMLSlotScreen::CreateReelBitmap: Could not read data (the suit pictures do not hold "
                       "cards of %ld x %ld at %ld, %ld).",
            w, h, sx, sy);
    // An empty list must stop here, since the drawing loop takes a remainder by cards.size().
    if (cards.empty() || static_cast<long>(cards.size()) > kQ7MaxReelSize)
        return xErrorf("CMLSlotScreen::CreateReelBitmap: a reel of %zu cards.", cards.size());
    for (long card : cards)
        if (card < 0 || card >= kQ7Cards)
            return xErrorf("CMLSlotScreen::CreateReelBitmap: no card %ld.", card);

    const long cells = static_cast<long>(cards.size()) + kQ7StripWrapCells;
    // suits[2] sets the strip's pixel format: with a palette up to 8 bits deep, with colour masks
    // above that.
    CBitmap& model = *suits[2];
    auto made = std::make_unique<CBitmap>();
    const long created = model.depth <= 8
        ? made->CreateIndex(w, cells * h, model.depth, model.palette, 0)
        : made->CreateRGB(w, cells * h, model.depth, model.redBits, model.greenBits, model.blueBits, model.redShift,
              model.greenShift, model.blueShift, 0);
    if (!created)
        return Fail("CSlotScreen::CreateReelBitmap: Could not create bitmap");
    for (long i = 0; i < cells; ++i) {
        // The remainder produces the repeated cells: with 22 cards, cells 22, 23 and 24 show cards
        // 0, 1 and 2 again.
        const long card = cards[static_cast<size_t>(i) % cards.size()];
        const long value = card % kValues;
        // Values are stacked downwards from 12 to 0. Card 25 is value 12 of suit 1 and comes from
        // row 0; card 0 is value 0 of suit 0 and comes from row 12.
        made->Blt(suits[card / kValues], sx, sy + (kValues - 1 - value) * h, 0, i * h, w, h, 0, 0, 0);
    }
    *strip = std::move(made);
    if (cardHeight)
        *cardHeight = h;
    return 1;
}
