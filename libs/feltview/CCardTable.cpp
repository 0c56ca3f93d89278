/*
 * Holds the pockets and card pictures of a table and turns card ids into two-sided objects that
 * can be drawn. Init sets the sheet layout that LoadTextures needs to cut the sheet into pictures;
 * a card id is row * columns + column throughout. PrepareObject builds an object's face and back
 * from these pictures, and drawing a whole pocket ends in DrawCards, which passes resting cards to
 * DrawObject. Exit empties the table, and both Init and the destructor run it.
 */
#include "feltview/CCardTable.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/xErrorf.h"
#include "feltview/CObject.h"
#include "feltview/CPocket.h"
#include "feltview/CPolygon.h"

namespace {

constexpr long kMaxPockets = 4096;
constexpr long kMaxSheetSide = 64;
// Smaller copies stop at about this size; below it a card is no longer read.
constexpr long kSmallestLevel = 12;
// Counts the full-size picture as well, so at most five smaller copies are made.
constexpr int kMaxLevels = 6;

// An empty bitmap with the same pixel layout, so pixels can be carried over without conversion.
// Null when the bitmap cannot be created.
std::unique_ptr<CBitmap> NewLike(const CBitmap& like, long width, long height)
{
    auto b = std::make_unique<CBitmap>();
    long ok = 0;
    if (like.kind == kBitmapIndexed)
        ok = b->CreateIndex(width, height, like.depth, like.palette, 0);
    else
        ok = b->CreateRGB(width, height, like.depth, like.redBits, like.greenBits, like.blueBits, like.redShift,
            like.greenShift, like.blueShift, 0);
    if (!ok)
        return nullptr;
    return b;
}

// Half the size, every pixel the mean of a 2 x 2 block.
std::unique_ptr<CBitmap> Halve(const CBitmap& src)
{
    const long w = src.width / 2;
    const long h = src.height / 2;
    // Indexed pictures are refused because the mean of palette indices is not a mean of colours.
    // An odd last row or column is dropped by the division above.
    if (w < 1 || h < 1 || src.kind == kBitmapIndexed || (src.bytesPerPixel != 2 && src.bytesPerPixel != 3))
        return nullptr;
    auto dst = NewLike(src, w, h);
    if (!dst)
        return nullptr;
    const long bpp = src.bytesPerPixel;
    for (long y = 0; y < h; ++y) {
        const uint8_t* a = src.data + 2 * y * src.pitch;
        const uint8_t* b = a + src.pitch;
        uint8_t* out = dst->data + y * dst->pitch;
        for (long x = 0; x < w; ++x) {
            const long o = 2 * x * bpp;
            if (bpp == 3) {
                // Adding 2 before the shift rounds to nearest: 1, 2, 2 and 2 sum to 7, and (7 + 2)
                // >> 2 gives 2.
                for (long c = 0; c < 3; ++c)
                    out[3 * x + c] = static_cast<uint8_t>((a[o + c] + a[o + 3 + c] + b[o + c] + b[o + 3 + c] + 2) >> 2);
                continue;
            }
            uint16_t p[4];
            std::memcpy(&p[0], a + o, 2);
            std::memcpy(&p[1], a + o + 2, 2);
            std::memcpy(&p[2], b + o, 2);
            std::memcpy(&p[3], b + o + 2, 2);
            // Each colour is averaged on its own, since adding whole 16-bit pixels would carry
            // from one colour into the next. The rounded mean cannot exceed the mask: four times
            // 31 gives 126 >> 2 = 31.
            auto mean = [&p](long bits, long shift) {
                const uint32_t mask = (1u << bits) - 1;
                const uint32_t sum = ((p[0] >> shift) & mask) + ((p[1] >> shift) & mask) + ((p[2] >> shift) & mask)
                    + ((p[3] >> shift) & mask);
                return ((sum + 2) >> 2) << shift;
            };
            const auto v = static_cast<uint16_t>(mean(src.redBits, src.redShift) | mean(src.greenBits, src.greenShift)
                | mean(src.blueBits, src.blueShift));
            std::memcpy(out + 2 * x, &v, 2);
        }
    }
    return dst;
}

// The picture and its smaller copies.
void AddLevels(std::vector<std::unique_ptr<CBitmap>>* owned)
{
    // The list must already hold the full-size picture. A 71 x 96 card gets copies of 35 x 48 and
    // 17 x 24, then stops because the next width would be 8. A failed copy just ends the chain.
    while (static_cast<int>(owned->size()) < kMaxLevels) {
        const CBitmap& last = *owned->back();
        if (static_cast<long>(last.width) / 2 < kSmallestLevel || static_cast<long>(last.height) / 2 < kSmallestLevel)
            break;
        auto half = Halve(last);
        if (!half)
            break;
        owned->push_back(std::move(half));
    }
}

} // namespace

