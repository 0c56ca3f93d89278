// The pirate slot's view: the script's keys and files, the back buffer of
// the harbour, cabinets, masts and coin-value sign, the machines' sounds.
#include "CVzMachineClientTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/game/machine/CMachineScreen.h"
#include "common/options/xMoneyText.h"
#include "common/versions/FVersionNames.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/base/CFont.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CScrollText.h"
#include "corekit/gui/CStatic.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"

namespace {

// Formats the text through "%s", so a percent sign in a message is printed and not read as a
// format. Callers hand the result straight back as their own failure result.
long Fail(const char* text)
{
    return xErrorf("%s", text);
}

constexpr long kIconPicture = 10400;
constexpr long kFirstViewPicture = 10500;
// This order is shared by the slots of m_viewPictures, the script's strings from 10500 and the
// descriptions in ClientLoadBitmaps: kRightMast is 4, so its file name is string 10504. Reordering
// one of them alone would swap pictures.
enum : size_t { kBackground, kLeftCabinet, kRightCabinet, kLeftMast, kRightMast };

// The first row serves VIP level 0, the second all other levels; the column is the coin index.
// Index 2 is thus "Value_1Dollar" in the first row and "Value_10Dollar" in the second.
const char* const kSigns[2][4] = {
    { "Value_25Cent", "Value_50Cent", "Value_1Dollar", "Value_5Dollar" },
    { "Value_1Dollar", "Value_5Dollar", "Value_10Dollar", "Value_20Dollar" },
};

// A file the script names, checked before anything is read: a plain
// relative name below the working folder.
const char* ScriptFile(CResData& script, long id, const char* what)
{
    // An absent string and a refused name both come back as null, so callers need a single test.
    // The file itself is not opened here.
    const char* name = script.GetResString(id, nullptr);
    if (!name) {
        xErrorf("CVzMachineClientTable: the script has no %s (string %ld)", what, id);
        return nullptr;
    }
    if (!FVersion_CheckSafeName("CVzMachineClientTable", what, name, ", it is not loaded"))
        return nullptr;
    return name;
}

} // namespace

// The animations the machines' sequences play, from 10600 without gaps:
// the cash-out coins, the money going in (middle and left, coins and
// bills), the handle (middle and left), the parrot (flying in, resting,
// stretching), the fireworks, the claw, the pirate, the sabre, the skulls,
// the digging and the four bonus items flying and landed.
constexpr long kSequenceAnimationCount = kZw2AnimLast - 10600 + 1;

// Gives null for a coin index outside 0 to 3, which AssembleBackBuffer turns into a failure. The
// bounds are those of the columns in kSigns, so a fifth coin value needs both changed.
const char* xZw2CoinSignName(long coinIndex, long vipLevel)
{
    if (coinIndex < 0 || coinIndex > 3)
        return nullptr;
    return kSigns[vipLevel == 0 ? 0 : 1][coinIndex];
}

CVzMachineClientTable::~CVzMachineClientTable() = default;

