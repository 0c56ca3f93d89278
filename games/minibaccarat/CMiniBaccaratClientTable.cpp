// The mini baccarat client table: set-up, the game states of the round and
// the readers of its packets.
#include "CMiniBaccaratClientTable.h"

#include "CMiniBaccaratClientView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/game/xGamePacket.h"
#include "common/options/COptions.h"
#include "common/options/CTranslate.h"
#include "common/options/xMoneyText.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/client/CClientCreateTable.h"
#include "common/table/panel/CPanel.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CTimeDiffClient.h"
#include "xMiniBaccaratClientPackets.h"

namespace {

// The rewind makes the lookup independent of what was read before. The read position is not put
// back afterwards, so RecvDeal and RecvCut rewind again before they read the items.
bool Holds(CKCBL& packet, const char* keyword)
{
    xRewindPacket(packet);
    return packet.FindItem(keyword) != 0;
}

// Zero passes; a negative number, an infinity and a NaN do not. RecvGameSpecData relies on this
// for each limit.
bool IsAmount(double amount)
{
    return std::isfinite(amount) && amount >= 0;
}

} // namespace

// The limits start from the default level, so bet checks have something to work with until
// RecvGameSpecData replaces them.
CMiniBaccaratClientTable::CMiniBaccaratClientTable()
    : limits(TZqtTableLimits::FromLevel(kZqtDefaultLimits))
{
    gameState = 6;
    for (long seat = 0; seat < kZqtSeats; ++seat)
        records[seat].seatIndex = seat;
}

// The timers go before the view, since a view tick runs into ViewPass. The view holds a reference
// to this table, so it is released here while the table's members still exist.
CMiniBaccaratClientTable::~CMiniBaccaratClientTable()
{
    RemoveAllTimers();
    m_view.reset();
}

long CMiniBaccaratClientTable::CreatePlayerGame(long seat, unsigned long)
{
    // Clear keeps lastBets, so a rebet can outlast this call. A seat outside the table is passed
    // over and still counts as success.
    if (seat >= 0 && seat < kZqtSeats)
        records[seat].Clear();
    return 1;
}

long CMiniBaccaratClientTable::DeletePlayerGame(long seat)
{
    if (seat >= 0 && seat < kZqtSeats)
        records[seat].Clear();
    return 1;
}

// --- set-up ---------------------------------------------------------------------------

long CMiniBaccaratClientTable::ClientInit()
{
    currentChip = kZqtChipValues[1];
    pressLatch = 0;
    // No state has been handled yet, so the first GameHandler call runs EnterGameState for
    // whatever state it finds.
    handledGameState = -1;
    // The creator of a table picks its options in this game's options window.
    if (tableCreator)
        tableCreator->SetOptionsFile(kZqtOptionsScript);
    // Unlike Clear, a fresh record drops lastBets too, so no rebet is carried into this table. It
    // also resets seatIndex to 0, which is why the numbers are written again below.
    for (long seat = 0; seat < kZqtSeats; ++seat)
        records[seat] = CMiniBaccaratClientPlayer {};
    for (long seat = 0; seat < kZqtSeats; ++seat)
        records[seat].seatIndex = seat;
    // Place 3 is the viewpoint while the player has no seat; UseClientData falls back to the same
    // one.
    camera = campos[3];
    // A table with a screen shows itself in its window; a bot's plays
    // without one.
    if (!botMode && glb && glb->activeScreen) {
        m_view = std::make_unique<CMiniBaccaratClientView>(*this);
        if (!m_view->Init())
            return 0;
        // No round has ended yet at this table.
        ShowOutcome();
        // This tick drives TimerHandler, which carries out the info popup requests and the view's
        // passes. Without it the window would stand still, so a failure ends the set-up.
        if (!AddTimer(kZqtViewTick))
            return xErrorf("%s", "CMiniBaccaratClientTable::ClientInit: the timer cannot start");
        // The totals option is this game's: kept in its own part of the
        // player's options, on until he turns it off.
        if (COptions* options = panel ? panel->GetOptions() : nullptr)
            options->SetDefaultBool(kZqtOptionShowTotals, true, COptions::kLevelModule);
        if (glb)
            glb->error.Clear();
        // Comes after the default is set, so that the first reading of the totals option can
        // already find it.
        OptionsChanged();
    }
    UpdatePlayerIcons();
    return 1;
}

