// The card table: layouts, card pictures from files (good and bad), card
// objects, the back in use, the drawing switches' effects, the pocket
// drawing order, the clip, and the smaller pictures that keep far cards
// free of glitter.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "FeltTestSupport.h"
#include "corekit/SGlobals.h"
#include "feltview/CObject.h"
#include "feltview/CPocket.h"
#include "feltview/testing/CardPainter.h"

// Drives a card table from layout to pixels. The tests write bitmap files, load them into a table
// and lay cards in its pockets. They then draw and compare pixels or whole copies of the
// persistent layer, which reaches the screen with the next Pass. Order matters: a table needs a
// layout and an active screen before it takes pictures, and RestoreFelt has to clear earlier
// drawing before two pictures can be compared. Tests that change the back, the switches or the
// pocket order do so directly through the table's public members.
class CCardTableTest : public CFeltTest {
protected:
    // A card lying face up at (x, 0, z) in pocket p.
    void Lay(long p, long id, double x, double z)
    {
        CPocket* pocket = m_table->GetPocket(p);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on without the card.
        ASSERT_EQ(pocket->AddCard(id), 1);
        CObject* o = nullptr;
        // Relies on GetCard handing out the card just added, so the pose has to be set before
        // another card joins the pocket.
        pocket->GetCard(&o);
        o->SetPosition(x, 0, z);
        o->SetRotate(-90, 0, 0);
    }
};

TEST_F(CCardTableTest, InitRefusesLayoutsThatHoldNoCard)
{
    struct TCase {
        long pockets, rows, columns, last;
        long ok;
    };
    const TCase cases[] = {
        { 16, 4, 13, 13, 1 },
        { 0, 4, 13, 13, 1 },
        { 58, 5, 13, 1, 1 },
        { -1, 4, 13, 13, 0 },
        { 5000, 4, 13, 13, 0 },
        { 5, 0, 13, 13, 0 },
        { 5, 4, 0, 0, 0 },
        { 5, 4, 13, 0, 0 },
        { 5, 4, 13, 14, 0 },
        { 5, 100, 13, 13, 0 },
    };
    // One table takes all the cases in turn, so an accepted layout also has to replace the one
    // before it: 16 pockets, then none, then 58.
    CCardTable table;
    for (const TCase& c : cases) {
        EXPECT_EQ(table.Init(c.pockets, c.rows, c.columns, c.last), c.ok)
            << c.pockets << " " << c.rows << " " << c.columns << " " << c.last;
        if (c.ok) {
            EXPECT_EQ(table.GetNumPockets(), c.pockets);
            EXPECT_EQ(table.m_sheetColumns, c.columns);
        }
    }
    // The last accepted layout had 58 pockets. A null pocket 0 therefore shows that a refused Init
    // does not leave the earlier pockets in place.
    EXPECT_EQ(table.GetPocket(0), nullptr);
}

TEST_F(CCardTableTest, LoadsTheSheetAndTheBack)
{
    MakeTableScreen(320, 200, 16);
    // The pictures are 30 x 42 pixels, the size expected of each card cut from the sheet below.
    MakeTable(2, 30, 42);
    CBitmap* ace = m_table->GetCardTexture(0, 0);
    ASSERT_NE(ace, nullptr);
    EXPECT_EQ(ace->width, 30u);
    EXPECT_EQ(ace->height, 42u);
    // In the screen's format.
    EXPECT_EQ(ace->bytesPerPixel, 2);
    ASSERT_NE(m_table->GetCardTexture(3, 12), nullptr);
    EXPECT_EQ(m_table->GetCardTexture(4, 0), nullptr);
    EXPECT_EQ(m_table->GetCardTexture(0, 13), nullptr);
    EXPECT_EQ(m_table->GetCardTexture(-1, 0), nullptr);
    ASSERT_NE(m_table->m_backTexture, nullptr);
    EXPECT_EQ(m_table->m_backTexture->width, 30u);
    // The picture at a place of the sheet is that card: the king of
    // diamonds' face shows red, the ace of clubs' does not.
    auto reddest = [](CBitmap* b) {
        // The largest excess of red over green in the picture. White, grey and black give about 0;
        // the limit of 40 below leaves room for the coarser colour steps of 16 bits.
        long best = 0;
        for (long y = 0; y < static_cast<long>(b->height); ++y)
            for (long x = 0; x < static_cast<long>(b->width); ++x) {
                TRGBA c;
                b->GetPixel(x, y, &c);
                best = std::max(best, long(c.r) - long(c.g));
            }
        return best;
    };
    EXPECT_GT(reddest(m_table->GetCardTexture(1, 12)), 100);
    EXPECT_LT(reddest(m_table->GetCardTexture(0, 0)), 40);
}

