// The pai gow client table: set-up, the game states of the round and their
// readers.
#include "CPaigowClientTable.h"

#include "CPaigowClientWindow.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/options/COptions.h"
#include "common/options/xMoneyText.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/client/CClientCreateTable.h"
#include "common/table/client/xTurnTime.h"
#include "common/table/panel/CPanel.h"
#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CDialog.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CTimeDiffClient.h"
#include "xPaigowHand.h"
#include "xPaigowSettle.h"

namespace {

// The window follows the table once a frame.
constexpr unsigned long kWindowTick = 20;

// Puts the packet back at the first item of its main chunk. Run it before a new search, so that
// the search does not start from wherever the last one stopped.
void Rewind(CKCBL& packet)
{
    packet.MainChunk();
    packet.FirstItem();
}

// Moves the packet's position as it searches, so a caller that goes on to read the item has to
// rewind first.
bool Holds(CKCBL& packet, const char* keyword)
{
    Rewind(packet);
    return packet.FindItem(keyword) != 0;
}

// A "Command" packet of that command (its first item's text).
bool IsCommand(CKCBL& packet, const char* command)
{
    Rewind(packet);
    if (!packet.FindItem("Command") || packet.GetNumStrings() < 1)
        return false;
    // The text is tested for null before it is compared, as strcmp must not be given a null
    // pointer.
    const char* text = packet.GetString(0);
    return text && std::strcmp(text, command) == 0;
}

// Game states that may come from the server.
bool IsGameState(long state)
{
    // 0 and QVNEWROUND are both allowed, while 5 and 23 are refused although they lie between
    // them. GameHandler turns a refusal into an error before it reaches its switch.
    return state >= 0 && state <= QVNEWROUND && state != 5 && state != 23;
}

} // namespace

// Clears what one round has found out about a hand. The bet, the playing flag and the card values
// are left as they are; it is cardsReceived that says whether the cards count. The house way
// starts at 1, so a hand that nobody sets is played that way.
void TQvClientHand::ResetRound()
{
    houseWay = 1;
    finalBet = 0;
    finished = 0;
    cardsReceived = 0;
    splitKnown = 0;
    shown = 0;
    outcomeReceived = 0;
    winShown = coverShown = lossShown = bankerWinShown = settled = 0;
    bankerWin = 0;
    bankerCover = 0;
    outcome = 0;
    // A negative amount means that the money is not known yet. BankerKnown relies on this and
    // takes the cover off only when the amount is at least 0.
    shownMoney = -1.0;
    cash = -1.0;
}

CPaigowClientTable::CPaigowClientTable()
{
    // A hand carries its own index. ClientInit has to repeat this after it has overwritten the
    // hands.
    for (long hand = 0; hand < kQvHands; ++hand)
        hands[hand].seat = hand;
}

CPaigowClientTable::~CPaigowClientTable()
{
    // The timers go before the window, because TimerHandler draws through it.
    RemoveAllTimers();
    m_window.reset();
}

long CPaigowClientTable::Fail(const char* text)
{
    return xErrorf("%s", text);
}

// Adds nothing for a single player: the hands are members of the table, so there is nothing to
// allocate here or to release in DeletePlayerGame.
long CPaigowClientTable::CreatePlayerGame(long, unsigned long)
{
    return 1;
}

long CPaigowClientTable::DeletePlayerGame(long)
{
    return 1;
}

// --- set-up ---------------------------------------------------------------------------

long CPaigowClientTable::ClientInit()
{
    // The dealer's place stands for the house, which banks until RecvBanker stores another seat.
    bankerSeat = kQvDealer;
    clickLatch = 0;
    currentChip = 1;
    betsChanged = 0;
    bankAnswerGiven = 0;
    warningGiven = 0;
    warningArmed = 0;
    for (long hand = 0; hand < kQvHands; ++hand) {
        // The fresh value wipes the seat number as well, so it is written again right after.
        hands[hand] = TQvClientHand {};
        hands[hand].seat = hand;
    }
    if (tableCreator)
        tableCreator->SetOptionsFile(kQvOptionsScript);
    // A table with a screen shows itself in its window; a bot's plays
    // without one.
    if (!botMode && glb && glb->activeScreen) {
        m_window = std::make_unique<CPaigowClientWindow>(*this);
        if (!m_window->Init())
            return 0;
        // Needs the finished window, as it hands the sound options on to it.
        OptionsChanged();
        // No round has ended yet at this table.
        ShowOutcome();
    }
    // Started for bots too, which have no window; TimerHandler then finds nothing to do. It comes
    // last, so no tick can meet a half-built window.
    if (!AddTimer(kWindowTick))
        return Fail("CPaigowClientTable::ClientInit: the timer cannot start");
    return 1;
}

long CPaigowClientTable::ClientExit()
{
    RemoveAllTimers();
    m_window.reset();
    translate.SetCurrency(nullptr);
    return 1;
}

// False for the frame timer and true for other intervals: 20 gives false, 1000 gives true. The
// timers are told apart by interval alone, so another timer of 20 would be taken for the frame
// timer.
bool CPaigowClientTable::EndsRest(unsigned long interval) const
{
    return interval != kWindowTick;
}

void CPaigowClientTable::TimerHandler(unsigned long)
{
    // The window follows the table once a frame. While the table is taken
    // down (its seats and links go first, then a box may still run a pass)
    // there is nothing left to follow.
    if (m_window && playerConnection && tableNode)
        m_window->Pass();
}

long CPaigowClientTable::OptionsChanged()
{
    // The base class takes in the new options first. Without a panel the window is given a null
    // options pointer.
    CClientTableBase::OptionsChanged();
    if (m_window)
        m_window->EnableSound(panel ? panel->GetOptions() : nullptr);
    return 1;
}

long CPaigowClientTable::ShowTableGUI(long show)
{
    tableHidden = show ? 0 : 1;
    if (m_window)
        m_window->Show(show != 0);
    // The line is held back while a game is restored, when the table is shown without the player
    // having just opened it.
    if (show && !restoreMode)
        Scroll(texts.tableShown);
    return 1;
}

long CPaigowClientTable::PlayButtonSound()
{
    PlaySample(kQvSampleButton);
    return 1;
}

void CPaigowClientTable::PlaySample(long sample)
{
    // Nothing sounds while the running round is replayed.
    if (reconnecting)
        return;
    // The sample is noted even when there is no window to play it, so the list is the same for a
    // bot.
    samplesPlayed.push_back(sample);
    if (m_window)
        m_window->PlaySample(sample);
}

void CPaigowClientTable::DealerLine(const std::string& text)
{
    // The line is stored before it is shown, and the panel is given the text of the stored copy.
    chatLines.push_back("<Dealer> " + text);
    if (m_window && panel)
        panel->UpdateChat(chatLines.back().c_str());
}

