// The screen base: modes, layers, clipping, dirty rectangles and the frame.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/base/CMsgSys.h"
#include "corekit/base/CScreenBaseList.h"
#include "corekit/testing/ScreenTestSupport.h"
#include "corekit/xHandler.h"

namespace {

// Exercises the screen base through a CMemScreen: picking modes, managing layers, clipping,
// keeping the dirty rectangle lists and running a frame. Drawing records clear areas; ClearBuffer
// restores those from the persistent layer and turns them into shadow areas; Validate passes these
// on to the copy list, and FlipPage brings the picture to the front. The lists are kept per page
// with a separate count, so tests empty one by zeroing its count. TR, Entries and kRetired let a
// list be compared entry by entry, slot order and retired slots included.
struct TR {
    long l, t, r, b;
};

// Copies the first count slots in order, retired ones too, since a test must see which slot a
// merge used. A count of 0 gives an empty vector and reads nothing.
std::vector<TR> Entries(const CRect* list, long count)
{
    std::vector<TR> out;
    for (long i = 0; i < count; ++i)
        out.push_back({ list[i].left, list[i].top, list[i].right, list[i].bottom });
    return out;
}

// Vector comparison in EXPECT_EQ needs this; it is found because it shares the namespace of TR.
bool operator==(const TR& a, const TR& b)
{
    return a.l == b.l && a.t == b.t && a.r == b.r && a.b == b.b;
}

// GoogleTest looks this up in the namespace of TR and uses it to print the edges when a comparison
// fails.
void PrintTo(const TR& r, std::ostream* os)
{
    *os << "(" << r.l << "," << r.t << "," << r.r << "," << r.b << ")";
}

// Right is less than left and both lie off the screen, so the entry covers no pixel. It keeps its
// slot, and a merge therefore does not lower the count.
constexpr TR kRetired { -100, -100, -101, -101 };

// Records the broadcasts it receives.
class CRecorder : public CMsgSys {
public:
    // Keeps the arrival order, which is what the frame tests compare. The types that arrive are
    // those the recorder was registered for.
    long MsgHandler(unsigned long type, long, long) override
    {
        types.push_back(static_cast<long>(type));
        return 1;
    }
    std::vector<long> types;
};

} // namespace

class CScreenBaseTest : public CScreenTest { };

// --- dirty rectangles -------------------------------------------------------------

TEST_F(CScreenBaseTest, ClearAreaRules)
{
    struct Case {
        const char* what;
        std::vector<TR> added;
        std::vector<TR> expected;
    };
    // Sizes are (right - left) * (bottom - top), and two entries merge when their union is smaller
    // than their sum. 0..10 and 2..12 squared give 144 against 200 and merge; 0..10 and 5..15 give
    // 225 against 200 and do not. Side by side at column 10 it is 200 against 200, which keeps
    // both. In the chain case the new 300 merges with 100 twice, retiring two slots before it
    // takes the third.
    const Case cases[] = {
        { "an equal rectangle is not added twice", { { 10, 10, 20, 20 }, { 10, 10, 20, 20 } }, { { 10, 10, 20, 20 } } },
        { "a smaller union retires the older entry", { { 0, 0, 10, 10 }, { 2, 2, 12, 12 } },
            { kRetired, { 0, 0, 12, 12 } } },
        { "a union as large as both apart keeps both", { { 0, 0, 10, 10 }, { 5, 5, 15, 15 } },
            { { 0, 0, 10, 10 }, { 5, 5, 15, 15 } } },
        { "a union exactly as large as both apart keeps both", { { 0, 0, 10, 10 }, { 10, 0, 20, 10 } },
            { { 0, 0, 10, 10 }, { 10, 0, 20, 10 } } },
        { "far apart", { { 0, 0, 10, 10 }, { 100, 100, 110, 110 } }, { { 0, 0, 10, 10 }, { 100, 100, 110, 110 } } },
        { "edges are normalised", { { 20, 30, 10, 5 } }, { { 10, 5, 20, 30 } } },
        { "the grown rectangle goes on merging", { { 0, 0, 10, 10 }, { 20, 0, 30, 10 }, { 0, 0, 30, 10 } },
            { kRetired, kRetired, { 0, 0, 30, 10 } } },
        { "a rectangle inside an entry merges into it", { { 0, 0, 20, 20 }, { 5, 5, 6, 6 } },
            { kRetired, { 0, 0, 20, 20 } } },
        { "a grown rectangle equal to a later entry stops there",
            { { 0, 0, 10, 10 }, { 100, 100, 110, 110 }, { 0, 0, 10, 10 } },
            { { 0, 0, 10, 10 }, { 100, 100, 110, 110 } } },
    };
    CMemScreen& s = MakeScreen(320, 240, 16);
    // AddClearArea records nothing until the persistent mode is on.
    s.SetPersistentMode(1);
    for (const Case& c : cases) {
        // Zeroing the count empties the list for the next case; the old slots are overwritten.
        s.m_clearCount[0] = 0;
        for (const TR& r : c.added)
            s.AddClearArea(r.l, r.t, r.r, r.b);
        EXPECT_EQ(Entries(s.m_clearAreas[0], s.m_clearCount[0]), c.expected) << c.what;
    }
}

