// The caribbean stud client table: set-up, the game states of the round, its
// readers and the decision.
#include "CCaribbeanPokerClientTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "CCaribbeanPokerClientView.h"
#include "common/options/COptions.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/client/CClientCreateTable.h"
#include "common/table/client/xTableInfoPeek.h"
#include "common/table/panel/CPanel.h"
#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CProgress.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CStatic.h"
#include "corekit/win/CMilesMusic.h"
#include "corekit/win/CSampleContainer.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CTimeDiffClient.h"
#include "feltview/C3DMove.h"
#include "feltview/C3DMoveList.h"
#include "feltview/CCamera.h"
#include "feltview/CCardTable.h"
#include "feltview/CObject.h"

namespace {

// Searching and reading move the packet's place, so a fresh look at the whole packet has to go
// back to the first item of the main chunk.
void Rewind(CKCBL& packet)
{
    packet.MainChunk();
    packet.FirstItem();
}

// Leaves the packet's place at the item it found; callers rewind before they read values.
bool Holds(CKCBL& packet, const char* keyword)
{
    Rewind(packet);
    return packet.FindItem(keyword) != 0;
}


} // namespace

CCaribbeanPokerClientTable::CCaribbeanPokerClientTable()
    : cardTable(std::make_unique<CCardTable>())
{
    // The records 0 to kVqSeats - 1 are the seats and the last one is the dealer. Each keeps a
    // pointer to this table.
    for (long record = 0; record <= kVqSeats; ++record)
        vqPlayers[record].Bind(this, record, record == kVqDealer ? 1 : 0);
}

CCaribbeanPokerClientTable::~CCaribbeanPokerClientTable()
{
    // The timers go first, so that no tick reaches a table that is being taken down.
    RemoveAllTimers();
    // The records' pockets are the card table's.
    for (CCaribbeanPokerClientPlayer& record : vqPlayers)
        record.BindPocket(nullptr);
    // The loose cards are released while the card table still exists.
    m_flying.reset();
    m_discarded.reset();
    cardTable->RemoveAllPolygons();
}

long CCaribbeanPokerClientTable::CreatePlayerGame(long seat, unsigned long)
{
    if (seat >= 0 && seat < kVqSeats)
        vqPlayers[seat].ResetSeat();
    return 1;
}

long CCaribbeanPokerClientTable::DeletePlayerGame(long seat)
{
    if (seat >= 0 && seat < kVqSeats)
        vqPlayers[seat].ResetSeat();
    return 1;
}

// --- set-up ---------------------------------------------------------------------------

long CCaribbeanPokerClientTable::ClientInit()
{
    // The order of set-up matters: the script fills tableData, which the jackpot counter, the
    // window and the card table then use, and the camera comes last because it places things on
    // all of them.
    pressFlag = 0;
    // The second chip is chosen at the start.
    currentChip = kVqChipValues[1];
    betsChanged = 0;
    cameraView = 2;
    // Binding again clears the records, so a repeated set-up starts without bets or cards.
    for (long record = 0; record <= kVqSeats; ++record)
        vqPlayers[record].Bind(this, record, record == kVqDealer ? 1 : 0);
    // Built-in wording, in pairs around the amount. A table with a script replaces it in
    // ReadTexts; a bot's table keeps it.
    limitTexts.SetTexts("Your bet is below the table's minimum of ", ".", "Your bet is above the table's maximum of ",
        ".", "You do not have enough money for this bet: you have ", ".");
    if (!AddTimer(kVqPopupTick))
        return xErrorf("%s", "CCaribbeanPokerClientTable::ClientInit: the timer cannot start");
    // A table with a screen shows itself from its script; a bot's plays
    // without a window on the script's defaults.
    const bool gui = !botMode && glb && glb->activeScreen;
    if (gui && !LoadScript())
        return 0;
    // Has to follow LoadScript, which may replace the settings held in tableData.
    long counter = InitJackpotCounter(tableData.serverUpdateInterval, tableData.counterSteps, tableData.scrollInterval,
        tableData.scrollText.c_str());
    if (counter && m_script && !m_script->GetFont("scrollWFont"))
        counter = xErrorf("%s", "CVzMachineClientTable::ClientInitJPCounter(), unable to find font!");
    if (!counter)
        return xErrorf("%s", "CCaribbeanPokerClientTable::ClientInit(), unable to init jackpot counter!");
    // Needs the scrollInterval that InitJackpotCounter has just checked and stored; it sets the
    // first scroll timer from it.
    InitScrollText();
    // The creator of a table picks its options in this game's options window.
    if (tableCreator)
        tableCreator->SetOptionsFile(kVqOptionsScript);
    if (gui && !InitWindow())
        return 0;
    // The card table (with its pictures when there is a window) and the
    // moves of its cards; then the view of the middle seat.
    if (gui)
        SetCameraFOV(tableData.hfov, tableData.vfov);
    if (!InitCardTable())
        return xErrorf("%s", "CCaribbeanPokerClientTable::ClientInit: InitCardTable failed");
    if (!SetupMoves())
        return xErrorf("%s", "CCaribbeanPokerClientTable::ClientInit: SetupMoves failed");
    cameraView = -1;
    // Comes last, since it moves the card table's camera, places the window's controls and chips,
    // and draws the bets.
    if (!SetCameraPosition(2))
        return xErrorf("%s", "CCaribbeanPokerClientTable::ClientInit: SetCameraPosition failed");
    return 1;
}

long CCaribbeanPokerClientTable::LoadScript()
{
    // The table owns the script from here on; ExitWindow deletes it, also when the loading below
    // fails.
    m_script = new CResData;
    if (!m_script->Load(kVqMainScript))
        return xErrorf("%s", "CCaribbeanPokerClientTable::ClientGUIInit: Couldn't load res");
    ReadTexts();
    if (!xVqReadTableData(*m_script, &tableData))
        return xErrorf("%s", "CCaribbeanPokerClientTable::ClientInit: ClientGetParams failed");
    maxNumHands = tableData.maxNumHands;
    moveDelay = tableData.moveDelay;
    jpCoinDelay = tableData.coinDelay;
    // A negative value means the script sets none, and the setter is not called.
    if (tableData.maxRoundsBeforeMsg >= 0)
        SetMaxRoundMsgData(tableData.maxRoundsBeforeMsg);
    if (tableData.cashierMsgTime >= 0)
        SetDepositMsgData(tableData.cashierMsgTime);
    // The translator keeps the pattern by reference: the table's copy
    // outlives the script.
    if (const char* pattern = m_script->GetResString(10800, nullptr)) {
        // Without this string no currency pattern is set here.
        m_currencyPattern = pattern;
        translate.SetCurrency(m_currencyPattern.c_str());
    }
    return 1;
}

