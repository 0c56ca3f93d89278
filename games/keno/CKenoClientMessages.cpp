// The keno client table: the server's messages (a seat's record, the own
// window hidden or shown, the round's draw) and the presentation of a draw
// on the sign with the end of a play.
#include "CKenoClient.h"

#include "CKenoClientView.h"

#include "common/core/xMoney.h"
#include "common/game/xGamePacket.h"
#include "common/options/CTranslate.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekit/gui/CResData.h"
#include "corekit/xClock.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"
#include "xKenoClientMessages.h"
#include "xKenoClock.h"

namespace {

constexpr const char* kWho = "CKenoClient::ProcessIncomingData:";

} // namespace

long CKenoClient::GameHandler()
{
    if (!ProcessIncomingData())
        return xErrorf("%s", "CKenoClient::GameHandler: Unable to recieve deal data.");
    PresentationPass(static_cast<uint32_t>(xGetTime()));
    return 1;
}

long CKenoClient::AnimHandler()
{
    // The draw is shown from the game handler, which keeps taking the
    // server's messages meanwhile; before the table is joined only the
    // sign's steps run.
    PresentationPass(static_cast<uint32_t>(xGetTime()));
    return 1;
}

// --- incoming -------------------------------------------------------------------------

long CKenoClient::ProcessIncomingData()
{
    if (!xTakeGamePacket(tableNode))
        return 1;
    CKCBL& packet = *tableNode->GetRecvKCBL();
    long ok = 1;

    // A seat's record: public (every client), private (this client's own
    // cash, or the records it asked for), or both for the same seat.
    TQkSeatRecord publicRecord;
    TQkSeatRecord privateRecord;
    long publicSeat = -1;
    long privateSeat = -1;
    {
        xRewindPacket(packet);
        long seat = -1;
        unsigned long id = 0;
        if (!xRecvEnterPlayerChunk(packet, kChunkPlayerData, "QkPlayerChange", &seat, &id)) {
            ok = xErrorf("%s Failed to exit player data.", kWho);
        } else if (seat != -1) {
            // A section whose id is not its seat's player is passed over.
            if (seat >= 0 && seat < kQkSeats && id == playerConnection[seat]->playerId && id != 0) {
                ok = xQkReadSeatRecord(packet, &publicRecord);
                publicSeat = seat;
            }
            packet.ExitChunk();
        }
    }
    if (ok) {
        xRewindPacket(packet);
        long seat = -1;
        unsigned long id = 0;
        if (!xRecvEnterPlayerChunk(packet, kChunkPrivatePlayerData, "QkPlayerChange", &seat, &id)) {
            ok = xErrorf("%s Failed to exit private player data.", kWho);
        } else if (seat != -1) {
            long recordSeat = -1;
            long recordId = -1;
            if (id == playerId && packet.GetItem("QkPlayer", KLONG, &recordSeat, KLONG, &recordId, KEND)
                && recordSeat >= 0 && recordSeat < kQkSeats && recordId != -1 && recordId != 0
                && static_cast<unsigned long>(recordId) == playerConnection[recordSeat]->playerId) {
                ok = xQkReadSeatRecord(packet, &privateRecord);
                privateSeat = recordSeat;
            }
            packet.ExitChunk();
        }
    }
    if (ok && privateSeat >= 0) {
        // The public record of the same seat carries the sound for all.
        if (privateSeat == publicSeat && privateRecord.sound == kQkSoundNone)
            privateRecord.sound = publicRecord.sound;
        ok = TakeSeatRecord(privateSeat, privateRecord);
    } else if (ok && publicSeat >= 0) {
        ok = TakeSeatRecord(publicSeat, publicRecord);
    }
    if (ok)
        ok = ReadHideShow();
    if (ok)
        ok = ReadDraw();
    tableNode->RecvVIVUFree();
    return ok;
}