// Tells the view's own tick from the table's other timers: kZqtViewTick gives false, any other
// interval true.
bool CMiniBaccaratClientTable::EndsRest(unsigned long interval) const
{
    return interval != kZqtViewTick;
}

void CMiniBaccaratClientTable::TimerHandler(unsigned long interval)
{
    if (interval != kZqtViewTick)
        return;
    // OnGuiEvent leaves 1 for show or 2 for hide, and the tick carries it out. A later request
    // overwrites an earlier one: a pointer that crosses the button between two ticks leaves 2, and
    // with no popup shown nothing happens.
    if (infoRequest) {
        // The picture of the table's bet level, at the camera's place.
        if (infoRequest == 1 && !infoShown)
            infoShown = m_view ? m_view->ShowInfoPopup(betSign) : 1;
        else if (infoRequest == 2 && infoShown) {
            if (m_view)
                m_view->HideInfoPopup();
            infoShown = 0;
        }
        // The request is used up even when neither branch applied, for example a show request
        // while the popup is already up.
        infoRequest = 0;
    }
    ViewPass();
}

long CMiniBaccaratClientTable::ViewPass()
{
    // A table without a window has nothing to draw and reports success.
    return m_view ? m_view->Pass() : 1;
}

long CMiniBaccaratClientTable::BetHandler()
{
    // Without a window the bets come through PressSpot alone.
    if (!m_view || !glb || !glb->mouse)
        return 1;
    long x = 0;
    long y = 0;
    signed char buttons = 0;
    glb->mouse->GetState(&x, &y, &buttons);
    // Bit 1 is tested first, so with both buttons down (3) a chip is added, not taken off. The 0
    // for no button must be passed on as well: PressSpot then releases pressLatch, which otherwise
    // holds one press to one chip however many polls it lasts.
    return PressSpot(m_view->SpotValueAt(x, y), buttons & 1 ? 1 : buttons & 2 ? 2 : 0);
}

void CMiniBaccaratClientTable::UseClientData(const TZqtClientData& data)
{
    // The camera places must be copied before the camera is chosen from them below. The own seat's
    // place is used, or place 3 without a seat.
    std::copy(std::begin(data.camPerPos), std::end(data.camPerPos), std::begin(campos));
    cutLine = { data.cutDeckLine[0], data.cutDeckLine[1], data.cutDeckLine[2], data.cutDeckLine[3] };
    chineseMode = data.chineseMode ? 1 : 0;
    const long seat = OwnSeat();
    camera = campos[seat >= 0 ? seat : 3];
}

long CMiniBaccaratClientTable::ClientExit()
{
    // Same order as in the destructor, which may follow later: resetting an already empty view
    // does nothing.
    RemoveAllTimers();
    m_view.reset();
    return 1;
}

long CMiniBaccaratClientTable::ShowTableGUI(long show)
{
    tableHidden = show ? 0 : 1;
    if (m_view)
        m_view->Show(show != 0);
    // A table shown during a restore adds no line, so the restored scroll does not get an extra
    // message.
    if (show && !restoreMode) {
        scrollHandler.AddMessage(texts.tableShown.c_str());
        scrollLines.push_back(texts.tableShown);
    }
    return 1;
}

long CMiniBaccaratClientTable::OptionsChanged()
{
    CClientTableBase::OptionsChanged();
    COptions* options = panel ? panel->GetOptions() : nullptr;
    // showTotals changes only when the option could be read. Without a panel, or when GetBool
    // fails, the earlier setting stays.
    bool on = true;
    if (options && options->GetBool(kZqtOptionShowTotals, &on)) {
        showTotals = on ? 1 : 0;
    }
    if (m_view)
        m_view->EnableSound(options);
    return 1;
}

long CMiniBaccaratClientTable::PlayButtonSound()
{
    PlaySample(kZqtSampleButton);
    return 1;
}

void CMiniBaccaratClientTable::PlaySample(long sample)
{
    // Nothing sounds while the framework replays a round.
    if (reconnecting)
        return;
    // The sample is recorded even when there is no view to play it, so a table without a window
    // keeps the same list.
    samplesPlayed.push_back(sample);
    if (m_view)
        m_view->PlaySample(sample);
}