// Replaces the built-in texts with those of the script. Call it after the script is loaded.
void CCaribbeanPokerClientTable::ReadTexts()
{
    // A string missing from the script leaves the default in place.
    const auto text = [this](long id, std::string* out) {
        if (const char* value = m_script->GetResString(id, nullptr))
            *out = value;
    };
    text(10200, &texts.tableShown);
    text(10208, &texts.idleBefore);
    text(10209, &texts.idleAfter);
    text(10215, &texts.idleAfterOne);
    text(10210, &texts.mayNotLeave);
    text(10211, &texts.winMessage);
    text(10212, &texts.counterShort);
    text(10213, &texts.counterLong);
    text(10214, &texts.warning);
    text(10220, &texts.infoAnte);
    text(10221, &texts.infoAnteTo);
    text(10222, &texts.infoJackpot);
    text(10223, &texts.infoJackpotPays);
    text(10500, &m_helpUrl);
    text(10501, &m_helpError);
    // The ids follow the order of the call in ClientInit, the text before the amount and then the
    // text after it: 10205 with 10201 for the minimum, 10206 with 10202 for the maximum, 10207
    // with 10203 for too little money.
    limitTexts.SetTexts(m_script->GetResString(10205, nullptr), m_script->GetResString(10201, nullptr),
        m_script->GetResString(10206, nullptr), m_script->GetResString(10202, nullptr),
        m_script->GetResString(10207, nullptr), m_script->GetResString(10203, nullptr));
}

// Builds the window from the loaded script. A failure part way leaves m_gui false and what was
// built in its members, where ExitWindow finds and frees it.
long CCaribbeanPokerClientTable::InitWindow()
{
    static const char* const kWho = "CCaribbeanPokerClientTable::ClientInit:";
    m_tableDialog = new CDialog;
    if (!m_tableDialog->Create(m_script, kVqWindowTable, GuiCallback, 0, this))
        return xErrorf("%s", "CCaribbeanPokerClientTable::ClientGUIInit: Couldn't create dlg");
    if (!CreateChipStatics())
        return 0;
    // These two are not created here but handed to the panel with their window ids. The table
    // still owns them and deletes them in ExitWindow.
    m_decisionDialog = new CDialog;
    m_idleDialog = new CDialog;
    if (!panel || !panel->Init(m_script, this, 8, GuiCallback,
            { { kVqWindowIdle, m_idleDialog }, { kVqWindowDecision, m_decisionDialog } }, this))
        return xErrorf("%s panel->Init failed", kWho);
    // A call brings the stake to three antes, as SeatTotalBet counts it, so the cash check uses
    // the same factor.
    panel->SetMultiplyCheckForCashValue(3.0);
    panel->SetChipValues(kVqChipValues[0], kVqChipValues[1], kVqChipValues[2], kVqChipValues[3], kVqChipValues[4]);
    // The panel counts its chips from 1: chip 2 is kVqChipValues[1], the one ClientInit made
    // current.
    panel->SetCurrentChip(2);
    // The idle window waits out of sight until it is needed.
    long x = 0;
    // The script's own height is remembered before the window is moved down to 600; ViewPass
    // slides it back to that height.
    m_idleDialog->GetPos(x, m_idleY);
    m_idleDialog->SetPos(x, 600);
    InitSounds();
    m_view = new CCaribbeanPokerClientView(*this);
    if (!m_view->Init())
        return xErrorf("%s ClientLoadBitmaps failed", kWho);
    // Set last, because ViewPass and the pop-up take it as the sign that the whole window is
    // there.
    m_gui = true;
    return 1;
}

void CCaribbeanPokerClientTable::ExitWindow()
{
    // Cleared first, so that code asking for the window stops using it before its parts go.
    m_gui = false;
    delete m_samples;
    m_samples = nullptr;
    delete m_view;
    m_view = nullptr;
    ExitChipStatics();
    // The pointers are set to null through their addresses, so a second exit finds nothing left to
    // delete.
    for (CDialog** dialog : { &m_tableDialog, &m_decisionDialog, &m_idleDialog }) {
        if (*dialog) {
            (*dialog)->Destroy();
            delete *dialog;
            *dialog = nullptr;
        }
    }
    // The script goes after the dialogs that were made from it.
    delete m_script;
    m_script = nullptr;
    // The translator holds the pattern by reference and must let go of it before the table's copy
    // disappears.
    translate.SetCurrency(nullptr);
}

// Brings the window in line with the wanted states. Each state is compared with the one last
// applied, so a window move or a button change starts once per change and not on every tick.
long CCaribbeanPokerClientTable::ViewPass()
{
    if (!m_gui || !m_view)
        return 1;
    if (decisionShown != m_decisionWasShown && m_decisionDialog) {
        m_decisionWasShown = decisionShown;
        // OpenDecision and DecidePass only set decisionShown; the move happens here, to height 140
        // for shown and 600 for out of sight.
        panel->MoveWindow(m_decisionDialog, 310, decisionShown ? 140 : 600, 8);
    }
    if (idleShown != m_idleWasShown && m_idleDialog) {
        m_idleWasShown = idleShown;
        long x = 0;
        long y = 0;
        // The current x is read first so that the window moves only up or down.
        m_idleDialog->GetPos(x, y);
        panel->MoveWindow(m_idleDialog, x, idleShown == 1 ? m_idleY : 600, 8);
    }
    // A sent decision turns the buttons off even while buttonsEnabled is set, so the same turn
    // cannot be answered twice.
    const long enabled = buttonsEnabled && !decisionSent ? 1 : 0;
    if (enabled != m_buttonsWereEnabled && m_decisionDialog) {
        m_buttonsWereEnabled = enabled;
        for (long id : { kVqCtrlCall, kVqCtrlFold })
            enabled ? EnableBtn(m_decisionDialog, id) : DisableBtn(m_decisionDialog, id);
    }
    return m_view->Pass();
}

long CCaribbeanPokerClientTable::ClientExit()
{
    // The pop-up goes first, while the script and the table's copies of its lines still exist.
    HideInfoPopup();
    // The card table goes with its moves, pictures and the arrow; the
    // records keep their cards without a pocket.
    arrow.Exit();
    // Must come before cardTable->Exit, as the pockets belong to the card table; afterwards a
    // record changes only its own card list.
    for (CCaribbeanPokerClientPlayer& record : vqPlayers)
        record.BindPocket(nullptr);
    m_flying.reset();
    m_discarded.reset();
    cardTable->Exit();
    m_scratch.reset();
    m_gatherMove.reset();
    m_lists.clear();
    m_moves.clear();
    m_discardMask.reset();
    // ExitWindow runs after the card table has let go of its pictures and moves.
    ExitWindow();
    ExitScrollText();
    RemoveAllTimers();
    limitTexts.Exit();
    return 1;
}

long CCaribbeanPokerClientTable::ShowTableGUI(long show)
{
    // Kept even without a window, so the state is right for a table that has none.
    tableHidden = show ? 0 : 1;
    if (m_gui && panel && m_tableDialog)
        panel->ShowWithTable({ m_tableDialog }, show != 0);
    if (m_view) {
        m_view->SetDirty();
        if (show)
            m_view->ClearBelowTable();
    }
    // A restored table comes back without the greeting.
    if (show && !restoreMode)
        scrollHandler.AddMessage(texts.tableShown.c_str());
    return 1;
}

