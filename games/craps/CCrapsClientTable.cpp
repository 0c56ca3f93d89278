// The craps client table: set-up, the round's messages and the game and
// animation states.
#include "CCrapsClientTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "CCrapsClientView.h"
#include "CCrapsClientWindow.h"
#include "CCrapsRules.h"
#include "common/options/COptions.h"
#include "common/options/CTranslate.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/client/CClientCreateTable.h"
#include "common/table/client/xTableInfoPeek.h"
#include "common/table/panel/CPanel.h"
#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/xErrorf.h"
#include "corekit/xRandom.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CTimeDiffClient.h"
#include "xCrapsTableText.h"

namespace {

// Puts the packet back at its start, so that a lookup does not depend on the chunk or item an
// earlier read stopped at.
void Rewind(CKCBL& packet)
{
    packet.MainChunk();
    packet.FirstItem();
}

// Moves the read position, so callers rewind before they read the item itself.
bool Holds(CKCBL& packet, const char* keyword)
{
    Rewind(packet);
    return packet.FindItem(keyword) != 0;
}

// A table text item of the chunk the packet is in, read as 66 amounts:
// bets (not below 0) or, with codes, a win table. 1, or 0 when the item is
// missing, its text incomplete or a value no amount.
long ReadTable(CKCBL& chunk, const char* item, const char* lengthItem, bool codes, double* table)
{
    char text[kJzTableTextSize] = {};
    long length = 0;
    chunk.FirstItem();
    if (!chunk.GetItem(item, KSTRING, kJzTableTextSize, text, KEND))
        return 0;
    chunk.FirstItem();
    if (!chunk.GetItem(lengthItem, KLONG, &length, KEND))
        return 0;
    // No character beyond the text that came is read, whatever length it claims.
    const long given = static_cast<long>(std::strlen(text));
    // A negative length or one beyond the text is replaced by the real text length. A text cut
    // short then fails the decoding below, which has to yield exactly kJzPositions values.
    if (length < 0 || length > given)
        length = given;
    TJzTenths tenths[kJzPositions] = {};
    if (xJzDecodeTable(tenths, text, length) != kJzPositions)
        return 0;
    for (long i = 0; i < kJzPositions; ++i) {
        // Negative values are codes of a win table, such as -2 for a lost bet, and have no meaning
        // as a bet. Places before the refused one are already written, so a caller must not use
        // the table after a 0.
        if (tenths[i] < 0 && !codes)
            return 0;
        table[i] = xJzAmount(tenths[i]);
    }
    return 1;
}

double Sum(const double* table)
{
    double total = 0;
    for (long i = 0; i < kJzPositions; ++i)
        total += table[i];
    return total;
}

// The screen text of the dealer when the dice go out.
const char* const kDiceOutText = "The dice are out!";
const char* const kSlowLinkText = "Your connection to the table is slow: answer quickly, or the table answers for you.";

} // namespace

CCrapsClientTable::CCrapsClientTable()
{
    currentChip = 1;
}

// The timers stop before the window goes, because TimerHandler works on the window.
CCrapsClientTable::~CCrapsClientTable()
{
    RemoveAllTimers();
    m_window.reset();
}

// Gives the lowest seat the player holds, or -1 for someone who only watches or has no id yet. The
// betting, rebet and leave code all work on this one seat, so a second seat of the same player is
// not served by them.
long CCrapsClientTable::OwnSeat()
{
    if (!playerId || !playerConnection)
        return -1;
    for (long seat = 0; seat < kJzSeats; ++seat)
        if (playerConnection[seat] && playerConnection[seat]->playerId == playerId)
            return seat;
    return -1;
}

// Clears the round's results but not the bets, which stay on the layout from roll to roll.
long CCrapsClientTable::CreatePlayerGame(long seat, unsigned long)
{
    if (seat >= 0 && seat < kJzSeats)
        jzPlayers[seat].ClearRound();
    return 1;
}

// ClearBets leaves the two totals alone, so they are zeroed here. Otherwise the next player in the
// seat would start with a stake that no chip on the layout stands for.
long CCrapsClientTable::DeletePlayerGame(long seat)
{
    if (seat >= 0 && seat < kJzSeats) {
        jzPlayers[seat].ClearBets();
        jzPlayers[seat].totalBet = 0;
        jzPlayers[seat].savedTotalBet = 0;
    }
    return 1;
}

long CCrapsClientTable::ClientInit()
{
    currentChip = 1;
    view = 0;
    for (long seat = 0; seat < kJzSeats; ++seat)
        jzPlayers[seat].Init(this, seat);
    if (tableCreator)
        tableCreator->SetOptionsFile(kJzOptionsScript);
    // A table with a screen shows itself in its window; a bot's plays
    // without one.
    if (!botMode && glb && glb->activeScreen) {
        m_window = std::make_unique<CCrapsClientWindow>(*this);
        if (!m_window->Init())
            return 0;
        if (!AddTimer(kJzWindowTick))
            return xErrorf("%s", "CCrapsClientTable::ClientInit: the timer cannot start");
        COptions* store = panel ? panel->GetOptions() : nullptr;
        // The defaults go in before OptionsChanged, which copies the stored values into this
        // table's options.
        const long added = AddOptionDefaults(store);
        OptionsChanged();
        // The options window was made before the table's own options
        // existed: read back from the saved file, it shows them.
        if (added && store)
            store->Reset();
    }
    return 1;
}

long CCrapsClientTable::ClientExit()
{
    RemoveAllTimers();
    m_window.reset();
    return 1;
}

// The window's own tick is the one interval that gets a no here, since it runs all the time and
// says nothing about the game.
bool CCrapsClientTable::EndsRest(unsigned long interval) const
{
    return interval != kJzWindowTick;
}