void CPaigowClientTable::Scroll(const std::string& text)
{
    // Kept in the list in either case; the scroll handler is fed only when there is a window.
    scrollLines.push_back(text);
    if (m_window)
        scrollHandler.AddMessage(text.c_str());
}

long CPaigowClientTable::SetRoundTimer(long totalMs, long elapsedMs)
{
    meterTotal = totalMs;
    meterValue = elapsedMs;
    return 1;
}

void CPaigowClientTable::UpdateMeter()
{
    // Once the time has run out, or during a restore, the meter keeps its last value.
    const long left = TimeLeft();
    if (left > 0 && !restoreMode)
        meterValue = left;
}

long CPaigowClientTable::HandleTimeLeft(long ms)
{
    // The warning comes once per setting of a hand: AnimHandler arms it when the cards are laid
    // out, and EndSetting disarms it. The limit is in seconds and ms in milliseconds, hence the
    // factor of 1000.
    if (warningArmed && !warningGiven && ms < kQvChoiceWarnSeconds * 1000) {
        if (!restoreMode) {
            PlaySample(kQvSampleWarning);
            Scroll(texts.timeWarning);
        }
        // Marked as given during a restore as well, though nothing was heard, so it does not come
        // late when the restore ends.
        warningGiven = 1;
    }
    meterValue = ms;
    return 1;
}

long CPaigowClientTable::RecvGameSpecData()
{
    static const char* const kWho = "CPaigowClientTable::RecvGameSpecData:";
    // The limits are taken once. A repeated call succeeds without looking at the packet.
    if (gameSpecReceived)
        return 1;
    CKCBL& packet = *playerNode->GetRecvKCBL();
    double minimum = 0;
    double maximum = 0;
    long sign = 0;
    if (!packet.GetItem("MinTable", KDOUBLE, &minimum, KEND))
        return xErrorf("%s GetItem 'MinTable' failed", kWho);
    if (!packet.GetItem("MaxTable", KDOUBLE, &maximum, KEND))
        return xErrorf("%s GetItem 'MaxTable' failed", kWho);
    if (!packet.GetItem("BetSign", KLONG, &sign, KEND))
        return xErrorf("%s GetItem 'BetSign' failed", kWho);
    // Limits from the wire are used only when they make sense.
    if (!(minimum >= 0) || !(maximum >= minimum) || maximum > 1e9)
        return xErrorf("%s the table limits %.2f to %.2f are not sound", kWho, minimum, maximum);
    // Nothing is stored until all three items have been read and the limits checked, so a failure
    // leaves the old limits whole. The check is written with negated comparisons so that NaN fails
    // too; a minimum of 10 with a maximum of 5 is refused.
    minTable = minimum;
    maxTable = maximum;
    // An odd sign is pulled into 0 to 2 and is no error: 7 becomes 2 and -1 becomes 0.
    betSign = std::clamp(sign, 0L, 2L);
    gameSpecReceived = 1;
    return 1;
}

long CPaigowClientTable::HandleReconnectEnd()
{
    // StartPlay calls this once, when the first cash packet after a replay has been read.
    UpdatePlayerIcons();
    return 1;
}

// --- packets ----------------------------------------------------------------------------

long CPaigowClientTable::TakePacket(long* got)
{
    *got = 0;
    // An empty line is no failure: the result is 1 with *got at 0, and the caller tries again on
    // its next pass.
    if (!tableNode->IsDataAvailable())
        return 1;
    // A state change at the head is the framework's: it waits for the next
    // pass.
    tableNode->SnoopSetSnooping(1);
    // This looks at the packet without taking it off the line, so it can still be left for the
    // framework.
    if (!tableNode->SnoopRecvVIVUPacket())
        return xErrorf("%s", "CPaigowClientTable::GameHandler: RecvVIVUPacket failed");
    CKCBL& peek = *tableNode->GetRecvKCBL();
    // The answer has to be worked out before the peeked packet is freed below.
    const bool framework
        = Holds(peek, kItemChangeGameState) || Holds(peek, kItemChangeClientState) || Holds(peek, kCommandNewRound);
    tableNode->SnoopFreeVIVU();
    if (framework)
        return 1;
    // The real receive. From here on *got is 1 and the caller owes a RecvVIVUFree on all its
    // paths, failures included.
    if (!tableNode->RecvVIVUPacket())
        return xErrorf("%s", "CPaigowClientTable::GameHandler: RecvVIVUPacket failed");
    *got = 1;
    return 1;
}

long CPaigowClientTable::ReadCards(CKCBL& packet, long* cards, const char* who)
{
    // The array must have room for a whole hand and may be partly written when the read fails. For
    // that reason the callers read into a local array and copy it to a hand after success.
    if (!ReadHandCards(&packet, cards))
        return xErrorf("%s the cards do not read", who);
    // One card may appear once in a hand.
    for (long i = 0; i < kQvHandCards; ++i)
        for (long j = i + 1; j < kQvHandCards; ++j)
            if (cards[i] == cards[j])
                return xErrorf("%s card %ld appears twice", who, cards[i]);
    return 1;
}

long CPaigowClientTable::SendPlain(const char* keyword, long value, bool withValue)
{
    // A watcher has no seat and nothing to send, which counts as success.
    const long seat = PlayerSeat();
    if (seat < 0)
        return 1;
    // Each step runs only if the one before it worked, so a packet that could not be built is not
    // sent. The value is a separate item under the same keyword: the answer to the bank offer has
    // one, the confirmation by the refused banker has none.
    if (!tableNode->SendInit()
        || !SendEnterPrivatePlayerData(tableNode, seat, playerConnection[seat]->playerId, keyword)
        || (withValue && !tableNode->NewItem(keyword, KLONG, value, KEND)) || !SendExitPrivatePlayerData(tableNode)
        || !tableNode->SendVIVUPacket())
        return xErrorf("CPaigowClientTable::GameHandler: '%s' cannot be sent", keyword);
    return 1;
}

long CPaigowClientTable::EnterHandChunk(const char* name, long* seat, unsigned long* id)
{
    // The entries of a round name the five seats and the dealer's hand (5).
    long found = -1;
    // A result of 1 with *seat at -1 means that there was no such chunk here; 0 means that the
    // entry is corrupt.
    if (!xRecvEnterPlayerChunk(*tableNode->GetRecvKCBL(), kChunkPlayerData, name, &found, id))
        return 0;
    if (found != -1 && (found < 0 || found >= kQvHands)) {
        // The chunk is open at this point and the caller returns at once on a failure, so it must
        // be closed here.
        tableNode->GetRecvKCBL()->ExitChunk();
        return 0;
    }
    *seat = found;
    return 1;
}