long CCaribbeanPokerClientTable::PlayButtonSound()
{
    PlaySample(kVqSampleButton);
    return 1;
}

void CCaribbeanPokerClientTable::PlaySample(long sample)
{
    // Nothing plays while the base replays a round.
    if (reconnecting)
        return;
    // Noted before the test for sound, so the list also fills on a table that stays silent.
    samplesPlayed.push_back(sample);
    if (m_samples)
        m_samples->Play(static_cast<unsigned long>(sample), 0, 0);
}

// Called again on each pass until the voice is done. Returning 1 without EndAnimation keeps the
// phase running; EndAnimation closes it.
long CCaribbeanPokerClientTable::VoicePass()
{
    // The voice of a hand: its samples one after another, or all at once
    // (noted, not heard) while the base replays a round or without sound.
    if (!m_samples || reconnecting) {
        for (long sample : sampleSequence) {
            // A negative entry ends the list, so entries behind it do not matter.
            if (sample < 0)
                break;
            PlaySample(sample);
        }
        // Empties the list by putting the end mark in its first place.
        sampleSequence[0] = -1;
        return EndAnimation();
    }
    StartVoiceSequence();
    // As long as this gives 0 the sequence is still playing.
    if (!m_samples->PlaySequence())
        return 1;
    // Lets StartVoiceSequence start the next hand's voice; left at 1, that voice would not be
    // started.
    m_sequenceStarted = 0;
    sampleSequence[0] = -1;
    return EndAnimation();
}

void CCaribbeanPokerClientTable::StartVoiceSequence()
{
    // m_sequenceStarted makes repeated calls harmless to a running sequence: VoicePass calls this
    // on every pass, but the samples are noted and started once.
    if (!m_samples || reconnecting || m_sequenceStarted)
        return;
    m_sequenceStarted = 1;
    for (long sample : sampleSequence) {
        if (sample < 0)
            break;
        samplesPlayed.push_back(sample);
    }
    m_samples->StartSequence(sampleSequence);
}

void CCaribbeanPokerClientTable::InitSounds()
{
    // Without the host's music object the table stays silent.
    if (!musicObj || !m_script)
        return;
    m_samples = new CSampleContainer(110);
    // Sample n has its file name in string 10000 + n, so sample 47 is string 10047. A missing
    // string leaves that sample unloaded.
    for (long sample = 0; sample < 48; ++sample)
        if (const char* file = m_script->GetResString(10000 + sample, nullptr))
            m_samples->Load(static_cast<unsigned long>(sample), file);
    // The container is new, so the player's sound option has to be applied to it once.
    OptionsChanged();
}

long CCaribbeanPokerClientTable::OptionsChanged()
{
    CClientTableBase::OptionsChanged();
    COptions* options = panel ? panel->GetOptions() : nullptr;
    bool soundOn = true;
    // Without the container, the options or a readable setting, the sound is left as it is.
    if (m_samples && options && options->GetBool(kOptionSoundOn, &soundOn))
        m_samples->Enable(soundOn ? 1 : 0);
    return 1;
}

void CCaribbeanPokerClientTable::DealerLine(const char* text)
{
    std::string line = "<Dealer> ";
    line += text ? text : "";
    // Every line is kept in chatLines, and shown as well when there is a window with a panel.
    chatLines.push_back(line);
    if (m_gui && panel)
        panel->UpdateChat(line.c_str());
}

CProgress* CCaribbeanPokerClientTable::TimeMeter()
{
    // The cast gives null when the control is missing or of another kind, so callers test the
    // result.
    return m_tableDialog ? dynamic_cast<CProgress*>(m_tableDialog->GetCtrl(kVqCtrlTimeMeter)) : nullptr;
}

long CCaribbeanPokerClientTable::SetRoundTimer(long totalMs, long elapsedMs)
{
    meterTotal = totalMs;
    meterValue = elapsedMs;
    if (CProgress* meter = TimeMeter()) {
        // The meter gets a range of at least 1, so a total of 0 does not leave it an empty range;
        // meterTotal keeps the value as given.
        meter->SetRange(0, totalMs > 0 ? totalMs : 1);
        meter->SetValue(elapsedMs);
    }
    return 1;
}

// Without the window or its control, as at a bot's table, the fixed kVqIdleTextSize stands in.
long CCaribbeanPokerClientTable::IdleTextSize()
{
    return m_idleDialog && m_idleDialog->GetCtrl(kVqCtrlIdleText) ? m_idleDialog->GetTextBufferSize(kVqCtrlIdleText)
                                                                  : kVqIdleTextSize;
}

void CCaribbeanPokerClientTable::SetIdleText(const char* text)
{
    char* buffer = m_idleDialog ? m_idleDialog->GetTextBuffer(kVqCtrlIdleText, 1) : nullptr;
    const long size = m_idleDialog ? m_idleDialog->GetTextBufferSize(kVqCtrlIdleText) : 0;
    // Writes straight into the control's buffer and cuts the text to its size; without a buffer
    // nothing happens.
    if (buffer && size > 0)
        std::snprintf(buffer, static_cast<size_t>(size), "%s", text);
}

void CCaribbeanPokerClientTable::ResetTimeMeter()
{
    meterValue = 0;
    if (CProgress* meter = TimeMeter())
        meter->SetValue(0);
}

long CCaribbeanPokerClientTable::HandleTimeLeft(long ms)
{
    // Warns once per decision time, below 5000 ms and only after RecvTimeOut has started the
    // timer. The flag stops a second warning on the next pass, and the next time-out packet clears
    // it.
    if (!warningGiven && timerStarted && ms < 5000) {
        PlaySample(kVqSampleWarning);
        warningGiven = 1;
        scrollHandler.AddMessage(texts.warning.c_str());
    }
    meterValue = ms;
    if (CProgress* meter = TimeMeter())
        meter->SetValue(ms);
    return 1;
}

long CCaribbeanPokerClientTable::MayLeave()
{
    long seats[kVqSeats] = {};
    // A negative result means there is no seat whose stake could hold the player back.
    if (GetIndex(seats) < 0)
        return 1;
    // The seat's jackpot bet counts too, so a stake in any of the player's seats is enough to
    // refuse.
    for (long seat = 0; seat < kVqSeats; ++seat)
        if (seats[seat] && vqPlayers[seat].SeatTotalBet(1) != 0)
            return 0;
    return 1;
}

long CCaribbeanPokerClientTable::ExitGame()
{
    if (!MayLeave()) {
        DealerLine(texts.mayNotLeave.c_str());
        // A refusal is an ordinary answer, not a failure, so the caller still gets 1.
        return 1;
    }
    return SendLeaveMsg();
}