TEST_F(CCardTableTest, ASheetWithoutACardSizeIsCutEvenly)
{
    MakeTableScreen(320, 200, 24);
    WriteCardFiles(20, 28);
    CCardTable table;
    table.Init(1, 4, 13, 13);
    // No SetCardSize came before this, so the size follows from the sheet: 13 * 20 = 260 pixels
    // across 13 columns give 20, and 4 * 28 = 112 down 4 rows give 28.
    ASSERT_EQ(table.LoadTextures("cards.bmp", "back.bmp"), 1);
    EXPECT_EQ(table.GetCardTexture(2, 5)->width, 20u);
    EXPECT_EQ(table.GetCardTexture(2, 5)->height, 28u);
}

TEST_F(CCardTableTest, BadPicturesAreRefusedAndTheOldOnesKept)
{
    MakeTableScreen(320, 200, 24);
    MakeTable(1, 30, 42);
    CBitmap* before = m_table->GetCardTexture(0, 0);
    // Three rows are 126 pixels high, while the layout's four rows of 42 need 168.
    ASSERT_TRUE(feltest::SaveBmp(feltest::PaintCardSheet(30, 42, 3).get(), "short.bmp"));
    {
        std::FILE* f = std::fopen("broken.bmp", "wb");
        std::fputs("BM not a picture at all", f);
        std::fclose(f);
    }
    struct TCase {
        const char* sheet;
        const char* back;
    };
    const TCase cases[] = {
        { "missing.bmp", "back.bmp" },
        { "cards.bmp", "missing.bmp" },
        { "broken.bmp", "back.bmp" },
        { "cards.bmp", "broken.bmp" },
        { "short.bmp", "back.bmp" },
        { nullptr, "back.bmp" },
    };
    for (const TCase& c : cases) {
        // Cleared for each case, so that a message left by the previous one cannot satisfy the
        // check below.
        glb->error.Clear();
        EXPECT_EQ(m_table->LoadTextures(c.sheet, c.back), 0) << (c.sheet ? c.sheet : "null") << " " << c.back;
        EXPECT_STRNE(glb->error.GetError(nullptr), "") << (c.sheet ? c.sheet : "null");
        // The same pointer, not just an equal picture. This also covers the cases with a good
        // sheet and a bad back, where the new sheet must not be taken over on its own.
        EXPECT_EQ(m_table->GetCardTexture(0, 0), before);
    }
    EXPECT_EQ(m_table->LoadBackTexture("missing.bmp"), 0);
    // After all the refusals the table still accepts a good back.
    ASSERT_EQ(m_table->LoadBackTexture("back.bmp"), 1);
}