// Arranges the window after the base class has set it up, and relies on figures that
// ClientGetParams has read: the scroll text and interval, the pay table's speeds and the parrot's
// walk.
long CVzMachineClientTable::ClientInit()
{
    if (!CMachineClientTable::ClientInit())
        return 0;
    // Without a window there is nothing to arrange, and that counts as success.
    if (!Gui())
        return 1;
    // The reels and animations joined the window after the script's
    // controls; the shows' animations go on top of the reels, counters and
    // panels they play over, and the reels' marks and the notices on top of
    // everything.
    for (auto& machine : m_machines)
        for (long id = kZw2AnimClawReach; machine->GetScreen() && id <= kZw2AnimLast; ++id)
            if (CAnimationControl* animation = machine->GetScreen()->FindAnimation(id))
                if (CControlBase* control = animation->GetControl()) {
                    // Taking a control out and adding it again puts it behind the others in the
                    // window's list, which is what draws it on top. The ids are walked upwards, so
                    // of two overlapping shows the one with the higher id ends above.
                    m_mainWindow.RemoveCntrl(control);
                    m_mainWindow.AddCntrl(control);
                }
    // This list has to be worked through after the animations, or they would cover the marks and
    // notices. Its last entry, the mega notice, ends above the rest.
    const long onTop[]
        = { kZw2CtlBonusMark, kZw2CtlBonusMark + 1, kZw2CtlBonusMark + 2, kZw2CtlBonusNotice, kZw2CtlMegaNotice };
    for (long id : onTop)
        if (CControlBase* control = m_mainWindow.GetCtrl(id)) {
            m_mainWindow.RemoveCntrl(control);
            m_mainWindow.AddCntrl(control);
        }
    // The jackpot's scroll message runs in its own line, which takes the
    // jackpot text's place while it moves.
    auto* line = dynamic_cast<CScrollText*>(m_mainWindow.GetCtrl(kZw2CtlJackpotScroll));
    // The cast gives null both for a missing control and for one that is not a scroll text, so
    // this one test covers both.
    if (!line)
        return Fail("CVzMachineClientTable::ClientInit(), the window has no jackpot scroll text!");
    line->Stop();
    SetControlVisible(kZw2CtlJackpotScroll, 0);
    // The three functions keep a plain pointer to the scroll control and do not own it. That is
    // why ClientGuiExit ends the handler before the base class takes its turn.
    CScrollHandler::TScrollTarget target {
        [line](char* text) -> long { return line->SetText(text); },
        [line](unsigned long ms) -> long { return line->Start(ms); },
        [line]() -> long { return line->IsScrolling(); },
    };
    if (!m_jackpotScroll.Init(m_scrollInterval, m_scrollFormat, [this](uint32_t bound) { return Cosmetic(bound); },
            target, [this](long show) {
                // The two controls are switched as a pair, so one of them shows at a time: show 1
                // brings the still text, show 0 the scrolling line.
                SetControlVisible(kZw2CtlJackpotText, show);
                SetControlVisible(kZw2CtlJackpotScroll, show ? 0 : 1);
            }))
        return Fail("CVzMachineClientTable::ClientInit(), the jackpot scroll message cannot start!");
    // The pay table's panels take their full heights from their controls.
    for (long panel = 0; panel < kZw2Panels; ++panel) {
        // The heights have to be taken here, before ShowPanels starts resizing these controls to
        // the rows rolled out; later the full height could no longer be read from them.
        CControlBase* control = m_mainWindow.GetCtrl(kZw2CtlPanel + panel);
        long w = 0, h = 0;
        if (!control || !control->GetSize(w, h) || h < 1)
            return Fail("CVzMachineClientTable::ClientInit(), the window lacks a panel of the pay table!");
        m_paytableFigures.full[panel] = h;
        SetControlVisible(kZw2CtlPanel + panel, 0);
    }
    // Runs after the loop above, because the figures handed to the machines include the full panel
    // heights filled in there.
    for (long i = 0; i < kMachineSeats; ++i)
        if (!Zw2Machine(i)->CreatePaytable(m_paytableFigures, [this](uint32_t bound) { return Cosmetic(bound); }))
            return Fail("CVzMachineClientTable::ClientInit(), the pay table's figures are refused!");
    // Checks the whole range for each machine at the start, so that a gap in the script stops the
    // game here and not in the middle of a sequence. The first id not found is kept in
    // m_missingAnimation.
    for (long id = 10600; id < 10600 + kSequenceAnimationCount; ++id)
        for (auto& machine : m_machines)
            if (!machine->GetScreen() || !machine->GetScreen()->FindAnimation(id)) {
                m_missingAnimation = id;
                return xErrorf("CVzMachineClientTable::ClientInit(), the script gives no animation %ld", id);
            }
    // The walking parrot leaves through the walk's edges, a step a frame.
    for (auto& machine : m_machines)
        for (long id : { kZw2AnimParrotWalkOut, kZw2AnimParrotWalkIn }) {
            CAnimationControl* walk = machine->GetScreen()->FindAnimation(id);
            walk->SetCutEdges(m_parrotWalk[2], m_parrotWalk[3]);
            // The fifth figure is the step and its sign gives the direction: with 4, the walk out
            // moves by +4 a frame and the walk in by -4, both without vertical movement.
            walk->SetMove(id == kZw2AnimParrotWalkOut ? m_parrotWalk[4] : -m_parrotWalk[4], 0);
        }
    return 1;
}

