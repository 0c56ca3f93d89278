// The process mouse fed by real platform events through the main loop, and
// its sprite cursors over an off-screen screen.
#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CTimer.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/base/CSprite.h"
#include "corekit/testing/ScreenTestSupport.h"
#include "corekit/win/CMouse.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xHandler.h"

namespace {

// Kept at file level because the update callback is a plain function without a context argument.
// SetUp clears it so that no test sees the updates of another.
std::vector<std::tuple<long, long, long>> s_updates;

void RecordUpdate(long x, long y, long buttons)
{
    s_updates.emplace_back(x, y, buttons);
}

// Fixture that starts the platform window and borrows the process mouse from glb. Tests queue
// events with Inject, let xHandler take them in, and then read the mouse or the recorded updates.
class CMouseTest : public CScreenTest {
protected:
    void SetUp() override
    {
        CScreenTest::SetUp();
        // Has to run before glb->mouse is read, since the assertion after it expects the mouse to
        // exist by then.
        ASSERT_EQ(xInit(0, nullptr), 1) << glb->error.GetError(nullptr);
        mouse = static_cast<CMouse*>(glb->mouse);
        ASSERT_NE(mouse, nullptr);
        // Room for the pinned point of relative mode.
        xPlatSetWindowPos(sglb->mainWindow, 0, 0, 640, 480, XSWP_NOMOVE);
        // Read after the resize, as the tests add this origin to client positions when they
        // compare with the platform pointer.
        xPlatGetWindowRect(sglb->mainWindow, &wx, &wy, nullptr, nullptr);
        s_updates.clear();
    }

    // Takes positions relative to the window's client area and just queues the event; nothing
    // reaches the mouse until the next xHandler. The assertion inside leaves this helper on
    // failure, not the calling test.
    void Inject(EPlatEvent kind, int x, int y, int button = 1, uint32_t held = 0)
    {
        TPlatEvent e { kind };
        e.x = x;
        e.y = y;
        e.button = button;
        e.held = held;
        ASSERT_EQ(xPlatInjectEvent(sglb->mainWindow, e), 1);
    }
    // The first move a process gets is ignored; this one is spent.
    void SpendFirstMove()
    {
        Inject(EPlatEvent::MouseMove, 1, 1);
        xHandler();
    }
    // GetState takes null for a value the caller does not want, here the buttons.
    void Position(long& x, long& y) { mouse->GetState(&x, &y, nullptr); }

    CMouse* mouse = nullptr;
    int wx = 0;
    int wy = 0;
};

} // namespace

TEST_F(CMouseTest, FirstMoveIsIgnoredThenMovesFollowTheClientOffset)
{
    mouse->SetUpdateCallback(RecordUpdate);
    // This is the ignored first move: the position stays at 320, 240, the middle of the 640 by 480
    // window, and the callback is not called.
    Inject(EPlatEvent::MouseMove, 50, 60);
    xHandler();
    long x = 0, y = 0;
    Position(x, y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);
    EXPECT_TRUE(s_updates.empty());

    // The offset is subtracted from the event position: 103 - 3 and 122 - 22 both give 100.
    mouse->SetMouseAdd(3, 22);
    Inject(EPlatEvent::MouseMove, 103, 122);
    xHandler();
    Position(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 100);
    ASSERT_EQ(s_updates.size(), 1u);
    EXPECT_EQ(s_updates[0], std::make_tuple(100L, 100L, 0L));
    int cx = 0, cy = 0;
    xPlatGetCursorPos(&cx, &cy);
    // The platform pointer keeps the position from before the offset, so the window origin is
    // added to 103 and 122, not to 100.
    EXPECT_EQ(cx, wx + 103);
    EXPECT_EQ(cy, wy + 122);
}

TEST_F(CMouseTest, ClickBetweenTwoReadsLatchesDownAndUp)
{
    Inject(EPlatEvent::MouseDown, 10, 10);
    Inject(EPlatEvent::MouseUp, 10, 10);
    // Two passes are needed because the press and the release are handed out in separate frames.
    xHandler();
    xHandler();
    // Starts at -1 so that a call which writes nothing cannot pass for an empty state.
    long state = -1;
    mouse->GetBtnState(&state);
    EXPECT_EQ(state, static_cast<long>(kMouseWentDown | kMouseWentUp));
    // Reading clears the latches, so a second read with no new event gives 0.
    mouse->GetBtnState(&state);
    EXPECT_EQ(state, 0);
}