TEST_F(CCardTableTest, ASpareBackWaitsBesideTheBackInUseAndTheyTradePlaces)
{
    MakeTableScreen(320, 200, 24);
    MakeTable(1, 30, 42);
    CBitmap* first = m_table->m_backTexture;
    ASSERT_NE(first, nullptr);
    // Nothing to trade with yet, and a spare that cannot be read is none.
    glb->error.Clear();
    EXPECT_EQ(m_table->SwapBackTextures(), 0);
    EXPECT_STRNE(glb->error.GetError(nullptr), "");
    EXPECT_EQ(m_table->LoadSpareBackTexture("missing.bmp"), 0);
    EXPECT_EQ(m_table->SwapBackTextures(), 0);
    EXPECT_EQ(m_table->m_backTexture, first);
    // The king of diamonds stands in as a second back: red where the
    // painted back is not.
    ASSERT_TRUE(feltest::SaveBmp(feltest::PaintCard(30, 42, 25).get(), "spare.bmp"));
    // Card 25 is row 1, column 12 (1 * 13 + 12). Loading it only fills the spare place.
    ASSERT_EQ(m_table->LoadSpareBackTexture("spare.bmp"), 1);
    EXPECT_EQ(m_table->m_backTexture, first) << "the back in use stays until the swap";
    // Adds up the red excess over the whole picture. Negative differences count as 0, so greenish
    // or bluish pixels cannot cancel red ones.
    const auto red = [](CBitmap* b) {
        long sum = 0;
        for (long y = 0; y < static_cast<long>(b->height); ++y)
            for (long x = 0; x < static_cast<long>(b->width); ++x) {
                TRGBA c;
                b->GetPixel(x, y, &c);
                sum += std::max(0L, long(c.r) - long(c.g));
            }
        return sum;
    };
    ASSERT_EQ(m_table->SwapBackTextures(), 1);
    CBitmap* second = m_table->m_backTexture;
    // The swap exchanges the bitmaps themselves, so the pointers tell which back is in use. The
    // red sums then show that the new one really holds another picture.
    ASSERT_NE(second, first);
    EXPECT_NE(red(second), red(first));
    // Two swaps bring the first back into use again and a third the second, so neither bitmap is
    // dropped or reloaded on the way.
    ASSERT_EQ(m_table->SwapBackTextures(), 1);
    EXPECT_EQ(m_table->m_backTexture, first);
    ASSERT_EQ(m_table->SwapBackTextures(), 1);
    EXPECT_EQ(m_table->m_backTexture, second);
}

TEST_F(CCardTableTest, PicturesNeedALayoutAndAScreen)
{
    MakeScreen(320, 200, 24);
    WriteCardFiles(20, 28);
    CCardTable table;
    // Without Init the table does not know how many rows and columns to cut the sheet into.
    EXPECT_EQ(table.LoadTextures("cards.bmp", "back.bmp"), 0);
    table.Init(1, 4, 13, 13);
    // Pictures are converted to the active screen's format, so without one there is nothing to
    // convert them to.
    glb->activeScreen = nullptr;
    EXPECT_EQ(table.LoadTextures("cards.bmp", "back.bmp"), 0);
    EXPECT_EQ(table.LoadBackTexture("back.bmp"), 0);
    glb->activeScreen = m_screen.get();
    // The same files load now, which shows that the refusals above came from the missing layout
    // and screen and not from the files.
    EXPECT_EQ(table.LoadTextures("cards.bmp", "back.bmp"), 1);
}

TEST_F(CCardTableTest, AFifthRowHoldsOnlyItsCards)
{
    MakeTableScreen(320, 200, 24);
    ASSERT_TRUE(feltest::SaveBmp(feltest::PaintCardSheet(20, 28).get(), "four.bmp"));
    // The sheet of four rows stands in for five rows of which the last
    // holds one card: the layout decides which places are cards.
    auto sheet = std::make_unique<CBitmap>();
    sheet->CreateRGB(13 * 20, 5 * 28, 24, 8, 8, 8, 16, 8, 0, 0);
    CBitmap four;
    ASSERT_EQ(four.Load("four.bmp", 0), 1);
    sheet->Blt(&four, 0, 0, 0, 0, -1, -1, 0, 0, 0);
    ASSERT_TRUE(feltest::SaveBmp(sheet.get(), "five.bmp"));
    ASSERT_TRUE(feltest::SaveBmp(feltest::PaintCardBack(20, 28).get(), "back.bmp"));
    CCardTable table;
    // Five rows with one card in the last make 4 * 13 + 1 = 53 cards, so (4, 0) is a card and (4,
    // 1) is not, although the sheet has pixels there.
    table.Init(1, 5, 13, 1);
    ASSERT_EQ(table.LoadTextures("five.bmp", "back.bmp"), 1);
    EXPECT_NE(table.GetCardTexture(4, 0), nullptr);
    EXPECT_EQ(table.GetCardTexture(4, 1), nullptr);
    // The caller owns the object it gets, so the unique_ptr frees it at the end of the statement.
    EXPECT_NE(std::unique_ptr<CObject>(table.GetCardObj(4, 0, 0, 0, 1, 1)), nullptr);
    EXPECT_EQ(table.GetCardObj(4, 1, 0, 0, 1, 1), nullptr);
}