// The order matters within a tick. LeaveStep may ask for the status window to close, StatusStep
// then closes it and settles bettingAllowed, and PopupStep reads both results. The window's pass
// comes last and so sees the finished state.
void CCrapsClientTable::TimerHandler(unsigned long interval)
{
    if (interval != kJzWindowTick || !m_window)
        return;
    LeaveStep();
    StatusStep();
    PopupStep();
    m_window->Pass();
}

long CCrapsClientTable::ShowTableGUI(long show)
{
    tableHidden = show ? 0 : 1;
    if (m_window)
        m_window->Show(show != 0);
    return 1;
}

long CCrapsClientTable::SetRoundTimer(long totalMs, long elapsedMs)
{
    meterTotal = totalMs;
    meterValue = elapsedMs;
    return 1;
}

long CCrapsClientTable::HandleTimeLeft(long ms)
{
    meterValue = ms;
    // Warns once a round, when less than 3 seconds are left and the bets are still open. ZeroTable
    // arms the warning again.
    if (!timeWarningGiven && ms < 3000 && !betFinished) {
        timeWarningGiven = 1;
        PlaySample(kJzSampleTimeWarning);
    }
    return 1;
}

// One seat is the limit for a player. While the notice of a lost seat is open the answer is also
// yes, so he has to close it before he can sit down again.
long CCrapsClientTable::IsSlotLimitReached()
{
    return OwnSeat() >= 0 || removedShown ? 1 : 0;
}

double CCrapsClientTable::GetClientPlayerTotalBet()
{
    const long seat = OwnSeat();
    return seat < 0 ? 0.0 : jzPlayers[seat].totalBet;
}

long CCrapsClientTable::PlayButtonSound()
{
    PlaySample(kJzSampleButton);
    return 1;
}

// The sample is noted in samplesPlayed even at a table without a window, where nothing is heard.
void CCrapsClientTable::PlaySample(long sample)
{
    samplesPlayed.push_back(sample);
    if (m_window)
        m_window->PlaySample(sample);
}

void CCrapsClientTable::PlayPathSound(long kind)
{
    static const long kSamples[4] = { kJzSampleDieWall, kJzSampleDieCloth, kJzSampleDieRest, kJzSampleDieTaken };
    if (kind >= 1 && kind <= 4)
        PlaySample(kSamples[kind - 1]);
}

void CCrapsClientTable::StartSequence(const std::vector<long>& samples)
{
    // The samples of a call follow each other, each after the one before.
    samplesPlayed.insert(samplesPlayed.end(), samples.begin(), samples.end());
    if (m_window)
        m_window->StartSequence(samples);
}

// Reacts only to a granted seat of this player; refusals and other players' seats pass through
// with 1.
long CCrapsClientTable::HandleAllocate(long seat, unsigned long id, long answer)
{
    if (answer != 1 || id != playerId || seat < 0 || seat >= kJzSeats)
        return 1;
    // The table is seen from the first seat the player holds.
    view = OwnSeat();
    if (!betFinished)
        UpdateBetDoneButton();
    return 1;
}

// The notice appears when the player's last seat is gone and he did not ask to leave. OwnSeat is
// below 0 only when no other seat of his remains.
long CCrapsClientTable::HandleDeallocate(long seat, unsigned long id)
{
    if (seat >= 0 && seat < kJzSeats)
        shooterMarks[seat] = 0;
    // A seat given up by the player's own leave needs no word.
    if (id == playerId && playerId && OwnSeat() < 0 && !leaveSent)
        ShowRemoved();
    return 1;
}

// Brings the derived values in line with the dice read from the table information: the paths are
// wrapped to the count of the throw style, or to kJzDicePaths when no style is known. The working
// dice then equal the shown ones, so a later step does not start from an older throw.
long CCrapsClientTable::HandleReconnectEnd()
{
    OwnPaths(dicePaths, throwStyle >= 0 && throwStyle < kJzShootStyles ? pathCounts[throwStyle] : kJzDicePaths);
    shownSum = shownDice[0] + shownDice[1];
    const long seat = OwnSeat();
    if (seat >= 0 && seat != view)
        view = seat;
    if (seat >= 0 && !betFinished)
        UpdateBetDoneButton();
    dice[0] = shownDice[0];
    dice[1] = shownDice[1];
    return 1;
}

// Builds the seat's line from the undigested win table. A win value of 20 on a stake of 10 gives
// "Won $10.00", a net of 0 gives the text for even, and a roll that decided none of the seat's
// bets gives an empty text. The word is cut at 40 characters so that the amount still fits.
std::string CCrapsClientTable::SeatResultText(const CCrapsClientPlayer& record)
{
    double net = 0;
    if (!record.RollResult(&net))
        return "";
    if (net == 0)
        return Text(kJzStringSeatEven, "Even");
    char text[96];
    const char* word = net > 0 ? Text(kJzStringSeatWon, "Won") : Text(kJzStringSeatLost, "Lost");
    std::snprintf(text, sizeof(text), "%.40s $%.2f", word, std::fabs(net));
    return text;
}

// Opens a new round. Only round data is cleared; the bets stay, and ShowCashOffTheLayout takes
// them off the shown cash again. betFinished has to be 0 before UpdateBetDoneButton runs, or the
// button would stay disabled. Clearing betsOnTable makes the rebet possible once more.
long CCrapsClientTable::ZeroTable()
{
    cashLive = 1;
    meterValue = 0;
    gameRunning = 0;
    timeWarningGiven = 0;
    timeBarEmptied = 0;
    betFinished = 0;
    for (CCrapsClientPlayer& record : jzPlayers)
        record.ClearRound();
    for (std::string& text : seatTexts)
        text.clear();
    ShowCashOffTheLayout();
    const long seat = OwnSeat();
    if (seat >= 0) {
        playerConnection[seat]->playing = 1;
        if (panel) {
            panel->SetChips(0);
            panel->CheckChipButtons();
            panel->SwitchScrollAndBet(1);
        }
    }
    UpdateBetDoneButton();
    betsOnTable = 0;
    return 1;
}