// Walks the entries of one name and hands each to readHand while its chunk is open. Reading ends
// without error when no chunk of that name follows or the packet has no next item. Entries are
// stored as they come, so hands read before a corrupt entry keep their new values. The caller
// frees the packet.
long CPaigowClientTable::ReadHandChunks(const char* name, const char* corrupt, long* found,
    const std::function<long(CKCBL& packet, long seat)>& readHand)
{
    CKCBL& packet = *tableNode->GetRecvKCBL();
    for (;;) {
        long seat = -1;
        unsigned long id = 0;
        if (!EnterHandChunk(name, &seat, &id))
            return xErrorf("CPaigowClientTable::GameHandler: %s", corrupt);
        if (seat == -1)
            return 1;
        // The result is held until the chunk has been left, so a failing entry does not leave the
        // packet inside it.
        const long ok = readHand(packet, seat);
        RecvExitPlayerData(tableNode);
        if (!ok)
            return 0;
        *found = 1;
        if (!packet.NextItem(0))
            return 1;
    }
}

long CPaigowClientTable::RecvTimeOut(long* found)
{
    static const char* const kWho = "CPaigowClientTable::RecvTimeOut:";
    *found = 0;
    long got = 0;
    if (!TakePacket(&got))
        return 0;
    if (!got)
        return 1;
    CKCBL& packet = *tableNode->GetRecvKCBL();
    // The time-out is a command: a packet of another kind is not it.
    if (!IsCommand(packet, "PlayerTimeOut")) {
        // A packet of another kind has already been taken off the line, so it is freed and
        // dropped, with *found still 0.
        tableNode->RecvVIVUFree();
        return 1;
    }
    long seconds = 0;
    long serverTime = 0;
    Rewind(packet);
    long ok = packet.GetItem("TimeOut", KLONG, &seconds, KEND) ? 1 : xErrorf("%s GetItem TimeOut failed", kWho);
    Rewind(packet);
    // A first failure skips this read but still passes through the free below.
    if (ok && !packet.GetItem("ServerTime", KLONG, &serverTime, KEND))
        ok = xErrorf("%s GetItem ServerTime failed", kWho);
    tableNode->RecvVIVUFree();
    if (!ok)
        return 0;
    // Clamped before the multiplication, so that a huge number of seconds cannot overflow: 5000
    // becomes 3600 and gives 3600000 ms.
    const long total = std::clamp(seconds, 0L, 3600L) * 1000;
    // The cast through 32 bits keeps a negative long from being widened by its sign: -1 becomes
    // 4294967295 where long has 64 bits.
    const long diff = timeDiffClient
        ? static_cast<long>(timeDiffClient->GetTimeDiff(static_cast<unsigned long>(static_cast<uint32_t>(serverTime))))
        : 0;
    // A restored game gets the whole time, because the server's time stamp belongs to a turn
    // already past. Otherwise the time the message spent on its way comes into it.
    const long left = restoreMode ? total : xTurnTimeLeftMs(total, diff);
    SetTimeoutTime(static_cast<unsigned long>(left), total);
    // The second value is the part already used: of 30000 ms with 24000 left, 6000.
    SetRoundTimer(total, total - left);
    StartTimer();
    *found = 1;
    // A slow link costs the player neither his seat nor his bet: he is told
    // to hurry, and whatever he does not answer in time the table decides
    // as it does for every late answer.
    if (realMoney && left < kQvSlowLinkMs && !reconnecting && !restoreMode) {
        Scroll(texts.slowLink);
        DealerLine(texts.slowLink);
    }
    return 1;
}

long CPaigowClientTable::RecvCash(long* found)
{
    *found = 0;
    long got = 0;
    if (!TakePacket(&got))
        return 0;
    if (!got)
        return 1;
    CKCBL& packet = *tableNode->GetRecvKCBL();
    double cash[kQvSeats] = {};
    const bool holds = Holds(packet, "qvCash");
    Rewind(packet);
    const long read = holds
        && packet.GetItem("qvCash", KDOUBLE, &cash[0], KDOUBLE, &cash[1], KDOUBLE, &cash[2], KDOUBLE, &cash[3], KDOUBLE,
            &cash[4], KEND);
    // The amounts are in local variables by now, so the packet can go before the checks, which
    // then have nothing to clean up.
    tableNode->RecvVIVUFree();
    if (!holds)
        return 1;
    if (!read)
        return Fail("CPaigowClientTable::GameHandler: 'qvCash' does not read");
    // An amount that is negative, NaN or 1e12 and above shows as 0 and does not stop the table.
    for (long seat = 0; seat < kQvSeats; ++seat)
        hands[seat].cash = cash[seat] >= 0 && cash[seat] < 1e12 ? cash[seat] : 0.0;
    *found = 1;
    return 1;
}

long CPaigowClientTable::RecvBanker(long* found)
{
    *found = 0;
    long got = 0;
    if (!TakePacket(&got))
        return 0;
    if (!got)
        return 1;
    CKCBL& packet = *tableNode->GetRecvKCBL();
    long seat = -2;
    const bool holds = Holds(packet, "qvBanker");
    Rewind(packet);
    const long read = holds && packet.GetItem("qvBanker", KLONG, &seat, KEND);
    tableNode->RecvVIVUFree();
    if (!holds)
        return 1;
    // The dealer's own number is a valid answer and means that the house banks.
    if (!read || seat < 0 || seat > kQvDealer)
        return Fail("CPaigowClientTable::GameHandler: 'qvBanker' names no seat");
    bankerSeat = seat;
    *found = 1;
    return 1;
}

long CPaigowClientTable::RecvFinished(long* found)
{
    static const char* const kWho = "CPaigowClientTable::GameHandler:";
    *found = 0;
    long got = 0;
    if (!TakePacket(&got))
        return 0;
    if (!got)
        return 1;
    Rewind(*tableNode->GetRecvKCBL());
    const long ok = ReadHandChunks("qvFinished", "a 'qvFinished' entry is corrupt", found, [&](CKCBL& packet, long seat) {
        long houseWay = 0;
        if (!packet.GetItem("qvHouseWay", KLONG, &houseWay, KEND) || seat < 0 || seat >= kQvHands)
            return xErrorf("%s a 'qvFinished' entry holds no hand", kWho);
        TQvClientHand& hand = hands[seat];
        // Any value but 0 counts as the house way, which makes the comparison below one of 0 and
        // 1.
        hand.houseWay = houseWay ? 1 : 0;
        // Compares the server's view with what SendCards sent for the player's own seat. Before
        // anything has been sent, or during a restore, there is nothing to compare with.
        if (seat < kQvSeats && IsOwnSeat(seat) && hand.houseWay != sentHouseWay && cardsSent && !restoreMode)
            return xErrorf("%s the table set the hand of seat %ld other than it was sent", kWho, seat);
        hand.finished = 1;
        // The answer for the own seat is what ends the setting, not the sending of the cards.
        if (seat < kQvSeats && IsOwnSeat(seat))
            settingRunning = 0;
        return 1L;
    });
    tableNode->RecvVIVUFree();
    if (ok)
        UpdatePlayerIcons();
    return ok;
}