// Reads the named items while the script's data chunk is open, then closes it and reads the
// numbered strings. Failures in between have to close the chunk too, which is what the missing
// helper is for; a plain return Fail there would leave it open.
long CVzMachineClientTable::ClientGetParams()
{
    CResData& s = m_mainScript;
    if (!s.EnterDataChunk())
        return Fail("Couldn't find datachunk in res script");
    // Reads count longs of an item, none of them -1; the values are kept
    // only when all are there.
    const auto longs = [&s](const char* name, long* out, long count) {
        // An item with more values than asked for is accepted and the surplus ignored; one with
        // fewer is refused.
        if (!s.FindItem(name) || s.GetNumStrings() < count)
            return false;
        // The buffer limits count to 8, which the window positions and the notice's text places
        // use in full. A longer item needs a larger buffer first.
        long values[8] = {};
        for (long i = 0; i < count; ++i)
            if (!s.GetLong(i, &values[i]) || values[i] == -1)
                return false;
        // Copying at the end means a refused item leaves the caller's variables as they were.
        // Since -1 counts as missing, no coordinate can be -1, while -2 would pass.
        std::copy(values, values + count, out);
        return true;
    };
    const auto missing = [&s](const char* text) {
        s.ExitDataChunk();
        return Fail(text);
    };
    // Returns 0 when both items are good, 1 for a bad position and 2 for a bad size, so the caller
    // can pick the fitting message. A width or height of 0 is refused, a negative position other
    // than -1 is not.
    const auto area = [&longs](const char* position, const char* size, TZw2Area* out) {
        long xy[2] = {};
        long wh[2] = {};
        if (!longs(position, xy, 2))
            return 1L;
        if (!longs(size, wh, 2) || wh[0] <= 0 || wh[1] <= 0)
            return 2L;
        *out = { xy[0], xy[1], wh[0], wh[1] };
        return 0L;
    };
    long width = 0, height = 0, male = 0, female = 0;
    if (!longs("PANEL_ANIMFRAMES", &m_panelSlideSteps, 1))
        return missing("Couldn't get panel anim frames");
    long sign[2] = {};
    if (!longs("CoinValueSign", sign, 2))
        return missing("Couldn't find Coinvalue sign cordinates");
    m_signX = sign[0];
    m_signY = sign[1];
    const struct {
        const char* position;
        const char* size;
        TZw2Area* out;
        const char* noPosition;
        const char* noSize;
    } areas[] = {
        { "Left_Slot_Position", "Left_Slot_Size", &m_leftArea, "Couldn't find left machine cordinates",
            "Couldn't find left machine size" },
        { "Right_Slot_Position", "Right_Slot_Size", &m_rightArea, "Couldn't find right machine cordinates",
            "Couldn't find right machine size" },
        { "Middle_Slot_Position", "Middle_Slot_Size", &m_middleArea, "Couldn't find middle machine cordinates",
            "Couldn't find middle machine size" },
    };
    for (const auto& item : areas) {
        const long result = area(item.position, item.size, item.out);
        if (result)
            return missing(result == 1 ? item.noPosition : item.noSize);
    }
    if (!longs("DefaultChip", &m_defaultChip, 1))
        return missing("Couldn't find data on default chip");
    // The first figure is the base delay before a resting parrot stretches, the second the bound
    // of the random extra, the third the base delay before a visit to an idle machine. A first or
    // third figure of 0 or less starts no stretch on a played machine or no visit.
    if (!longs("TimerDelays", m_idleDelays, 3))
        return missing("Couldn't find info on the random parrot in the resource file!\n");
    long places[8] = {};
    if (!longs("Window_Positions", places, 8))
        return missing("Couldn't find info on the dialog window positions in the resource file!\n");
    if (!longs("PLAYERICONS_WIDTH", &width, 1))
        return missing("Couldn't find picture width");
    if (!longs("PLAYERICONS_HEIGHT", &height, 1))
        return missing("Couldn't find picture height");
    if (!longs("PLAYERICONS_MALE", &male, 1))
        return missing("Couldn't find picture number of male pictures");
    if (!longs("PLAYERICONS_FEMALE", &female, 1))
        return missing("Couldn't find picture number of female pictures");
    // This item is optional, unlike its neighbours: when it is absent or cannot be read,
    // m_showOthersCash keeps the value it had.
    bool flag = true;
    if (s.FindItem("SHOWOTHERUSERSCASH") && s.GetBool(0, &flag))
        m_showOthersCash = flag ? 1 : 0;
    long paytable[6] = {};
    if (!longs("ReelPayTable", paytable, 6))
        return missing("ZW2CLIENT: Error: Could get info on the reel paytable!\n");
    // The script's order differs from the order of these assignments: step, reel speed, roller
    // offset, bonus speed, title speed, pause. The third figure therefore goes to rollerOffset, at
    // the end.
    m_paytableFigures.stepMs = paytable[0];
    m_paytableFigures.reelSpeed = paytable[1];
    m_paytableFigures.bonusSpeed = paytable[3];
    m_paytableFigures.titleSpeed = paytable[4];
    m_paytableFigures.pauseMs = paytable[5];
    m_paytableFigures.rollerOffset = paytable[2];
    long figures[4] = {};
    // The value -1 is already refused by longs; the tests here catch -2 and below.
    if (!longs("ShowInfo", figures, 4) || figures[0] < 0 || figures[1] < 0 || figures[2] < 0 || figures[3] < 0)
        return missing("Couldn't find info on the machines' shows in the resource file!");
    // Replaces the whole structure, so flashTimes has to be read after this line; set earlier, it
    // would be overwritten.
    m_showFigures = { figures[0], figures[1], figures[2], figures[3] };
    // Four pairs of x and y, one for each line ShowMegaNotice writes: amount, date, winner's name
    // and winner's place.
    if (!longs("MegaJackpotTextPos", m_noticeText, 8))
        return missing("CSlotScreen::SlotScreenInitVars(), error in receiving cords for MegaJackpot text!");
    if (!longs("FlashNumTimes", &m_showFigures.flashTimes, 1) || m_showFigures.flashTimes < 0)
        return missing("CSlotScreen::SlotScreenInitVars(), couldn't find the number of times to flash the bonusitem!");
    // The third figure must not be below the first nor the fourth below the second, and the step
    // must be at least 1: with 0 the walking parrot would stay where it is. The figures 100, 50,
    // 300, 200, 4 pass.
    if (!longs("ParrotWalkInfo", m_parrotWalk, 5) || m_parrotWalk[4] < 1 || m_parrotWalk[2] < m_parrotWalk[0]
        || m_parrotWalk[3] < m_parrotWalk[1])
        return missing("CSlotScreen::SlotScreenInitVars(), error in receiving coords for the parrotwalks cliparea rect!");
    if (!longs("JPscrollInterval", &m_scrollInterval, 1) || m_scrollInterval < 1)
        return missing("Couldn't get jpScrollInterval!");
    // The format is tried with an amount of "0", and an empty result refuses it here, before the
    // scroll handler gets it. Its length may be 254 characters at most.
    const char* scrollText = s.FindItem("JPScrollText") ? s.GetString(0) : nullptr;
    if (!scrollText || xZw2ScrollMessage(scrollText, "0").empty() || std::strlen(scrollText) > 254)
        return missing("Couldn't get JPScrollText!");
    m_scrollFormat = scrollText;
    if (!longs("ServerUpdateInterval", &m_jackpotUpdateMs, 1))
        return missing("Couldn't get jpCounterServerUpdateInterval!");
    if (!longs("JPCounterSteps", &m_jackpotSteps, 1))
        return missing("Couldn't get jpCounterNumberOfSteps!");
    if (!ReadOptionalParams()) {
        s.ExitDataChunk();
        return 0;
    }
    if (!s.ExitDataChunk())
        return Fail("Couldn't exit data chunk");
    const char* iconFile = ScriptFile(s, kIconPicture, "player-icon picture");
    // The name is tested before Load in the same condition, so a null name does not reach it.
    m_iconPicture = std::make_unique<CBitmap>();
    if (!iconFile || !m_iconPicture->Load(iconFile, 0))
        return Fail("CVzMachineClientTable::ClientGetParams(), unable to load the player-icon picture!");
    if (!CreatePlayerIcons(width, height, male, female, m_showOthersCash))
        return 0;
    // An absent help string becomes an empty one, so later readers do not meet a null.
    m_helpUrl = s.GetResString(10520, nullptr) ? s.GetResString(10520, nullptr) : "";
    m_helpError = s.GetResString(10521, nullptr) ? s.GetResString(10521, nullptr) : "";
    return 1;
}