// --- game data and table information ---------------------------------------------

long CCrapsClientTable::RecvGameSpecData()
{
    CKCBL& packet = *playerNode->GetRecvKCBL();
    double values[kJzLimits] = {};
    if (!packet.GetItem("Limits", KDOUBLEARRAY, kJzLimits, values, KEND))
        return xErrorf("%s", "CCrapsClientTable::RecvGameSpecData: GetItem 'Limits' failed");
    long sign = 0;
    if (!packet.GetItem("betSign", KLONG, &sign, KEND))
        return xErrorf("%s", "Unable to get the betSign");
    // Limits that are no amounts on the tenth keep the defaults: the check of
    // the bets then stays the server's.
    if (!limits.SetLimits(values))
        return xErrorf("%s", "CCrapsClientTable::RecvGameSpecData: GetItem 'Limits' failed");
    betSign = std::clamp(sign, 0L, 2L);
    return 1;
}

long CCrapsClientTable::CheckIncomingBetData()
{
    return RecvTableInfo() ? 1 : 0;
}

// Reads everything into locals first and takes it over only after the checks, so a bad packet
// leaves the shown dice, the point and the paths as they were. Each item is looked up from the
// start of the packet, so their order does not matter.
long CCrapsClientTable::ReadOldDice(CKCBL& packet)
{
    long old[2] = {};
    long flag = 0;
    long newPoint = 0;
    long style = 0;
    long paths[2] = {};
    Rewind(packet);
    if (!packet.GetItem("oldDice", KLONG, &old[0], KLONG, &old[1], KEND))
        return xErrorf("%s", "Unable to get the old dice");
    Rewind(packet);
    if (!packet.GetItem("ComeOutRoll", KLONG, &flag, KEND))
        return xErrorf("%s", "Unable to get the isComeOutRoll");
    Rewind(packet);
    if (!packet.GetItem("point", KLONG, &newPoint, KEND))
        return xErrorf("%s", "Unable to get the point");
    Rewind(packet);
    if (!packet.GetItem("shootStyle", KLONG, &style, KEND))
        return xErrorf("%s", "Unable to get the shootStyle");
    Rewind(packet);
    if (!packet.GetItem("dpPathNr", KLONG, &paths[0], KLONG, &paths[1], KEND))
        return xErrorf("%s", "Unable to get the dpPathNr");
    // Dice of no throw yet are 0; anything else outside a die is bad data.
    for (long die : old)
        if (die < 0 || die > 6)
            return xErrorf("Unable to get the old dice: %ld is no die", die);
    // A point of 0 means that none is set; any other value has to be one that CCrapsRules knows as
    // a point.
    if (newPoint != 0 && CCrapsRules::PointOffset(newPoint) < 0)
        return xErrorf("Unable to get the point: %ld is no point", newPoint);
    shownDice[0] = old[0];
    shownDice[1] = old[1];
    shownSum = old[0] + old[1];
    comeOut = flag ? 1 : 0;
    point = newPoint;
    // An unknown style is no error here: it becomes -1, and the paths are then wrapped with the
    // general count.
    throwStyle = style >= 0 && style < kJzShootStyles ? style : -1;
    dicePaths[0] = std::max(0L, paths[0]);
    dicePaths[1] = std::max(0L, paths[1]);
    OwnPaths(dicePaths, throwStyle >= 0 && throwStyle < kJzShootStyles ? pathCounts[throwStyle] : kJzDicePaths);
    return 1;
}

// Takes one seat's bets in either of two forms: a whole table, or a single position with its
// amount. marked is set when an amount really differs from the record, so that the caller sounds
// the chips only for a change.
long CCrapsClientTable::ReadSeatChunk(CKCBL& packet, long seat, unsigned long, bool oldTables, bool* marked)
{
    CCrapsClientPlayer& record = jzPlayers[seat];
    long final = 0;
    packet.FirstItem();
    if (packet.FindItem("FinalFlag")) {
        packet.FirstItem();
        if (!packet.GetItem("FinalFlag", KLONG, &final, KEND))
            return xErrorf("%s", "Unable to get the old dice");
    }
    // The server's table is the truth, for the player's own seat too: a
    // change it refused or corrected comes back here and replaces the
    // client's.
    packet.FirstItem();
    if (packet.FindItem("Table")) {
        // Read into a local table first, so a text that fails to decode leaves the seat's bets
        // untouched.
        double table[kJzPositions] = {};
        if (!ReadTable(packet, "Table", "TableLen", false, table))
            return xErrorf("CCrapsClientTable::RecvTableInfo: the table of seat %ld is not a bet table", seat);
        for (long i = 0; i < kJzPositions; ++i) {
            if (record.bets[i] != table[i])
                *marked = true;
            record.bets[i] = table[i];
        }
        record.totalBet = Sum(record.bets);
        packet.FirstItem();
        // The saved bets are read only when the packet announced them with "HaveOldBet". They give
        // a player the base for his rebet that his client did not keep itself.
        if (oldTables && packet.FindItem("OldTable")) {
            if (!ReadTable(packet, "OldTable", "OldTableLen", false, record.savedBets))
                return xErrorf("CCrapsClientTable::RecvTableInfo: the old table of seat %ld is not a bet table", seat);
            record.savedTotalBet = Sum(record.savedBets);
        }
        // The final table of the own seat becomes the next rebet. This comes after "OldTable", so
        // it replaces saved bets from the same chunk.
        if (final == 1 && seat == OwnSeat())
            record.SaveBets();
        FollowSeatBets(seat);
        return 1;
    }
    long index = -1;
    double amount = 0;
    // The amount travels in the "index" item behind the position, or in an
    // item "bet" of its own.
    packet.FirstItem();
    bool read = packet.GetItem("index", KLONG, &index, KDOUBLE, &amount, KEND) != 0;
    if (!read) {
        packet.FirstItem();
        read = packet.GetItem("index", KLONG, &index, KEND) != 0;
        packet.FirstItem();
        read = read && packet.GetItem("bet", KDOUBLE, &amount, KEND) != 0;
    }
    if (!read)
        return xErrorf("CCrapsClientTable::RecvTableInfo: seat %ld brought neither a table nor a position", seat);
    TJzTenths tenths = 0;
    // The amount is turned into tenths and back, so that a bet compares equal to the same bet read
    // from a table text. Values that xJzToTenths refuses are an error and do not reach the record.
    if (index < 0 || index >= kJzPositions || !xJzToTenths(amount, kJzMaxTravelTenths, &tenths))
        return xErrorf("CCrapsClientTable::RecvTableInfo: position %ld with %g is no bet", index, amount);
    const double bet = xJzAmount(tenths);
    if (record.bets[index] != bet) {
        // The total moves by the difference: a bet going from 5 to 15 adds 10. It has to be worked
        // out before the old amount is overwritten.
        record.totalBet += bet - record.bets[index];
        record.bets[index] = bet;
        *marked = true;
    }
    FollowSeatBets(seat);
    return 1;
}