long CPaigowClientTable::RecvOwnCards(long* found)
{
    static const char* const kWho = "CPaigowClientTable::GameHandler:";
    *found = 0;
    long got = 0;
    if (!TakePacket(&got))
        return 0;
    if (!got)
        return 1;
    CKCBL& packet = *tableNode->GetRecvKCBL();
    Rewind(packet);
    long seat = -1;
    unsigned long id = 0;
    long ok = RecvEnterPrivatePlayerData(tableNode, &seat, &id, "qvCards");
    // A seat of -1 is no error: the packet held no private chunk, and *found stays 0.
    if (ok && seat != -1) {
        long cards[kQvHandCards] = {};
        ok = ReadCards(packet, cards, kWho);
        // Left whether or not the cards could be read, before the seat is judged.
        RecvExitPrivatePlayerData(tableNode);
        // Must come before IsOwnSeat and the index into hands.
        if (ok && (seat < 0 || seat >= kQvSeats))
            ok = xErrorf("%s the dealt hand names seat %ld", kWho, seat);
        // Both the player's number and the seat have to match. For anyone else the packet is read,
        // freed and forgotten. The cards are stored in the order dealt, since the split has still
        // to be chosen.
        if (ok && id == playerId && IsOwnSeat(seat)) {
            std::copy(cards, cards + kQvHandCards, hands[seat].cards);
            hands[seat].cardsReceived = 1;
            *found = 1;
        }
    } else if (!ok) {
        ok = xErrorf("%s a dealt hand is corrupt", kWho);
    }
    tableNode->RecvVIVUFree();
    return ok;
}

long CPaigowClientTable::RecvSeatCards(long* found)
{
    static const char* const kWho = "CPaigowClientTable::GameHandler:";
    *found = 0;
    long got = 0;
    if (!TakePacket(&got))
        return 0;
    if (!got)
        return 1;
    Rewind(*tableNode->GetRecvKCBL());
    const long ok = ReadHandChunks("qvCards", "a set hand is corrupt", found, [&](CKCBL& packet, long seat) {
        long cards[kQvHandCards] = {};
        if (!ReadCards(packet, cards, kWho))
            return 0L;
        // The dealer's hand is refused here; it comes in a packet of its own, which
        // RecvDealerCards reads.
        if (seat < 0 || seat >= kQvSeats)
            return xErrorf("%s a set hand names seat %ld", kWho, seat);
        TQvClientHand& hand = hands[seat];
        std::copy(cards, cards + kQvHandCards, hand.cards);
        // These cards arrive already split, so they can be put in display order and splitKnown set
        // at once.
        SetDisplayOrder(hand.cards);
        hand.cardsReceived = 1;
        hand.splitKnown = 1;
        return 1L;
    });
    tableNode->RecvVIVUFree();
    return ok;
}

long CPaigowClientTable::RecvDealerCards(long* found)
{
    *found = 0;
    long got = 0;
    if (!TakePacket(&got))
        return 0;
    if (!got)
        return 1;
    CKCBL& packet = *tableNode->GetRecvKCBL();
    long cards[kQvHandCards] = {};
    const bool holds = Holds(packet, "qvCard");
    Rewind(packet);
    // A packet without the item yields 1 with nothing found; a hand that cannot be read yields 0.
    const long ok = holds ? ReadCards(packet, cards, "CPaigowClientTable::GameHandler: the dealer's hand:") : 1;
    tableNode->RecvVIVUFree();
    if (!ok || !holds)
        return ok;
    TQvClientHand& dealer = hands[kQvDealer];
    std::copy(cards, cards + kQvHandCards, dealer.cards);
    SetDisplayOrder(dealer.cards);
    dealer.cardsReceived = 1;
    dealer.splitKnown = 1;
    *found = 1;
    return 1;
}

long CPaigowClientTable::RecvOutcomes(long* found)
{
    static const char* const kWho = "CPaigowClientTable::GameHandler:";
    *found = 0;
    long got = 0;
    if (!TakePacket(&got))
        return 0;
    if (!got)
        return 1;
    Rewind(*tableNode->GetRecvKCBL());
    const long ok = ReadHandChunks("qvOutcome", "an outcome is corrupt", found, [&](CKCBL& packet, long seat) {
        long first = 0;
        long second = 0;
        double outcome = 0;
        const long read = packet.GetItem("qvFirstHandRes", KLONG, &first, KEND)
            && packet.GetItem("qvSecondHandRes", KLONG, &second, KEND)
            && packet.GetItem("qvOutcome", KDOUBLE, &outcome, KEND);
        // The comparison is negated as a whole, so NaN is refused along with the amounts at or
        // beyond 1e12 on either side.
        if (!read || seat < 0 || seat >= kQvHands || !(outcome > -1e12 && outcome < 1e12))
            return xErrorf("%s an outcome holds no hand", kWho);
        TQvClientHand& hand = hands[seat];
        // The two partial results are kept for Announce, and the amount for SettleShownMoney.
        hand.firstResult = first;
        hand.secondResult = second;
        hand.outcome = outcome;
        hand.outcomeReceived = 1;
        return 1L;
    });
    tableNode->RecvVIVUFree();
    return ok;
}

long CPaigowClientTable::RecvDealerOutcome(long* found)
{
    *found = 0;
    long got = 0;
    if (!TakePacket(&got))
        return 0;
    if (!got)
        return 1;
    CKCBL& packet = *tableNode->GetRecvKCBL();
    double outcome = 0;
    const bool holds = Holds(packet, "qvOutcome");
    Rewind(packet);
    const long read = holds && packet.GetItem("qvOutcome", KDOUBLE, &outcome, KEND);
    tableNode->RecvVIVUFree();
    if (!holds)
        return 1;
    if (!read || !(outcome > -1e12 && outcome < 1e12))
        return Fail("CPaigowClientTable::GameHandler: the dealer's outcome does not read");
    // This amount lies in the main chunk and not in an entry for a hand, hence the separate
    // reader. GameHandler later derives the banker's win from it.
    hands[kQvDealer].outcome = outcome;
    hands[kQvDealer].outcomeReceived = 1;
    *found = 1;
    return 1;
}