CCardTable::CCardTable()
{
    std::fill(std::begin(m_pocketOrder), std::end(m_pocketOrder), -1L);
}

CCardTable::~CCardTable()
{
    Exit();
}

// The old contents go before the arguments are checked, so a refused call leaves an empty table
// rather than the previous one.
long CCardTable::Init(long pockets, long rows, long columns, long lastRowCards)
{
    Exit();
    if (pockets < 0 || pockets > kMaxPockets)
        return xErrorf("CCardTable::Init: %ld pockets", pockets);
    if (rows < 1 || rows > kMaxSheetSide || columns < 1 || columns > kMaxSheetSide || lastRowCards < 1
        || lastRowCards > columns)
        return xErrorf("CCardTable::Init: a sheet of %ld rows of %ld cards, %ld in the last, holds no cards", rows,
            columns, lastRowCards);
    m_sheetRows = rows;
    m_sheetColumns = columns;
    m_lastRowCards = lastRowCards;
    m_pockets.reserve(static_cast<size_t>(pockets));
    for (long i = 0; i < pockets; ++i) {
        m_pockets.push_back(std::make_unique<CPocket>());
        m_pockets.back()->SetCardTable(this);
    }
    return 1;
}

long CCardTable::Exit()
{
    // Comes first because the polygons refer to bitmaps that FreePictures deletes further down.
    RemoveAllPolygons();
    m_pockets.clear();
    // Walks a copy, because UnbindPocket erases from m_bound and would break the loop if it were
    // called on the way. Any pointer still in the set must belong to a living pocket, as it is
    // used here.
    for (CPocket* p : std::vector<CPocket*>(m_bound.begin(), m_bound.end()))
        p->SetCardTable(nullptr);
    m_bound.clear();
    FreePictures();
    m_background = nullptr;
    m_sheetRows = 0;
    m_sheetColumns = 0;
    m_lastRowCards = 0;
    return 1;
}

void CCardTable::FreePictures()
{
    m_faces.clear();
    m_back = TPicture {};
    m_spareBack = TPicture {};
    m_backTexture = nullptr;
}

// Only LoadTextures reads this size, so it takes effect at the next load. Without it, the card
// size is the sheet size divided by its columns and rows.
long CCardTable::SetCardSize(long width, long height)
{
    if (width < 1 || height < 1)
        return xErrorf("CCardTable::SetCardSize: %ld x %ld pixels", width, height);
    m_cardWidthPixels = width;
    m_cardHeightPixels = height;
    return 1;
}

// The size in scene units, independent of the pixel size. Objects that are already prepared keep
// their old corners until PrepareObject runs on them again. The negated tests refuse NaN as well.
long CCardTable::SetCardDimension(double x, double y)
{
    if (!(x > 0) || !(y > 0))
        return xErrorf("CCardTable::SetCardDimension: %g x %g", x, y);
    m_cardX = x;
    m_cardY = y;
    return 1;
}

long CCardTable::SetPersistent(CBitmap* picture)
{
    // Only the pointer is kept and Exit merely forgets it, so the bitmap remains the caller's to
    // delete.
    m_background = picture;
    return 1;
}

// The last row may be shorter than the others. With 5 rows of 13 and 3 cards in the last, id 54
// (row 4, column 2) is a card and id 55 is not. Before Init there are no columns and no id passes,
// which also avoids dividing by zero.
bool CCardTable::IsCard(long id) const
{
    if (id < 0 || id == kHiddenCard || m_sheetColumns < 1)
        return false;
    const long row = id / m_sheetColumns;
    const long column = id % m_sheetColumns;
    return row < m_sheetRows - 1 || (row == m_sheetRows - 1 && column < m_lastRowCards);
}