TEST_F(CScreenBaseTest, OverflowCollapsesToWholeScreen)
{
    CMemScreen& s = MakeScreen(320, 240, 16);
    s.SetPersistentMode(1);
    // 128 one-pixel rectangles far enough apart never merge.
    for (long i = 0; i < kScreenAreas; ++i)
        s.AddClearArea(i * 2, 0, i * 2, 0);
    EXPECT_EQ(s.m_clearCount[0], kScreenAreas);
    // The list is full, so this entry does not fit. All entries give way to one that covers the
    // screen: more to redraw, but nothing lost.
    s.AddClearArea(0, 100, 0, 100);
    ASSERT_EQ(s.m_clearCount[0], 1);
    EXPECT_EQ(Entries(s.m_clearAreas[0], 1)[0], (TR { 0, 0, 319, 239 }));
    // The same rule holds for the shadow areas.
    for (long i = 0; i <= kScreenAreas; ++i)
        s.ASA(i * 2, 5, i * 2, 5);
    EXPECT_EQ(s.m_shadowCount[0], 1);
}

TEST_F(CScreenBaseTest, ClearAreasNeedPersistentMode)
{
    CMemScreen& s = MakeScreen(64, 48, 24);
    s.AddClearArea(1, 1, 5, 5);
    // Activating normally marks the whole screen in the persistent lists; with the mode off it
    // leaves them empty as well.
    s.Activate();
    EXPECT_EQ(s.m_clearCount[0], 0);
    EXPECT_EQ(s.m_persistentCount[0], 0);
    // Shadow areas are recorded regardless.
    s.ASA(1, 1, 5, 5);
    EXPECT_EQ(s.m_shadowCount[0], 1);
}

TEST_F(CScreenBaseTest, PersistentAreasReachEveryPage)
{
    CMemScreen& s = MakeScreen(64, 48, 24);
    // The persistent mode is not switched on here, so this call records regardless of it, unlike
    // AddClearArea.
    s.AddClearAreaPersistent(0, 0, 10, 10);
    s.AddClearAreaPersistent(2, 2, 12, 12);
    // Merged (without the equality stop) on the current page only.
    EXPECT_EQ(
        Entries(s.m_persistentAreas[0], s.m_persistentCount[0]), (std::vector<TR> { kRetired, { 0, 0, 12, 12 } }));
    // The next page receives the rectangle as it had grown on the current page, appended after the
    // older entry without retiring it.
    EXPECT_EQ(Entries(s.m_persistentAreas[1], s.m_persistentCount[1]),
        (std::vector<TR> { { 0, 0, 10, 10 }, { 0, 0, 12, 12 } }));
    EXPECT_EQ(s.m_persistentCount[2], 0);
}