// Loads the five pictures, then builds the back buffer from them. The coin index, the sign's VIP
// level and the areas from ClientGetParams must be set by then, as AssembleBackBuffer uses them.
long CVzMachineClientTable::ClientLoadBitmaps()
{
    static const char* const kWhat[5]
        = { "machine background", "left side piece", "right side piece", "left end pillar", "right end pillar" };
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    for (size_t i = 0; i < m_viewPictures.size(); ++i) {
        const char* name = ScriptFile(m_mainScript, kFirstViewPicture + static_cast<long>(i), kWhat[i]);
        if (!name)
            return 0; // the reason is the current error
        auto picture = std::make_unique<CBitmap>();
        if (!picture->Load(name, 0))
            return Fail("CVzMachineClientTable::ClientLoadBitmaps(), unable to load a picture of the view!");
        // Done once at loading, so that later assemblies copy pictures already in the screen's
        // format. Without an active screen they stay as loaded.
        if (screen)
            screen->MakeScreenFormat(picture.get(), 1);
        // The slot is filled after the picture has loaded, so a failed load leaves in it what was
        // there before.
        m_viewPictures[i] = std::move(picture);
    }
    if (!AssembleBackBuffer())
        return Fail("CVzMachineClientTable::ClientLoadBitmaps(), unable to assemble back buffer!");
    // A hidden table draws its hall when it shows.
    if (!tableHidden)
        DrawBackground();
    return 1;
}

// Takes things down in reverse of their dependence: the scroll handler, which points to controls,
// then the button's hold on the written picture, and the base class last, while the controls are
// still needed above.
long CVzMachineClientTable::ClientGuiExit()
{
    m_jackpotScroll.Exit();
    // The notice's button lets go of the written parchment before it goes.
    if (CControlBase* button = m_noticePicture ? m_mainWindow.GetCtrl(kZw2CtlMegaNotice) : nullptr)
        if (CBitmap* parchment = m_mainScript.GetBm("MegaNotice"))
            button->SetBitmap(parchment, parchment, parchment, parchment);
    return CMachineClientTable::ClientGuiExit();
}

// Returns a number from 0 to bound - 1 for delays and effects; bound 0 gives 0 and avoids a
// division by zero, though the state still moves on. From state 1 the steps give 8193, 8193 and
// 270369, so Cosmetic(10) returns 9. The state must not be 0, as the shifts would keep it there.
uint32_t CVzMachineClientTable::Cosmetic(uint32_t bound)
{
    // xorshift: apart from the outcomes' chance.
    m_cosmetic ^= m_cosmetic << 13;
    m_cosmetic ^= m_cosmetic >> 17;
    m_cosmetic ^= m_cosmetic << 5;
    return bound ? m_cosmetic % bound : 0;
}

// After this AssembleBackBuffer fails until ClientLoadBitmaps has run again, which also creates a
// new back buffer.
long CVzMachineClientTable::ClientUnLoadBitmaps()
{
    for (auto& picture : m_viewPictures)
        picture.reset();
    m_backBuffer.reset();
    return 1;
}