void CMiniBaccaratClientTable::PlaySpeech(const std::vector<long>& call)
{
    // The call is stored before the replay check, so speech is up to date even when nothing
    // sounds. FinishBet passes speech itself as the call; assigning a vector to itself leaves it
    // unchanged.
    speech = call;
    if (reconnecting)
        return;
    samplesPlayed.insert(samplesPlayed.end(), call.begin(), call.end());
    // The dealer says one call at a time: its samples follow each other.
    if (m_view)
        m_view->Speak(call);
}

bool CMiniBaccaratClientTable::SpeechDone()
{
    // Without a sample container a call is over as soon as it is asked for.
    return !m_view || m_view->SpeechOver() != 0;
}

void CMiniBaccaratClientTable::DealerLine(const char* text)
{
    // A null text is allowed and leaves the bare prefix. The line is kept in chatLines even when
    // there is no window to show it in.
    std::string line = "<Dealer> ";
    line += text ? text : "";
    chatLines.push_back(line);
    if (m_view && panel)
        panel->UpdateChat(line.c_str());
}

long CMiniBaccaratClientTable::FailGame(const char* text)
{
    // The text goes through "%s", so a percent sign in it is not taken for a format. GameHandler
    // returns the result as its own failure.
    return xErrorf("%s", text);
}

bool CMiniBaccaratClientTable::IsReplaying() const
{
    // Outside restoreMode this follows reconnecting alone. In restoreMode it turns false once
    // reconnectEndHandled is set, even if reconnecting is still on. PlaySample and PlaySpeech test
    // reconnecting directly, so they can stay silent longer than this holds.
    return reconnecting && !(restoreMode && reconnectEndHandled);
}

long CMiniBaccaratClientTable::SetRoundTimer(long totalMs, long elapsedMs)
{
    // The total is raised to 0 first, because std::clamp needs an upper bound that is not below
    // the lower one. With a total of 15000 and 20000 elapsed the meter stands at 15000.
    meterTotal = std::max(0L, totalMs);
    meterValue = std::clamp(elapsedMs, 0L, meterTotal);
    return 1;
}

long CMiniBaccaratClientTable::HandleTimeLeft(long ms)
{
    meterValue = ms;
    return 1;
}

// --- the game states ------------------------------------------------------------------

void CMiniBaccaratClientTable::EnterGameState()
{
    // GameHandler calls this once for each change of gameState, not on each poll, so the work here
    // must not depend on a packet having arrived.
    switch (gameState) {
    case BACCARATNEWGAME:
        meterValue = 0;
        if (panel && !botMode)
            panel->DisableChipButtons();
        HideSpots();
        UpdateBetDoneButton();
        // Opens the rebet again: RebetOffered and SetOldBet both refuse while betChanged is set.
        betChanged = 0;
        break;
    case BACCARATDEAL:
        if (panel && !botMode) {
            panel->DisableChipButtons();
            panel->SwitchScrollAndBet(0);
        }
        // From here UpdateCashTexts leaves the cash text of a seat with a bet as it was, until its
        // result is settled. HandleReconnectEnd also reads it to leave the camera and the bet
        // button alone.
        dealing = 1;
        OutcomeRoundStarts();
        break;
    default:
        break;
    }
}