TEST_F(CScreenBaseTest, ShadowAndGuiAreas)
{
    CMemScreen& s = MakeScreen(64, 48, 24);
    s.SetPersistentMode(1);
    // Cut to the clip rectangle before it is stored, so -10 becomes 0. ASA, by contrast, stores
    // its rectangle uncut.
    s.AddShadowArea(-10, -10, 5, 5);
    s.AddShadowArea(100, 100, 120, 120); // off the clip: nothing
    for (int p = 0; p < kScreenPages; ++p)
        EXPECT_EQ(Entries(s.m_shadowAreas[p], s.m_shadowCount[p]), (std::vector<TR> { { 0, 0, 5, 5 } })) << p;
    // The windowed model adds GUI areas to its current page only, the
    // full-screen model to every page.
    s.AddClearAreaGui(1, 2, 3, 4);
    EXPECT_EQ(s.m_clearCount[0], 1);
    EXPECT_EQ(s.m_clearCount[1], 0);
    // The constructor argument picks the full-screen model, not the window kind: the mode asked
    // for below is an ordinary window mode.
    CMemScreen full(2);
    full.AddWindowVideoMode(64, 48, 24, -1);
    ASSERT_EQ(full.InitModeRez(64, 48, 24, 1), 1);
    full.SetPersistentMode(1);
    full.AddClearAreaGui(1, 2, 3, 4);
    for (int p = 0; p < kScreenPages; ++p)
        EXPECT_EQ(full.m_clearCount[p], 1) << p;
    // Filling the lists of all pages must leave the current page where it was.
    EXPECT_EQ(full.m_page, 0);
}

TEST_F(CScreenBaseTest, ActivateDirtiesTheWholeScreen)
{
    CMemScreen& s = MakeScreen(64, 48, 24);
    s.DeActivate();
    EXPECT_EQ(s.GetActive(), 0);
    // Switched on while inactive, so that the Activate below has a persistent layer to mark for
    // redrawing.
    s.SetPersistentMode(1);
    s.Activate();
    EXPECT_EQ(s.GetActive(), 1);
    // Page 1 is not the current page; finding the area there shows that later pages are redrawn
    // too.
    EXPECT_EQ(Entries(s.m_persistentAreas[1], s.m_persistentCount[1]), (std::vector<TR> { { 0, 0, 63, 47 } }));
}

// --- clipping ---------------------------------------------------------------------

TEST_F(CScreenBaseTest, ClipRectangleAndStack)
{
    CMemScreen& s = MakeScreen(320, 240, 16);
    EXPECT_EQ(Entries(&s.m_clip, 1)[0], (TR { 0, 0, 319, 239 }));
    s.SetClip(100, 100, 50, 50);
    // Swapped edges are put in order first: 100..50 becomes 50..100.
    EXPECT_EQ(Entries(&s.m_clip, 1)[0], (TR { 50, 50, 100, 100 }));
    s.SetSubClip(200, 200, 300, 300);
    // SetSubClip intersects with the clip in force, 50..100; 200..300 has nothing in common with
    // it, and the result is all zeros.
    EXPECT_EQ(Entries(&s.m_clip, 1)[0], (TR { 0, 0, 0, 0 }));
    s.SetClip(-50, -50, 1000, 1000);
    // SetClip does not depend on the previous clip, only on the screen, so it recovers from the
    // empty one.
    EXPECT_EQ(Entries(&s.m_clip, 1)[0], (TR { 0, 0, 319, 239 }));

    s.SetClip(10, 10, 20, 20);
    // Popping an empty stack reports 0 and leaves the clip alone, as the pop at the end confirms.
    EXPECT_EQ(s.PopClip(), 0);
    for (int i = 0; i < kClipStackSize; ++i)
        ASSERT_EQ(s.PushClip(), 1) << i;
    // A push onto a full stack is refused and disturbs nothing: the next pop still returns 10..20.
    EXPECT_EQ(s.PushClip(), 0);
    s.SetClip(0, 0, 5, 5);
    EXPECT_EQ(s.PopClip(), 1);
    EXPECT_EQ(Entries(&s.m_clip, 1)[0], (TR { 10, 10, 20, 20 }));
}

// --- modes ------------------------------------------------------------------------