// A tap (press and release within one frame) is seen held by the frame of
// its press and released, where it happened, by the next one, for either
// button; what came after the release follows in order.
TEST_F(CMouseTest, ATapWithinOneFrameIsHeldForOneFrame)
{
    SpendFirstMove();
    for (int button : { 1, 3 }) {
        SCOPED_TRACE(button);
        const long bit = button == 1 ? kMouseLeft : kMouseRight;
        // On the second round the pointer still stands at 60, 70, yet the press at 30, 40 is seen
        // in the first frame. No move was queued ahead of it, so there is no arrival to show
        // first.
        Inject(EPlatEvent::MouseDown, 30, 40, button);
        Inject(EPlatEvent::MouseUp, 30, 40, button);
        Inject(EPlatEvent::MouseMove, 60, 70);
        xHandler();
        signed char buttons = 0;
        long x = 0, y = 0;
        mouse->GetState(&x, &y, &buttons);
        EXPECT_EQ(buttons, bit);
        EXPECT_EQ(x, 30);
        xHandler();
        mouse->GetState(&x, &y, &buttons);
        EXPECT_EQ(buttons, 0);
        EXPECT_EQ(x, 30) << "released where it was pressed";
        xHandler();
        mouse->GetState(&x, &y, &buttons);
        EXPECT_EQ(x, 60);
        EXPECT_EQ(y, 70);
    }
    // Each change of a button is a frame of its own, seen where it happened:
    // two taps of the left button around a right-button press.
    Inject(EPlatEvent::MouseDown, 10, 10);
    // Button 3 is the right one and shows as bit 2, so with the left button's bit 1 still held the
    // state becomes 3.
    Inject(EPlatEvent::MouseDown, 12, 10, 3);
    Inject(EPlatEvent::MouseUp, 14, 10);
    Inject(EPlatEvent::MouseDown, 16, 10);
    Inject(EPlatEvent::MouseUp, 18, 10);
    Inject(EPlatEvent::MouseUp, 20, 10, 3);
    Inject(EPlatEvent::MouseMove, 90, 10);
    std::vector<std::pair<signed char, long>> seen;
    // Seven events were queued and each takes a frame of its own, hence seven passes.
    for (int frame = 0; frame < 7; ++frame) {
        xHandler();
        signed char buttons = 0;
        long x = 0;
        mouse->GetState(&x, nullptr, &buttons);
        seen.push_back({ buttons, x });
    }
    // Pairs of held buttons and x. The left button goes down at 10, the right joins at 12, the
    // left lifts at 14, presses again at 16 and lifts at 18, the right lifts at 20, and the plain
    // move to 90 comes last.
    const std::vector<std::pair<signed char, long>> expected
        = { { 1, 10 }, { 3, 12 }, { 2, 14 }, { 3, 16 }, { 2, 18 }, { 0, 20 }, { 0, 90 } };
    EXPECT_EQ(seen, expected);
}

// A pointer that arrives and presses within one frame (a tap where it was
// not before) is seen arrived with the button up first, then pressed there:
// a control takes only a press that begins over it.
TEST_F(CMouseTest, APressWhereThePointerJustArrivedComesAFrameAfterTheArrival)
{
    // Without this, the move to 30, 40 would be the ignored first one and there would be no
    // arrival to see.
    SpendFirstMove();
    Inject(EPlatEvent::MouseMove, 30, 40);
    Inject(EPlatEvent::MouseDown, 30, 40);
    Inject(EPlatEvent::MouseUp, 30, 40);
    std::vector<std::pair<signed char, long>> seen;
    for (int frame = 0; frame < 3; ++frame) {
        xHandler();
        signed char buttons = 0;
        long x = 0;
        mouse->GetState(&x, nullptr, &buttons);
        seen.push_back({ buttons, x });
    }
    // Arrival with the button up, then the press, then the release, all at x 30.
    const std::vector<std::pair<signed char, long>> expected = { { 0, 30 }, { 1, 30 }, { 0, 30 } };
    EXPECT_EQ(seen, expected);
}