TEST_F(CCardTableTest, CardObjectsShowTheirCardOrTheBack)
{
    MakeStandardTable(3);
    std::unique_ptr<CObject> dummy(m_table->GetCardObj(2, 8, 0.0, 0.0, 1.0, 1.0));
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(dummy->GetCardId(), 2 * 13 + 8);
    EXPECT_EQ(dummy->GetNumPolygons(), 2);
    // Row -1 asks for an object that shows just the back. Row -2 in the list below is an error
    // like any other place off the sheet.
    std::unique_ptr<CObject> back(m_table->GetCardObj(-1, 0, 0, 0, 1, 1));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetCardId(), kCardBackOnly);
    for (const auto& [row, column] : { std::pair { 4L, 0L }, { 0L, 13L }, { -2L, 0L }, { 0L, -1L } }) {
        glb->error.Clear();
        EXPECT_EQ(m_table->GetCardObj(row, column, 0, 0, 1, 1), nullptr) << row << "," << column;
        EXPECT_STRNE(glb->error.GetError(nullptr), "");
    }
}

TEST_F(CCardTableTest, HiddenCardsAndTheBackInUse)
{
    MakeStandardTable(3);
    Lay(0, kHiddenCard, 0, 0.4);
    long x = 0, y = 0;
    ScreenPoint(0, 0, 0.4, &x, &y);
    m_table->DrawPocket(0, 0);
    const TRGBA ownBack = PersistentPixel(x, y);
    EXPECT_GT(ownBack.r, ownBack.g + 60);

    // A back of the game's own: a blue picture in the screen's format.
    std::unique_ptr<CBitmap> blue = MakeBitmap(40, 56, TRGBA(20, 40, 200));
    // The table only borrows this bitmap, which the test owns and frees when it ends. The pointer
    // is therefore reset on the last line, before the table can outlive the picture.
    m_table->m_backTexture = blue.get();
    RestoreFelt();
    m_table->DrawPocket(0, 0);
    const TRGBA gameBack = PersistentPixel(x, y);
    EXPECT_GT(gameBack.b, gameBack.r + 100);

    // Turned: the face shows, whatever the back.
    m_table->GetPocket(0)->ChangeCard(1, 1 * 13 + 1);
    RestoreFelt();
    m_table->DrawPocket(0, 0);
    const TRGBA face = PersistentPixel(x, y);
    // Green above 200 rules out both backs: the blue one has 40, and the painted one, whose red
    // exceeded its green by more than 60, has at most 194.
    EXPECT_GT(face.g, 200);
    m_table->m_backTexture = nullptr;
}

TEST_F(CCardTableTest, ShadowsFollowTheFirstTwoSwitches)
{
    MakeStandardTable(3);
    m_table->m_light.SetPosition(-4, 6, 4, -0.3);
    Lay(0, 5, 0, 0.4);
    CRect card;
    // The clip has to take in the shadow as well as the card, because the shadow is counted only
    // inside it.
    ASSERT_EQ(m_table->GetPocket(0)->GetClip(1, &card), 1);
    // Felt pixels that got darker but kept the felt's hue.
    auto shadowed = [&]() {
        long n = 0;
        for (long y = card.top; y <= card.bottom; ++y)
            for (long x = card.left; x <= card.right; ++x) {
                TRGBA was;
                m_felt->GetPixel(x, y, &was);
                const TRGBA now = PersistentPixel(x, y);
                // A shadowed pixel loses green but keeps more than a third of it, gains no red or
                // blue and stays clearly greener than red. Felt with green 90, for example, counts
                // from 31 to 89. The card's white, grey and black fail the last condition.
                if (now.g < was.g && now.g > was.g / 3 && now.r <= was.r && now.b <= was.b && now.g > now.r + 20)
                    ++n;
            }
        return n;
    };
    struct TCase {
        long first, second;
        bool shadow;
    };
    // Either switch alone is enough for a shadow; only with both off is there none.
    const TCase cases[] = { { 1, 1, true }, { 1, 0, true }, { 0, 1, true }, { 0, 0, false } };
    for (const TCase& c : cases) {
        RestoreFelt();
        m_table->m_drawSwitch[kDrawShadows] = c.first;
        m_table->m_drawSwitch[kDrawCardShadows] = c.second;
        m_table->DrawPocket(0, 0);
        if (c.shadow)
            EXPECT_GT(shadowed(), 100) << c.first << c.second;
        else
            EXPECT_EQ(shadowed(), 0) << c.first << c.second;
    }
}