// One poll of the game. Entry work runs first when the state has changed, then the state's reader
// looks for its packet. A reader reports two things: its return value says whether the data was
// sound, found says whether the awaited packet came. Sound but not found returns 1, and the next
// poll tries again.
long CMiniBaccaratClientTable::GameHandler()
{
    if (gameState != handledGameState) {
        handledGameState = gameState;
        EnterGameState();
    }
    long found = 0;
    switch (gameState) {
    case BACCARATNEWGAME:
        return 1;
    case BACCARATDEAL:
        if (!RecvDeal(&found))
            return FailGame("CMiniBaccaratClientTable::GameHandler(), unable to recieve data on deal!");
        if (!found)
            return 1;
        // The restore must end before the cards start, since IsReplaying is asked by the cash
        // texts and would otherwise still hold in restoreMode.
        if (!EnableScreenDuringRestore())
            return FailGame("CMiniBaccaratClientTable::GameHandler(), failure in EnableScreenDuringRestore()");
        return StartDeal();
    case BACCARATRESULT:
        if (!RecvWins(&found))
            return FailGame("CMiniBaccaratClientTable::GameHandler: RecvWins failed");
        if (!found)
            return 1;
        {
            // The scroll line is for the player's own win. The result animation below starts for
            // everybody, with or without a seat.
            const long seat = OwnSeat();
            if (seat >= 0 && records[seat].winAmount > 0) {
                char line[64] = "Player Wins:\x06 ";
                CTranslate money;
                xCreateMoneyStr(money, line, sizeof(line), records[seat].winAmount);
                scrollHandler.AddMessage(line);
                scrollLines.push_back(line);
            }
        }
        BeginAnimation(kZqtStepResult);
        return 1;
    case CLIENT_WAITONCUTCARD:
        if (!RecvCut(&found))
            return FailGame("CMiniBaccaratClientTable::GameHandler(), unable to recieve data on cut!");
        // RecvCut sets cutMode only for the player who cuts; the others just wait here for the cut
        // index. A dropped card sends its index, even if the time has run out by then, and no drop
        // in time sends 0.
        if (cutMode) {
            const long left = TimeLeft();
            if (cutDropped || left <= 0) {
                cutIndex = cutDropped ? cutDroppedIndex : 0;
                // Cleared before sending, so the next poll does not send the confirmation a second
                // time.
                cutMode = 0;
                if (!SendCutConfirmation())
                    return FailGame("CMiniBaccaratClientTable::GameHandler(), unable to do cut!");
            } else {
                HandleTimeLeft(left);
            }
        }
        return 1;
    case BACCARATGETTIMEOUTTIME:
        if (!RecvTimeOut(&found))
            return FailGame("CMiniBaccaratClientTable::GameHandler(), unable to recieve timeout!");
        return 1;
    default:
        return FailGame("Client: Illegal state!");
    }
}

long CMiniBaccaratClientTable::StartDeal()
{
    // The player's first card leaves the shoe; the others follow in the
    // animation steps.
    cardsShown = 1;
    PlaySample(kZqtSampleCard);
    BeginAnimation(kZqtStepBankerFirst);
    return 1;
}

long CMiniBaccaratClientTable::EnableScreenDuringRestore()
{
    // The first deal found ends the restore; later deals return here at once. The flag is set
    // outside restoreMode too, where HandleReconnectEnd is not called from here.
    if (reconnectEndHandled)
        return 1;
    if (restoreMode && !HandleReconnectEnd())
        return 0;
    reconnectEndHandled = 1;
    return 1;
}

long CMiniBaccaratClientTable::HandleReconnectEnd()
{
    // Must come before UpdateCashTexts: as long as IsReplaying holds in restoreMode, that method
    // empties the seats' texts instead of filling them.
    reconnectEndHandled = 1;
    UpdateCashTexts();
    // While the cards are being dealt the bets are closed, so the bet button and the camera stay
    // as they are.
    if (!dealing) {
        UpdateBetDoneButton();
        const long seat = OwnSeat();
        if (seat >= 0)
            camera = campos[seat];
    }
    return 1;
}

// --- readers --------------------------------------------------------------------------

long CMiniBaccaratClientTable::ReadPlayerChunks(
    const char* chunk, const char* who, const std::function<long(long seat)>& read, long* count)
{
    // Walks the packet chunk by chunk and hands each seat to read while its chunk is open. A seat
    // of -1 means that no chunk of this name was found, which is no error: the walk ends with 1
    // and count holds what was read so far. RecvWins uses a count of 0 to recognise another
    // packet.
    if (count)
        *count = 0;
    CKCBL& packet = *tableNode->GetRecvKCBL();
    xRewindPacket(packet);
    for (;;) {
        long seat = -1;
        unsigned long id = 0;
        if (!RecvEnterPlayerData(tableNode, &seat, &id, chunk))
            return xErrorf("%s", who);
        if (seat == -1)
            return 1;
        // A seat number from the packet indexes the records.
        if (seat < 0 || seat >= kZqtSeats) {
            // The chunk is left before the error is returned, so each successful enter has its
            // exit.
            RecvExitPlayerData(tableNode);
            return xErrorf("%s seat %ld out of range", who, seat);
        }
        // The result is held until the chunk has been left, so a failing reader does not leave it
        // open. Seats read before the failure keep their new values, and the failing one is not
        // counted.
        const long ok = read(seat);
        RecvExitPlayerData(tableNode);
        if (!ok)
            return 0;
        if (count)
            ++*count;
        if (!packet.NextItem(0))
            return 1;
    }
}