// Does nothing during an animation, because PayWins then adds each win to shownCash as its chips
// arrive, and a fresh value would disturb that count.
void CCrapsClientTable::FollowSeatBets(long seat)
{
    if (animating || seat < 0 || seat >= kJzSeats || static_cast<size_t>(seat) >= seatMoney.size())
        return;
    shownCash[seat] = seatMoney[static_cast<size_t>(seat)] - jzPlayers[seat].totalBet;
}

// Looks at the waiting packet before receiving it. One that is not table information is left in
// place, and the answer is still 1, so that the state it belongs to can read it.
long CCrapsClientTable::RecvTableInfo()
{
    bool own = false;
    if (!xPeekTableInfo(*tableNode, &own))
        return 0;
    if (!own)
        return 1;

    if (betFinished)
        cashLive = 0;
    if (!tableNode->RecvVIVUPacket())
        return 0;
    CKCBL& packet = *tableNode->GetRecvKCBL();
    const bool oldTables = Holds(packet, "HaveOldBet");
    long ok = 1;
    if (Holds(packet, "oldDice"))
        ok = ReadOldDice(packet);
    Rewind(packet);
    // Goes through the seat chunks until one names seat -1 or no item follows. A chunk that was
    // entered is left again on the error paths as well, and the packet is freed below whether the
    // reading worked or not.
    while (ok) {
        long seat = -1;
        unsigned long id = 0;
        if (!RecvEnterPlayerData(tableNode, &seat, &id, "JzPlayerTableInfo")) {
            ok = 0;
            break;
        }
        if (seat == -1)
            break;
        if (seat < 0 || seat >= kJzSeats) {
            RecvExitPlayerData(tableNode);
            ok = xErrorf("CCrapsClientTable::RecvTableInfo: no seat %ld", seat);
            break;
        }
        bool marked = false;
        ok = ReadSeatChunk(packet, seat, id, oldTables, &marked);
        RecvExitPlayerData(tableNode);
        if (ok && marked) {
            changedMark = 1;
            PlaySample(kJzSampleChips);
        }
        if (!packet.NextItem(0))
            break;
    }
    tableNode->RecvVIVUFree();
    if (!ok)
        return 0;
    UpdateCashTexts();
    if (OwnSeat() >= 0)
        UpdateBetDoneButton();
    return 1;
}

// --- the game states ----------------------------------------------------------------

long CCrapsClientTable::TakePacket(const char* holds, bool* taken)
{
    *taken = false;
    // No data is not an error: the answer is 1 with taken false, and the state asks again on its
    // next pass.
    if (!tableNode->IsDataAvailable())
        return 1;
    if (!tableNode->RecvVIVUPacket())
        return xErrorf("%s", "Recv VIVU Packet failed!");
    if (Holds(*tableNode->GetRecvKCBL(), holds)) {
        *taken = true;
        return 1;
    }
    // A packet without the wanted keyword is dropped here. One that is taken stays open, and the
    // caller has to free it.
    tableNode->RecvVIVUFree();
    return 1;
}