// Redraws the whole view for the machine now in the middle. The pictures are all checked first, so
// a missing one leaves the old buffer untouched.
long CVzMachineClientTable::AssembleBackBuffer()
{
    for (const auto& picture : m_viewPictures)
        if (!picture)
            return Fail("CVzMachineClientTable::AssembleBackBuffer(), a picture of the view is missing!");
    // The buffer is created once and drawn over by later calls. Its pixels hold 8 bits a colour,
    // with red at bit 16, green at bit 8 and blue at bit 0.
    if (!m_backBuffer) {
        m_backBuffer = std::make_unique<CBitmap>();
        if (!m_backBuffer->CreateRGB(800, 600, 24, 8, 8, 8, 16, 8, 0, 0))
            return Fail("CVzMachineClientTable::AssembleBackBuffer(), could not set up background bitmap!");
    }
    const long view = GetViewMachine();
    const auto put = [this](const std::unique_ptr<CBitmap>& picture, const TZw2Area& area) {
        m_backBuffer->Blt(picture.get(), 0, 0, area.x, area.y, area.width, area.height, 0, 0, 0);
    };
    // The order matters where areas overlap: the background lies lowest, the side pieces over it
    // and the sign on top.
    put(m_viewPictures[kBackground], m_middleArea);
    // The first seat has no neighbour on its left and the last none on its right, so a mast stands
    // there in place of a cabinet. In view 0 the left side shows the mast.
    put(m_viewPictures[view == 0 ? kLeftMast : kLeftCabinet], m_leftArea);
    put(m_viewPictures[view == kMachineSeats - 1 ? kRightMast : kRightCabinet], m_rightArea);
    // A coin index without a sign gives a null name, then a null bitmap, and ends in the same
    // failure as a sign the script lacks.
    const char* signName = xZw2CoinSignName(m_coinIndex, m_signVip);
    CBitmap* sign = signName ? m_mainScript.GetBm(signName) : nullptr;
    if (!sign)
        return Fail("CVzMachineClientTable::AssembleBackBuffer(), no coin-value sign for the coin value!");
    m_backBuffer->Blt(sign, 0, 0, m_signX, m_signY, -1, -1, 1, 0, 0);
    if (CScreenBase* screen = glb ? glb->activeScreen : nullptr)
        if (!screen->MakeScreenFormat(m_backBuffer.get(), 1))
            return Fail("CVzMachineClientTable::AssembleBackBuffer(), unable to make screen bitmap!");
    return 1;
}

// Shows the jackpot of the machine in view. Having no window, no machine or a negative
// m_jackpotSize is not an error: the call returns 1 and changes nothing.
long CVzMachineClientTable::ShowJackpotText()
{
    CClientMachine* machine = Zw2Machine(GetViewMachine());
    if (!Gui() || !machine || m_jackpotSize < 0)
        return 1;
    char amount[64] = {};
    xCreateMoneyStr(m_translate, amount, sizeof(amount), machine->GetJackpotShown());
    // Stands before the test for unchanged text, so the scroll handler gets the amount on each
    // call that comes this far.
    m_jackpotScroll.SetJackpot(machine->GetJackpotShown(), amount);
    char text[96] = {};
    // The amount is set flush right in 12 places: five characters get seven spaces in front, and a
    // longer amount is not cut. The 11 fixed characters and at most 63 of the amount fit the
    // buffer.
    std::snprintf(text, sizeof(text), "   Jackpot:%12s", amount);
    if (m_jackpotText == text)
        return 1;
    m_jackpotText = text;
    SetTextBuffer(&m_mainWindow, kZw2CtlJackpotText, text);
    return 1;
}

// Rewrites the notice when the amount shown by the machine in view differs from m_noticeShown, and
// hides it when that amount is not above 0. The picture is built anew for each change, so old
// lines do not show through.
long CVzMachineClientTable::ShowMegaNotice()
{
    CClientMachine* machine = Zw2Machine(GetViewMachine());
    if (!Gui() || !machine || machine->GetMegaShown() == m_noticeShown)
        return 1;
    m_noticeShown = machine->GetMegaShown();
    CControlBase* button = m_mainWindow.GetCtrl(kZw2CtlMegaNotice);
    CBitmap* parchment = m_mainScript.GetBm("MegaNotice");
    if (m_noticeShown > 0 && button && parchment) {
        // A copy of the parchment takes the lines; the script's stays clean.
        auto picture = std::make_unique<CBitmap>();
        // The copy takes the parchment's size, depth and colour layout, so the transfer below
        // needs no other format.
        if (!picture->CreateRGB(static_cast<long>(parchment->width), static_cast<long>(parchment->height),
                parchment->depth, parchment->redBits, parchment->greenBits, parchment->blueBits, parchment->redShift,
                parchment->greenShift, parchment->blueShift, 0))
            return Fail("CSlotScreen::ShowMegaJackpot(), could not create RGB bitmap for the Mega Jackpot check!");
        picture->Blt(parchment, 0, 0, 0, 0, -1, -1, 0, 0, 0);
        CFont* font = m_mainScript.GetFont("mainFont");
        TRGBA ink(0, 0, 0);
        if (!font)
            return Fail("CSlotScreen::ShowMegaJackpot(), could not fetch font!");
        if (!m_mainScript.GetCol("black", &ink, 0))
            return Fail("CSlotScreen::ShowMegaJackpot(), could not get color 'black' from res data!");
        font->CreateColor(ink);
        char amount[64] = {};
        xCreateMoneyStr(m_translate, amount, sizeof(amount), m_noticeShown);
        char* date = xGetDateString();
        // The strings copy the date's text, so the buffer from xGetDateString can be freed before
        // the lines are drawn. A null date becomes an empty line, which keeps the other lines at
        // their own places.
        const std::string lines[4] = { amount, date ? date : "", machine->GetWinnerName(),
            machine->GetWinnerLocation() };
        if (date)
            xFreeMem(date, __FILE__, __LINE__);
        for (size_t i = 0; i < 4; ++i) {
            const long x = m_noticeText[i * 2];
            const long y = m_noticeText[i * 2 + 1];
            // Each line gets the room from its place to the picture's right and lower edges: at x
            // 150 in a width of 400 that is 250. A place on or past an edge gets a box of 100 by
            // 100 instead.
            long w = static_cast<long>(picture->width) - x;
            long h = static_cast<long>(picture->height) - y;
            if (w < 1 || h < 1)
                w = h = 100;
            font->Text(picture.get(), lines[i].c_str(), static_cast<short>(x), static_cast<short>(y),
                static_cast<short>(w), static_cast<short>(h), &ink, nullptr, kTextOneLine);
        }
        // The button must take the new picture before the next line, since that assignment
        // destroys the picture it showed until now.
        button->SetBitmap(picture.get(), picture.get(), picture.get(), picture.get());
        m_noticePicture = std::move(picture);
    } else if (button && parchment) {
        // The same order as above: back to the script's parchment first, then the written copy is
        // released.
        button->SetBitmap(parchment, parchment, parchment, parchment);
        m_noticePicture.reset();
    }
    SetControlVisible(kZw2CtlMegaNotice, m_noticeShown > 0 ? 1 : 0);
    return 1;
}