// --- the game states ------------------------------------------------------------------

long CPaigowClientTable::GameHandler()
{
    // Runs pass after pass while a state lasts. The flag named once keeps the one-off work of a
    // state from being repeated, and the readers return 1 with found at 0 until their packet has
    // come. A 0 means that an error has been set.
    if (!IsGameState(gameState))
        return xErrorf("CPaigowClientTable::GameHandler: no game state %ld", gameState);
    long found = 0;
    const long seat = PlayerSeat();
    switch (gameState) {
    case 0:
        return 1;
    case QVSTARTPLAY:
        return StartPlay();
    case QVNEXT:
        // Clears the flag so that the next state can do its own work.
        once = 0;
        return 1;
    case QVGETTIMEOUT:
        return RecvTimeOut(&found);
    case QVBANKER:
        if (once)
            return 1;
        if (!RecvBanker(&found))
            return 0;
        if (found) {
            once = 1;
            // A seated banker has to cover the bets of the other taken seats. With bets of 10 and
            // 20 there and 15 of his own, the cover is 30 and the dealer's hand plays against his
            // 15.
            if (bankerSeat >= 0 && bankerSeat < kQvSeats) {
                double cover = 0;
                for (long other = 0; other < kQvSeats; ++other)
                    if (other != bankerSeat && SeatTaken(other))
                        cover += hands[other].bet;
                hands[bankerSeat].bankerCover = cover;
                hands[kQvDealer].bet = hands[bankerSeat].bet;
            }
        }
        return 1;
    case QVBANKOFFER:
        return BankOffer();
    case QVCANNOTBANK:
        return CannotBank();
    case QVCANNOTBANKOK:
        return NonBankerConfirm();
    case QVSHUFFLE:
        return BankerKnown();
    case QVDEAL:
        if (!once) {
            once = 1;
            meterValue = 0;
            OutcomeRoundStarts();
            // Starting at kQvHands tells the deal animation that all the hands are out, so without
            // a window or in a replay it goes straight to its end.
            handsDealt = m_window && !reconnecting ? 0 : kQvHands;
            m_lastHandDealt = -1;
            BeginAnimation(kQvAnimDeal);
        }
        return 1;
    case QVSETHANDS:
        if (!once && seat >= 0) {
            once = 1;
            meterValue = 0;
            if (HandPlays(seat))
                StartSetting();
        }
        return 1;
    case QVSETTIMER:
        if (!once && seat >= 0) {
            once = 1;
            // The choice is over, so no warning may follow it. SendCards then sends the hand as
            // EndSetting left it, or by the house way if it was not set.
            warningArmed = 0;
            UpdateMeter();
            if (HandPlays(seat))
                return SendCards();
        }
        return 1;
    case QVWAITHANDS:
        UpdateMeter();
        return RecvFinished(&found);
    case QVGETCARDS:
        // A watcher reads the dealt hands too (and keeps none), so that the
        // state changes behind them reach him.
        if (once)
            return 1;
        if (!RecvOwnCards(&found))
            return 0;
        // Set only when the own cards have come, so the state keeps reading until then.
        once = found ? 1 : 0;
        return 1;
    case QVREVEALHANDS:
        return RecvSeatCards(&found);
    case QVREVEALDEALER:
        return RecvDealerCards(&found);
    case QVPAYOUT:
        if (!once) {
            once = 1;
            UpdatePlayerIcons();
            BeginAnimation(kQvAnimDealerReveal);
        }
        return 1;
    case QVCOLLECT:
        if (!once) {
            once = 1;
            if (bankerSeat >= 0 && bankerSeat < kQvSeats)
                BeginAnimation(kQvAnimBankerToDealer);
        }
        return 1;
    case QVCLEARCHIPS:
        if (!once) {
            once = 1;
            BeginAnimation(kQvAnimHandsInTurn);
        }
        return 1;
    case QVOUTCOMES:
        return RecvOutcomes(&found);
    case QVDEALEROUTCOME:
        if (!RecvDealerOutcome(&found))
            return 0;
        if (found) {
            meterValue = 0;
            // What each pile shows: a winner keeps 95% of his result.
            for (long hand = 0; hand < kQvHands; ++hand)
                hands[hand].bankerWin = 0;
            // The banker stands opposite the dealer's hand, so the sign turns: a dealer outcome of
            // -40 is a win of 40 for the banker.
            if (bankerSeat >= 0 && bankerSeat < kQvSeats)
                hands[bankerSeat].bankerWin = -hands[kQvDealer].outcome;
        }
        return 1;
    case QVSHOWWINS:
        if (!once) {
            once = 1;
            meterValue = 0;
            BeginAnimation(kQvAnimSettleBanker);
        }
        return 1;
    case QVCLEARCARDS:
        if (!once) {
            once = 1;
            meterValue = 0;
            BeginAnimation(kQvAnimPayWinners);
        }
        return 1;
    case QVROUNDDONE:
        if (!once) {
            once = 1;
            BeginAnimation(kQvAnimFinalMoney);
        }
        return 1;
    case QVNEWROUND:
        for (TQvClientHand& hand : hands)
            hand.bet = 0;
        // -1 means no banker at all, unlike kQvDealer, which means the house. The tests for
        // bankerSeat >= 0 depend on this.
        bankerSeat = -1;
        return 1;
    default:
        // Reached by a number that IsGameState lets through but that has no case here.
        return xErrorf("CPaigowClientTable::GameHandler: no game state %ld", gameState);
    }
}

long CPaigowClientTable::StartPlay()
{
    if (once)
        return 1;
    long found = 0;
    if (!RecvCash(&found))
        return 0;
    // The cash has not come yet. The flag is left unset, so the next pass tries again and none of
    // the steps below run early.
    if (!found)
        return 1;
    once = 1;
    // The first cash after a replay marks its end; replayEnded keeps this from happening again in
    // later rounds.
    if (restoreMode && !replayEnded) {
        HandleReconnectEnd();
        replayEnded = 1;
    }
    joinAllowed = PlayerSeat() < 0 ? 1 : 0;
    // The bets are over: the chips rest until the next round.
    if (m_window && panel && PlayerSeat() >= 0) {
        panel->DisableChipButtons();
        panel->SwitchScrollAndBet(0);
    }
    bankAnswer = 0;
    bankAnswerGiven = 0;
    m_nonBankerPressed = 0;
    discardCount = kQvDiscardStart;
    meterValue = 0;
    cardsSent = 0;
    // Must come before the loop, which takes the bet off only for hands that play.
    SetPlayingFlags();
    // The round's bets leave the players' money as it shows.
    for (long s = 0; s < kQvSeats; ++s) {
        TQvClientHand& hand = hands[s];
        if (!SeatTaken(s))
            continue;
        // During a restore the money comes from the packet just read, otherwise from the seat.
        // With 500 and a bet of 20 a playing hand shows 480; one that does not play shows 500.
        const double money = restoreMode ? hand.cash : SeatMoney(s);
        hand.shownMoney = money - (hand.playing ? hand.bet : 0.0);
    }
    UpdateCashTexts();
    return 1;
}