// Keys typed and a click that follows them within one frame: the frame
// takes the keys, the click comes a frame later (the frame's pass takes the
// pointer before the keys, and the click must not act before the typing).
// A click before the keys stays in its own frame, ahead of them.
TEST_F(CMouseTest, AClickAfterKeysWithinOneFrameComesAFrameAfterTheKeys)
{
    SpendFirstMove();
    Inject(EPlatEvent::MouseMove, 30, 40);
    // Takes in the move on its own, so that the clicks below happen where the pointer already is
    // and get no extra arrival frame.
    xHandler();
    // Queues a key event and, when text is given, the typed character behind it. A release passes
    // null because it types nothing.
    const auto key = [](EPlatEvent kind, const char* text) {
        ASSERT_EQ(xPlatInjectEvent(sglb->mainWindow, { kind, 'A' }), 1);
        if (text) {
            TPlatEvent typed { EPlatEvent::Text };
            typed.text = text;
            ASSERT_EQ(xPlatInjectEvent(sglb->mainWindow, typed), 1);
        }
    };
    // Per frame: the buttons seen and the number of key events queued.
    const auto frames = [&](int count) {
        std::vector<std::pair<signed char, int>> seen;
        for (int frame = 0; frame < count; ++frame) {
            xHandler();
            signed char buttons = 0;
            mouse->GetState(nullptr, nullptr, &buttons);
            int keys = 0;
            TQueueChar c {};
            // Empties the key queue every frame, so a count holds just the keys which that frame
            // delivered.
            while (glb->keyboard->GetNext(&c))
                ++keys;
            seen.push_back({ buttons, keys });
        }
        return seen;
    };
    key(EPlatEvent::KeyDown, "a");
    key(EPlatEvent::KeyUp, nullptr);
    Inject(EPlatEvent::MouseDown, 30, 40);
    Inject(EPlatEvent::MouseUp, 30, 40);
    // The first frame has the button up and two queue entries from the three injected events
    // (down, text, up). The press follows in the second frame and the release in the third.
    EXPECT_EQ(frames(3), (std::vector<std::pair<signed char, int>> { { 0, 2 }, { 1, 0 }, { 0, 0 } }));

    Inject(EPlatEvent::MouseDown, 30, 40);
    key(EPlatEvent::KeyDown, "a");
    key(EPlatEvent::KeyUp, nullptr);
    Inject(EPlatEvent::MouseUp, 30, 40);
    // The press has the first frame to itself, the keys arrive in the second while the button is
    // still held, and the release that was queued behind them comes third.
    EXPECT_EQ(frames(3), (std::vector<std::pair<signed char, int>> { { 1, 0 }, { 1, 2 }, { 0, 0 } }));
}

TEST_F(CMouseTest, DragReportsEachPositionWithItsButtons)
{
    SpendFirstMove();
    mouse->SetMouseAdd(4, 6);
    mouse->SetUpdateCallback(RecordUpdate);
    Inject(EPlatEvent::MouseDown, 14, 26, 3);
    // The button argument says nothing for a move; the held mask does, and its value 4 goes with
    // button 3 being down.
    Inject(EPlatEvent::MouseMove, 44, 56, 1, 4);
    Inject(EPlatEvent::MouseUp, 54, 66, 3);
    for (int frame = 0; frame < 3; ++frame)
        xHandler();
    const long r = kMouseRight;
    // Positions have the offset 4, 6 taken off: 14, 26 becomes 10, 20. Multiplying the button's
    // bit by a latch constant gives that button's latch. The down latch is still set in the later
    // rows because GetBtnState is not called in between; at the release the held bit drops and the
    // up latch joins.
    const std::vector<std::tuple<long, long, long>> expected = {
        { 10, 20, static_cast<long>(r | r * kMouseWentDown) },
        { 40, 50, static_cast<long>(r | r * kMouseWentDown) },
        { 50, 60, static_cast<long>(r * (kMouseWentDown | kMouseWentUp)) },
    };
    EXPECT_EQ(s_updates, expected);
    signed char buttons = -1;
    long x = 0, y = 0;
    mouse->GetState(&x, &y, &buttons);
    // GetState reports held buttons without the latches, so it reads 0 here although both latches
    // are still set.
    EXPECT_EQ(buttons, 0);
    EXPECT_EQ(x, 50);
}

TEST_F(CMouseTest, RelativeModeAccumulatesAndPinsThePointer)
{
    SpendFirstMove();
    mouse->SetPos(100, 100);
    mouse->NeedDelta(1);
    // The pointer is pinned at 320, 240, so this event means 5 to the right and turns position
    // 100, 100 into 105, 100.
    Inject(EPlatEvent::MouseMove, 325, 240);
    xHandler();
    long x = 0, y = 0;
    Position(x, y);
    EXPECT_EQ(x, 105);
    EXPECT_EQ(y, 100);
    int cx = 0, cy = 0;
    xPlatGetCursorPos(&cx, &cy);
    // After the move was counted, the platform pointer is put back on the pinned point, ready to
    // measure the next one.
    EXPECT_EQ(cx, wx + 320);
    EXPECT_EQ(cy, wy + 240);
    // A move onto the pinned point is no movement.
    Inject(EPlatEvent::MouseMove, 320, 240);
    // 237 - 240 gives -3. The x part of the sum is still the 5 from the earlier frame, since
    // movement adds up across passes until GetDelta is called.
    Inject(EPlatEvent::MouseMove, 320, 237);
    xHandler();
    long dx = 0, dy = 0;
    mouse->GetDelta(&dx, &dy, nullptr);
    EXPECT_EQ(dx, 5);
    EXPECT_EQ(dy, -3);
    // Reading takes the sum away, so a second read without new moves finds 0, 0.
    mouse->GetDelta(&dx, &dy, nullptr);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
}