TEST_F(CScreenBaseTest, ModeSelection)
{
    CMemScreen s;
    ASSERT_EQ(s.GetVideoModes(), 1);
    long count = 0;
    for (s.ModeFirst(); s.ModeExists(); s.ModeNext())
        ++count;
    EXPECT_EQ(count, 18);

    // Kind -1 accepts any kind. The window mode, id 21, is chosen over its desktop twin, id 22.
    EXPECT_EQ(s.InitModeRez(800, 600, 16, -1), 1);
    ASSERT_NE(s.GetActiveMode(), nullptr);
    EXPECT_EQ(s.GetActiveMode()->id, 21);
    EXPECT_EQ(s.GetActiveMode()->windowKind, kModeWindow);
    EXPECT_EQ(s.IsFullScreen(), 0);
    EXPECT_EQ(s.InitModeRez(800, 600, 16, kModeDesktopWindow), 1);
    EXPECT_EQ(s.GetActiveMode()->id, 22);

    EXPECT_EQ(s.InitModeRez(801, 600, 16, -1), 0);
    // A size that is not in the list fails without leaving the mode already active.
    EXPECT_EQ(s.GetActiveMode()->id, 22);

    // Size, depth and kind are enough to find the listed mode; the other fields stay zero.
    SVmode wanted {};
    wanted.width = 640;
    wanted.height = 480;
    wanted.depth = 24;
    wanted.windowKind = kModeDesktopWindow;
    EXPECT_EQ(s.InitModeMode(&wanted), 1);
    EXPECT_EQ(s.GetActiveMode()->id, 13);
    EXPECT_EQ(s.InitModeMode(nullptr), 0);

    // Copying the active 24-bit mode carries over the fields that are not set below. The pitch
    // must match the new width: 320 pixels of 3 bytes are 960.
    SVmode full = *s.GetActiveMode();
    full.width = 320;
    full.height = 200;
    full.pitch = 320 * 3;
    full.windowKind = kModeFullScreen;
    full.id = -1;
    ASSERT_EQ(s.AddVideoMode(full), 1);
    EXPECT_EQ(s.InitModeRez(320, 200, 24, -1), 1);
    EXPECT_EQ(s.IsFullScreen(), 1);

    // Leaving the mode also empties the list, so ModeFirst finds nothing.
    ASSERT_EQ(s.ExitMode(), 1);
    EXPECT_EQ(s.GetActiveMode(), nullptr);
    EXPECT_EQ(s.ModeFirst(), 0);
}

TEST_F(CScreenBaseTest, WindowModeIds)
{
    CMemScreen s;
    EXPECT_EQ(s.AddWindowVideoMode(700, 500, 16, -1), 1);
    // The same size again is not treated as a duplicate; it gets two further entries, 1026 and
    // 1027.
    EXPECT_EQ(s.AddWindowVideoMode(700, 500, 16, -1), 1);
    // Depth 12 is refused; it adds no entry and uses up no id.
    EXPECT_EQ(s.AddWindowVideoMode(700, 500, 12, -1), 0);
    EXPECT_EQ(s.AddWindowVideoMode(640, 400, 8, 40), 1);
    std::vector<long> ids;
    std::vector<long> kinds;
    for (s.ModeFirst(); s.ModeExists(); s.ModeNext()) {
        ids.push_back(s.ModeGet()->id);
        kinds.push_back(s.ModeGet()->windowKind);
    }
    // A call adds a pair, kinds 1 and 2, with consecutive ids. An id of -1 numbers them from 1024
    // on; a given id of 40 yields 40 and 41.
    EXPECT_EQ(ids, (std::vector<long> { 1024, 1025, 1026, 1027, 40, 41 }));
    EXPECT_EQ(kinds, (std::vector<long> { 1, 2, 1, 2, 1, 2 }));
}

TEST_F(CScreenBaseTest, BadModeIsRefused)
{
    CMemScreen s;
    SVmode bad {};
    bad.width = 64;
    bad.height = 48;
    bad.depth = 16;
    bad.bytesPerPixel = 2;
    bad.pitch = 64; // shorter than a row
    // Adding does not check the mode. The refusal comes when it is set: 64 pixels of 2 bytes need
    // a pitch of at least 128.
    ASSERT_EQ(s.AddVideoMode(bad), 1);
    EXPECT_EQ(s.InitModeMode(&bad), 0);
    EXPECT_NE(std::string(glb->error.GetError(nullptr)).find("CMemScreen::InitMode"), std::string::npos);
    EXPECT_EQ(s.GetActiveMode(), nullptr);
}