// Does one pass of the current game state. Waiting counts as success with 1, so a 0 means that
// receiving or reading failed. States that wait for the player send his answer from here, not from
// the button that gave it.
long CCrapsClientTable::GameHandler()
{
    long found = 0;
    switch (gameState) {
    case kJzGameStart:
        return StartGame();
    case kJzGameTimeOut:
        if (!RecvTimeOut(&found))
            return xErrorf("%s", "CCrapsClientTable::GameHandler: RecvTimeout failed");
        // A slow link warns the player instead of throwing him out: the
        // server answers for him when his time runs out.
        if (found && realMoney && TimeLeft() < 5000 && !reconnecting && !restoreMode)
            AddDealerMessage(kSlowLinkText);
        return 1;
    case kJzGameShootRequest:
        if (!RecvShootRequest(&found))
            return xErrorf("%s", "Can't get shoot request");
        return 1;
    case kJzGameShootAnswer: {
        if (shooter < 0 || shooter >= kJzSeats || !playerConnection[shooter]
            || playerConnection[shooter]->playerId != playerId)
            return 1;
        const long left = TimeLeft();
        HandleTimeLeft(left);
        // Time that runs out counts as a refusal to shoot. An answer already given by the button
        // or by the pass option is kept.
        if (left <= 0 && shootResponse < 0)
            shootResponse = 0;
        // answerSent lets the answer go out once, although this state may run for many passes.
        // RecvShootRequest clears it for the next request.
        if (shootResponse >= 0 && !answerSent) {
            shooterAsked = 0;
            answerSent = 1;
            SendShootState("ShootResponce", shootResponse);
        }
        return 1;
    }
    case kJzGameAnswerDone:
        shooterAsked = 0;
        return 1;
    case kJzGameShooter:
        if (!RecvShooter(&found))
            return xErrorf("%s", "Can't get shoot state");
        return 1;
    // Only the shooter's own client chooses a style, and it does so once. With the automatic
    // option the style is drawn at random at once; otherwise the player has until the time is up,
    // and then it is drawn for him.
    case kJzGameShootStyle: {
        if (shooter < 0 || shooter >= kJzSeats || !playerConnection[shooter]
            || playerConnection[shooter]->playerId != playerId || styleSent)
            return 1;
        if (Option(kJzOptionAutoStyle)) {
            throwStyle = static_cast<long>(xRand(kJzShootStyles));
        } else {
            const long left = TimeLeft();
            HandleTimeLeft(left);
            if (left <= 0 && throwStyle < 0)
                throwStyle = static_cast<long>(xRand(kJzShootStyles));
        }
        if (throwStyle >= 0) {
            styleAsked = 0;
            styleSent = 1;
            SendShootState("ShootStyle", throwStyle);
        }
        return 1;
    }
    case kJzGameStyleDone:
        styleAsked = 0;
        return 1;
    case kJzGameDice:
        if (!GetDices(&found))
            return xErrorf("%s", "Can't get dices");
        return 1;
    case kJzGameWin:
        if (!timeBarEmptied) {
            timeBarEmptied = 1;
            meterValue = 0;
        }
        if (!GetWin(&found))
            return xErrorf("%s", "Can't get win data");
        // The settlement starts when the win data is here. Until then this state keeps waiting and
        // the layout stays as it is.
        if (found)
            BeginAnimation(kJzAnimDigest);
        return 1;
    case kJzGameTableInfo:
        if (!CheckIncomingBetData())
            return xErrorf("%s", "Couldn't check incoming bet data");
        return 1;
    default:
        return 1;
    }
}

// Sets the settlement's counters to their start values: no seat's chips are on their way, and the
// search begins at the first position and seat. bettingStarts makes the next BetHandler pass
// announce a come-out.
long CCrapsClientTable::StartGame()
{
    gameRunning = 1;
    subState = 0;
    movingSeat = -1;
    passCounter = 0;
    positionCounter = 0;
    currentSeat = 0;
    bettingStarts = 1;
    ShowCashOffTheLayout();
    return 1;
}

void CCrapsClientTable::ShowCashOffTheLayout()
{
    // The chips on the layout are not in the player's hand: the seat shows
    // the same cash in the bets and in the game of a round, and it goes down
    // as chips go on.
    for (long seat = 0; seat < kJzSeats; ++seat)
        if (static_cast<size_t>(seat) < seatMoney.size())
            shownCash[seat] = seatMoney[static_cast<size_t>(seat)] - jzPlayers[seat].totalBet;
}

long CCrapsClientTable::RecvTimeOut(long* found)
{
    static const char* const kWho = "CCaribbeanPokerClientTable::RecvTimeOut:";
    *found = 0;
    bool taken = false;
    if (!TakePacket("PlayerTimeOut", &taken))
        return xErrorf("%s RecvVIVUPacket failed", kWho);
    if (!taken)
        return 1;
    CKCBL& packet = *tableNode->GetRecvKCBL();
    long seconds = 0;
    long serverTime = 0;
    long ok = 1;
    Rewind(packet);
    if (!packet.GetItem("TimeOut", KLONG, &seconds, KEND))
        ok = xErrorf("%s GetItem TimeOut failed", kWho);
    Rewind(packet);
    if (ok && !packet.GetItem("ServerTime", KLONG, &serverTime, KEND))
        ok = xErrorf("%s GetItem ServerTime failed", kWho);
    tableNode->RecvVIVUFree();
    if (!ok)
        return 0;
    // A limit outside 0 to 600 seconds is pulled into that range, which also keeps the
    // multiplication by 1000 small.
    seconds = std::clamp(seconds, 0L, 600L);
    const long duration = seconds * 1000;
    // The stamp is cut to 32 bits before it is widened, so a negative long does not turn into a
    // huge number. Without a time difference object, no time counts as passed.
    const long passed = timeDiffClient
        ? static_cast<long>(timeDiffClient->GetTimeDiff(static_cast<unsigned long>(static_cast<uint32_t>(serverTime))))
        : 0;
    // The time the packet spent on its way is taken off: with 20 seconds allowed and 3000 ms
    // passed, 17000 ms remain and the meter starts at 3000 of 20000. The clamp keeps a clock
    // difference from giving more than the full time or less than none.
    const long remaining = std::max(0L, duration - std::clamp(passed, 0L, duration));
    SetTimeoutTime(static_cast<unsigned long>(remaining), duration);
    SetRoundTimer(duration, duration - remaining);
    StartTimer();
    *found = 1;
    return 1;
}