double CCaribbeanPokerClientTable::GetClientPlayerTotalBet()
{
    const long seat = PlayerSeat();
    return seat < 0 ? 0.0 : vqPlayers[seat].SeatTotalBet(1);
}

long CCaribbeanPokerClientTable::FailGame(const char* text)
{
    return xErrorf("%s", text);
}

// --- the game states ------------------------------------------------------------------

long CCaribbeanPokerClientTable::GameHandler()
{
    // Set by the readers: 1 once a packet of the expected kind has been taken in.
    long found = 0;
    switch (gameState) {
    case VQSTARTPLAY:
        return StartRound();
    case VQGETCARD:
    case VQGETDEALERCARDS:
        if (!RecvCard(&found))
            return FailGame("CCaribbeanPokerClientTable::GameHandler: RecvCard failed");
        // The cards were only stored by RecvCard; the deal phase brings them to the table.
        if (found && packetPocket >= 0)
            BeginAnimation(kVqPhaseDeal);
        return 1;
    case VQOPENDECISION:
        return OpenDecision();
    case VQDECIDE:
        return DecidePass();
    case VQGETWIN:
        if (!RecvWins(&found))
            return FailGame("CCaribbeanPokerClientTable::GameHandler: RecvWins failed");
        if (found) {
            // kVqSeats is one past the last seat and stands for no seat deciding, which makes
            // DecidePass return at once.
            decidingSeat = kVqSeats;
            BeginAnimation(kVqPhaseSettleNext);
        }
        return 1;
    case VQGETTIMEOUTTIME:
        if (!RecvTimeOut(&found))
            return FailGame("CCaribbeanPokerClientTable::GameHandler: RecvTimeout failed");
        // With real money at stake and under 5000 ms left, the client leaves the table rather than
        // play on; a replayed or restored round is exempt, as its time may have passed already.
        if (found && TimeLeft() < 5000 && realMoney && !reconnecting && !restoreMode) {
            SendLeaveMsg();
            return FailGame("CCaribbeanPokerClientTable::GameHandler: Time Out Time too low... Crashing");
        }
        return 1;
    case VQALLDECIDED:
        // The folds are handled one by one from the start of the count.
        foldCounter = 0;
        BeginAnimation(kVqPhaseFolds);
        return 1;
    case VQPLAYERSTATUS:
        if (!RecvTurn(&found))
            return FailGame("CCaribbeanPokerClientTable::GameHandler: RecvBets failed");
        if (found) {
            betsChanged = 1;
            DrawSeatChips(0, 0);
        }
        return 1;
    case VQNOPLAYERSCLEARDEALER:
        // The dealer's cards are cleared in steps, counted from 0.
        m_clearStep = 0;
        BeginAnimation(kVqPhaseGatherDealer);
        return 1;
    default:
        return 1;
    }
}

long CCaribbeanPokerClientTable::StartRound()
{
    for (long seat = 0; seat < kVqSeats; ++seat) {
        // The shown cash is the seat's money less its whole stake: 100 with an ante of 5 and a
        // jackpot bet of 1 shows 94. RecvTurn takes off the call later.
        displayedCash[seat] = SeatMoney(seat);
        const double stake = vqPlayers[seat].SeatTotalBet(1);
        if (stake > 0) {
            displayedCash[seat] -= stake;
            vqPlayers[seat].liveMoney = 0;
        }
    }
    roundRunning = 1;
    OutcomeRoundStarts();
    ResetTimeMeter();
    if (HaveSlot()) {
        long view = 0;
        // Runs downwards and stops at the first match, so of several own seats the highest with
        // slot status 1 and icon flag 4 clear gives the view. Without a match the view is 0.
        for (long seat = kVqSeats - 1; seat >= 0; --seat) {
            if (IsOwnSeat(seat) && slotStatus[static_cast<size_t>(seat)] == 1
                && !(iconFlags[static_cast<size_t>(seat)] & 4)) {
                view = seat;
                break;
            }
        }
        // The camera is set only on a change, since that also rebuilds the arrow and moves the
        // controls.
        if (view != cameraView && !SetCameraPosition(view))
            return FailGame("CCaribbeanPokerClientTable::GameHandler: SetCameraPosition failed");
    }
    if (m_gui && panel) {
        panel->DisableChipButtons();
        panel->SwitchScrollAndBet(0);
    }
    // A decision left over from the last round must not be sent in this one.
    pendingDecision = kVqActionNone;
    foldCounter = 0;
    // No seat decides until OpenDecision picks one.
    decidingSeat = kVqSeats;
    buttonsEnabled = 0;
    // The two card backs take turns from round to round; the last round's
    // discards went back to the deck.
    m_discarded.reset();
    if (m_gui && m_script) {
        // cardBack picks one of two pictures and is turned over below for the next round; its
        // first value comes from the server in RecvGameSpecData.
        const char* back = m_script->GetResString(cardBack ? 10316 : 10311, nullptr);
        if (!back || !cardTable->LoadBackTexture(back))
            return FailGame("CCaribbeanPokerClientTable::GameHandler: unable to back load texture");
    }
    // Turned over without a window too, so the value follows the rounds and not the display.
    cardBack = cardBack ? 0 : 1;
    coinClock = 0;
    BeginAnimation(kVqPhaseCoins);
    return 1;
}

// Opens the decision for the player's own seat with an ante. The loop does not stop at the first
// match, so with several such seats the highest one decides.
long CCaribbeanPokerClientTable::OpenDecision()
{
    for (long seat = 0; seat < kVqSeats; ++seat) {
        if (IsOwnSeat(seat) && vqPlayers[seat].ante != 0) {
            decidingSeat = seat;
            // The buttons stay off until DecidePass runs for the first time.
            buttonsEnabled = 0;
            decisionSent = 0;
            foldCounter = 0;
            decisionShown = 1;
        }
    }
    return 1;
}

// Runs on every pass of the decision state: it updates the clock, folds when the time is up, and
// hands a pending choice to SendPendingAction.
long CCaribbeanPokerClientTable::DecidePass()
{
    // Nothing to do without a seat, outside seats 0 to kVqSeats - 1, without an ante, or once the
    // decision is out.
    if (!HaveSlot() || decidingSeat < 0 || decidingSeat >= kVqSeats || vqPlayers[decidingSeat].ante == 0
        || decisionSent)
        return 1;
    const long left = TimeLeft();
    if (left >= 0)
        HandleTimeLeft(left);
    // Time up means a fold, and it replaces a choice still waiting to be sent.
    if (left <= 0)
        pendingDecision = kVqActionFold;
    if (!buttonsEnabled)
        buttonsEnabled = 1;
    // The window slides away as soon as there is a choice, even before the packet has gone out.
    if (pendingDecision != kVqActionNone)
        decisionShown = 0;
    return SendPendingAction();
}

