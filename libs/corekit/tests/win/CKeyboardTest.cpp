/*
 * Checks the keyboard's event queue and its table of held keys in two ways: with platform events
 * injected into the main window, and with direct calls on the keyboard object. In the event tests
 * Press and Release feed the window, and Drain runs xHandler and then reads the queue until it is
 * empty, so key states are checked after a Drain. Expected events pair a key code with flags,
 * where bit 0 means down and the higher bits name the modifiers held. Pasted text leaves by the
 * GUI sender instead, and the fixture records it in s_guiMessages.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/base/xGuiMessage.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/win/CKeyboard.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xHandler.h"

namespace {

// Kept at file level because the sender is a plain function with no fixture pointer; SetUp clears
// it so that no test sees another's messages.
std::vector<std::pair<long, std::string>> s_guiMessages;

// Copies the text during the call, so the sender's buffer need not outlive it. Null data becomes
// an empty string, because building a std::string from null is undefined.
long RecordGuiMessage(long type, long, long, long, void* data)
{
    s_guiMessages.emplace_back(type, data ? static_cast<const char*>(data) : "");
    return 1;
}

// The process keyboard made by xInit, fed by real platform events.
class CKeyboardTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        ASSERT_EQ(xInit(0, nullptr), 1) << glb->error.GetError(nullptr);
        ASSERT_NE(glb->keyboard, nullptr);
        s_guiMessages.clear();
        xSetGuiSender(RecordGuiMessage);
    }
    // The recorder is taken out before the base class tears down, so nothing sent during teardown
    // reaches it.
    void TearDown() override
    {
        xSetGuiSender(nullptr);
        CGlobalsTest::TearDown();
    }

    // Sends the key event first and its character as a separate Text event. A failed ASSERT here
    // leaves this helper but not the test that called it.
    void Key(EPlatEvent kind, uint32_t vk, const char* text = nullptr)
    {
        ASSERT_EQ(xPlatInjectEvent(sglb->mainWindow, { kind, vk }), 1);
        if (text) {
            TPlatEvent typed { EPlatEvent::Text };
            typed.text = text;
            ASSERT_EQ(xPlatInjectEvent(sglb->mainWindow, typed), 1);
        }
    }
    void Press(uint32_t vk, const char* text = nullptr) { Key(EPlatEvent::KeyDown, vk, text); }
    void Release(uint32_t vk) { Key(EPlatEvent::KeyUp, vk); }

    // Leaves the queue empty but the key states alone, so a second Drain in one test returns just
    // the newer events.
    std::vector<std::pair<uint16_t, uint32_t>> Drain()
    {
        xHandler();
        std::vector<std::pair<uint16_t, uint32_t>> events;
        TQueueChar c;
        while (glb->keyboard->GetNext(&c))
            events.emplace_back(c.key, c.flags);
        return events;
    }
};

using Events = std::vector<std::pair<uint16_t, uint32_t>>;

} // namespace

TEST_F(CKeyboardTest, LetterQueuesItsCharacterAndSetsItsKeyState)
{
    Press('A', "a");
    Release('A');
    // The code is the typed character (97 is 'a'), not XKEY_A, and the release repeats it although
    // it brought no text of its own.
    EXPECT_EQ(Drain(), (Events { { 97, 1 }, { 97, 0 } }));
    // Bit 0 of IsPressed means held now and bit 1 means pressed since the last query. The key is
    // already up, so the first call gives 2, and that call clears the bit for the next.
    EXPECT_EQ(glb->keyboard->IsPressed(XKEY_A), 2);
    EXPECT_EQ(glb->keyboard->IsPressed(XKEY_A), 0);
    EXPECT_EQ(glb->keyboard->GetPressed(), 0);
}

TEST_F(CKeyboardTest, KeysWithoutCharacterQueueTheirCodes)
{
    Press(XVK_F1 + 4);
    EXPECT_EQ(Drain(), (Events { { XKEY_F5, 1 } }));
    EXPECT_EQ(glb->keyboard->GetPressed(), 1);
    // Held and newly pressed gives 1 + 2 = 3; asking again leaves just the held bit.
    EXPECT_EQ(glb->keyboard->IsPressed(XKEY_F5), 3);
    EXPECT_EQ(glb->keyboard->IsPressed(XKEY_F5), 1);
    Release(XVK_F1 + 4);
    Press(XVK_LEFT);
    Press(XVK_NUMPAD0 + 7, "7");
    Press(XVK_RETURN);
    EXPECT_EQ(Drain(), (Events { { XKEY_F5, 0 }, { XKEY_LEFT, 1 }, { '7', 1 }, { XKEY_ENTER, 1 } }));
    // The numeric pad's digit types '7' and holds its own key.
    EXPECT_EQ(glb->keyboard->IsPressed(XKEY_NP7), 3);
}

TEST_F(CKeyboardTest, KeysBeyondTheTableOnlyTypeTheirCharacter)
{
    Press(XVK_OEM_COMMA, ",");
    Press(XVK_LWIN);
    EXPECT_EQ(Drain(), (Events { { ',', 1 } }));
    EXPECT_EQ(glb->keyboard->GetPressed(), 0);
}

TEST_F(CKeyboardTest, ShiftQueuesGenericAndSideKeysWithModifiers)
{
    Press(XVK_LSHIFT);
    Press('A', "A");
    Release('A');
    Release(XVK_LSHIFT);
    // The flags show the modifiers as they stand after the event: the press of shift already
    // carries ls, while the events of its release carry none.
    const uint32_t ls = kKeyFlagLShift;
    // A lone side going up cannot be told apart: both sides and the generic
    // key go up.
    EXPECT_EQ(Drain(),
        (Events { { XKEY_SHIFT, 1 | ls }, { XKEY_LSHIFT, 1 | ls }, { 'A', 1 | ls }, { 'A', ls }, { XKEY_LSHIFT, 0 },
            { XKEY_RSHIFT, 0 }, { XKEY_SHIFT, 0 } }));
    EXPECT_EQ(glb->keyboard->GetPressed(), 0);
}

TEST_F(CKeyboardTest, ReleasingOneOfTwoHeldSidesNamesThatSide)
{
    Press(XVK_LCONTROL);
    Press(XVK_RCONTROL);
    Release(XVK_LCONTROL);
    const uint32_t lc = kKeyFlagLCtrl, rc = kKeyFlagRCtrl;
    // The generic key goes down with the first side only. With the right side still held,
    // releasing the left queues no generic release, and GetPressed stays at 2: XKEY_CTRL and
    // XKEY_RCTRL.
    EXPECT_EQ(Drain(),
        (Events { { XKEY_CTRL, 1 | lc }, { XKEY_LCTRL, 1 | lc }, { XKEY_RCTRL, 1 | lc | rc }, { XKEY_LCTRL, rc } }));
    // The mask drops the pressed-since-last-query bit, which would otherwise still be set for the
    // released left key.
    EXPECT_EQ(glb->keyboard->IsPressed(XKEY_CTRL) & 1, 1);
    EXPECT_EQ(glb->keyboard->IsPressed(XKEY_RCTRL) & 1, 1);
    EXPECT_EQ(glb->keyboard->IsPressed(XKEY_LCTRL) & 1, 0);
    EXPECT_EQ(glb->keyboard->GetPressed(), 2);
}

TEST_F(CKeyboardTest, CtrlVPastesTheClipboardOnce)
{
    ASSERT_EQ(xPlatSetClipboardText("Bet 25 \xE9"), 1);
    Press(XVK_LCONTROL);
    Press('V');
    Release('V');
    Release(XVK_LCONTROL);
    Events events = Drain();
    ASSERT_GE(events.size(), 4u);
    // Events 0 and 1 are the generic and left control presses. Ctrl+V queues the control character
    // 22 without any Text event, and the paste message uses 22 as its type.
    EXPECT_EQ(events[2], (std::pair<uint16_t, uint32_t> { 22, 1 | kKeyFlagLCtrl }));
    EXPECT_EQ(events[3], (std::pair<uint16_t, uint32_t> { 22, kKeyFlagLCtrl }));
    ASSERT_EQ(s_guiMessages.size(), 1u);
    EXPECT_EQ(s_guiMessages[0].first, 22);
    EXPECT_EQ(s_guiMessages[0].second, "Bet 25 \xE9");
}

TEST_F(CKeyboardTest, NoPasteWithoutClipboardText)
{
    xPlatSetClipboardText("");
    Press(XVK_LCONTROL);
    Press('V');
    Drain();
    EXPECT_TRUE(s_guiMessages.empty());
}

TEST_F(CKeyboardTest, HookWithoutProcessKeyboardDoesNothing)
{
    // The pointer is kept in a local and put back before the checks, so teardown finds the
    // keyboard that xInit made.
    CKeyboardBase* keyboard = glb->keyboard;
    glb->keyboard = nullptr;
    Press('A', "a");
    xHandler();
    glb->keyboard = keyboard;
    EXPECT_EQ(keyboard->IsKeyWaiting(), 0);
    EXPECT_EQ(keyboard->GetPressed(), 0);
}

TEST_F(CKeyboardTest, RingHoldsAtMost127Events)
{
    CKeyboardBase* keyboard = glb->keyboard;
    // Codes 1 to 130 are offered and 1 to 127 come back: a full ring drops the newest events, not
    // the oldest.
    for (int i = 0; i < 130; ++i)
        keyboard->AddKeyToQueue(static_cast<unsigned short>(1 + i), 1, 0);
    keyboard->AddKeyToQueue(0, 1, 0);
    Events events;
    TQueueChar c;
    while (keyboard->GetNext(&c))
        events.emplace_back(c.key, c.flags);
    ASSERT_EQ(events.size(), 127u);
    EXPECT_EQ(events.front().first, 1);
    EXPECT_EQ(events.back().first, 127);
    EXPECT_EQ(keyboard->GetNext(nullptr), 0);
    // Room again after reading.
    keyboard->AddKeyToQueue(XKEY_ESC, 0, 0);
    EXPECT_EQ(keyboard->IsKeyWaiting(), 1);
}

TEST_F(CKeyboardTest, ClearEmptiesRingAndOrReleasesKeys)
{
    CKeyboardBase* keyboard = glb->keyboard;
    keyboard->SetKeyState(XKEY_Q, 1);
    keyboard->SetKeyState(XKEY_Q, 1);
    keyboard->SetKeyState(XKEY_F24, 1);
    keyboard->SetKeyState(400, 1);
    keyboard->AddKeyToQueue(XKEY_Q, 1, 0);
    // The count is of distinct held keys: Q set twice counts once, F24 is the second, and 400 lies
    // past the last code, 322, and is ignored.
    EXPECT_EQ(keyboard->GetPressed(), 2);
    // Clear(1) empties the ring and keeps the held keys; Clear(2) releases the keys and also wipes
    // their pressed-since-last-query bit, so IsPressed(XKEY_Q) gives 0.
    keyboard->Clear(1);
    EXPECT_EQ(keyboard->IsKeyWaiting(), 0);
    EXPECT_EQ(keyboard->GetPressed(), 2);
    keyboard->Clear(2);
    EXPECT_EQ(keyboard->GetPressed(), 0);
    EXPECT_EQ(keyboard->IsPressed(XKEY_Q), 0);
    EXPECT_EQ(keyboard->IsPressed(400), 0);
    // Releasing a key that is not held changes nothing.
    keyboard->SetKeyState(XKEY_Q, 0);
    EXPECT_EQ(keyboard->GetPressed(), 0);
}

TEST(CKeyboardNames, TableStartsWithNullAndEndsWithF24)
{
    EXPECT_STREQ(kKeyNames[0].name, "NULL");
    EXPECT_EQ(kKeyNames[0].code, 0);
    EXPECT_STREQ(kKeyNames[1].name, "XKEY_NONE");
    EXPECT_STREQ(kKeyNames[kKeyNameCount - 1].name, "XKEY_F24");
    EXPECT_EQ(kKeyNames[kKeyNameCount - 1].code, 322);
    // Counts the matches, because a name missing from the table would otherwise skip its check and
    // let the loop pass.
    int found = 0;
    for (const TKeyName& k : kKeyNames) {
        std::string name = k.name;
        if (name == "XKEY_TILDE" || name == "XKEY_NP0" || name == "XKEY_CAPSLOCK") {
            EXPECT_EQ(k.code, name == "XKEY_TILDE" ? 115 : name == "XKEY_NP0" ? 285 : 298) << name;
            ++found;
        }
    }
    EXPECT_EQ(found, 3);
}