TEST_F(CCardTableTest, DrawingACardAgainDoesNotDarkenItsShadow)
{
    MakeStandardTable(3);
    m_table->m_light.SetPosition(-4, 6, 4, -0.3);
    Lay(0, 5, -0.4, 0.4);
    Lay(0, 6, -0.1, 0.45);
    m_table->DrawPocket(0, 0);
    const std::vector<uint8_t> once = Layer();
    m_table->DrawPocket(0, 0);
    // Cards are numbered from 1 here. They are redrawn in pocket order, so where they overlap the
    // same card ends on top as before.
    m_table->DrawCard(0, 1, 0);
    m_table->DrawCard(0, 2, 0);
    const std::vector<uint8_t> again = Layer();
    // Only the smoothed rims of the cards change (they take more of the
    // card's colour); nothing gets darker.
    long changed = 0, darker = 0;
    // Three bytes make one 24-bit pixel, and the bound i + 2 keeps the last read inside the layer.
    for (size_t i = 0; i + 2 < once.size(); i += 3) {
        const int before = once[i] + once[i + 1] + once[i + 2];
        const int after = again[i] + again[i + 1] + again[i + 2];
        changed += before != after;
        // A drop of up to 3 in the sum of the three colours passes as rounding. A shadow laid on
        // twice would take off far more.
        darker += after < before - 3;
    }
    CRect total;
    m_table->GetPocket(0)->GetTotalClip(&total);
    EXPECT_EQ(darker, 0);
    // Twice the perimeter of the pocket's clip. For a clip of 60 x 40 that is 400 pixels of 2400,
    // enough for the rims but not for a changed face.
    EXPECT_LT(changed, 2 * (total.Width() + total.Height()) * 2);
}

TEST_F(CCardTableTest, TheThirdSwitchDrawsOntoTheScreenAtOnce)
{
    MakeStandardTable(3);
    Lay(0, 9, 0, 0.4);
    long x = 0, y = 0;
    ScreenPoint(0, 0, 0.4, &x, &y);
    const TRGBA felt = Pixel(x, y);
    m_table->DrawPocket(0, 0);
    // Without the overlay switch the card goes to the persistent layer alone, and the screen keeps
    // the felt until the next Pass.
    EXPECT_EQ(Pixel(x, y), felt);
    EXPECT_NE(PersistentPixel(x, y), felt);
    // The next frame shows it.
    Pass();
    EXPECT_NE(Pixel(x, y), felt);

    RestoreFelt();
    Pass();
    // The screen has to show bare felt again, or the check after the next drawing would pass on
    // the old card.
    ASSERT_EQ(Pixel(x, y), felt);
    m_table->m_drawSwitch[kDrawOverlay] = 1;
    m_table->DrawPocket(0, 0);
    EXPECT_NE(Pixel(x, y), felt);
    EXPECT_NE(PersistentPixel(x, y), felt);
    // Switched off so that what follows tests the kDrawScreenOnly flag on its own.
    m_table->m_drawSwitch[kDrawOverlay] = 0;

    // Onto the screen alone, for one frame.
    RestoreFelt();
    Pass();
    m_table->DrawPocket(0, kDrawScreenOnly);
    EXPECT_NE(Pixel(x, y), felt);
    EXPECT_EQ(PersistentPixel(x, y), felt);
    // The next frame is built from the persistent layer, which never received the card, so the
    // card vanishes.
    Pass();
    EXPECT_EQ(Pixel(x, y), felt);
}