long CCaribbeanPokerClientTable::SendPendingAction()
{
    // Only a call or a fold is sent; with nothing pending the pass ends here.
    if (pendingDecision != kVqActionCall && pendingDecision != kVqActionFold)
        return 1;
    ResetTimeMeter();
    // A decision that does not go out stays pending and is sent again on the
    // next pass; it never counts as sent.
    if (!SendAction(pendingDecision, decidingSeat)) {
        actionFailed = 1;
        DealerLine("Your decision could not be sent; it is sent again.");
        return 1;
    }
    actionFailed = 0;
    // Cleared only after a successful send; together with decisionSent this keeps the next pass
    // from sending it again.
    pendingDecision = kVqActionNone;
    decisionSent = 1;
    buttonsEnabled = 0;
    return 1;
}

// Builds the packet in a fixed order: start, the seat's private chunk, the action, the end of the
// chunk, send. A step that fails stops the rest, and the caller tries the whole packet again.
long CCaribbeanPokerClientTable::SendAction(long action, long seat)
{
    static const char* const kWho = "CCaribbeanPokerClientTable::SendAction:";
    if (seat < 0 || seat >= kVqSeats)
        return xErrorf("%s Can't enter chunk", kWho);
    if (!tableNode->SendInit())
        return xErrorf("%s Can't init send", kWho);
    if (!SendEnterPrivatePlayerData(tableNode, seat, playerConnection[seat]->playerId, "VqPlayerAction"))
        return xErrorf("%s Can't enter chunk", kWho);
    if (!tableNode->NewItem("Action", KLONG, action, KEND))
        return xErrorf("%s Can't add action to packet", kWho);
    if (!SendExitPrivatePlayerData(tableNode))
        return xErrorf("%s Can't exit chunk", kWho);
    if (!tableNode->SendVIVUPacket())
        return xErrorf("%s Can't send packet", kWho);
    // Recorded only for an action that really went out.
    lastAction = action;
    return 1;
}

// --- readers --------------------------------------------------------------------------

long CCaribbeanPokerClientTable::ReadCardItems(CKCBL& packet, const char* who, long* count, long* cards)
{
    long n = 0;
    if (!packet.GetItem("Numcards", KLONG, &n, KEND))
        return xErrorf("%s GetItem Numcards failed", who);
    // A count from the packet indexes the five card slots.
    if (n < 0 || n > kVqHandCards)
        return xErrorf("%s GetItem Numcards failed", who);
    long ids[kVqHandCards] = {};
    // Five ids are read whatever the count says; the count tells how many of them are meant.
    if (!packet.GetItem("Cards", KLONG, &ids[0], KLONG, &ids[1], KLONG, &ids[2], KLONG, &ids[3], KLONG, &ids[4], KEND))
        return xErrorf("%s GetItem card failed", who);
    *count = n;
    std::copy(ids, ids + kVqHandCards, cards);
    return 1;
}

long CCaribbeanPokerClientTable::RecvCard(long* found)
{
    static const char* const kWho = "CCaribbeanPokerClientTable::RecvCard:";
    *found = 0;
    // No packet yet: success with found still 0, so the state asks again on the next pass.
    if (!tableNode->IsDataAvailable())
        return 1;
    if (!tableNode->RecvVIVUPacket())
        return xErrorf("%s", "Unable to receive private player data");
    CKCBL& packet = *tableNode->GetRecvKCBL();
    long pocket = -1;
    long count = 0;
    long cards[kVqHandCards] = {};
    long ok = 1;
    // The dealer's cards carry an item of their own and belong to no player, so they are looked
    // for before the seats' chunks.
    if (Holds(packet, "DealerCards")) {
        Rewind(packet);
        ok = packet.GetItem("Numcards", KLONG, &count, KEND);
        if (!ok || count < 0 || count > kVqHandCards) {
            // The result of xErrorf serves as the failure value, so the function runs on to the
            // one place that frees the packet.
            ok = xErrorf("%s GetItem Numcards failed", kWho);
        } else if (!packet.GetItem("DealerCards", KLONG, &cards[0], KLONG, &cards[1], KLONG, &cards[2], KLONG,
                       &cards[3], KLONG, &cards[4], KEND)) {
            ok = xErrorf("%s GetItem DealerCard failed", kWho);
        } else {
            pocket = kVqDealer;
        }
    } else {
        long seat = -1;
        unsigned long id = 0;
        Rewind(packet);
        // The seat's own cards when they are this player's; otherwise the
        // public chunk, whose ids are placeholders for other players.
        if (RecvEnterPrivatePlayerData(tableNode, &seat, &id, "PrivateCards") && seat != -1 && id == playerId) {
            ok = ReadCardItems(packet, kWho, &count, cards);
            RecvExitPrivatePlayerData(tableNode);
            pocket = seat;
        } else {
            // A private chunk of somebody else has been entered by now and must be left before the
            // search starts over.
            if (seat != -1)
                RecvExitPrivatePlayerData(tableNode);
            Rewind(packet);
            seat = -1;
            if (!RecvEnterPlayerData(tableNode, &seat, &id, "Cards")) {
                ok = xErrorf("%s Can't enter playerdata chunk", kWho);
            } else if (seat == -1) {
                ok = xErrorf("%s", "Cards chunk not found!");
            } else {
                ok = ReadCardItems(packet, kWho, &count, cards);
                if (!RecvExitPlayerData(tableNode) && ok)
                    ok = xErrorf("%s Can't exit playerdata chunk", kWho);
                pocket = seat;
            }
        }
    }
    // Freed before ok is tested, so a bad packet is released like a good one; the values needed
    // were copied out before.
    tableNode->RecvVIVUFree();
    if (!ok)
        return 0;
    // The table's packet fields change only after a complete read; packetAnimated at 0 marks these
    // cards as not yet dealt on screen.
    packetPocket = pocket;
    packetCount = count;
    std::copy(cards, cards + kVqHandCards, packetCards);
    packetAnimated = 0;
    *found = 1;
    return 1;
}

long CCaribbeanPokerClientTable::RecvTurn(long* found)
{
    *found = 0;
    if (!tableNode->IsDataAvailable())
        return 1;
    if (!tableNode->RecvVIVUPacket())
        return xErrorf("%s", "CCaribbeanPokerClientTable::RecvTurn: GetItem DealerTurn failed");
    CKCBL& packet = *tableNode->GetRecvKCBL();
    long status[kVqSeats] = {};
    // A packet of another kind is taken off and freed, and found stays 0.
    if (!Holds(packet, "PlayerStatus")) {
        tableNode->RecvVIVUFree();
        return 1;
    }
    Rewind(packet);
    const long read = packet.GetItem("PlayerStatus", KLONG, &status[0], KLONG, &status[1], KLONG, &status[2], KLONG,
        &status[3], KLONG, &status[4], KEND);
    tableNode->RecvVIVUFree();
    if (!read)
        return xErrorf("%s", "CCaribbeanPokerClientTable::RecvTurn: GetItem DealerTurn failed");
    for (long seat = 0; seat < kVqSeats; ++seat) {
        CCaribbeanPokerClientPlayer& record = vqPlayers[seat];
        record.status = status[seat];
        // A call adds two antes: with an ante of 5 the cash drops by 10 and the stake rises from 5
        // to 15. The called flag keeps a repeated status from taking the money twice.
        if (!record.called && status[seat] == kVqActionCall) {
            displayedCash[seat] -= 2 * record.ante;
            record.called = 1;
        }
    }
    UpdateCashTexts();
    *found = 1;
    return 1;
}