TEST_F(CMouseTest, WindowPositionAtThePinnedPointStillCounts)
{
    SpendFirstMove();
    Inject(EPlatEvent::MouseMove, 320, 240);
    xHandler();
    long x = 0, y = 0;
    // Moves the stored position away so that the next event has something to change. That event
    // repeats the pinned point, which relative mode drops as no movement but which is an ordinary
    // position here.
    mouse->SetPos(0, 0);
    Inject(EPlatEvent::MouseMove, 320, 240);
    xHandler();
    Position(x, y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);
}

TEST_F(CMouseTest, ActivationPinsThePointerOnlyInRelativeOrFullScreenMode)
{
    xPlatSetCursorPos(7, 9);
    Inject(EPlatEvent::FocusGained, 0, 0);
    xHandler();
    int cx = 0, cy = 0;
    xPlatGetCursorPos(&cx, &cy);
    // Gaining the focus in a plain window leaves the pointer where it was put.
    EXPECT_EQ(cx, 7);
    mouse->IsFullScreen(1);
    Inject(EPlatEvent::FocusGained, 0, 0);
    xHandler();
    xPlatGetCursorPos(&cx, &cy);
    EXPECT_EQ(cx, 320);
    EXPECT_EQ(cy, 240);
}

TEST_F(CMouseTest, WindowCursorsAreThePlatformPointers)
{
    // Lowers the flag first, so that the check below proves this SetCursor call raised it.
    mouse->ClearSetCursorCalled();
    mouse->SetCursor(CMouse::kCursorHand, 0);
    EXPECT_EQ(xPlatGetCursor(), xPlatLoadCursor(EPlatCursor::Hand));
    EXPECT_EQ(mouse->SetCursorCalled(), 1);
    mouse->SetCursor(CMouse::kCursorText, 0);
    EXPECT_EQ(xPlatGetCursor(), xPlatLoadCursor(EPlatCursor::IBeam));
    // An index that is neither the hand nor the text cursor ends up as the arrow.
    mouse->SetCursor(7, 0);
    EXPECT_EQ(xPlatGetCursor(), xPlatLoadCursor(EPlatCursor::Arrow));
    mouse->ClearSetCursorCalled();
    EXPECT_EQ(mouse->SetCursorCalled(), 0);
    // The platform has a hand pointer, so the program's own is not needed.
    mouse->SetFingerResourceId(1234);
    mouse->SetCursor(CMouse::kCursorHand, 0);
    EXPECT_EQ(xPlatGetCursor(), xPlatLoadCursor(EPlatCursor::Hand));
}

TEST_F(CMouseTest, SpriteCursorsShowOnlyInFullScreenMode)
{
    MakeScreen(64, 48, 16);
    auto sheet = MakeBitmap(24, 8, TRGBA(200, 10, 10));
    // A sheet 24 wide cut into cells of 8 by 8 gives three frames. Cursor ids start at 1, which
    // leaves 0 free to report failure.
    EXPECT_EQ(mouse->AllocCursor(sheet.get(), nullptr, 8, 8, 0, 0), 1u);
    EXPECT_EQ(mouse->AllocCursor(sheet.get(), nullptr, 8, 8, 0, 0), 2u);
    EXPECT_EQ(mouse->FreeCursor(5), 0);
    // The first cursor stays the current one after the second is added; SetCursor below is what
    // switches.
    CSprite* first = mouse->GetCurrentSprite();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetFrameCount(), 3);
    EXPECT_EQ(first->CheckBaseFlag(kSpriteShown), 0);
    EXPECT_EQ(first->CheckBaseFlag(kSpriteLateLayer), 1);

    mouse->IsFullScreen(1);
    // Picks cursor 2 and its frame 2, the last of frames 0 to 2. The new sprite shows standing
    // still and the earlier one hides.
    mouse->SetCursor(2, 2);
    CSprite* second = mouse->GetCurrentSprite();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->CheckBaseFlag(kSpriteShown), 1);
    EXPECT_EQ(second->GetCurrentFrame(), 2);
    EXPECT_EQ(second->GetAnimationStatus(), 0);
    EXPECT_EQ(first->CheckBaseFlag(kSpriteShown), 0);

    mouse->StartAnim(0, kSpriteAnimPingPong, 3.0f);
    EXPECT_EQ(second->GetAnimationStatus(), 1);
    EXPECT_EQ(second->CheckBaseFlag(kSpriteAnimPingPong), 1);
    mouse->StopAnim();
    EXPECT_EQ(second->GetAnimationStatus(), 0);

    // Back in a window every sprite cursor hides.
    mouse->IsFullScreen(0);
    // Sets the cursor again after leaving full screen, then expects the sprite to be hidden.
    mouse->SetCursor(2, 0);
    EXPECT_EQ(second->CheckBaseFlag(kSpriteShown), 0);

    EXPECT_EQ(mouse->FreeCursor(2), 1);
    // Freeing the current cursor leaves no current sprite, even though the other cursor is still
    // counted.
    EXPECT_EQ(mouse->GetCurrentSprite(), nullptr);
    EXPECT_EQ(mouse->GetCursorCount(), 1);
    mouse->FreeAllCursors();
    EXPECT_EQ(mouse->GetCursorCount(), 0);
}