TEST_F(CScreenBaseTest, RegistryHoldsTheScreens)
{
    ASSERT_NE(glb->screens, nullptr);
    {
        // Construction enters a screen in the registry and destruction takes it out, so the inner
        // scope decides when both leave.
        CMemScreen a;
        CMemScreen b(2);
        EXPECT_EQ(glb->screens->NumTypes(), 2);
        glb->screens->First();
        EXPECT_EQ(glb->screens->Get(), &a);
        // The destructor of the active screen has to reset this pointer, or it would be left
        // pointing at a dead object.
        glb->activeScreen = &b;
    }
    EXPECT_EQ(glb->screens->NumTypes(), 0);
    EXPECT_EQ(glb->activeScreen, nullptr);
}

// --- layers -----------------------------------------------------------------------

TEST_F(CScreenBaseTest, Layers)
{
    CMemScreen none;
    // Without a mode there is no size or format for a layer, so the request fails and the mode
    // flag stays 0.
    EXPECT_EQ(none.SetPersistentMode(1), 0);
    EXPECT_EQ(none.m_persistentMode, 0);

    CMemScreen& s = MakeScreen(64, 48, 16);
    ASSERT_EQ(s.SetPersistentMode(1), 1);
    ASSERT_NE(s.m_persistent, nullptr);
    EXPECT_EQ(s.m_persistent->width, 64u);
    EXPECT_EQ(s.m_persistent->depth, 16);
    // The layer takes the screen's 5-5-5 layout, where red starts at bit 10.
    EXPECT_EQ(s.m_persistent->redShift, 10);
    EXPECT_EQ(s.LockPersistentBitmap(0, 0, 0, 0), s.m_persistent);
    ASSERT_EQ(s.SetAlphaBufferMode(1), 1);
    EXPECT_EQ(s.m_alpha->depth, 8);
    ASSERT_EQ(s.SetBackgroundMode(1), 1);
    EXPECT_EQ(s.LockBackgroundBitmap(0, 0, 0, 0), s.m_background);

    // The background goes to the persistent layer and all of it is redrawn.
    const TRGBA red(255, 0, 0);
    s.m_background->Fill(&red);
    EXPECT_EQ(s.UpdateFromBackgroundToPersistent(0, 0, 0, 0), 1);
    TRGBA c;
    s.m_persistent->GetPixel(63, 47, &c);
    // Five bits keep 31 of 255 >> 3, which reads back as 31 * 8 = 248. Checking the last pixel
    // shows that four zeros mean the whole bitmap.
    EXPECT_EQ(c.r, 248);
    EXPECT_EQ(Entries(s.m_persistentAreas[0], s.m_persistentCount[0]), (std::vector<TR> { { 0, 0, 63, 47 } }));

    // Switching the layer off frees it and clears the mode; the update below then has no
    // destination and returns 0.
    EXPECT_EQ(s.SetPersistent(0), 1);
    EXPECT_EQ(s.m_persistent, nullptr);
    EXPECT_EQ(s.m_persistentMode, 0);
    EXPECT_EQ(s.UpdateFromBackgroundToPersistent(0, 0, 0, 0), 0);
}

TEST_F(CScreenBaseTest, MakeScreenFormatConvertsToTheMode)
{
    CMemScreen& s = MakeScreen(32, 32, 16);
    CBitmap b;
    ASSERT_EQ(b.CreateRGB(4, 4, 24, 8, 8, 8, 16, 8, 0, 0), 1);
    const TRGBA c(255, 128, 0);
    b.Fill(&c);
    // The bitmap is converted in place: its depth and channel layout change and it is marked as
    // being in screen format.
    ASSERT_EQ(s.MakeScreenBitmap(&b, 0), 1);
    EXPECT_EQ(b.depth, 16);
    EXPECT_EQ(b.redShift, 10);
    EXPECT_EQ(b.screenFormat, 1);
    EXPECT_EQ(s.MakeScreenTexture(&b, 0), 0);
}

TEST_F(CScreenBaseTest, PaletteOfIndexedModes)
{
    CMemScreen& s = MakeScreen(32, 32, 8);
    // Stands for a table built from the old palette. SetPalette must drop it, since its colours
    // would no longer match.
    glb->paletteLookup15 = static_cast<uint8_t*>(xAllocMem(32768, __FILE__, __LINE__));
    CPalette p;
    const TRGBA green(0, 200, 0);
    p.SetIndex(&green, 7);
    p.lastIndex = 100;
    EXPECT_EQ(s.SetPalette(&p), 1);
    EXPECT_EQ(s.GetPalette()->entries[7].g, 200);
    // An indexed screen takes the entries but uses the full range: 100 becomes 255.
    EXPECT_EQ(s.GetPalette()->lastIndex, 255);
    EXPECT_EQ(glb->paletteLookup15, nullptr);

    CMemScreen& d = MakeScreen(32, 32, 24);
    EXPECT_EQ(d.SetPalette(&p), 1);
    // On a 24-bit screen the call succeeds without effect; entry 7 keeps its green of 7.
    EXPECT_EQ(d.GetPalette()->entries[7].g, 7);
}