long CCaribbeanPokerClientTable::RecvTimeOut(long* found)
{
    static const char* const kWho = "CCaribbeanPokerClientTable::RecvTimeOut:";
    *found = 0;
    if (!tableNode->IsDataAvailable())
        return 1;
    if (!tableNode->RecvVIVUPacket())
        return xErrorf("%s RecvVIVUPacket failed", kWho);
    CKCBL& packet = *tableNode->GetRecvKCBL();
    Rewind(packet);
    const char* first = packet.GetNumStrings() >= 1 ? packet.GetString(0) : nullptr;
    // The packet is known by its first string; another kind is freed and not reported as found.
    if (!first || std::strcmp(first, "PlayerTimeOut") != 0) {
        tableNode->RecvVIVUFree();
        return 1;
    }
    long seconds = 0;
    long serverTime = 0;
    long ok = 1;
    if (!packet.GetItem("TimeOut", KLONG, &seconds, KEND))
        ok = xErrorf("%s GetItem TimeOut failed", kWho);
    else if (!packet.GetItem("ServerTime", KLONG, &serverTime, KEND))
        ok = xErrorf("%s GetItem ServerTime failed", kWho);
    tableNode->RecvVIVUFree();
    if (!ok)
        return 0;
    // A time from the packet stays within a sensible decision time.
    seconds = std::clamp(seconds, 0L, 600L);
    // The packet counts in seconds, the timer in milliseconds; at most 600 seconds give 600000.
    const long duration = seconds * 1000;
    // Without a clock difference the packet is taken as just sent.
    const long passed = timeDiffClient ? static_cast<long>(timeDiffClient->GetTimeDiff(
                                             static_cast<unsigned long>(static_cast<uint32_t>(serverTime))))
                                       : 0;
    // With 20 seconds allowed and 3500 ms already passed, 16500 remain and the meter starts at
    // 3500. A negative age counts as 0, and an age beyond the duration leaves 0.
    const long remaining = std::max(0L, duration - std::clamp(passed, 0L, duration));
    SetTimeoutTime(static_cast<unsigned long>(remaining), duration);
    SetRoundTimer(duration, duration - remaining);
    StartTimer();
    timerStarted = 1;
    // Allows HandleTimeLeft one warning for the new time.
    warningGiven = 0;
    *found = 1;
    return 1;
}

// Walks the packet seat by seat. Each seat brings a "Cards" chunk followed by a "VqPlayerWin"
// chunk, and its record is filled once both are read. Seats stored before a bad chunk keep their
// values, though the call then fails.
long CCaribbeanPokerClientTable::RecvWins(long* found)
{
    static const char* const kWho = "CCaribbeanPokerClientTable::RecvWins:";
    *found = 0;
    if (!tableNode->IsDataAvailable())
        return 1;
    if (!tableNode->RecvVIVUPacket())
        return xErrorf("%s", "Recv VIVU Packet failed!");
    CKCBL& packet = *tableNode->GetRecvKCBL();
    Rewind(packet);
    long ok = 1;
    for (;;) {
        long seat = -1;
        unsigned long id = 0;
        if (!RecvEnterPlayerData(tableNode, &seat, &id, "Cards")) {
            ok = xErrorf("%s Can't enter playerdata chunk", kWho);
            break;
        }
        // No further "Cards" chunk is the normal end of the list.
        if (seat == -1)
            break;
        long count = 0;
        long cards[kVqHandCards] = {};
        ok = ReadCardItems(packet, kWho, &count, cards);
        // The chunk is left even when its cards were bad, but an earlier error is not reported a
        // second time.
        if (!RecvExitPlayerData(tableNode) && ok)
            ok = xErrorf("%s Can't exit playerdata chunk", kWho);
        if (!ok)
            break;
        long winSeat = -1;
        // The cards were there, so the win chunk has to follow; its absence is an error, unlike
        // the end of the list above.
        if (!RecvEnterPlayerData(tableNode, &winSeat, &id, "VqPlayerWin") || winSeat == -1) {
            ok = xErrorf("%s", "Wrong data! (1)");
            break;
        }
        double anteWin = 0;
        double callWin = 0;
        long condition = 0;
        double ante = 0;
        if (!packet.GetItem("AnteWin", KDOUBLE, &anteWin, KEND) || !packet.GetItem("BetWin", KDOUBLE, &callWin, KEND)
            || !packet.GetItem("WinCondition", KLONG, &condition, KEND)) {
            RecvExitPlayerData(tableNode);
            ok = xErrorf("%s", "Wrong data! (2)");
            break;
        }
        if (!packet.GetItem("Ante", KDOUBLE, &ante, KEND)) {
            RecvExitPlayerData(tableNode);
            ok = xErrorf("%s", "Wrong data! (3)");
            break;
        }
        double jackpotWin = 0;
        // The jackpot amount is optional: a seat without it has simply won no jackpot.
        if (packet.GetItem("JpWinAmount", KDOUBLE, &jackpotWin, KEND)) {
            // The name is looked for in this seat's own chunk only: another
            // seat's chunk before it must not name the winner, and the
            // packet's place must stay in this chunk for the seats behind it.
            packet.FirstItem();
            if (packet.FindItem("JpWinName") && packet.GetNumStrings() >= 1 && packet.GetString(0)) {
                // The name is cut to its buffer, whatever the packet holds.
                char name[kVqWinnerNameSize + 1] = {};
                std::snprintf(name, sizeof(name), "%s", packet.GetString(0));
                QueueJackpotWinner(name, jackpotWin);
            }
        }
        RecvExitPlayerData(tableNode);
        // Settled chunks: the next search starts behind this one.
        CCaribbeanPokerClientPlayer& record = vqPlayers[seat];
        // Cards already held are changed in place and the rest are added, so a seat holding five
        // placeholders gets its real cards without being emptied first.
        for (long n = 0; n < count; ++n) {
            if (n < record.GetNumCards())
                record.ChangeCard(n + 1, cards[n]);
            else
                record.AddCard(cards[n]);
        }
        record.anteWin = anteWin;
        record.callWin = callWin;
        record.winCondition = condition;
        record.confirmedAnte = ante;
        // Moves past this chunk so that the next search does not find it again; 0 means the packet
        // ends here.
        if (!packet.NextItem(0))
            break;
    }
    tableNode->RecvVIVUFree();
    if (!ok)
        return 0;
    *found = 1;
    return 1;
}