long CKenoClient::TakeSeatRecord(long seat, const TQkSeatRecord& in)
{
    if (seat < 0 || seat >= kQkSeats)
        return xErrorf("%s No seat %ld for a seat record.", kWho, seat);
    CKenoPlayer& record = records[seat];
    const bool own = IsOwnSeat(seat);
    // A round's win is what it added to the play's winnings.
    const double wonBefore = in.playTimes < record.playTimes ? record.totalWon : 0.0;
    // A draw of the player's own play: one round less to play, its stake
    // (the rest of the play's stake went down by it) against its win.
    if (own && !IsReplaying() && record.playTimes > 0 && in.playTimes + 1 == record.playTimes) {
        const double stake = xCents(record.bet - in.bet);
        m_drawOutcome.RoundStarts(0.0, stake > 0);
        m_drawOutcome.RoundEndsBy(xCents(in.totalWon - wonBefore) - stake);
        CTranslate money;
        CResData* script = m_view ? m_view->Script() : nullptr;
        const char* currency = script ? script->GetResString(kQkCurrencyString, nullptr) : nullptr;
        money.SetCurrency(currency ? currency : "$%s");
        m_pendingOutcome = m_drawOutcome.Text(money, script, kQkOutcomeStrings);
    }
    if (static_cast<size_t>(seat) < seatMoney.size() && (in.cash >= 0 || !own))
        seatMoney[static_cast<size_t>(seat)] = in.cash;
    record.hits.SetFromArray(in.hits.data(), static_cast<unsigned long>(in.hits.size()));
    // This message settled the seat's last round.
    const bool lastRound = IsReplaying()
        ? in.playTimes == 0
        : record.playTimes == 1 && record.bet > 0 && in.playTimes == 0 && in.bet == 0;
    record.playTimes = in.playTimes;
    if (!record.SetCorrectNumbers(in.correct))
        return xErrorf("%s Unable to set correct numbers.", kWho);
    record.won = in.won ? 1 : 0;
    record.bet = in.bet;
    record.totalBet = in.totalBet;
    record.totalWon = in.totalWon;
    // An idle player's own picks and stake stay as he set them: the echo of
    // an earlier change must not undo a later one.
    if (!(own && in.playTimes == 0 && replayEnded)) {
        if (!record.SetNumbers(in.numbers))
            return xErrorf("%s Unable to set numbers.", kWho);
        record.valueIndex = in.valueIndex;
    }
    // The play's end waits for its last draw to be shown whole.
    if (own && lastRound)
        m_roundEndPending = true;
    UpdateCashTexts();
    if (in.sound == kQkSoundWon) {
        PlaySeatSample(seat, kQkSampleWon);
        if (!IsReplaying()) {
            ++winsTold[seat];
            lastWin[seat] = xCents(in.totalWon - wonBefore);
        }
    } else if (in.sound == kQkSoundHits)
        PlaySeatSample(seat, kQkSampleHits);
    if (own) {
        if (in.sound == kQkSoundPlay)
            PlayResultSample(kQkResultPlayed);
        if (in.sound == kQkSoundWon)
            PlayResultSample(kQkResultWon);
        if (lastRound)
            PlayResultSample(kQkResultLastRound);
    } else if (in.sound >= 0 && in.sound <= kQkSoundPlay) {
        PlaySeatSample(seat, in.sound);
    }
    return 1;
}

long CKenoClient::ReadHideShow()
{
    CKCBL& packet = *tableNode->GetRecvKCBL();
    xRewindPacket(packet);
    long seat = -1;
    unsigned long id = 0;
    if (!xRecvEnterPlayerChunk(packet, kChunkPrivatePlayerData, "QkHideShowPlayer", &seat, &id))
        return xErrorf("%s Failed to exit private player data (QKHIDESHOWPLAYER).", kWho);
    if (seat == -1)
        return 1;
    bool show = true;
    const bool read = packet.GetItem("QkShow", KBOOL, &show, KEND) != 0;
    packet.ExitChunk();
    if (!read)
        return xErrorf("%s Unable to get 'QKSHOW'.", kWho);
    if (IsOwnSeat(seat) && id == playerId)
        ownShown = show;
    return 1;
}