long CMiniBaccaratClientTable::RecvTableInfo()
{
    // The framework's packets (a new round among them) are the base's.
    if (!xTakeGamePacket(tableNode))
        return 1;
    CKCBL& packet = *tableNode->GetRecvKCBL();
    const long ok = ReadPlayerChunks(
        "zqt_tableinfo", "CMiniBaccaratClientTable::RecvTableInfo: Can't enter data chunk", [&](long seat) -> long {
            // Read into a local first, so a broken chunk leaves the seat's record untouched.
            TZqtBets bets;
            if (!xZqtReadSeatBets(packet, &bets, "CMiniBaccaratClientTable::RecvTableInfo: Wrong data! (1)"))
                return 0;
            // The server answers every bet sent: the answer to the last one
            // is what the player's own seat holds (a bet the server refused
            // goes back to what stands there).
            if (IsOwnSeat(seat) && !(restoreMode && reconnecting)) {
                // SendBet counts up, each answer counts down. After three quick chips the count is
                // 3: the first two answers bring it to 2 and 1 and are skipped, since they would
                // put older bets back on the table, and the third brings it to 0 and is applied.
                // With nothing in flight the count stays at 0 and the packet applies directly.
                if (betsInFlight > 0)
                    --betsInFlight;
                if (betsInFlight > 0)
                    return 1;
            }
            CMiniBaccaratClientPlayer& record = records[seat];
            // A restored round's own bets are the last he laid, as if he had
            // finished them in this run of the client: the next round offers
            // them again.
            if (IsOwnSeat(seat) && restoreMode && reconnecting && bets.Total() > 0)
                record.lastBets = bets;
            // An answer that confirms what is already shown changes nothing and makes no sound;
            // PressSpot has already played the chips for the player's own bet.
            if (!(record.bets == bets)) {
                record.bets = bets;
                ShowSpots();
                UpdateCashTexts();
                UpdateBetDoneButton();
                PlaySample(kZqtSampleChips);
            }
            return 1;
        });
    // Reached on success and failure alike, so a packet once taken is released in both cases.
    tableNode->RecvVIVUFree();
    return ok;
}

long CMiniBaccaratClientTable::CheckIncomingBetData()
{
    return RecvTableInfo() ? 1 : 0;
}

long CMiniBaccaratClientTable::RecvGameSpecData()
{
    static const char* const kWho = "CMiniBaccaratClientTable::RecvGameSpecData:";
    CKCBL& packet = *playerNode->GetRecvKCBL();
    // All the limits are read into this copy and put in force together below. If one item is
    // missing or broken, the table keeps its former limits whole.
    TZqtTableLimits read;
    struct Item {
        const char* name;
        double* value;
        bool minimum;
    };
    const Item items[] = {
        { "MinTable", &read.minTable, true },
        { "MaxTable", &read.maxTable, false },
        { "MinPlayer", &read.minPlayer, true },
        { "MaxPlayer", &read.maxPlayer, false },
        { "MinBanker", &read.minBanker, true },
        { "MaxBanker", &read.maxBanker, false },
        { "MinLoneTie", &read.minLoneTie, true },
        { "MinTie", &read.minTie, false },
        { "MaxTie", &read.maxTie, false },
    };
    for (const Item& item : items) {
        // A limit must be an amount: a broken one would let every bet pass
        // or refuse them all.
        if (!packet.GetItem(item.name, KDOUBLE, item.value, KEND) || !IsAmount(*item.value))
            return xErrorf("%s GetItem %s failed", kWho, item.minimum ? "MinTable" : "MaxTable");
    }
    long sign = 0;
    // The bet sign may be missing: that gives 0 and not an error. The clamp below keeps it from 0
    // to 2, so a 7 becomes 2, before it can choose the info popup's picture.
    if (!packet.GetItem("BetSign", KLONG, &sign, KEND))
        sign = 0;
    limits = read;
    betSign = std::clamp(sign, 0L, 2L);
    // The button's state was worked out with the former limits, so it is judged again with the new
    // ones.
    if (restoreMode && !betFinished)
        UpdateBetDoneButton();
    return 1;
}