void CPaigowClientTable::SetPlayingFlags()
{
    for (long hand = 0; hand < kQvHands; ++hand)
        hands[hand].playing = HandPlays(hand) ? 1 : 0;
}

bool CPaigowClientTable::HandPlays(long hand)
{
    // The dealer's hand plays in any round and a seated banker plays even without a bet. Other
    // seats must be taken and have a final bet above zero.
    if (hand == kQvDealer)
        return true;
    if (!SeatTaken(hand))
        return false;
    return hand == bankerSeat || (hands[hand].finalBet && hands[hand].bet > 0);
}

void CPaigowClientTable::AnswerBank(long answer)
{
    // Just notes the answer; BankOffer sends it on its next pass.
    bankAnswer = answer ? 1 : 0;
    bankAnswerGiven = 1;
}

long CPaigowClientTable::BankOffer()
{
    const long seat = PlayerSeat();
    if (seat >= 0 && seat == bankerSeat) {
        // The box opens once and stays closed during a restore, when nobody is asked.
        if (!bankBoxShown && !once && !restoreMode) {
            bankBoxShown = 1;
            PlaySample(kQvSampleButton);
        }
        if (once)
            return 1;
        // An answer already given goes out before the clock is looked at, so a late click within
        // the same pass still counts.
        if (bankAnswerGiven) {
            bankBoxShown = 0;
            once = 1;
            return SendPlain("qvPlayerBankerWish", bankAnswer, true);
        }
        if (TimeLeft() > 0 && !restoreMode) {
            UpdateMeter();
            return 1;
        }
        // The time is up, or the game is being restored: the box closes and no answer is sent.
        bankBoxShown = 0;
        once = 1;
        return 1;
    }
    // The other players in the round see that the banker is being waited for. The box stays until
    // BankerKnown closes it.
    if (seat >= 0 && hands[seat].playing)
        waitBankerBoxShown = 1;
    UpdateMeter();
    return 1;
}

long CPaigowClientTable::CannotBank()
{
    if (once)
        return 1;
    once = 1;
    const long seat = PlayerSeat();
    if (seat >= 0 && seat == bankerSeat) {
        // Clears an earlier yes to the bank and any old press, so the new box needs a press of its
        // own.
        bankAnswer = 0;
        m_nonBankerPressed = 0;
        if (!restoreMode)
            nonBankerBoxShown = 1;
    } else if (seat >= 0 && hands[seat].playing) {
        waitBankerBoxShown = 1;
    }
    return 1;
}

long CPaigowClientTable::NonBankerConfirm()
{
    const long seat = PlayerSeat();
    if (once || seat < 0 || seat != bankerSeat)
        return 1;
    // A press counts only while the box is open. In a restore the box was not opened, so this
    // falls through to the end of the method without sending.
    if (m_nonBankerPressed && nonBankerBoxShown) {
        nonBankerBoxShown = 0;
        once = 1;
        return SendPlain("qvPlayerNonBankerOK", 0, false);
    }
    if (TimeLeft() > 0 && !restoreMode) {
        UpdateMeter();
        return 1;
    }
    nonBankerBoxShown = 0;
    // Running out of time has the same effect as the press, except that nothing is sent.
    once = 1;
    return 1;
}

long CPaigowClientTable::BankerKnown()
{
    if (once)
        return 1;
    once = 1;
    waitBankerBoxShown = 0;
    bankerKnown = 1;
    if (bankerSeat >= 0 && bankerSeat < kQvSeats) {
        TQvClientHand& banker = hands[bankerSeat];
        // The flags were set in StartPlay, perhaps before this seat was the banker, so his is set
        // here.
        banker.playing = 1;
        // The cover leaves his money as shown: 480 with a cover of 30 becomes 450.
        // SettleShownMoney adds it back before it books the result.
        if (banker.shownMoney >= 0)
            banker.shownMoney -= banker.bankerCover;
        UpdateCashTexts();
        UpdatePlayerIcons();
        // A player does not need the news that he himself is the banker.
        if (!IsOwnSeat(bankerSeat))
            BeginAnimation(kQvAnimBankerNews);
    }
    return 1;
}

long CPaigowClientTable::SendCards()
{
    const long seat = PlayerSeat();
    if (seat < 0)
        return 1;
    const TQvClientHand& hand = hands[seat];
    // The house-way flag is part of any hand sent; the cards follow only when the player has split
    // them himself.
    if (!tableNode->SendInit()
        || !SendEnterPrivatePlayerData(tableNode, seat, playerConnection[seat]->playerId, "qvCards")
        || !tableNode->NewItem("qvHouseWay", KLONG, hand.houseWay, KEND)
        || (!hand.houseWay && !WriteHandCards(tableNode, hand.cards)) || !SendExitPrivatePlayerData(tableNode)
        || !tableNode->SendVIVUPacket())
        return Fail("CPaigowClientTable::GameHandler: the set hand cannot be sent");
    // Remembered so that RecvFinished can compare it with what the table reports back.
    sentHouseWay = hand.houseWay;
    cardsSent = 1;
    return 1;
}

// --- animation states ----------------------------------------------------------------