// --- the frame --------------------------------------------------------------------

TEST_F(CScreenBaseTest, FrameRestoresExactlyWhatWasDrawnOver)
{
    CMemScreen& s = MakeScreen(48, 32, 24);
    ASSERT_EQ(s.SetPersistentMode(1), 1);
    const TRGBA blue(0, 0, 200);
    s.m_persistent->Fill(&blue);
    // Marks the whole screen for redrawing, so the ClearBuffer that follows copies the blue layer
    // into the frame.
    s.Activate();
    s.ClearBuffer();
    s.FlipPage();
    EXPECT_EQ(Pixel(47, 31), blue);
    EXPECT_EQ(FrontPixel(47, 31), blue);

    // A picture drawn into the frame, and a pixel written behind the
    // screen's back (as windows draw): only the picture is recorded.
    auto sprite = MakeBitmap(6, 4, TRGBA(255, 255, 0));
    // The 6 by 4 picture covers columns 10 to 15 and rows 10 to 13, so (15, 13) is its last pixel
    // and (16, 13) the first beside it.
    s.DrawBitmapScreen(sprite.get(), 0, 0, 10, 10, -1, -1, 0, 0);
    const TRGBA white(255, 255, 255);
    // Row 0, pixel 40, three bytes per pixel. Writing straight into the buffer leaves no clear
    // area behind.
    std::memset(s.LockScreenBuffer() + 3 * 40, 255, 3);
    s.FlipPage();
    EXPECT_EQ(FrontPixel(15, 13), TRGBA(255, 255, 0));
    EXPECT_EQ(FrontPixel(16, 13), blue);
    EXPECT_EQ(FrontPixel(40, 0), blue) << "an unrecorded change is not presented";

    s.ClearBuffer();
    EXPECT_EQ(Pixel(15, 13), blue);
    EXPECT_EQ(Pixel(40, 0), white) << "only recorded areas are restored";
    EXPECT_EQ(s.m_clearCount[0], 0);
    EXPECT_EQ(s.m_persistentCount[0], 0);
    // The restored areas became shadow areas and go out at the next flip.
    EXPECT_GE(s.m_shadowCount[0], 1);
    // Restoring changes the back buffer alone; the front shows the old picture until the next
    // flip.
    EXPECT_EQ(FrontPixel(15, 13), TRGBA(255, 255, 0));
    s.FlipPage();
    EXPECT_EQ(FrontPixel(15, 13), blue);
    s.Validate();
    EXPECT_EQ(s.m_shadowCount[0], 0);
}