long CMiniBaccaratClientTable::RecvDeal(long* found)
{
    *found = 0;
    // No packet, and a packet without a deal, both return 1 with found at 0. Only a deal whose
    // cards cannot be read returns 0.
    if (!xTakeGamePacket(tableNode))
        return 1;
    CKCBL& packet = *tableNode->GetRecvKCBL();
    if (!Holds(packet, "zqt_deal")) {
        tableNode->RecvVIVUFree();
        return 1;
    }
    xRewindPacket(packet);
    // Card ids from the packet index the card pictures.
    TZqtCoup coup;
    // The cards are read into a coup of their own, so a failed read leaves both hands as they
    // were.
    const long read
        = xZqtReadDealCards(packet, &coup, "CMiniBaccaratServerTable::RecvDeal: Can't recv cards from packet");
    tableNode->RecvVIVUFree();
    if (!read)
        return 0;
    std::copy(coup.banker, coup.banker + 3, bankerHand);
    std::copy(coup.player, coup.player + 3, playerHand);
    // The hands are known now but no card is out yet; StartDeal counts the first one.
    cardsShown = 0;
    meterValue = 0;
    if (!seatLostShown)
        panelPlace = kZqtPanelUp;
    *found = 1;
    return 1;
}

long CMiniBaccaratClientTable::RecvWins(long* found)
{
    *found = 0;
    if (!xTakeGamePacket(tableNode))
        return 1;
    CKCBL& packet = *tableNode->GetRecvKCBL();
    long seats = 0;
    const long ok = ReadPlayerChunks(
        "zqt_windata", "Wrong data! (1)",
        [&](long seat) -> long {
            TZqtWinData data;
            if (!xZqtReadWinData(packet, &data, "Wrong data! (2)", "Wrong data! (3)"))
                return 0;
            // The seat's bets are left standing, because OutcomeRoundEnds settles them against
            // winCondition to find what the result took.
            CMiniBaccaratClientPlayer& record = records[seat];
            record.winAmount = data.winAmount;
            record.winCondition = data.winCondition;
            record.paid = data.paid;
            return 1;
        },
        &seats);
    tableNode->RecvVIVUFree();
    if (!ok)
        return 0;
    // Another packet than the result is passed over.
    *found = seats > 0 ? 1 : 0;
    return 1;
}

long CMiniBaccaratClientTable::RecvCut(long* found)
{
    static const char* const kWho = "CMiniBaccaratClientTable::RecvCut(),";
    *found = 0;
    if (!xTakeGamePacket(tableNode))
        return 1;
    CKCBL& packet = *tableNode->GetRecvKCBL();
    long ok = 1;
    // Two packets can come in this state: the index at which the shoe was cut, or the request
    // naming the seat that is to cut. Anything else gives a seat of -1 below and is passed over
    // with found at 0.
    if (Holds(packet, "zqt_cutindex")) {
        long index = 0;
        xRewindPacket(packet);
        if (!packet.GetItem("Index", KLONG, &index, KEND)) {
            ok = xErrorf("%s", "CMiniBaccaratClientTable::RecvDeal: Can't recv cards from packet");
        } else {
            cutIndex = xZqtShownCutIndex(index);
            cutDepth = xZqtCutDepth(index);
            // Once the cut is known the player's own turn is over. GameHandler tests cutMode right
            // after this reader, so no confirmation is sent for a cut already made.
            cutMode = 0;
            BeginAnimation(kZqtStepCut);
            cutPhase = 1;
            if (m_view)
                m_view->StartCut(cutDepth, IsReplaying());
            *found = 1;
        }
    } else {
        xRewindPacket(packet);
        long seat = -1;
        unsigned long id = 0;
        if (!RecvEnterPlayerData(tableNode, &seat, &id, "zqt_cutreq")) {
            ok = xErrorf("%s unable to enter playerdata!", kWho);
        } else if (seat != -1) {
            // The chunk is left before the seat is checked, so a seat out of range does not leave
            // it open.
            if (!RecvExitPlayerData(tableNode))
                ok = xErrorf("%s unable to exit playerdata!", kWho);
            else if (seat < 0 || seat >= kZqtSeats)
                ok = xErrorf("%s unable to enter playerdata!", kWho);
            if (ok) {
                // Kept for any seat, not just the player's own, which is why SendCutConfirmation
                // checks the seat again.
                cuttingSeat = seat;
                if (IsOwnSeat(seat)) {
                    // The state of an earlier cut must go: a cutDropped left at 1 would make
                    // GameHandler send the old index at once.
                    cutMode = 1;
                    cutGrabbed = 0;
                    cutDropped = 0;
                    cutDroppedIndex = 0;
                    cutButtonBefore = 0;
                    cutCard = xZqtCutPointAt(cutLine, cutLine.x1);
                }
                *found = 1;
            }
        }
    }
    tableNode->RecvVIVUFree();
    return ok;
}