TEST_F(CMouseTest, CursorFromAMissingFileFails)
{
    MakeScreen(64, 48, 16);
    EXPECT_EQ(mouse->AllocCursor("no-such-cursor.bmp", nullptr, 8, 8, 0, 0), 0u);
    EXPECT_EQ(mouse->GetCursorCount(), 0);
}

TEST_F(CMouseTest, FullScreenInitMovesTheCursorSpriteWithThePointer)
{
    // A 16-bit mode with 5 bits per colour. The pitch is 64 pixels of 2 bytes, so 128, and the
    // blue shift stays 0 from the empty initialiser.
    SVmode mode {};
    mode.width = 64;
    mode.height = 48;
    mode.bytesPerPixel = 2;
    mode.pitch = 128;
    mode.depth = 16;
    mode.redBits = mode.greenBits = mode.blueBits = 5;
    mode.redShift = 10;
    mode.greenShift = 5;
    mode.windowKind = 0;
    mode.id = -1;
    MakeScreenMode(mode, 2);
    auto sheet = MakeBitmap(8, 8, TRGBA(0, 200, 0));
    // Init acts on the screen mode in force, so it follows MakeScreenMode. In full screen it hides
    // the platform pointer, as the sprite takes its place.
    ASSERT_EQ(mouse->Init(), 1);
    EXPECT_EQ(xPlatCursorShown(), 0);
    ASSERT_EQ(mouse->AllocCursor(sheet.get(), nullptr, 8, 8, 0, 0), 1u);
    CSprite* sprite = mouse->GetCurrentSprite();
    EXPECT_EQ(sprite->CheckBaseFlag(kSpriteShown), 1);
    mouse->SetUpdateCallback(RecordUpdate);
    // Moves the platform pointer without queuing an event and without calling xHandler: the sprite
    // has to pick up the position through the object timers, driven by the fake clock.
    xPlatSetCursorPos(30, 12);
    FakeClock::Advance(20);
    xUpdateObjTimers();
    FakeClock::Advance(20);
    xUpdateObjTimers();
    EXPECT_EQ(sprite->GetPositionX(), 30);
    EXPECT_EQ(sprite->GetPositionY(), 12);
    // Guards the call of back(), which is undefined on an empty vector.
    ASSERT_FALSE(s_updates.empty());
    EXPECT_EQ(s_updates.back(), std::make_tuple(30L, 12L, 0L));

    // A windowed mode brings the platform pointer back.
    MakeScreen(64, 48, 16);
    ASSERT_EQ(mouse->Init(), 1);
    EXPECT_EQ(xPlatCursorShown(), 1);
    mouse->FreeAllCursors();
}

TEST_F(CMouseTest, DeltaHandlersGetIncreasingIds)
{
    long id = 0;
    EXPECT_EQ(mouse->GetDeltaHandler(&id), 1);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(mouse->GetDeltaHandler(&id), 1);
    EXPECT_EQ(id, 2);
    // With nowhere to store an id the call reports 0.
    EXPECT_EQ(mouse->GetDeltaHandler(nullptr), 0);
    mouse->SetSensitivity(2.5f);
    EXPECT_FLOAT_EQ(mouse->GetSensitivity(), 2.5f);
}