long CKenoClient::ReadDraw()
{
    bool found = false;
    unsigned long round = 0;
    CKenoNumbers draw;
    if (!xQkReadWinNumbers(*tableNode->GetRecvKCBL(), &found, &round, &draw))
        return 0;
    if (!found)
        return 1;
    tableNumbers.CopyFrom(draw);
    roundNumber = round;
    // The last draw's line goes as the next is drawn.
    m_outcomeText.clear();
    // The hits a seat holds are the earlier draw's: a seat that plays this
    // one gets its new hits with its record, one that does not gets no
    // record and would show the old hits against the new draw.
    for (CKenoPlayer& record : records)
        if (!record.IsPlaying())
            record.ClearCorrectNumbers();
    const long seat = OwnSeat();
    if (seat >= 0)
        records[seat].presentationReady = 0;
    // A draw that comes while the last is still being shown takes its
    // place: the client catches up instead of failing. A play whose last
    // draw that was ends here, or a sign too slow for its table would never
    // give the player his window back.
    if (m_roundEndPending) {
        m_roundEndPending = false;
        m_roundEndWaiting = true;
        m_roundEndAt = static_cast<uint32_t>(xGetTime()) + times.waitRoundEnd;
    }
    if (!presentation.NewDraw(static_cast<long>(round), draw))
        return xErrorf("%s Failed to get 'QKWINNUMBERS' item.", kWho);
    return 1;
}

// --- presentation ---------------------------------------------------------------------

void CKenoClient::PresentationPass(uint32_t now)
{
    TQkPresentationView view;
    view.stopBall = [this] { signBallRunning = false; };
    view.ballStopped = [this] { return !signBallRunning; };
    view.setSignState = [this](unsigned long index, long state) {
        if (index < kQkNumbers)
            sign[index] = state;
        // The reveal's sample sounds once a draw, with its first number;
        // the caller says each number as it lights.
        if (state == CKenoSignSteps::kStateDrawn && m_revealSounded != presentation.Round()) {
            m_revealSounded = presentation.Round();
            PlayResultSample(kQkResultReveal);
        }
        if (state == CKenoSignSteps::kStateDrawn && index < kQkNumbers && !IsReplaying()) {
            samplesPlayed.push_back({ kQkContainerCalls, static_cast<long>(index) });
            if (m_view)
                m_view->PlaySample(kQkContainerCalls, static_cast<long>(index));
        }
    };
    view.showRound = [this](long round) { signRound = xQkRoundText(formats, round); };
    view.shown = [this](long round) { PresentationDone(round); };
    if (presentation.State() == CKenoPresentation::kStopBall)
        drawSampleLooping = false;
    // A quick table's draw is shown quicker, so that its board stands long
    // enough to be read before the next one.
    presentation.Step(now, CKenoPresentation::FitToPeriod(times.sign, uint64_t { roundSpeed } * 1000), view);

    if (m_roundEndPending && presentation.State() == CKenoPresentation::kIdle) {
        m_roundEndPending = false;
        m_roundEndWaiting = true;
        m_roundEndAt = now + times.waitRoundEnd;
    }
    if (m_roundEndWaiting && xQkReached(now, m_roundEndAt)) {
        m_roundEndWaiting = false;
        const long seat = OwnSeat();
        if (seat >= 0) {
            records[seat].ClearCorrectNumbers();
            ownShown = true;
        }
    }
}

void CKenoClient::PresentationDone(long round)
{
    // The draw has been shown whole: now the player's line tells it.
    if (!m_pendingOutcome.empty()) {
        m_outcomeText = m_pendingOutcome;
        m_pendingOutcome.clear();
    }
    shownRound = round;
    ++drawsShown;
    TogglePan();
    drawSampleLooping = true;
    signBallRunning = true;
    const long seat = OwnSeat();
    if (seat < 0)
        return;
    records[seat].presentationReady = 1;
    // The play-for-real reminder counts the rounds the player played, not
    // the draws he watched.
    if (records[seat].IsPlaying() || m_roundEndPending)
        CheckMaxRound();
    if (SendPresentationReadyToServer())
        ++readiesSent;
}