// A packet without a size is accepted and changes nothing; a size that is announced but cannot be
// read is an error.
long CCaribbeanPokerClientTable::RecvJackpotSize(CKCBL& packet, const char* who)
{
    // The size comes at the top of a packet or in its "JackpotSize" chunk.
    Rewind(packet);
    double size = 0;
    bool have = false;
    // Mind the spelling: the item is "JackPotSize", the chunk that may hold it is "JackpotSize".
    if (packet.FindItem("JackPotSize")) {
        if (!packet.GetItem("JackPotSize", KDOUBLE, &size, KEND))
            return xErrorf("%s", who);
        have = true;
    } else {
        long seat = -1;
        unsigned long id = 0;
        Rewind(packet);
        if (RecvEnterPlayerData(tableNode, &seat, &id, "JackpotSize") && seat != -1) {
            have = packet.GetItem("JackPotSize", KDOUBLE, &size, KEND) != 0;
            RecvExitPlayerData(tableNode);
            if (!have)
                return xErrorf("%s", who);
        }
    }
    if (!have)
        return 1;
    return ApplyJackpotSize(size,
        "CCaribbeanPokerClientTable::ProcessIncommingData(), error in receiving new Jackpot size from server! ( =-1 )");
}

long CCaribbeanPokerClientTable::ApplyJackpotSize(double size, const char* who)
{
    // The server reports -1 when it has no size to give, so the shown amount is kept.
    if (size == -1)
        return xErrorf("%s", who);
    SetJackpotTarget(static_cast<float>(size));
    // Kept apart from the counter's amount, which may still be counting up to it. A value other
    // than 0 turns the scroll text on.
    jackpotSize = size;
    return 1;
}

long CCaribbeanPokerClientTable::RecvTableInfo()
{
    // The waiting packet is looked at before it is received, so one of another kind stays in place
    // for its own reader.
    bool own = false;
    if (!xPeekTableInfo(*tableNode, &own))
        return 0;
    if (!own)
        return 1;
    if (!tableNode->RecvVIVUPacket())
        return 0;
    CKCBL& packet = *tableNode->GetRecvKCBL();
    // Reads the jackpot from the same packet before the seats; it moves the packet's place, hence
    // the rewind afterwards.
    if (!RecvJackpotSize(packet, "CCaribbeanPokerClientTable::RecvTableInfo")) {
        tableNode->RecvVIVUFree();
        return 0;
    }
    Rewind(packet);
    long ok = 1;
    for (;;) {
        long seat = -1;
        unsigned long id = 0;
        if (!RecvEnterPlayerData(tableNode, &seat, &id, "VqPlayerTableInfo")) {
            ok = xErrorf("%s", "CCaribbeanPokerClientTable::RecvTableInfo: Can't enter data chunk");
            break;
        }
        if (seat == -1)
            break;
        // A playerId of 0 matches no seat as this player's.
        const bool own = id == playerId && playerId != 0;
        // The player's own bets are kept by this client and not overwritten by the report, except
        // when a restored round is replayed and they have to come from the server.
        if (!own || (restoreMode && reconnecting)) {
            double ante = 0;
            long bonus = 0;
            if (!packet.GetItem("Ante", KDOUBLE, &ante, KEND)) {
                RecvExitPlayerData(tableNode);
                ok = xErrorf("%s", "CCaribbeanPokerClientTable::RecvTableInfo: Wrong data! (1)");
                break;
            }
            if (!packet.GetItem("Bonus", KLONG, &bonus, KEND)) {
                RecvExitPlayerData(tableNode);
                ok = xErrorf("%s", "CCaribbeanPokerClientTable::RecvTableInfo: Wrong data! (2)");
                break;
            }
            CCaribbeanPokerClientPlayer& record = vqPlayers[seat];
            // The same bets may be reported again, so drawing and the chip sound wait for a real
            // change.
            if (record.ante != ante || record.jackpotState != bonus) {
                record.ante = ante;
                record.jackpotState = bonus;
                betsChanged = 1;
                DrawSeatChips(0, 0);
                UpdateCashTexts();
                PlaySample(kVqSampleChips);
            }
            // A restored round's own ante is the last bet he laid, as if he
            // had finished it in this run of the client: the next round
            // offers it again.
            if (own && ante > 0)
                record.SaveOldBet();
        }
        RecvExitPlayerData(tableNode);
        if (!packet.NextItem(0))
            break;
    }
    tableNode->RecvVIVUFree();
    return ok;
}

long CCaribbeanPokerClientTable::CheckIncomingBetData()
{
    return RecvTableInfo() ? 1 : 0;
}

long CCaribbeanPokerClientTable::RecvGameSpecData()
{
    static const char* const kWho = "CCaribbeanPokerClientTable::RecvGameSpecData:";
    // This packet comes over playerNode and was received by the caller, so it is not freed here.
    CKCBL& packet = *playerNode->GetRecvKCBL();
    double minimum = 0;
    double maximum = 0;
    long back = 0;
    double jackpotBet = 0;
    double size = 0;
    if (!packet.GetItem("MinTable", KDOUBLE, &minimum, KEND))
        return xErrorf("%s GetItem MinTable failed", kWho);
    if (!packet.GetItem("MaxTable", KDOUBLE, &maximum, KEND))
        return xErrorf("%s GetItem MaxTable failed", kWho);
    if (!packet.GetItem("Cardback", KLONG, &back, KEND))
        return xErrorf("%s GetItem Cardback failed", kWho);
    if (!packet.GetItem("JPBet", KDOUBLE, &jackpotBet, KEND))
        return xErrorf("%s GetItem JPBet failed", kWho);
    // The table's values are set only after all four have been read.
    minTable = minimum;
    maxTable = maximum;
    // Whatever the server sends is brought to 0 or 1, as StartRound switches between two backs.
    cardBack = back ? 1 : 0;
    jackpotBetAmount = jackpotBet;
    if (restoreMode && !betFinished)
        UpdateBetDoneButton();
    if (!packet.GetItem("JackPotSize", KDOUBLE, &size, KEND))
        return xErrorf("%s", "CCaribbeanPokerClientTable::RecvGameSpecData");
    return ApplyJackpotSize(size,
        "CCaribbeanPokerClientTable::RecvGameSpecData(), error in receiving new Jackpot size from server! ( =-1 )");
}

long CCaribbeanPokerClientTable::HandleReconnectEnd()
{
    // The replay is over: the table's music starts and the options apply.
    if (musicObj && m_script) {
        if (const char* music = m_script->GetResString(10700, nullptr))
            musicObj->Load(music);
        // The music object has just been given its file, so the sound options are applied once
        // more.
        OptionsChanged();
    }
    // A round in progress already has its view from StartRound, and the betting controls stay as
    // they are.
    if (roundRunning)
        return 1;
    ShowTotalBetText();
    if (!betFinished)
        UpdateBetDoneButton();
    long view = -1;
    // Here the lowest own seat with icon flag 4 clear is chosen; the loop ends with the first one.
    for (long seat = 0; seat < kVqSeats && view < 0; ++seat)
        if (IsOwnSeat(seat) && !(iconFlags[static_cast<size_t>(seat)] & 4))
            view = seat;
    // ClientInit has already set view 2, so the camera moves only for another seat.
    if (view >= 0 && view != 2 && !SetCameraPosition(view))
        return xErrorf("%s", "CCaribbeanPokerClientTable::HandleReconnectEnd: SetCameraPosition failed");
    return 1;
}