// A merge leaves its retired entry in its slot, off the screen; walking the
// lists passes it over, so that it reaches no shadow, restore or copy list.
// A rectangle wholly off the screen stays in the list it was recorded in
// and goes no further.
TEST_F(CScreenBaseTest, RetiredEntriesReachNoOtherList)
{
    // Follows one set of rectangles through the lists: what is put in, the shadow list after
    // ClearBuffer, and the copy list after Validate.
    struct Case {
        const char* what;
        std::vector<TR> cleared;
        std::vector<TR> shadowed;
        std::vector<TR> shadowsAfterRestore;
        std::vector<TR> copiedAfterValidate;
    };
    // In the first case the clear list holds a retired slot and 0..12, and just the latter moves
    // on. Entries that reach the screen pass through uncut, so -5..3 stays -5..3; the limits of
    // the screen decide whether an entry goes on, not its stored edges.
    const Case cases[] = {
        { "a retired clear area is not restored", { { 0, 0, 10, 10 }, { 2, 2, 12, 12 } }, {}, { { 0, 0, 12, 12 } },
            { { 0, 0, 12, 12 } } },
        { "a retired shadow area is not drawn or copied", {}, { { 20, 20, 30, 30 }, { 22, 22, 32, 32 } },
            { kRetired, { 20, 20, 32, 32 } }, { { 20, 20, 32, 32 } } },
        { "an area wholly above or left of the screen is restored, drawn and copied nowhere", { { -30, 5, -20, 9 } },
            { { 5, -30, 9, -20 } }, { { 5, -30, 9, -20 } }, {} },
        { "an area reaching into the screen stays", { { -5, -5, 3, 3 } }, {}, { { -5, -5, 3, 3 } },
            { { -5, -5, 3, 3 } } },
    };
    CMemScreen& s = MakeScreen(64, 48, 24);
    ASSERT_EQ(s.SetPersistentMode(1), 1);
    for (const Case& c : cases) {
        // Switching the mode on and the previous case leave entries behind; all four lists must
        // start empty.
        s.m_clearCount[0] = s.m_persistentCount[0] = s.m_shadowCount[0] = s.m_blitCount[0] = 0;
        for (const TR& r : c.cleared)
            s.AddClearArea(r.l, r.t, r.r, r.b);
        for (const TR& r : c.shadowed)
            s.ASA(r.l, r.t, r.r, r.b);
        s.ClearBuffer();
        EXPECT_EQ(Entries(s.m_shadowAreas[0], s.m_shadowCount[0]), c.shadowsAfterRestore) << c.what;
        // Emptied so that what is compared below is what Validate itself adds.
        s.m_blitCount[0] = 0;
        s.Validate();
        EXPECT_EQ(Entries(s.m_blitAreas[0], s.m_blitCount[0]), c.copiedAfterValidate) << c.what;
    }
}

TEST_F(CScreenBaseTest, FlipFlagStopsPresenting)
{
    CMemScreen& s = MakeScreen(16, 16, 24);
    s.SetPersistentMode(1);
    auto pic = MakeBitmap(4, 4, TRGBA(9, 9, 9));
    s.SetFlipScreen(0);
    s.DrawBitmapScreen(pic.get(), 0, 0, 0, 0, -1, -1, 0, 0);
    s.FlipPage();
    EXPECT_EQ(FrontPixel(1, 1), TRGBA(0, 0, 0));
    // The picture's area is not kept waiting for a copy, so switching the flag back on has to
    // present everything or the picture would stay invisible.
    EXPECT_EQ(s.m_blitCount[0], 0);
    // Switching back on presents the whole screen.
    s.SetFlipScreen(1);
    s.FlipPage();
    EXPECT_EQ(FrontPixel(1, 1), TRGBA(9, 9, 9));
}

TEST_F(CScreenBaseTest, FullScreenModelFlipsPages)
{
    CMemScreen& s = MakeScreen(16, 16, 24, 2);
    CRecorder recorder;
    RegisterMsgSys(&recorder, 2, 0);
    RegisterMsgSys(&recorder, 3, 0);
    // Without the persistent layer there is no input broadcast.
    EXPECT_EQ(s.ClearBuffer(), 1);
    EXPECT_TRUE(recorder.types.empty());

    ASSERT_EQ(s.SetPersistentMode(1), 1);
    const TRGBA grey(100, 100, 100);
    s.m_persistent->Fill(&grey);
    // Both pages must start grey; this marks the whole screen for each before the first picture is
    // drawn.
    s.Activate();
    auto pic = MakeBitmap(4, 4, TRGBA(200, 0, 0));
    std::vector<long> pages;
    for (int frame = 0; frame < 4; ++frame) {
        s.ClearBuffer();
        // The picture moves 3 columns per frame and is 4 wide: frame 2 covers columns 6 to 9.
        s.DrawBitmapScreen(pic.get(), 0, 0, frame * 3, 2, -1, -1, 0, 0);
        s.FlipPage();
        pages.push_back(s.m_page);
        EXPECT_EQ(FrontPixel(frame * 3 + 3, 2), TRGBA(200, 0, 0)) << frame;
        EXPECT_EQ(FrontPixel(frame * 3 + 4, 2), grey) << frame;
        if (frame >= 2) {
            // With two pages, a frame draws over the page last used two frames ago, when the
            // picture stood 6 columns to the left. In frame 2 column 0 must be grey again, which
            // needs a dirty list per page.
            EXPECT_EQ(FrontPixel(frame * 3 - 6, 2), grey) << frame << ": the picture of this page's last frame stayed";
        }
    }
    EXPECT_EQ(pages, (std::vector<long> { 1, 0, 1, 0 }));
    // A frame broadcasts 3 from ClearBuffer and then 2 from FlipPage.
    EXPECT_EQ(recorder.types, (std::vector<long> { 3, 2, 3, 2, 3, 2, 3, 2 }));

    s.DeActivate();
    EXPECT_EQ(s.FlipPage(), 0);
    // The inactive flip reports 0, yet the page number has gone on from 0 to 1.
    EXPECT_EQ(s.m_page, 1);
}