long CPaigowClientTable::AnimHandler()
{
    // Does one pass of the running animation. Returning 1 without BeginAnimation or EndAnimation
    // leaves it in place, and the next pass comes back to the same case. Some cases start their
    // successor directly: the dealer's reveal leads to the banker's and on to his voice, the final
    // money to the clearing.
    const long seat = PlayerSeat();
    switch (animating) {
    case kQvAnimRefusedBet:
        // A bet below the minimum is taken back: with a minimum of 10, a bet of 5 goes and one of
        // 10 stays.
        if (seat >= 0 && hands[seat].bet > 0 && hands[seat].bet < minTable) {
            char text[96] = {};
            std::snprintf(text, sizeof(text), "%s%ld.", texts.betTakenBack.c_str(), static_cast<long>(minTable));
            DealerLine(text);
            PlaySample(kQvSampleBetBack);
            hands[seat].bet = 0;
            hands[seat].finalBet = 0;
            UpdateCashTexts();
        }
        return EndAnimation();
    case kQvAnimDeal:
        // In a window the hands come out one after another, each in its
        // deal time.
        while (handsDealt < kQvHands && !HandPlays(handsDealt))
            ++handsDealt;
        // Hands that do not play have been skipped above. One hand comes out per pass, after its
        // own deal time; deckSpeed counts frames and kQvFrameMs turns them into milliseconds.
        if (handsDealt < kQvHands) {
            if (!reconnecting && HoldInWindow(m_window ? static_cast<long>(kQvFrameMs * m_window->Data().deckSpeed[handsDealt]) : 0))
                return 1;
            ++handsDealt;
            m_lastHandDealt = handsDealt - 1;
            PlaySample(kQvSampleCard);
            return 1;
        }
        // The last hand lands before the table goes on.
        if (m_lastHandDealt >= 0 && !reconnecting
            && HoldInWindow(m_window ? static_cast<long>(kQvFrameMs * m_window->Data().deckSpeed[m_lastHandDealt]) : 0))
            return 1;
        m_lastHandDealt = -1;
        // The dealt cards leave the pile: with three hands playing it drops by 21. The clearing
        // adds them back.
        for (long hand = 0; hand < kQvHands; ++hand)
            if (HandPlays(hand))
                discardCount -= kQvHandCards;
        PlaySample(kQvSampleCard);
        return EndAnimation();
    case kQvAnimDealerReveal:
        // In a window the dealer's seven turn over into his show row and
        // rest there a moment; then they go to his two hands.
        if (m_window && !reconnecting && hands[kQvDealer].cardsReceived && !hands[kQvDealer].shown) {
            // The sound belongs to the first pass only; the passes that follow wait in the hold
            // below.
            if (!dealerRow) {
                dealerRow = 1;
                PlaySample(kQvSampleCard);
            }
            const TQvTableData& data = m_window->Data();
            // Long enough for the turn and for the last card to follow: with 10 frames for the
            // turn and 5 a card, 10 + 6 * 5 = 40 frames.
            if (HoldInWindow(static_cast<long>(kQvFrameMs * (data.deckTurnSpeed + (kQvHandCards - 1) * data.dealerShowSpeed))))
                return 1;
        }
        dealerRow = 0;
        // Reveal marks the hand as shown on its first call, so later passes skip the row above and
        // go on with the turning alone.
        if (Reveal(kQvDealer))
            return 1;
        if (bankerSeat >= 0 && bankerSeat < kQvSeats)
            return BeginAnimation(kQvAnimBankerReveal);
        return EndAnimation();
    case kQvAnimBankerReveal:
        if (bankerSeat >= 0 && bankerSeat < kQvSeats) {
            hands[bankerSeat].finished = 0;
            if (Reveal(bankerSeat))
                return 1;
        }
        return BeginAnimation(kQvAnimBankerVoice);
    case kQvAnimBankerVoice:
        if (bankerSeat >= 0 && bankerSeat < kQvSeats && IsOwnSeat(bankerSeat))
            Announce(bankerSeat);
        return EndAnimation();
    case kQvAnimHandsInTurn:
        // Seat after seat from the dealer's left, each hand turned over in
        // its own time.
        for (; m_turnSeat >= 0; --m_turnSeat) {
            // The place in the walk is a member, because the loop is left while a hand turns over
            // and has to resume at that same seat. It runs from the highest seat down to 0 and
            // passes over the banker, who was shown earlier.
            const long s = m_turnSeat;
            if (s == bankerSeat || !hands[s].playing || !hands[s].cardsReceived)
                continue;
            if (Reveal(s))
                return 1;
            if (IsOwnSeat(s))
                Announce(s);
        }
        // Set back for the next round, since the loop has left it at -1.
        m_turnSeat = kQvSeats - 1;
        return EndAnimation();
    case kQvAnimFinalMoney:
        // In a window the paid piles stay on the felt a moment before the
        // money goes home.
        if (HoldInWindow(m_window ? m_window->Data().winWaitTime : 0))
            return 1;
        SettleShownMoney();
        return BeginAnimation(kQvAnimClear);
    case kQvAnimClear:
        // In a window the cards are gathered to the discard pile first.
        if (HoldInWindow(m_window ? static_cast<long>(kQvFrameMs * m_window->Data().clearSpeedBig) : 0))
            return 1;
        // The counterpart of the deal: seven cards return to the pile for each hand that played.
        for (long hand = 0; hand < kQvHands; ++hand)
            if (hands[hand].playing)
                discardCount += kQvHandCards;
        cardsCleared = 1;
        joinAllowed = 1;
        return EndAnimation();
    case kQvAnimBankerNews:
        return BeginAnimation(kQvAnimBankerNewsVoice);
    case kQvAnimLayOut:
    case kQvAnimLayOutMove:
        // Without a window the cards lie on the choosing places at once.
        warningArmed = 1;
        // The warning becomes possible for this setting and has not been given yet.
        warningGiven = 0;
        if (restoreMode) {
            SetTimeoutTime(kQvRestoreChoiceMs, -1);
            SetRoundTimer(kQvRestoreChoiceMs, 0);
            StartTimer();
            // The table's timer stands still while a crashed game is
            // restored; the ten seconds run on the clock, or the setting
            // would wait for ever.
            m_restoreDeadline = xGetTime() + kQvRestoreChoiceMs;
        }
        // Drops a click left over from before the cards were laid out.
        handAction = kQvActionNone;
        return BeginAnimation(kQvAnimChoose);
    case kQvAnimChoose:
        return ChoosePass();
    // Goes back to the choosing, so moves and choices alternate until the setting ends.
    case kQvAnimChooseMove:
        return BeginAnimation(kQvAnimChoose);
    case kQvAnimPutBack:
        return EndAnimation();
    default:
        return EndAnimation();
    }
}

bool CPaigowClientTable::HoldInWindow(long ms)
{
    // A replayed round shows its last frames at once.
    if (ms <= 0 || reconnecting) {
        // No hold remains behind, or the next animation would take an old start time for its own.
        m_holdSince = 0;
        return false;
    }
    const unsigned long now = xGetTime();
    // The first call starts the hold and reports it as running; later calls measure from there.
    // There is one start time for the whole table, so a hold has to be called until it returns
    // false before another can begin.
    if (!m_holdSince) {
        // 0 stands for no hold, so a clock reading of exactly 0 is stored as 1.
        m_holdSince = now ? now : 1;
        return true;
    }
    // The elapsed time is compared and not an end time, so the unsigned subtraction stays right if
    // the value wraps in between.
    if (now - m_holdSince < static_cast<unsigned long>(ms))
        return true;
    m_holdSince = 0;
    return false;
}