// Both callers have made sure of an active screen, which is used here without a check. The target
// is changed only after loading and conversion have worked.
long CCardTable::LoadBack(const char* file, TPicture* out)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    auto back = std::make_unique<CBitmap>();
    if (!file || !back->Load(file, 0))
        return xErrorf("CCardTable::LoadTextures: unable to load the card back %s", file ? file : "(none)");
    if (!screen->MakeScreenFormat(back.get(), 1))
        return xErrorf("CCardTable::LoadTextures: unable to convert the card back %s", file);
    out->owned.clear();
    out->owned.push_back(std::move(back));
    AddLevels(&out->owned);
    out->levels.clear();
    for (auto& b : out->owned)
        out->levels.push_back(b.get());
    return 1;
}

long CCardTable::LoadTextures(const char* sheetFile, const char* backFile)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || !screen->GetActiveMode())
        return xErrorf("CCardTable::LoadTextures: no screen mode to convert the pictures for");
    if (m_sheetRows < 1)
        return xErrorf("CCardTable::LoadTextures: the card table has no sheet layout (Init)");
    CBitmap sheet;
    if (!sheetFile || !sheet.Load(sheetFile, 0))
        return xErrorf("CCardTable::LoadTextures: unable to load the card sheet %s", sheetFile ? sheetFile : "(none)");
    const long w = m_cardWidthPixels > 0 ? m_cardWidthPixels : static_cast<long>(sheet.width) / m_sheetColumns;
    const long h = m_cardHeightPixels > 0 ? m_cardHeightPixels : static_cast<long>(sheet.height) / m_sheetRows;
    // Guarantees that every cell cut below lies inside the sheet. Leftover pixels are allowed: a
    // sheet 1000 wide with 13 columns gives cards 76 wide and ignores the last 12.
    if (w < 1 || h < 1 || static_cast<long>(sheet.width) < w * m_sheetColumns
        || static_cast<long>(sheet.height) < h * m_sheetRows)
        return xErrorf(
            "CCardTable::LoadTextures: the card sheet %s (%u x %u) is smaller than %ld x %ld cards of %ld x %ld",
            sheetFile, sheet.width, sheet.height, m_sheetColumns, m_sheetRows, w, h);
    if (!screen->MakeScreenFormat(&sheet, 1))
        return xErrorf("CCardTable::LoadTextures: unable to convert the card sheet %s", sheetFile);
    TPicture back;
    if (!LoadBack(backFile, &back))
        return 0;

    // Indexed directly by card id, so ids without a card keep an empty entry. Faces and back are
    // collected in locals, and a failure on the way leaves the table's present pictures in place.
    std::vector<TPicture> faces(static_cast<size_t>(m_sheetRows * m_sheetColumns));
    for (long id = 0; id < m_sheetRows * m_sheetColumns; ++id) {
        if (!IsCard(id))
            continue;
        auto card = NewLike(sheet, w, h);
        if (!card)
            return xErrorf("CCardTable::LoadTextures: no memory for the card pictures");
        card->Blt(&sheet, (id % m_sheetColumns) * w, (id / m_sheetColumns) * h, 0, 0, w, h, 0, 0, 0);
        TPicture& face = faces[static_cast<size_t>(id)];
        face.owned.push_back(std::move(card));
        AddLevels(&face.owned);
        for (auto& b : face.owned)
            face.levels.push_back(b.get());
    }
    m_faces = std::move(faces);
    m_back = std::move(back);
    // The old back was released by the move, so this pointer has to be renewed. The level pointers
    // stay valid because moving the vectors does not move the bitmaps themselves.
    m_backTexture = m_back.levels.front();
    return 1;
}

long CCardTable::LoadBackTexture(const char* backFile)
{
    if (!LoadBackOnScreen("CCardTable::LoadBackTexture", backFile, &m_back))
        return 0;
    m_backTexture = m_back.levels.front();
    return 1;
}

// Leaves m_backTexture alone; the spare is not shown until SwapBackTextures makes it the current
// back.
long CCardTable::LoadSpareBackTexture(const char* backFile)
{
    return LoadBackOnScreen("CCardTable::LoadSpareBackTexture", backFile, &m_spareBack);
}