// A new request wipes the answer, the style and both sent marks of the last shooter. It then
// starts the stick animation, and the question to the player comes at the end of that.
long CCrapsClientTable::RecvShootRequest(long* found)
{
    *found = 0;
    bool taken = false;
    if (!TakePacket("JzShootRequest", &taken))
        return 0;
    if (!taken)
        return 1;
    long seat = -1;
    CKCBL& packet = *tableNode->GetRecvKCBL();
    Rewind(packet);
    const long read = packet.GetItem("JzShootRequest", KLONG, &seat, KEND);
    tableNode->RecvVIVUFree();
    if (!read || seat < 0 || seat >= kJzSeats)
        return xErrorf("%s", "Unable to get dices");
    shooter = seat;
    shootResponse = -1;
    throwStyle = -1;
    answerSent = 0;
    styleSent = 0;
    BeginAnimation(kJzAnimStick);
    *found = 1;
    return 1;
}

long CCrapsClientTable::RecvShooter(long* found)
{
    *found = 0;
    bool taken = false;
    if (!TakePacket("Shooter", &taken))
        return 0;
    if (!taken)
        return 1;
    long seat = -1;
    CKCBL& packet = *tableNode->GetRecvKCBL();
    Rewind(packet);
    const long read = packet.GetItem("Shooter", KLONG, &seat, KEND);
    tableNode->RecvVIVUFree();
    if (!read || seat < 0 || seat >= kJzSeats)
        return xErrorf("%s", "Unable to get currShooter");
    shooter = seat;
    // The style is asked of the shooter's own player only, and not when the option leaves the
    // choice to chance.
    if (playerConnection[seat]->playerId == playerId && !Option(kJzOptionAutoStyle))
        styleAsked = 1;
    *found = 1;
    return 1;
}

// The message is bound to the shooter's seat, so shooter has to be set and be this player's seat
// before the call.
long CCrapsClientTable::SendShootState(const char* item, long value)
{
    if (!tableNode->SendInit() || !SendEnterPlayerData(tableNode, shooter, playerId, "JzShootState"))
        return 0;
    if (!tableNode->NewItem(item, KLONG, value, KEND))
        return xErrorf("CCrapsClientTable::SendShootState:  NewItem '%s' failed", item);
    if (!SendExitPlayerData(tableNode) || !tableNode->SendVIVUPacket())
        return 0;
    return 1;
}

// Only notes the choice; GameHandler sends it on its next pass. A second press, or one after the
// time has decided, changes nothing.
void CCrapsClientTable::AnswerShooter(long shoot)
{
    if (!shooterAsked || shootResponse >= 0)
        return;
    shootResponse = shoot ? 1 : 0;
    PlayButtonSound();
}

// Works like AnswerShooter: the first valid style counts, and GameHandler sends it.
void CCrapsClientTable::ChooseStyle(long style)
{
    if (!styleAsked || throwStyle >= 0 || style < 0 || style >= kJzShootStyles)
        return;
    throwStyle = style;
    PlayButtonSound();
}

// Reads the whole throw into locals and checks each value before the table takes over any of it.
// After the first failure the remaining items are skipped, so one error is reported and the old
// dice stay.
long CCrapsClientTable::GetDices(long* found)
{
    static const char* const kWho = "CCrapsClientTable::GetDices: ";
    *found = 0;
    bool taken = false;
    if (!TakePacket("JzDices", &taken))
        return 0;
    if (!taken)
        return 1;
    CKCBL& packet = *tableNode->GetRecvKCBL();
    long d[2] = {};
    long seat = -1;
    long use[2] = {};
    long style = -1;
    long paths[2] = {};
    long ok = 1;
    Rewind(packet);
    if (!packet.GetItem("JzDices", KLONG, &d[0], KLONG, &d[1], KEND) || d[0] < 1 || d[0] > 6 || d[1] < 1 || d[1] > 6)
        ok = xErrorf("%s Unable to get dices", kWho);
    Rewind(packet);
    if (ok && !packet.GetItem("Shooter", KLONG, &seat, KEND))
        ok = xErrorf("%s Unable to get currShooter", kWho);
    Rewind(packet);
    if (ok && !packet.GetItem("UseDice", KLONG, &use[0], KLONG, &use[1], KEND))
        ok = xErrorf("%s NewItem 'UseDice' failed", kWho);
    Rewind(packet);
    if (ok && (!packet.GetItem("ShootStyle", KLONG, &style, KEND) || style < 0 || style >= kJzShootStyles))
        ok = xErrorf("%s NewItem 'ShootStyle' failed", kWho);
    Rewind(packet);
    if (ok && (!packet.GetItem("DicePath", KLONG, &paths[0], KLONG, &paths[1], KEND) || paths[0] < 0 || paths[1] < 0))
        ok = xErrorf("%s NewItem 'DicePath' failed", kWho);
    tableNode->RecvVIVUFree();
    if (!ok)
        return 0;
    dice[0] = d[0];
    dice[1] = d[1];
    diceTotal = d[0] + d[1];
    // A new throw: the last roll's line goes.
    m_outcomeText.clear();
    shooter = seat;
    throwStyle = style;
    dicePaths[0] = paths[0];
    dicePaths[1] = paths[1];
    std::fill(std::begin(shooterMarks), std::end(shooterMarks), 0);
    // With a point on, the call also names it. Samples that name a total are numbered total - 2,
    // as in CallSequence, so point 6 plays sample 4.
    if (comeOut || point == 0)
        StartSequence({ kJzSampleDiceOut });
    else
        StartSequence({ kJzSampleDiceOut, kJzSamplePointIs, point - 2 });
    Announce(kDiceOutText);
    BeginAnimation(kJzAnimServe);
    // No chips may be placed from here on; ZeroTable has the panel check its chip buttons again
    // for the next round.
    if (panel)
        panel->DisableChipButtons();
    *found = 1;
    return 1;
}