TEST_F(CScreenBaseTest, MainLoopFlipsThenClears)
{
    CMemScreen& s = MakeScreen(16, 16, 24);
    CRecorder recorder;
    RegisterMsgSys(&recorder, 2, 0);
    RegisterMsgSys(&recorder, 3, 0);
    // Both times are set to the same value so that a call to xHandler runs one full frame, as the
    // recorded types confirm.
    SetMinimumFrameTime(20);
    SetUpdateTime(20);
    xHandler();
    xHandler();
    // The flip's 2 comes before the clear's 3, the reverse of the order in the hand-driven frames
    // above. No persistent layer is needed for 3 to arrive here.
    EXPECT_EQ(recorder.types, (std::vector<long> { 2, 3, 2, 3 }));
    glb->activeScreen = nullptr;
    xHandler();
    // Without an active screen xHandler neither flips nor clears, so the count stays at four.
    EXPECT_EQ(recorder.types.size(), 4u);
    (void)s;
}

TEST_F(CScreenBaseTest, GreyPictureBehindDialogs)
{
    struct Case {
        long depth;
        TRGBA colour;
        TRGBA grey;
    };
    // Dividing the sum of three channels by 6 gives half their mean: 180 / 6 = 30. In 5-5-5 the
    // levels are 31 + 15 + 8 = 54, and 54 / 6 = 9 reads back as 72.
    const Case cases[] = {
        // 24 bits: (b0 + b1 + b2) / 6 in every byte.
        { 24, TRGBA(90, 60, 30), TRGBA(30, 30, 30) },
        // 16 bits (5-5-5): (r5 + g5 + b5) / 6 as the top five bits.
        { 16, TRGBA(248, 120, 64), TRGBA(72, 72, 72) },
    };
    for (const Case& c : cases) {
        CMemScreen& s = MakeScreen(8, 8, c.depth);
        ASSERT_EQ(s.SetPersistentMode(1), 1);
        s.FillRect(0, 0, 8, 8, c.colour);
        // This merely sets a request. The flip below reads the screen, writes the grey into the
        // persistent layer and clears the request.
        EXPECT_EQ(s.SetScreenToPersistentGrey(), 1);
        s.FlipPage();
        EXPECT_EQ(s.m_greyRequest, 0);
        TRGBA got;
        s.m_persistent->GetPixel(3, 5, &got);
        EXPECT_EQ(got.r, c.grey.r) << c.depth;
        EXPECT_EQ(got.b, c.grey.b) << c.depth;
        // One area over the whole picture is left, so the next ClearBuffer brings the grey version
        // into the frame.
        EXPECT_EQ(Entries(s.m_clearAreas[0], s.m_clearCount[0]), (std::vector<TR> { { 0, 0, 8, 8 } }));
    }
    // 8 bits: a checkerboard of black over the picture.
    CMemScreen& s = MakeScreen(8, 8, 8);
    ASSERT_EQ(s.SetPersistentMode(1), 1);
    s.FillRect(0, 0, 8, 8, TRGBA(200, 200, 200));
    s.SetScreenToPersistentGrey();
    s.FlipPage();
    // The bytes are palette indices; in this palette index 200 is grey 200 and 0 is black. Odd
    // sums of column and row turn black here, where the shadow polygon blackens even ones.
    const uint8_t* layer = s.m_persistent->data;
    EXPECT_EQ(layer[0], 200);
    EXPECT_EQ(layer[1], 0);
    EXPECT_EQ(layer[s.m_persistent->pitch], 0);
    EXPECT_EQ(layer[s.m_persistent->pitch + 1], 200);
}