// Brings the pay table's panels and the roller to the row counts of the machine in view.
// m_panelRows remembers the rows last applied, so an unmoved panel costs nothing.
long CVzMachineClientTable::ShowPanels()
{
    CClientMachine* machine = Zw2Machine(GetViewMachine());
    if (!Gui() || !machine)
        return 1;
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    long wx = 0, wy = 0;
    m_mainWindow.GetPos(wx, wy);
    bool moved = false;
    for (long panel = 0; panel < kZw2Panels; ++panel) {
        const long rows = machine->GetPaytable().GetRows(panel);
        if (rows == m_panelRows[panel])
            continue;
        moved = true;
        const long id = kZw2CtlPanel + panel;
        CControlBase* control = m_mainWindow.GetCtrl(id);
        if (!control)
            continue;
        long x = 0, y = 0, w = 0, h = 0;
        control->GetPos(x, y);
        control->GetSize(w, h);
        // A negative entry means the panel has not been laid out yet, so its full height counts as
        // the old one.
        if (m_panelRows[panel] < 0)
            h = m_paytableFigures.full[panel];
        m_panelRows[panel] = rows;
        if (rows <= 0) {
            // Keeps the size and merely hides the panel: no rows left means closed, not a control
            // of height 0.
            control->SetSize(w, h);
            SetControlVisible(id, 0);
            continue;
        }
        // The rows the panel no longer covers are drawn anew.
        if (rows < h && screen && control->GetState() != XGUI_HIDDEN)
            screen->AddClearAreaGui(wx + x, wy + y + rows, wx + x + w - 1, wy + y + h - 1);
        control->SetSize(w, rows);
        SetControlVisible(id, 1);
        control->Validate();
    }
    // The roller rides on the lower edge of the panel that shows (one at a
    // time), never above the panels' top.
    CControlBase* roller = moved ? m_mainWindow.GetCtrl(kZw2CtlRoller) : nullptr;
    CControlBase* reels = moved ? m_mainWindow.GetCtrl(kZw2CtlPanel) : nullptr;
    if (roller && reels) {
        long top = 0, x = 0, y = 0, w = 0, h = 0;
        reels->GetPos(x, top);
        roller->GetPos(x, y);
        roller->GetSize(w, h);
        // The 0 in the list keeps panels not yet laid out, whose count is negative, from pulling
        // the edge above the top.
        const long rows = std::max({ 0L, m_panelRows[0], m_panelRows[1], m_panelRows[2] });
        // With top 100 and an offset of 10, 80 rows put the roller at 170; 5 rows would give 95,
        // so it stays at 100.
        const long to = std::max(top, top + rows - m_paytableFigures.rollerOffset);
        if (to != y) {
            // The old place is cleared before SetPos, while x and y still tell where the roller
            // was.
            if (screen && roller->GetState() != XGUI_HIDDEN)
                screen->AddClearAreaGui(wx + x, wy + y, wx + x + w - 1, wy + y + h - 1);
            roller->SetPos(x, to);
            roller->Validate();
        }
    }
    return 1;
}

long CVzMachineClientTable::ShowBonusMarks()
{
    CClientMachine* machine = Zw2Machine(GetViewMachine());
    if (!Gui() || !machine)
        return 1;
    const long marks = machine->GetItemsShown();
    if (marks == m_marksShown)
        return 1;
    m_marksShown = marks;
    // Each bit stands for one reel, the lowest for the first: marks 5 shows the marks of reels 0
    // and 2 and hides that of reel 1.
    for (long reel = 0; reel < kZw2Reels; ++reel)
        SetControlVisible(kZw2CtlBonusMark + reel, (marks >> reel) & 1);
    return 1;
}