// Loads into a local first, so a failed load keeps the back that is already there. The caller's
// name goes into the message about a missing screen mode.
long CCardTable::LoadBackOnScreen(const char* who, const char* file, TPicture* out)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || !screen->GetActiveMode())
        return xErrorf("%s: no screen mode to convert the picture for", who);
    TPicture back;
    if (!LoadBack(file, &back))
        return 0;
    *out = std::move(back);
    return 1;
}

long CCardTable::SwapBackTextures()
{
    if (m_spareBack.levels.empty() || m_back.levels.empty())
        return xErrorf("CCardTable::SwapBackTextures: there are not two backs loaded");
    // Nothing is loaded or freed here; the two sets of bitmaps change places, so a second call
    // restores the first back.
    std::swap(m_back, m_spareBack);
    m_backTexture = m_back.levels.front();
    return 1;
}

const std::vector<CBitmap*>& CCardTable::FaceLevels(long id) const
{
    // Gives the function something to refer to when there is no picture. A returned reference into
    // m_faces lasts only until the pictures are loaded again or freed.
    static const std::vector<CBitmap*> none;
    if (!IsCard(id) || id >= static_cast<long>(m_faces.size()))
        return none;
    return m_faces[static_cast<size_t>(id)].levels;
}

CBitmap* CCardTable::GetCardTexture(long row, long column)
{
    // The column needs its own check: with 13 columns, row 0 and column 13 would otherwise come
    // out as id 13, the first card of row 1.
    if (row < 0 || column < 0 || column >= m_sheetColumns)
        return nullptr;
    const std::vector<CBitmap*>& levels = FaceLevels(row * m_sheetColumns + column);
    return levels.empty() ? nullptr : levels.front();
}

CPocket* CCardTable::GetPocket(long number)
{
    if (number < 0 || number >= static_cast<long>(m_pockets.size())) {
        xErrorf("CCardTable::GetPocket: no pocket %ld", number);
        return nullptr;
    }
    return m_pockets[static_cast<size_t>(number)].get();
}

// The set holds plain pointers to pockets that must hear when the table goes away. Such a pocket
// has to unbind before it is destroyed, or Exit would call into freed memory.
void CCardTable::BindPocket(CPocket* pocket)
{
    m_bound.insert(pocket);
}

void CCardTable::UnbindPocket(CPocket* pocket)
{
    m_bound.erase(pocket);
}

CObject* CCardTable::NewCardObject(long id)
{
    auto* object = new CObject();
    // The id has to be set before PrepareObject, which chooses the pictures by it and does nothing
    // for kNotACard.
    object->m_cardId = id;
    AdoptObject(object);
    PrepareObject(object);
    return object;
}

// Row -1 asks for a card with a back on both sides and ignores the column. Any other position must
// hold a card of the sheet, otherwise the error is reported and null comes back.
CObject* CCardTable::GetCardObj(long row, long column, double u0, double v0, double u1, double v1)
{
    long id = kCardBackOnly;
    if (row != -1) {
        if (row < 0 || column < 0 || column >= m_sheetColumns || !IsCard(row * m_sheetColumns + column)) {
            xErrorf("CCardTable::GetCardObj: no card at row %ld, column %ld of the sheet", row, column);
            return nullptr;
        }
        id = row * m_sheetColumns + column;
    }
    CObject* object = NewCardObject(id);
    object->m_faceU0 = u0;
    object->m_faceV0 = v0;
    object->m_faceU1 = u1;
    object->m_faceV1 = v1;
    // The polygons are built upright in the plane z = 0; a quarter turn about x lays the card
    // parallel to the table.
    object->SetRotate(-90, 0, 0);
    return object;
}