// Moves the camera and then everything that depends on it. The chip spots are projected with the
// new camera, so they come after it, and the chip controls are placed on the projected spots after
// that.
long CCaribbeanPokerClientTable::SetCameraPosition(long view)
{
    if (view < 0 || view >= kVqSeats)
        return xErrorf("CCaribbeanPokerClientTable::SetCameraPosition: no view %ld", view);
    // An open pop-up stands at the old view's position, so it is closed; the next request opens it
    // at the new one.
    HideInfoPopup();
    cameraView = view;
    // Six numbers for each view: three for the position and three for the rotation.
    const double* c = tableData.camera[view];
    CCamera* camera = cardTable->GetActiveCamera();
    camera->SetPosition(c[0], c[1], c[2]);
    camera->SetRotate(c[3], c[4], c[5]);
    if (m_view && !m_view->SetView(view))
        return 0;
    PlaceViewControls();
    ProjectChipSpots();
    if (!PlaceChipStatics())
        return xErrorf("%s", "CCaribbeanPokerClientTable::SetCameraPosition: the chips cannot be placed");
    if (m_gui && m_script) {
        const char* arrowFile = m_script->GetResString(10313, nullptr);
        // The arrow is set up anew for each view, so the old one is released first.
        arrow.Exit();
        if (!arrowFile
            || !arrow.Init(arrowFile, cardTable->GetActiveCamera(), &cardTable->m_light, tableData.arrowXSize,
                tableData.arrowYSize))
            return xErrorf("%s", "CCaribbeanPokerClientTable::SetCameraPosition: the arrow cannot be set up");
    }
    // The chips have new places on the screen, so the bets are drawn again although none has
    // changed.
    betsChanged = 1;
    UpdatePlayerIcons();
    DrawSeatChips(0, 0);
    return 1;
}

void CCaribbeanPokerClientTable::PlaceViewControls()
{
    const TVqTableData& d = tableData;
    const long v = cameraView;
    // Seat positions are stored view after view, five pairs each: view 1, seat 3 reads entries 16
    // and 17. This part runs without a window too.
    for (long seat = 0; seat < kVqSeats; ++seat) {
        const size_t at = static_cast<size_t>(seat);
        jackpotBetPos[at][0] = d.jpBetPos[2 * (5 * v + seat)];
        jackpotBetPos[at][1] = d.jpBetPos[2 * (5 * v + seat) + 1];
    }
    if (!m_tableDialog)
        return;
    // A control missing from the script is passed over.
    const auto place = [this](long id, long x, long y) {
        if (CControlBase* control = m_tableDialog->GetCtrl(id))
            control->SetPos(x, y);
    };
    for (long seat = 0; seat < kVqSeats; ++seat) {
        const long* icon = &d.playerIconCoords[2 * (5 * v + seat)];
        const long* bubble = &d.thinkBubbleCoords[2 * (5 * v + seat)];
        place(kVqCtrlIcon + seat, icon[0], icon[1]);
        place(kVqCtrlBubble + seat, bubble[0], bubble[1]);
        place(kVqCtrlFrame + seat, icon[0] + d.tagOffset[0], icon[1] + d.tagOffset[1]);
        // The join button shares its place with the seat's frame; both hang on the icon's
        // position.
        place(kVqCtrlJoin + seat, icon[0] + d.tagOffset[0], icon[1] + d.tagOffset[1]);
        place(kVqCtrlName + seat, icon[0] + d.nameTagOffset[0], icon[1] + d.nameTagOffset[1]);
        place(kVqCtrlCash + seat, icon[0] + d.cashTagOffset[0], icon[1] + d.cashTagOffset[1]);
    }
    place(kVqCtrlTimeMeter, d.timeoutMeterPos[2 * v], d.timeoutMeterPos[2 * v + 1]);
    const long* jackpot = &d.jackpotPos[2 * v];
    place(kVqCtrlJackpotFrame, jackpot[0], jackpot[1]);
    place(kVqCtrlScroll, jackpot[0] + d.jpScrollOffset[0], jackpot[1] + d.jpScrollOffset[1]);
    place(kVqCtrlCounter, jackpot[0] + d.jpStaticOffset[0], jackpot[1] + d.jpStaticOffset[1]);
    if (CControlBase* info = m_tableDialog->GetCtrl(kVqCtrlInfo)) {
        // Four numbers for each view: x, y, width and height.
        const long* button = &d.tableInfoButton[4 * v];
        info->SetPos(button[0], button[1]);
        info->SetSize(button[2], button[3]);
    }
}

// --- GUI events -----------------------------------------------------------------------

void CCaribbeanPokerClientTable::GuiCallback(long event, long, long control, long, void* table)
{
    // The table handed over when the window was created comes back as the last argument.
    if (table)
        static_cast<CCaribbeanPokerClientTable*>(table)->OnGuiEvent(event, control);
}

void CCaribbeanPokerClientTable::OnGuiEvent(long event, long control)
{
    if (event == 2) {
        if (control == kVqCtrlExit) {
            PlayButtonSound();
            wantExit = 1;
        } else if (control >= kVqCtrlJoin && control < kVqCtrlJoin + kVqSeats) {
            PlayButtonSound();
            // Slots are numbered from 1: the third join button, kVqCtrlJoin + 2, asks for slot 3.
            SetWantToAllocSlot(control - kVqCtrlJoin + 1);
        } else if (control == kVqCtrlCall) {
            PlayButtonSound();
            // The buttons only note the choice; DecidePass sends it on its next pass, so a later
            // click before then replaces it.
            pendingDecision = kVqActionCall;
        } else if (control == kVqCtrlFold) {
            PlayButtonSound();
            pendingDecision = kVqActionFold;
        } else if (control == kVqCtrlRebet) {
            SetOldBet();
        } else if (control == kVqCtrlIdleClose) {
            PlayButtonSound();
            ShowIdleMessage(0);
        } else if (control == kVqCtrlClose) {
            PlayButtonSound();
            ExitGame();
        }
    } else if (event == 3 && control == kVqCtrlInfo) {
        // Only a request: the next tick in TimerHandler opens or closes the pop-up, so no dialog
        // is created or deleted inside a GUI callback. Of two requests between ticks the later one
        // counts.
        popupRequest = 1;
    } else if (event == 19 && control == kVqCtrlInfo) {
        popupRequest = 2;
    }
}