void CMiniBaccaratClientTable::TrackCutCard(long mouseX, long overDeck, long buttonDown)
{
    if (!cutMode)
        return;
    // The card follows the pointer along the cut line with or without a button down. This comes
    // first because a drop below takes its index from the new position.
    cutCard = xZqtCutPointAt(cutLine, mouseX);
    // A grab needs the press itself to happen over the deck. Moving onto the deck with the button
    // already down does not count, as cutButtonBefore is then 1.
    if (buttonDown && !cutButtonBefore && overDeck)
        cutGrabbed = 1;
    if (!buttonDown && cutButtonBefore && cutGrabbed) {
        cutGrabbed = 0;
        // Letting go away from the deck just releases the card, and the player can grab it again
        // while cutMode lasts. Letting go over it fixes the index for GameHandler to send.
        if (overDeck) {
            cutDropped = 1;
            cutDroppedIndex = xZqtCutIndexAt(cutCard.t);
        }
    }
    // Must stay last: the tests above compare this call's button with the previous call's.
    cutButtonBefore = buttonDown ? 1 : 0;
}

long CMiniBaccaratClientTable::SendCutConfirmation()
{
    static const char* const kWho = "CMiniBaccaratClientTable::SendCutConfirmation(),";
    // cuttingSeat may belong to another player, and a confirmation may go out only for the
    // player's own seat.
    if (!IsOwnSeat(cuttingSeat))
        return xErrorf("%s client tried to send illegal cut confirmation!", kWho);
    if (!tableNode->SendInit())
        return xErrorf("%s unable to init send!", kWho);
    if (!SendEnterPrivatePlayerData(tableNode, cuttingSeat, playerId, "zqt_cutconf"))
        return xErrorf("%s unable to enter private playerdata!", kWho);
    if (!tableNode->NewItem("Index", KLONG, cutIndex, KEND))
        return xErrorf("%s", "Error!");
    if (!SendExitPrivatePlayerData(tableNode))
        return xErrorf("%s unable to exit private playerdata", kWho);
    if (!tableNode->SendVIVUPacket())
        return xErrorf("%s unable to send packet!", kWho);
    // Set after the packet has gone, so a failed send leaves the earlier value.
    cutSent = cutIndex;
    return 1;
}