// Takes the win tables of the seats and the new point. A seat is checked completely before its
// record is written, but seats read before a bad chunk keep their new data. found and the point
// change only when the whole packet was good.
long CCrapsClientTable::GetWin(long* found)
{
    *found = 0;
    if (!tableNode->IsDataAvailable())
        return 1;
    if (!tableNode->RecvVIVUPacket())
        return xErrorf("%s", "Recv VIVU Packet failed!");
    CKCBL& packet = *tableNode->GetRecvKCBL();
    if (!Holds(packet, "Point")) {
        tableNode->RecvVIVUFree();
        return 1;
    }
    Rewind(packet);
    long ok = 1;
    for (;;) {
        long seat = -1;
        unsigned long id = 0;
        if (!RecvEnterPlayerData(tableNode, &seat, &id, "JzPlayerWin")) {
            ok = xErrorf("%s", "Unable to enter player data");
            break;
        }
        if (seat == -1)
            break;
        double win = 0;
        double loose = 0;
        double table[kJzPositions] = {};
        packet.FirstItem();
        if (seat < 0 || seat >= kJzSeats)
            ok = xErrorf("%s", "Wrong data! (1)");
        else if (!packet.GetItem("WinAmount", KDOUBLE, &win, KEND) || !std::isfinite(win) || win < 0)
            ok = xErrorf("%s", "Wrong data! (1)");
        else if (packet.FirstItem(),
            !packet.GetItem("LooseAmount", KDOUBLE, &loose, KEND) || !std::isfinite(loose) || loose < 0)
            ok = xErrorf("%s", "Wrong data! (2)");
        else if (!ReadTable(packet, "Table", "TableLen", true, table))
            ok = xErrorf("%s", "CCrapsClientTable::GetWin: Couldn't get all win positions");
        RecvExitPlayerData(tableNode);
        if (!ok)
            break;
        CCrapsClientPlayer& record = jzPlayers[seat];
        record.winAmount = win;
        record.looseAmount = loose;
        // Two copies are kept because DigestWins changes wins, while receivedWins stays as it
        // arrived.
        std::copy(std::begin(table), std::end(table), record.wins);
        std::copy(std::begin(table), std::end(table), record.receivedWins);
        if (!packet.NextItem(0))
            break;
    }
    long newPoint = 0;
    if (ok) {
        Rewind(packet);
        if (!packet.GetItem("Point", KLONG, &newPoint, KEND)
            || (newPoint != 0 && CCrapsRules::PointOffset(newPoint) < 0))
            ok = xErrorf("%s", "Unable to get the Point");
    }
    tableNode->RecvVIVUFree();
    if (!ok)
        return 0;
    // The settlement still needs the point the dice were thrown on: EndSettlement passes it to
    // NextComeOut after point already holds the new one.
    previousPoint = point;
    point = newPoint;
    *found = 1;
    return 1;
}

// Works out the come-out flag for the next roll. In a come-out, a 6 sets a point and gives 0,
// while an 11 keeps 1. With point 6 on, a 6 or a 7 leads back to 1, and a 5 leaves 0.
long CCrapsClientTable::NextComeOut(long total, long before, long flag)
{
    const bool decision = total == 2 || total == 3 || total == 7 || total == 11 || total == 12;
    if (!decision && flag == 1)
        return 0;
    if (total == 7 || (total == before && flag == 0))
        return 1;
    return flag;
}

// Brings both path numbers into 0 to pathCount - 1 and keeps the dice off the same path. With 5
// paths, 7 and 2 both become 2, and the second die then moves to 3. Adding the count before the
// second remainder makes negative numbers work too: -1 becomes 4. A single path has to serve both
// dice.
void CCrapsClientTable::OwnPaths(long* paths, long pathCount)
{
    if (pathCount <= 0)
        return;
    paths[0] = ((paths[0] % pathCount) + pathCount) % pathCount;
    paths[1] = ((paths[1] % pathCount) + pathCount) % pathCount;
    if (paths[0] == paths[1])
        paths[1] = (paths[1] + 1) % pathCount;
}

// Picks the sample numbers of the call from the total, the come-out flag and whether the point was
// made. A 3 and 3 on point 6 gives 33, 4, 25, 27, 4; a 4 and 2 in the come-out gives 24 and 23 in
// the middle instead: 4, 24, 4, 23, 4. A total outside 2 to 12 gives no samples.
std::vector<long> CCrapsClientTable::CallSequence(long die1, long die2, long flag, long thePoint)
{
    const long t = die1 + die2;
    const bool c = flag != 0;
    // A point counts as made only outside the come-out, so p and c are never both true below.
    const bool p = !c && t == thePoint;
    const long e = die1 == die2 ? 25 : 24;
    const long n = t - 2; // the sample that names the total
    switch (t) {
    case 2:
    case 3:
        return { n, 16, n, c ? 17L : 18L, t == 2 ? 19L : 21L, t == 2 ? 20L : 22L };
    case 4:
    case 10:
        if (p)
            return { 33, n, e, 27, n };
        if (c)
            return { n, e, n, 23, n };
        return { n, e, n };
    case 5:
    case 9:
        if (p)
            return { 33, n, 27, n };
        if (c)
            return { n, t == 5 ? 26L : 30L, n, 23, n };
        return { n, t == 5 ? 26L : 30L, n };
    case 6:
    case 8:
        if (p)
            return { 33, n, e, 27, n };
        return { n, e, n, c ? 23L : 26L, n };
    case 7:
        if (c)
            return { 5, 27, 5 };
        return { 29, 17, 28 };
    case 11:
        return { 31, 9, c ? 27L : 32L, 31, 9 };
    case 12:
        return { 10, 16, 10, 18, 21, 20 };
    default:
        return {};
    }
}

// --- animation states -------------------------------------------------------------