void CCardTable::PrepareObject(CObject* object)
{
    if (object->m_cardId == kNotACard)
        return;
    // Polygons are added only up to two, so the method can run again on the same object to refresh
    // its size and pictures. Index 0 is the face and index 1 the back.
    while (object->m_polygons.size() < 2) {
        auto* p = new CPolygon();
        p->SetOneSided(1);
        object->m_polygons.push_back(p);
    }
    // Half sizes put the origin in the middle of the card, so it turns about its centre. A card of
    // 2 x 3 units has corners at 1 and 1.5 either way.
    const double x = m_cardX / 2;
    const double y = m_cardY / 2;
    const double cut = kCardCornerCut * m_cardX;
    CPolygon* face = object->m_polygons[0];
    CPolygon* back = object->m_polygons[1];
    face->Set3D(-x, y, 0, x, y, 0, x, -y, 0, -x, -y, 0);
    face->SetCornerCut(cut);
    face->SetCastsShadow(1);
    // Back to back: the back's corners run clockwise seen from behind.
    back->Set3D(x, y, 0, -x, y, 0, -x, -y, 0, x, -y, 0);
    back->SetCornerCut(cut);
    // The face polygon already casts the shadow of this outline; a second one would double it.
    back->SetCastsShadow(0);

    // The table's own back comes with its smaller copies; a game's own back
    // is used as it is.
    CBitmap* const* backLevels = &m_backTexture;
    // With a single back, the member itself serves as an array of one entry; without a back the
    // count is 0.
    long backCount = m_backTexture ? 1 : 0;
    if (m_backTexture && !m_back.levels.empty() && m_backTexture == m_back.levels.front()) {
        backLevels = m_back.levels.data();
        backCount = static_cast<long>(m_back.levels.size());
    }
    const std::vector<CBitmap*>& faceLevels = FaceLevels(object->m_cardId);
    // A card without a face picture, such as a hidden one, shows the back on its face side as
    // well, with the whole picture instead of its own texture corners.
    const bool showsFace = object->m_cardId != kCardBackOnly && !faceLevels.empty();
    if (showsFace) {
        face->SetTexture(nullptr, object->m_faceU0, object->m_faceV0, object->m_faceU1, object->m_faceV1);
        face->SetTextureLevels(faceLevels.data(), static_cast<long>(faceLevels.size()));
    } else {
        face->SetTexture(nullptr, 0, 0, 1, 1);
        face->SetTextureLevels(backLevels, backCount);
    }
    back->SetTexture(nullptr, 0, 0, 1, 1);
    back->SetTextureLevels(backLevels, backCount);
}

long CCardTable::DrawCards(CPocket* pocket, long first, long last, long flags)
{
    if (!pocket)
        return 0;
    TDrawStyle style;
    // With flags 0 the cards go into the persistent picture, and to the screen only if the overlay
    // switch is on. kDrawScreenOnly turns this round: screen only, persistent picture untouched.
    style.persistent = !(flags & kDrawScreenOnly);
    style.screen = (flags & kDrawScreenOnly) || m_drawSwitch[kDrawOverlay];
    style.smooth = true;
    style.shadows = m_drawSwitch[kDrawShadows] || m_drawSwitch[kDrawCardShadows];
    style.shadowsOnTable = true;
    // Cards count from 1 and the range is cut to those present, so a range that is too wide is
    // harmless and an empty pocket draws nothing.
    for (long n = std::max(1L, first); n <= std::min(last, pocket->GetNumCards()); ++n) {
        CObject* object = pocket->ObjectAt(n);
        if (IsMoving(object))
            continue;
        DrawObject(object, style);
    }
    return 1;
}

long CCardTable::DrawCard(long pocket, long card, long flags)
{
    CPocket* p = GetPocket(pocket);
    if (!p)
        return 0;
    return p->DrawCard(card, flags);
}

// A bad pocket number is reported by GetPocket and gives 0.
long CCardTable::DrawPocket(long pocket, long flags)
{
    CPocket* p = GetPocket(pocket);
    if (!p)
        return 0;
    return DrawCards(p, 1, p->GetNumCards(), flags);
}

long CCardTable::RedrawPocket(long pocket)
{
    return DrawPocket(pocket, 0);
}

long CCardTable::Redraw()
{
    // Pockets named in m_pocketOrder are drawn first, in that order, and the others follow by
    // number. With 5 pockets and the order 3, 1, 3 the result is 3, 1, 0, 2, 4: the drawn marks
    // stop repeats, and the -1 of unused entries is skipped.
    const long count = GetNumPockets();
    std::vector<char> drawn(static_cast<size_t>(count), 0);
    for (long n : m_pocketOrder) {
        if (n < 0 || n >= count || drawn[static_cast<size_t>(n)])
            continue;
        drawn[static_cast<size_t>(n)] = 1;
        DrawPocket(n, 0);
    }
    for (long n = 0; n < count; ++n)
        if (!drawn[static_cast<size_t>(n)])
            DrawPocket(n, 0);
    return 1;
}