TEST_F(CCardTableTest, RedrawFollowsThePocketOrder)
{
    MakeStandardTable(3);
    // The ten of hearts and the ace of clubs lying across each other.
    Lay(0, 2 * 13 + 9, 0, 0.4);
    Lay(1, 0, 0.15, 0.45);
    Lay(2, 40, 1.2, 0.4);
    auto drawn = [this](std::initializer_list<long> pockets) {
        // Each order starts from bare felt, because smoothed edges mix with whatever already lies
        // under them.
        RestoreFelt();
        for (long p : pockets)
            m_table->DrawPocket(p, 0);
        return Layer();
    };
    const std::vector<uint8_t> byNumber = drawn({ 0, 1, 2 });
    const std::vector<uint8_t> heartsOnTop = drawn({ 1, 0, 2 });
    // If both orders gave the same picture, the comparisons below could not tell them apart.
    ASSERT_FALSE(byNumber == heartsOnTop);
    RestoreFelt();
    m_table->Redraw();
    EXPECT_TRUE(Layer() == byNumber);
    // Listed pockets first, in their order, then the others.
    m_table->m_pocketOrder[0] = 1;
    m_table->m_pocketOrder[1] = -1;
    m_table->m_pocketOrder[2] = 0;
    // 99 names no pocket and neither does -1, so the listed pockets are 1 and 0. Pocket 2 follows
    // as the one left over, which gives the order 1, 0, 2.
    m_table->m_pocketOrder[3] = 99;
    RestoreFelt();
    m_table->Redraw();
    EXPECT_TRUE(Layer() == heartsOnTop);
}

TEST_F(CCardTableTest, DrawingKeepsToTheScreensClip)
{
    MakeStandardTable(3);
    Lay(0, 4, 0, 0.4);
    CRect card;
    m_table->GetPocket(0)->GetClip(1, &card);
    const long midX = (card.left + card.right) / 2;
    m_screen->SetClip(card.left, card.top, midX, card.bottom);
    const std::vector<uint8_t> before = Layer();
    m_table->DrawPocket(0, 0);
    const SVmode& m = *m_screen->GetActiveMode();
    long left = 0, right = 0;
    for (long y = 0; y < m.height; ++y)
        for (long x = 0; x < m.width; ++x) {
            // Rows are pitch bytes apart and pixels 3 bytes. The whole screen is scanned, not just
            // the card, so a stray write anywhere right of the clip is found.
            const long i = y * m.pitch + 3 * x;
            if (std::equal(before.begin() + i, before.begin() + i + 3, m_screen->m_persistent->data + i))
                continue;
            (x <= midX ? left : right)++;
        }
    // Without this a card that was not drawn at all would pass, since nothing would lie right of
    // the clip either.
    EXPECT_GT(left, 300);
    EXPECT_EQ(right, 0);
}