long CCrapsClientTable::AnimHandler()
{
    // In a window a settlement step runs once a pass; without one nothing
    // moves and each step runs through at once.
    const auto run = [this](long (CCrapsClientTable::*step)()) {
        if (m_window)
            return (this->*step)();
        // Ends because without a window no chips are in flight, so each call moves the step on
        // until it answers 1.
        while (!(this->*step)()) { }
        return 1L;
    };
    // Three chains run here. The stick stands alone before the question to the shooter; serve,
    // throw and call follow each other for the dice; digest, puck, losses, wins, come and don't
    // come settle the roll. A state moves on through BeginAnimation, and the last one of a chain
    // ends the animation.
    switch (animating) {
    case kJzAnimStick: {
        // The stick takes the last throw's dice away before the new shooter
        // is asked.
        if (m_window && !m_window->View()->StickStep())
            return 1;
        std::fill(std::begin(shooterMarks), std::end(shooterMarks), 0);
        // Both small dice stand at the shooter's seat.
        shooterMarks[shooter] = 3;
        UpdateCashTexts();
        if (playerConnection[shooter]->playerId == playerId) {
            // With the pass option the refusal goes out at once. answerSent then stops GameHandler
            // from sending a second answer, and the question is not shown.
            if (Option(kJzOptionPassDice)) {
                shootResponse = 0;
                answerSent = 1;
                SendShootState("ShootResponce", 0);
            } else {
                shooterAsked = 1;
            }
        }
        return EndAnimation();
    }
    case kJzAnimServe:
        // Dice of the last throw that still lie are taken away first.
        if (m_window && !m_window->View()->StickStep())
            return 1;
        // The paths are wrapped to the count of this style before the throw begins. GetDices has
        // already made sure that throwStyle is a valid index.
        OwnPaths(dicePaths, pathCounts[throwStyle]);
        if (m_window)
            m_window->BeginThrow();
        BeginAnimation(kJzAnimThrow);
        return 1;
    case kJzAnimThrow:
        // In a window the dice fly until both rest.
        if (!m_window || m_window->ThrowStep())
            BeginAnimation(kJzAnimCall);
        return 1;
    case kJzAnimCall: {
        // The point is still the one the dice were thrown on.
        const long code = CCrapsRules::GetRollCode(dice[0], dice[1]);
        // Chooses between three groups of texts: a come-out roll, a point that was made, or
        // another roll on a point. This relies on comeOut and point still being those of the
        // throw. Without a text for the roll code, the dealer says nothing and just the samples
        // play.
        const long first = comeOut ? kJzStringCallComeOut : diceTotal == point ? kJzStringCallMade : kJzStringCallPoint;
        if (const char* call = Text(first + code, nullptr)) {
            AddDealerMessage(call);
            Announce(call);
        }
        StartSequence(CallSequence(dice[0], dice[1], comeOut, point));
        return EndAnimation();
    }
    case kJzAnimDigest:
        TakeRollOutcome();
        for (CCrapsClientPlayer& record : jzPlayers) {
            // The seat's text comes before the digest, because DigestWins turns returned bets into
            // positive wins and RollResult would then count them as decided.
            seatTexts[record.seat] = SeatResultText(record);
            record.DigestWins(dice[0], dice[1]);
        }
        BeginAnimation(kJzAnimPuck);
        return 1;
    case kJzAnimPuck:
        if (PuckStep(1))
            BeginAnimation(kJzAnimLosses);
        return 1;
    // Losses leave the layout before wins are paid, and the come bets move last. By then the come
    // points have been cleared of decided bets, so a moved bet is not mixed with them.
    case kJzAnimLosses:
        if (run(&CCrapsClientTable::CollectLosses))
            BeginAnimation(kJzAnimWins);
        return 1;
    case kJzAnimWins:
        if (run(&CCrapsClientTable::PayWins))
            BeginAnimation(kJzAnimCome);
        return 1;
    case kJzAnimCome:
        if (run(&CCrapsClientTable::MoveComeBets))
            BeginAnimation(kJzAnimDontCome);
        return 1;
    case kJzAnimDontCome:
        if (!run(&CCrapsClientTable::MoveDontComeBets))
            return 1;
        return EndSettlement();
    default:
        return EndAnimation();
    }
}

// Prepares the line about the player's own result but holds it back in m_pendingOutcome, so that
// it does not give the result away while chips still move. Someone without a seat, or without a
// decided bet, gets no line.
void CCrapsClientTable::TakeRollOutcome()
{
    const long seat = OwnSeat();
    double net = 0;
    if (seat < 0 || !jzPlayers[seat].RollResult(&net)) {
        m_pendingOutcome.clear();
        return;
    }
    // Each roll that decides a bet of the player is a round of its own.
    m_rollOutcome.RoundStarts(0.0, true);
    m_rollOutcome.RoundEndsBy(net);
    CTranslate money;
    money.SetCurrency(Text(kJzStringCurrency, "$%s"));
    CRoundOutcome::TTexts texts;
    // The built-in texts serve as fallback when the window has none of its own.
    texts.won = Text(kJzStringOutcome, texts.won);
    texts.lost = Text(kJzStringOutcome + 1, texts.lost);
    texts.push = Text(kJzStringOutcome + 2, texts.push);
    m_pendingOutcome = m_rollOutcome.Text(money, texts);
}

long CCrapsClientTable::EndSettlement()
{
    // The roll's line once its chips have moved.
    m_outcomeText = m_pendingOutcome;
    m_pendingOutcome.clear();
    shownDice[0] = dice[0];
    shownDice[1] = dice[1];
    shownSum = diceTotal;
    // previousPoint is used because GetWin has already replaced point. The flag changes this late
    // so that the dice call still saw the come-out state of the throw.
    comeOut = NextComeOut(diceTotal, previousPoint, comeOut);
    UpdateCashTexts();
    // An open status window shows the roll just settled.
    if (statusState == kJzStatusShown)
        statusState = kJzStatusFill;
    return EndAnimation();
}