long CMiniBaccaratClientTable::RecvTimeOut(long* found)
{
    static const char* const kWho = "CMiniBaccaratClientTable::RecvTimeOut(),";
    *found = 0;
    if (!xTakeGamePacket(tableNode))
        return 1;
    CKCBL& packet = *tableNode->GetRecvKCBL();
    xRewindPacket(packet);
    long seat = -1;
    unsigned long id = 0;
    long seconds = 0;
    long serverTime = 0;
    long ok = 1;
    if (!RecvEnterPlayerData(tableNode, &seat, &id, "zqt_timeout")) {
        ok = xErrorf("%s unable to enter playerdata!", kWho);
    } else if (seat != -1) {
        if (!packet.GetItem("TimeOut", KLONG, &seconds, KEND))
            ok = xErrorf("%s unable to extract timeout time!", kWho);
        else if (!packet.GetItem("ServerTime", KLONG, &serverTime, KEND))
            ok = xErrorf("%s unable to extract server time!", kWho);
        // The exit stands first in the condition so that it runs even after a failed item; the
        // test of ok then keeps the first error from being replaced by a second.
        if (!RecvExitPlayerData(tableNode) && ok)
            ok = xErrorf("%s unable to exit playerdata!", kWho);
    }
    tableNode->RecvVIVUFree();
    // Another player's cut time is not this player's to count.
    if (!ok || seat == -1 || !IsOwnSeat(seat))
        return ok;
    // Keeps the time between 0 and ten minutes, so the product below is at most 600000 and cannot
    // overflow a long.
    seconds = std::clamp(seconds, 0L, 600L);
    const long duration = seconds * 1000;
    // The server time is narrowed to 32 bits without sign first, so a value that arrived negative,
    // such as -1, is passed as 4294967295. Without a time difference object the packet counts as
    // just sent.
    const long passed = timeDiffClient
        ? static_cast<long>(timeDiffClient->GetTimeDiff(static_cast<unsigned long>(static_cast<uint32_t>(serverTime))))
        : 0;
    // With a TimeOut of 20 and 3500 passed, duration is 20000 and remaining 16500, so the meter
    // starts at 3500 of 20000. A negative difference counts as 0 and gives the full time; one
    // beyond the duration leaves 0.
    const long remaining = std::max(0L, duration - std::clamp(passed, 0L, duration));
    SetTimeoutTime(static_cast<unsigned long>(remaining), duration);
    SetRoundTimer(duration, duration - remaining);
    StartTimer();
    *found = 1;
    return 1;
}

void CMiniBaccaratClientTable::OutcomeRoundStarts()
{
    // EnterGameState calls this as the deal begins, when the bets are down, so the total tells
    // whether the player takes part in this round. The last round's line is emptied at the same
    // time.
    const long seat = OwnSeat();
    roundOutcome.RoundStarts(0.0, seat >= 0 && records[seat].Total() > 0);
    m_outcomeText.clear();
    ShowOutcome();
}

void CMiniBaccaratClientTable::OutcomeRoundEnds()
{
    // Every paid seat's cash shows its result with the win (a restored
    // round's money may hold it already).
    for (long s = 0; s < kZqtSeats && !IsReplaying() && !restoreMode; ++s) {
        const CMiniBaccaratClientPlayer& record = records[s];
        // A seat without a result or without a bet has nothing to settle, and its cash is shown as
        // it is.
        if (!record.winCondition || record.Total() <= 0)
            continue;
        m_settled[s] = true;
        // The money at this moment is the mark: UpdateCashTexts adds the net until SeatCash
        // differs from it, so the win is not counted twice once the real money arrives. With paid
        // 200 and a debit of 100 the net is 100, and a cash of 1000 shows as $1100.00.
        m_settledFrom[s] = SeatCash(s);
        m_settledNet[s] = record.paid.Total() - CMiniBaccaratRules::Settle(record.winCondition, record.bets).debit;
    }
    UpdateCashTexts();
    const long seat = OwnSeat();
    // Without a seat, or without a result for it, there is no outcome to tell, and one left from
    // before must not stay.
    if (seat < 0 || !records[seat].winCondition) {
        roundOutcome.Clear();
    } else {
        // What the seat was paid less what the result took from it: on a
        // tie the banker and player bets only come back.
        const CMiniBaccaratClientPlayer& record = records[seat];
        const double debit = CMiniBaccaratRules::Settle(record.winCondition, record.bets).debit;
        roundOutcome.RoundEndsBy(record.paid.Total() - debit);
    }
    CTranslate money;
    // The text is kept even without a view; the script is then null and ShowOutcome does nothing.
    m_outcomeText = roundOutcome.Text(money, m_view ? m_view->Script() : nullptr, kZqtOutcomeStrings);
    ShowOutcome();
}

void CMiniBaccaratClientTable::ShowOutcome()
{
    if (m_view)
        CRoundOutcome::ShowLine(m_view->TableDialog(), kZqtCtrlOutcome, m_outcomeText);
}