// Announces a bonus when the result count of the machine in view changes. When another machine
// comes into view, its count is only noted, so a bonus won there earlier is not announced as new.
long CVzMachineClientTable::ShowBonusNotice()
{
    static const char* const kItems[kZw2BonusIds] = { "A gold coin", "A sack of gold", "A small chest", "A big chest" };
    const long view = GetViewMachine();
    CClientMachine* machine = Zw2Machine(view);
    if (!Gui() || !machine)
        return 1;
    const long results = machine->GetResultsShown();
    // Another machine in the middle takes its notice away.
    if (view != m_bonusMachine && m_bonusNoticeTimer.IsRunning())
        m_bonusNoticeTimer.Stop();
    if (view != m_bonusMachine) {
        m_bonusNoticeShown = 0;
        SetControlVisible(kZw2CtlBonusNotice, 0);
    }
    // The treasure is named once its item has landed.
    if (view == m_bonusMachine && machine->IsShowRunning())
        return 1;
    // If the last count noted was 7 and the same machine now gives 8, the result is fresh. After a
    // change of view it is not, whatever the count.
    const bool fresh = view == m_bonusMachine && results != m_bonusResults;
    m_bonusMachine = view;
    m_bonusResults = results;
    // The ids start at 1 while kItems starts at 0, so the range is tested before indexing: id 3
    // names "A small chest".
    if (!fresh || machine->GetBonusId() < 1 || machine->GetBonusId() > kZw2BonusIds)
        return 1;
    char text[128] = {};
    std::snprintf(text, sizeof(text), "%s! %ld coins", kItems[machine->GetBonusId() - 1], machine->GetBonusWin());
    SetTextBuffer(&m_mainWindow, kZw2CtlBonusNotice, text);
    SetControlVisible(kZw2CtlBonusNotice, 1);
    m_bonusNoticeShown = 1;
    m_bonusNoticeTimer.Start(kZw2BonusNoticeMs);
    return 1;
}

// Moves each machine's parrot on by at most one step a call. State 0 is no parrot, 1 flying in, 2
// resting, 3 stretching; 4 to 6 are the same three for a visitor at a machine nobody plays. The
// timers' signals arrive in m_idleDue and m_visitDue and are used up here.
long CVzMachineClientTable::UpdateParrots()
{
    if (!Gui())
        return 1;
    for (long i = 0; i < kMachineSeats; ++i) {
        CMachineClientMachine* machine = Machine(i);
        CMachineScreen* screen = machine ? machine->GetScreen() : nullptr;
        if (!screen)
            continue;
        long& state = m_parrot[i];
        CRoleTimer& idle = m_idleTimers[static_cast<size_t>(i)];
        CRoleTimer& visit = m_visitTimers[static_cast<size_t>(i)];
        const auto hide = [screen] {
            for (long id : { kZw2AnimParrotFly, kZw2AnimParrotRest, kZw2AnimParrotIdle }) {
                screen->StopAnimation(id);
                screen->HideAnimation(id);
            }
        };
        if (machine->GetState() != kMachinePlaying) {
            // The player's parrot leaves with him.
            if (state >= 1 && state <= 3) {
                hide();
                state = 0;
                idle.Stop();
                // Dropping the signal keeps an old delay from making the next parrot stretch
                // early.
                m_idleDue[i] = 0;
            }
            UpdateParrotVisit(i, screen);
            continue;
        }
        // A visiting parrot stays with the player who takes the machine.
        if (state >= 4)
            state -= 3;
        visit.Stop();
        m_visitDue[i] = 0;
        // A show has it: it comes back when the show gives it back.
        if (m_parrotHeld[i])
            continue;
        // A machine out of view keeps its parrot's place: it comes in when
        // the machine does.
        if (screen->GetPlacement() == kScreenOffWindow)
            continue;
        // In a replay this branch is passed over, and the next one sets the parrot down at rest
        // without a flight.
        if (state == 0 && !IsReplaying()) {
            screen->StartAnimation(kZw2AnimParrotFly, CAnimationControl::kStyleForward);
            state = 1;
            ++m_parrotFlights[i];
        } else if ((state == 0 || state == 1) && !screen->IsAnimating(kZw2AnimParrotFly)) {
            screen->StartAnimation(kZw2AnimParrotRest, CAnimationControl::kStyleForwardBackLoop);
            state = 2;
        } else if (state == 2 && m_idleDue[i]) {
            m_idleDue[i] = 0;
            screen->StopAnimation(kZw2AnimParrotRest);
            screen->HideAnimation(kZw2AnimParrotRest);
            screen->StartAnimation(kZw2AnimParrotIdle, CAnimationControl::kStyleForwardBack);
            state = 3;
            ++m_parrotIdles[i];
        } else if (state == 3 && !screen->IsAnimating(kZw2AnimParrotIdle)) {
            screen->StopAnimation(kZw2AnimParrotIdle);
            screen->HideAnimation(kZw2AnimParrotIdle);
            screen->StartAnimation(kZw2AnimParrotRest, CAnimationControl::kStyleForwardBackLoop);
            state = 2;
        } else if (state == 2 && !screen->IsAnimating(kZw2AnimParrotRest)) {
            // Given back by a show while the machine was out of view.
            screen->StartAnimation(kZw2AnimParrotRest, CAnimationControl::kStyleForwardBackLoop);
        }
        if (state >= 2 && !idle.IsRunning() && !m_idleDue[i] && m_idleDelays[0] > 0) {
            // The stretches of the machines fall apart.
            const long extra
                = m_idleDelays[1] > 0 ? static_cast<long>(Cosmetic(static_cast<uint32_t>(m_idleDelays[1]))) : 0;
            // With delays of 8000 and 3000 the wait lies between 8000 and 10999. The due signal
            // blocks a new start until the stretch has used it.
            idle.Start(static_cast<unsigned long>(m_idleDelays[0] + extra));
        }
    }
    return 1;
}