TEST_F(CCardTableTest, AFarCardShowsItsPictureAveragedNotGlittering)
{
    MakeTableScreen(320, 200, 24);
    // A sheet whose every card is a one-pixel checker of black and white,
    // four times the size it is shown at.
    const long w = 160, h = 224;
    auto sheet = std::make_unique<CBitmap>();
    sheet->CreateRGB(13 * w, 4 * h, 24, 8, 8, 8, 16, 8, 0, 0);
    for (long y = 0; y < 4 * h; ++y)
        for (long x = 0; x < 13 * w; ++x) {
            const uint8_t v = ((x + y) & 1) ? 255 : 0;
            const TRGBA c(v, v, v);
            sheet->PutPixel(x, y, &c);
        }
    ASSERT_TRUE(feltest::SaveBmp(sheet.get(), "checker.bmp"));
    ASSERT_TRUE(feltest::SaveBmp(feltest::PaintCardBack(w, h).get(), "back.bmp"));
    // Replaces any table of the fixture with one whose cards are 160 x 224 pixels in the sheet but
    // keep a size of 0.7 x 1.0 in the scene.
    m_table = std::make_unique<CCardTable>();
    m_table->Init(1, 4, 13, 13);
    m_table->SetCardSize(w, h);
    m_table->SetCardDimension(0.7, 1.0);
    ASSERT_EQ(m_table->LoadTextures("checker.bmp", "back.bmp"), 1);
    // Without shadows the clip fits the card itself, so the pixels sampled below are the card's
    // and are not darkened.
    m_table->m_drawSwitch[kDrawShadows] = 0;
    m_table->m_drawSwitch[kDrawCardShadows] = 0;
    // Straight down from where a card looks about 40 pixels wide.
    m_table->GetActiveCamera()->SetPosition(0, 4.8, 0);
    m_table->GetActiveCamera()->SetRotate(90, 0, 0);
    Lay(0, 20, 0, 0);
    m_table->DrawPocket(0, 0);
    CRect r;
    m_table->GetPocket(0)->GetClip(1, &r);
    long far = 0, count = 0;
    // Six pixels are left out on each side, because the rim mixes the card with the felt.
    for (long y = r.top + 6; y <= r.bottom - 6; ++y)
        for (long x = r.left + 6; x <= r.right - 6; ++x) {
            const TRGBA c = PersistentPixel(x, y);
            // At 40 pixels wide, one screen pixel spans 160 / 40 = 4 checker squares. Their
            // average is about 127.5, close to 128, while picking a single square gives 0 or 255
            // and a distance of at least 127.
            far = std::max(far, std::abs(long(c.g) - 128));
            ++count;
        }
    // An empty loop would leave the distance at 0 and pass the check below unnoticed.
    ASSERT_GT(count, 500);
    EXPECT_LT(far, 40);
}

TEST_F(CCardTableTest, ExitDropsPocketsAndPictures)
{
    MakeStandardTable(3);
    Lay(0, 3, 0, 0);
    ASSERT_EQ(m_table->Exit(), 1);
    EXPECT_EQ(m_table->GetNumPockets(), 0);
    EXPECT_EQ(m_table->GetCardTexture(0, 0), nullptr);
    EXPECT_EQ(m_table->m_backTexture, nullptr);
    // After Exit a pocket can no longer be drawn, but Redraw still succeeds because having no
    // pockets is not an error.
    EXPECT_EQ(m_table->DrawPocket(0, 0), 0);
    EXPECT_EQ(m_table->Redraw(), 1);
}

// A sheet of real card art, the size a game's sheet has (80 x 112 cards,
// rendered at build time from Debian's SVG deck when the machine has it).
TEST_F(CCardTableTest, LoadsAFullSizeSheetOfRealCards)
{
#ifndef FELT_DEMO_CARDS
    // The deck's path comes in as a macro from the build. Without it the test is reported as
    // skipped, not as passed.
    GTEST_SKIP() << "no rendered deck on this build machine";
#else
    MakeTableScreen(800, 600, 16);
    CCardTable table;
    ASSERT_EQ(table.Init(1, 4, 13, 13), 1);
    ASSERT_EQ(table.SetCardSize(80, 112), 1);
    ASSERT_EQ(table.LoadTextures(FELT_DEMO_CARDS, FELT_DEMO_BACK), 1) << glb->error.GetError(nullptr);
    // Hearts are the third row: the middle of the ace of hearts is red,
    // the middle of the ace of spades is not; the back is mostly blue.
    auto middle = [](CBitmap* b) {
        TRGBA c;
        b->GetPixel(b->width / 2, b->height / 2, &c);
        return c;
    };
    const TRGBA hearts = middle(table.GetCardTexture(2, 0));
    const TRGBA spades = middle(table.GetCardTexture(3, 0));
    EXPECT_GT(hearts.r, 150);
    EXPECT_LT(hearts.g, 100);
    EXPECT_LT(spades.r, 100);
    long blue = 0, red = 0;
    CBitmap* back = table.m_backTexture;
    for (long y = 0; y < static_cast<long>(back->height); ++y)
        for (long x = 0; x < static_cast<long>(back->width); ++x) {
            TRGBA c;
            back->GetPixel(x, y, &c);
            blue += c.b;
            red += c.r;
        }
    // Blue has to exceed one and a half times the red: with a red sum of 1000, more than 1500. The
    // sums stay below 80 * 112 * 255 = 2284800, well within a long.
    EXPECT_GT(blue, red + red / 2);
#endif
}