bool CPaigowClientTable::Reveal(long hand)
{
    // True means that the hand is still turning and the caller must come back. The first call
    // marks the hand and plays the sound. A hand without cards, or a table without a window, has
    // no turning time and gives false at once.
    TQvClientHand& h = hands[hand];
    if (!h.shown) {
        h.shown = 1;
        if (h.cardsReceived)
            PlaySample(kQvSampleCard);
    }
    // The hand turns over while the table waits for it.
    const long ms = m_window && h.cardsReceived ? static_cast<long>(kQvFrameMs * m_window->Data().deckTurnSpeed) : 0;
    return HoldInWindow(ms);
}

void CPaigowClientTable::Announce(long seat)
{
    const TQvClientHand& hand = hands[seat];
    // The two parts of the hand are announced first and the whole after them.
    PlaySample(hand.firstResult ? kQvSampleFirstWon : kQvSampleFirstLost);
    PlaySample(hand.secondResult ? kQvSampleSecondWon : kQvSampleSecondLost);
    // The banker is judged by his two parts: both won is a win, one of two a push, and both lost
    // adds no third sample. Other seats go by their amount, where a negative one adds none either.
    if (seat == bankerSeat) {
        if (hand.firstResult && hand.secondResult)
            PlaySample(kQvSampleWon);
        else if (hand.firstResult != hand.secondResult)
            PlaySample(kQvSamplePush);
    } else if (hand.outcome > 0) {
        PlaySample(kQvSampleWon);
    } else if (hand.outcome == 0) {
        PlaySample(kQvSamplePush);
    }
}

void CPaigowClientTable::StartSetting()
{
    const long seat = PlayerSeat();
    if (seat < 0)
        return;
    settingRunning = 1;
    // The setting starts from the cards as dealt; the hand itself changes only in EndSetting.
    m_setting.Start(hands[seat].cards);
    // Holds until the player confirms a split of his own, so a hand left unset goes out as the
    // house way.
    hands[seat].houseWay = 1;
    PlaySample(kQvSampleCard);
    BeginAnimation(kQvAnimLayOut);
}

long CPaigowClientTable::ChoosePass()
{
    // The difference is unsigned and the cast gives it a sign: a deadline of 10000 at time 10250
    // gives -250, which counts as run out.
    const long left = restoreMode ? static_cast<long>(m_restoreDeadline - xGetTime()) : TimeLeft();
    if (left < 0) {
        // Replaces a click that is still waiting, so nothing chosen after the end of the time can
        // count.
        handAction = kQvActionHouseWay;
        m_setting.HideDeadHand();
    } else {
        HandleTimeLeft(left);
    }
    const long action = handAction;
    // The action is taken out before it is carried out, so one click acts once.
    handAction = kQvActionNone;
    if (action == kQvActionNone)
        return 1;
    if (action == kQvActionDone && PlayerSeat() < 0)
        return 1;
    if (action >= kQvActionLowFirst)
        PlaySample(kQvSampleButton);
    switch (m_setting.Act(action)) {
    case CPaigowHandSetting::EResult::Moved:
        // The setting goes on after the move, by way of the move animation.
        return BeginAnimation(kQvAnimChooseMove);
    case CPaigowHandSetting::EResult::Done:
        EndSetting(false);
        return 1;
    case CPaigowHandSetting::EResult::HouseWay:
        EndSetting(true);
        return 1;
    default:
        return 1;
    }
}

void CPaigowClientTable::EndSetting(bool houseWay)
{
    const long seat = PlayerSeat();
    if (seat >= 0) {
        TQvClientHand& hand = hands[seat];
        hand.houseWay = houseWay ? 1 : 0;
        if (!houseWay) {
            // The player's split replaces the dealt order. With the house way the cards stay as
            // they were and splitKnown is not set, because the split is then made elsewhere.
            std::copy(m_setting.Hand(), m_setting.Hand() + kQvHandCards, hand.cards);
            hand.splitKnown = 1;
        }
    }
    warningArmed = 0;
    BeginAnimation(kQvAnimPutBack);
}

void CPaigowClientTable::SettleShownMoney()
{
    // Each seat's money as its single booking leaves it: the stake taken,
    // the result after the 5% commission paid with it.
    for (long s = 0; s < kQvSeats; ++s) {
        TQvClientHand& hand = hands[s];
        // The settled flag makes this a single booking per hand and round, even if the method runs
        // again.
        if (!hand.playing || !hand.outcomeReceived || hand.settled || !SeatTaken(s))
            continue;
        // A fresh round that holds this one seat, so the commission falls on its result alone: a
        // win of 100 becomes 95.
        TQvRound round;
        round.win[s] = hand.outcome;
        xQvTakeCommission(&round);
        const TQvBooking booking = xQvBooking(hand.bet, round.win[s]);
        // Undoes what StartPlay and BankerKnown took off for display, to get the money before the
        // round. With 480 shown and a bet of 20 that is 500; for a banker showing 450 with a cover
        // of 30, also 500.
        const double before = hand.shownMoney + hand.bet + (s == bankerSeat ? hand.bankerCover : 0.0);
        hand.shownMoney = before - booking.stake + booking.paid;
        hand.settled = 1;
        // The outcome line gets the net change, while the scroll text below names the win after
        // commission.
        if (IsOwnSeat(s))
            OutcomeRoundEnds(booking.paid - booking.stake);
        if (IsOwnSeat(s) && round.win[s] > 0) {
            char text[96] = {};
            xCreateMoneyStr(translate, text, sizeof(text), round.win[s]);
            Scroll(texts.handWon + text);
        }
    }
    UpdateCashTexts();
}

void CPaigowClientTable::OutcomeRoundStarts()
{
    const long seat = PlayerSeat();
    // The second argument tells whether this player takes part; a watcher counts as not playing.
    // The old text is then cleared, so the last round's result does not stand beside the new deal.
    roundOutcome.RoundStarts(0.0, seat >= 0 && hands[seat].playing);
    m_outcomeText.clear();
    ShowOutcome();
}

void CPaigowClientTable::OutcomeRoundEnds(double net)
{
    // The result must be entered before Text builds the line from it.
    roundOutcome.RoundEndsBy(net);
    // Without a window the line is made from the texts' defaults.
    CDialog* dialog = m_window ? m_window->Dialog(kQvWindowTable) : nullptr;
    m_outcomeText = roundOutcome.Text(translate, dialog ? dialog->GetScript() : nullptr, kQvOutcomeStrings);
    ShowOutcome();
}

void CPaigowClientTable::ShowOutcome()
{
    // The text is kept in m_outcomeText with or without a window; only the drawing needs one.
    if (m_window)
        CRoundOutcome::ShowLine(m_window->Dialog(kQvWindowTable), kQvCtrlOutcome, m_outcomeText);
}