// Lends the parrot to a show and takes it back. While it is held, UpdateParrots leaves the
// animations of a played machine alone, so the two do not work against each other.
void CVzMachineClientTable::HoldParrot(long i, long hold)
{
    CMachineClientMachine* machine = Machine(i);
    CMachineScreen* screen = machine ? machine->GetScreen() : nullptr;
    if (i < 0 || i >= kMachineSeats || !screen)
        return;
    m_parrotHeld[i] = hold ? 1 : 0;
    long& state = m_parrot[i];
    if (hold) {
        for (long id : { kZw2AnimParrotFly, kZw2AnimParrotRest, kZw2AnimParrotIdle }) {
            screen->StopAnimation(id);
            screen->HideAnimation(id);
        }
        // The delay ends with the rest, so the parrot does not stretch in the middle of a show or
        // straight after it.
        m_idleTimers[static_cast<size_t>(i)].Stop();
        m_idleDue[i] = 0;
        // Flying in or visiting, it is the player's resting parrot now.
        if (state != 0)
            state = 2;
        return;
    }
    // If the player has left meanwhile, or there was no parrot before, nothing starts here and
    // UpdateParrots decides what comes next.
    if (state != 0 && machine->GetState() == kMachinePlaying) {
        screen->StartAnimation(kZw2AnimParrotRest, CAnimationControl::kStyleForwardBackLoop);
        state = 2;
    }
}

// Runs a visit through the states 0, 4, 5, 6 and back to 0. UpdateParrots calls it for machines
// not being played, after it has turned the player's states 1 to 3 into 0.
void CVzMachineClientTable::UpdateParrotVisit(long i, CMachineScreen* screen)
{
    long& state = m_parrot[i];
    CRoleTimer& idle = m_idleTimers[static_cast<size_t>(i)];
    CRoleTimer& visit = m_visitTimers[static_cast<size_t>(i)];
    // A machine out of view sends its visitor away at once.
    if (screen->GetPlacement() == kScreenOffWindow || IsReplaying()) {
        if (state >= 4)
            for (long id : { kZw2AnimParrotFly, kZw2AnimParrotRest, kZw2AnimParrotIdle }) {
                screen->StopAnimation(id);
                screen->HideAnimation(id);
            }
        state = 0;
        idle.Stop();
        m_idleDue[i] = 0;
        m_visitDue[i] = 0;
        return;
    }
    if (state == 0 && m_visitDue[i]) {
        m_visitDue[i] = 0;
        screen->StartAnimation(kZw2AnimParrotFly, CAnimationControl::kStyleForward);
        state = 4;
        ++m_parrotVisits[i];
    } else if (state == 0 && !visit.IsRunning() && m_idleDelays[2] > 0) {
        const long extra
            = m_idleDelays[1] > 0 ? static_cast<long>(Cosmetic(static_cast<uint32_t>(m_idleDelays[1]))) : 0;
        // Works like the stretch delay, but on the third figure: 20000 with an extra of 3000 gives
        // 20000 to 22999.
        visit.Start(static_cast<unsigned long>(m_idleDelays[2] + extra));
    } else if (state == 4 && !screen->IsAnimating(kZw2AnimParrotFly)) {
        // It rests for one idle delay, stretches its wings and is off.
        screen->StartAnimation(kZw2AnimParrotRest, CAnimationControl::kStyleForwardBackLoop);
        state = 5;
        m_idleDue[i] = 0;
        // At least 1, because the visitor leaves state 5 on the timer's signal alone; with a delay
        // of 0 the timer must still run.
        idle.Start(static_cast<unsigned long>(std::max(1L, m_idleDelays[0])));
    } else if (state == 5 && m_idleDue[i]) {
        m_idleDue[i] = 0;
        screen->StopAnimation(kZw2AnimParrotRest);
        screen->HideAnimation(kZw2AnimParrotRest);
        screen->StartAnimation(kZw2AnimParrotIdle, CAnimationControl::kStyleForwardBack);
        state = 6;
    } else if (state == 6 && !screen->IsAnimating(kZw2AnimParrotIdle)) {
        screen->StopAnimation(kZw2AnimParrotIdle);
        screen->HideAnimation(kZw2AnimParrotIdle);
        // The next visit's timer is started by a later call, which finds state 0 again.
        state = 0;
    }
}

long CVzMachineClientTable::DisableMachineButtons()
{
    for (long id :
        { kZw2CtlBetOne, kZw2CtlRebet, kZw2CtlBetMax, kZw2CtlSpin, kZw2CtlHandle, kZw2CtlInsert, kZw2CtlCashOut })
        SetMachineButton(id, 0);
    return 1;
}

long CVzMachineClientTable::RecvGameSpecData()
{
    // The VIP level of the game data chooses the coin-value signs; without
    // it, the player's level from the entry.
    CKCBL& packet = *playerNode->GetRecvKCBL();
    packet.FirstItem();
    // The entry's level is the starting value, so it stands if the packet has no "VipLevel".
    long level = vipLevel;
    packet.GetItem("VipLevel", KLONG, &level, KEND);
    // Stored before the base class handles the packet, so a back buffer assembled from there on
    // already takes its sign from the right row.
    m_signVip = level;
    return CMachineClientTable::RecvGameSpecData();
}
