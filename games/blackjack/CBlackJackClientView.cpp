// The blackjack table's display: windows, pictures, card moves, chips,
// value texts and samples.
#include "CBlackJackClientView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "CBlackJackClientTable.h"
#include "common/CPanel.h"
#include "common/CPlayerConnection.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CProgress.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/win/CSampleContainer.h"
#include "corekit/win/SGlobals.h"
#include "corekit/xErrorf.h"
#include "feltview/C3DMove.h"
#include "feltview/C3DMoveList.h"
#include "feltview/CCamera.h"
#include "feltview/CCardTable.h"
#include "feltview/CObject.h"
#include "feltview/CPocket.h"

namespace {

constexpr long kScreenW = 800;
constexpr long kScreenH = 600;
constexpr long kOffScreenY = 600;
constexpr long kChatWindow = 304;
constexpr long kBetDoneButton = 413;
constexpr long kBetWindow = 305;
constexpr unsigned long kSequenceGapMs = 110;

CScreenBase* Screen()
{
    return glb ? glb->activeScreen : nullptr;
}

void SetCtrlState(CDialog* dialog, long id, long state)
{
    CControlBase* control = dialog ? dialog->GetCtrl(id) : nullptr;
    if (control && control->GetState() != state)
        control->SetState(state);
}

} // namespace

CBlackJackClientView::CBlackJackClientView(CBlackJackClientTable& table)
    : m_table(table)
{
}

CBlackJackClientView::~CBlackJackClientView()
{
    Exit();
}

// --- set-up ------------------------------------------------------------------------

long CBlackJackClientView::Init()
{
    CResData* script = m_table.script;
    if (!script)
        return xErrorf("%s", "CBlackJackClientTable::ClientGUIInit: Couldn't load res");
    mainWin = new CDialog;
    if (!mainWin->Create(script, kQjWindowMain, CBlackJackClientTable::WindowCallback, 0, &m_table))
        return xErrorf("%s", "CBlackJackClientTable::ClientGUIInit: Couldn't create dlg");
    actionWin = new CDialog;
    idleWin = new CDialog;
    for (long seat = 0; seat < 5; ++seat) {
        insuranceWin[seat] = new CDialog;
        if (!insuranceWin[seat]->Create(
                script, kQjWindowInsurance + seat, CBlackJackClientTable::WindowCallback, 0, &m_table))
            return xErrorf("CBlackJackClientTable::ClientGUIInit: Couldn't create insurance dlg %ld", seat + 1);
        insuranceWin[seat]->HideWindow();
    }
    if (!xQjReadViewData(*script, &data)) {
        const std::string reason = CBlackJackClientTable::xErrorText();
        return xErrorf("CBlackJackClientTable::ClientInit: ClientGetParams failed (%s)", reason.c_str());
    }
    std::memcpy(spotlight.spotCoords, data.spotCoords, sizeof(spotlight.spotCoords));
    if (!LoadSounds())
        return xErrorf("%s", "CBlackJackClientTable::ClientInit: ClientInitSound failed");
    chips.Init();
    chips.SetChipBitmap(script->GetBm("smallChipBm1"));
    chips.SetDimension(data.chipXSize, data.chipYSize);
    chips.SetAnimation(0);
    chips.SetChipValues(static_cast<long>(data.chipValues[0]), static_cast<long>(data.chipValues[1]),
        static_cast<long>(data.chipValues[2]), static_cast<long>(data.chipValues[3]),
        static_cast<long>(data.chipValues[4]));
    const char* spot = script->GetResString(10312);
    if (!spot)
        return xErrorf("%s", "CBlackJackClientTable::ClientInit: no memory for spot");
    if (!spotlight.Init(spot))
        return xErrorf("%s", "CBlackJackClientTable::ClientInit: spots->Init() failed");
    SetCameraFOV(data.hfov, data.vfov);
    CCardTable& cards = *m_table.cardTable;
    const char* faces = script->GetResString(10310);
    const char* back = script->GetResString(10311);
    if (!faces || !back)
        return xErrorf("%s", "CBlackJackClientTable::InitCardTable: unable to find cardspath in res");
    cards.SetCardSize(data.cardWidth, data.cardHeight);
    cards.SetCardDimension(data.cardX, data.cardY);
    if (!cards.LoadTextures(faces, back))
        return xErrorf("%s", "CBlackJackClientTable::InitCardTable: unable to load textures");
    for (int i = 0; i < 4; ++i)
        cards.m_light.m_position[i] = data.lightPos[i];
    if (!BuildMoves())
        return xErrorf("%s", "CBlackJackClientTable::ClientInit: SetupMoves failed");
    translate.SetCurrency(script->GetResString(10800));
    m_winShown.assign(15, false);
    return 1;
}

long CBlackJackClientView::InitPanel()
{
    CPanel* panel = m_table.panel;
    std::vector<CPanel::TPanelDialog> dialogs = { { kQjWindowIdle, idleWin }, { kQjWindowActions, actionWin } };
    if (!panel->Init(m_table.script, &m_table, data.panelAnimFrames, CBlackJackClientTable::WindowCallback, dialogs,
            &m_table))
        return xErrorf("%s", "CBlackJackClientTable::ClientInit: panel->Init failed");
    long x = 0;
    actionWin->GetPos(x, actionY);
    actionWin->SetPos(x, kOffScreenY);
    idleWin->GetPos(x, idleY);
    idleWin->SetPos(x, kOffScreenY);
    if (CDialog* chat = panel->GetDialog(kChatWindow))
        chat->GetPos(x, chatY);
    EnableActions(0, 0, 0, 0);
    panel->SetChipValues(static_cast<long>(data.chipValues[0]), static_cast<long>(data.chipValues[1]),
        static_cast<long>(data.chipValues[2]), static_cast<long>(data.chipValues[3]),
        static_cast<long>(data.chipValues[4]));
    const long start = std::clamp(static_cast<long>(data.chipValues[5]), 1L, 5L);
    panel->SetCurrentChip(start);
    return 1;
}

long CBlackJackClientView::LoadSounds()
{
    samples = std::make_unique<CSampleContainer>(kSequenceGapMs);
    CResData* script = m_table.script;
    for (long id = 0; id < kQjSampleCount; ++id) {
        // The table's own samples come only with a music player; the
        // bonus and the farewell always.
        if (id <= kQjSampleDealerBust && !m_table.musicObj)
            continue;
        if (const char* file = script->GetResString(10000 + id))
            samples->Load(static_cast<unsigned long>(id), file);
    }
    samples->Enable(0);
    return 1;
}

void CBlackJackClientView::Exit()
{
    m_flying.reset();
    m_scratch.reset();
    if (m_table.cardTable)
        m_table.cardTable->RemoveAllPolygons();
    m_lists.clear();
    m_moves.clear();
    spotlight.Exit();
    chips.Exit();
    samples.reset();
    for (CDialog*& win : insuranceWin) {
        delete win;
        win = nullptr;
    }
    delete actionWin;
    actionWin = nullptr;
    delete idleWin;
    idleWin = nullptr;
    delete mainWin;
    mainWin = nullptr;
    tablePicture.reset();
    clickMap.reset();
}

// --- the card moves -----------------------------------------------------------------

void CBlackJackClientView::Slot(long place, long slot, double* x, double* z) const
{
    *x = data.deckPos[2 * place] + slot * data.deckOffset[2 * place];
    *z = data.deckPos[2 * place + 1] + slot * data.deckOffset[2 * place + 1];
}

C3DMoveList* CBlackJackClientView::NewList(long replay)
{
    m_lists.push_back(std::make_unique<C3DMoveList>());
    m_lists.back()->Init(replay, 1);
    return m_lists.back().get();
}

C3DMove* CBlackJackClientView::NewMove(long frames)
{
    m_moves.push_back(std::make_unique<C3DMove>());
    m_moves.back()->Init(nullptr, frames < 1 ? 1 : frames);
    return m_moves.back().get();
}

long CBlackJackClientView::BuildMoves()
{
    CCardTable& cards = *m_table.cardTable;
    const double* H = data.house;
    const double* O = data.dealOrigin;
    const double Y = data.tableY;
    const double K = data.tableYStrength;
    const long M = data.maxCardsInPocket;
    const auto deal = [&](long place, long slot, long speedOf) {
        C3DMoveList* list = NewList(1);
        C3DMove* a = NewMove(4);
        a->SetX(H[0], 0, O[0], 0);
        a->SetY(H[1], 0, O[1], 0);
        a->SetZ(H[2], 0, O[2], 0);
        a->SetRotX(H[3], 0, O[3], 0);
        a->SetRotY(H[4], 0, O[4], 0);
        a->SetRotZ(H[5], 0, O[5], 0);
        list->AddMove(a);
        double x, z;
        Slot(place, slot, &x, &z);
        C3DMove* b = NewMove(static_cast<long>(data.deckSpeed[speedOf]));
        b->SetX(O[0], -0.04, x, 0);
        b->SetY(O[1], K, Y, K);
        b->SetZ(O[2], -0.04, z, 0.02);
        b->SetRotX(O[3], 0, -90, 0);
        b->SetRotY(O[4], 0, 0, 0);
        b->SetRotZ(O[5], 0, data.deckRotZ[place], 0);
        list->AddMove(b);
        return list;
    };
    for (long seat = 0; seat <= 5; ++seat)
        for (long n = 0; n < M; ++n)
            cards.GetPocket(seat)->AddMove(deal(seat, n, seat));
    double x5, z5;
    Slot(5, 1, &x5, &z5);
    const double R5 = data.deckRotZ[5];
    const double A = data.cardRotAngle;
    // The face-down card lies in a pocket of its own after the table's.
    CPocket* hole = cards.GetPocket(kQjHolePocket);
    {
        C3DMoveList* list = deal(5, 1, 5);
        C3DMove* b = nullptr;
        list->First();
        list->Next();
        (void)b;
        // The second move of the deal, made face down and turned a little.
        C3DMove* down = m_moves.back().get();
        down->SetX(O[0], -0.05, x5, 0);
        down->SetY(O[1], K - 0.005, Y, K - 0.005);
        down->SetZ(O[2], -0.05, z5, 0.02);
        down->SetRotX(O[3], 0, 90, 0);
        down->SetRotZ(O[5], 0, R5 + A, 0);
        hole->AddMove(list);
    }
    const double SX = data.scan[0], SY = data.scan[1], SR = data.scan[2];
    const long scan = static_cast<long>(data.scanSpeed);
    {
        // Peek: slide out, lift, lower and slide back.
        C3DMoveList* out = NewList(1);
        C3DMove* m = NewMove(scan);
        m->SetX(x5, 0, x5 + SX, 0);
        m->SetY(Y, 0, Y, 0);
        m->SetZ(z5, 0, z5, 0);
        m->SetRotX(90, 0, 90, 0);
        m->SetRotY(0, 0, 0, 0);
        m->SetRotZ(R5 + A, 0, R5 + A, 0);
        out->AddMove(m);
        hole->AddMove(out);
        C3DMoveList* lift = NewList(1);
        m = NewMove(scan);
        m->SetX(x5 + SX, 0, x5 + SX, 0);
        m->SetY(Y, 0, Y + SY, 0);
        m->SetZ(z5, 0, z5, 0);
        m->SetRotX(90, 0, SR, 0);
        m->SetRotY(0, 0, 0, 0);
        m->SetRotZ(R5 + A, 0, R5 + A, 0);
        lift->AddMove(m);
        hole->AddMove(lift);
        C3DMoveList* back = NewList(1);
        m = NewMove(scan);
        m->SetX(x5 + SX, 0, x5 + SX, 0);
        m->SetY(Y + SY, 0, Y, 0);
        m->SetZ(z5, 0, z5, 0);
        m->SetRotX(SR, 0, 90, 0);
        m->SetRotY(0, 0, 0, 0);
        m->SetRotZ(R5 + A, 0, R5 + A, 0);
        back->AddMove(m);
        m = NewMove(scan);
        m->SetX(x5 + SX, 0, x5, 0);
        m->SetY(Y, 0, Y, 0);
        m->SetZ(z5, 0, z5, 0);
        m->SetRotX(90, 0, 90, 0);
        m->SetRotY(0, 0, 0, 0);
        m->SetRotZ(R5 + A, 0, R5 + A, 0);
        back->AddMove(m);
        hole->AddMove(back);
    }
    // Split pockets: the slide from the seat's place, then the deals.
    for (long seat = 0; seat < 5; ++seat) {
        for (long k = 0; k < 2; ++k) {
            const long pocket = 6 + 2 * seat + k;
            const long place = k == 0 ? 6 + seat : 11 + seat;
            C3DMoveList* slide = NewList(1);
            double xs, zs, xe, ze;
            Slot(seat, 0, &xs, &zs);
            Slot(place, 0, &xe, &ze);
            C3DMove* m = NewMove(static_cast<long>(data.splitSpeed));
            m->SetX(xs, 0, xe, 0);
            m->SetY(Y, 0, Y, 0);
            m->SetZ(zs, 0, ze, 0);
            m->SetRotX(-90, 0, -90, 0);
            m->SetRotY(0, 0, 0, 0);
            m->SetRotZ(data.deckRotZ[seat], 0, data.deckRotZ[place], 0);
            slide->AddMove(m);
            cards.GetPocket(pocket)->AddMove(slide);
            for (long n = 1; n < M; ++n)
                cards.GetPocket(pocket)->AddMove(deal(place, n, seat));
        }
    }
    m_scratch = std::make_unique<C3DMoveList>();
    m_scratch->Init(0, 1);
    return 1;
}

long CBlackJackClientView::StartList(long pocket, long list, bool replay)
{
    CCardTable& cards = *m_table.cardTable;
    CPocket* p = cards.GetPocket(pocket);
    if (!p)
        return 0;
    C3DMoveList* moves = p->GetMove(list);
    CObject* object = nullptr;
    if (!p->GetCard(&object) || !object)
        return 0;
    if (!moves) {
        // More cards than move lists: the card lies where the last list
        // puts it, no move.
        moves = p->GetMove(p->GetNumMoves() - 1);
        if (!moves)
            return 1;
        cards.DrawLastFrame(moves, object);
        return 1;
    }
    moves->First();
    return replay ? cards.DrawLastFrame(moves, object) : cards.StartAnim(moves, object);
}

long CBlackJackClientView::DealHoleCard(bool replay)
{
    CCardTable& cards = *m_table.cardTable;
    CPocket* hole = cards.GetPocket(kQjHolePocket);
    hole->RemoveCards();
    hole->AddCard(kHiddenCard);
    if (!replay)
        Play(kQjSampleCard);
    return StartList(kQjHolePocket, 0, replay) ? 1 : xErrorf("%s", "CBlackJackClientTable::AnimCard: Couldn't animate card");
}

void CBlackJackClientView::ClearHoleCard()
{
    CPocket* hole = m_table.cardTable->GetPocket(kQjHolePocket);
    if (hole->GetNumCards() == 0)
        return;
    hole->RemoveCards();
    RepaintAll();
}

long CBlackJackClientView::DealCard(long seat, bool reveal, bool replay)
{
    CBlackJackClientPlayer& record = m_table.players[seat];
    if (reveal)
        ClearHoleCard();
    const long pocket = record.CurrentPocketNumber();
    const long n = record.CardCount() - 1;
    // In a split pocket list 0 is the slide.
    const long list = pocket >= 6 ? n : n;
    if (!StartList(pocket, list, replay))
        return xErrorf("%s", "CBlackJackClientTable::AnimCard: Couldn't animate card");
    if (replay)
        m_table.cardTable->DrawPocket(pocket, 0);
    return 1;
}

void CBlackJackClientView::BeforeSplit(long)
{
}

void CBlackJackClientView::SlideSplit(long seat, bool replay)
{
    RepaintAll();
    for (long k = 0; k < 2; ++k)
        StartList(6 + 2 * seat + k, 0, replay);
}

// --- pictures of the view -----------------------------------------------------------

long CBlackJackClientView::SetCameraPosition(long view)
{
    m_view = std::clamp(view, 0L, 4L);
    CResData* script = m_table.script;
    tablePicture = std::make_unique<CBitmap>();
    clickMap = std::make_unique<CBitmap>();
    const char* table = script->GetResString(10300 + 2 * m_view);
    const char* map = script->GetResString(10301 + 2 * m_view);
    if (!table || !tablePicture->Load(table, 0) || !map || !clickMap->Load(map, 0))
        return 0;
    const double* c = data.camera[m_view];
    CCardTable& cards = *m_table.cardTable;
    cards.GetActiveCamera()->SetPosition(c[0], c[1], c[2]);
    cards.GetActiveCamera()->SetRotate(c[3], c[4], c[5]);
    // Seat controls to the view's places.
    if (mainWin) {
        for (long seat = 0; seat < 5; ++seat) {
            const long* icon = &data.playerIconCoords[2 * (m_view * 5 + seat)];
            const auto place = [&](long id, long x, long y) {
                if (CControlBase* control = mainWin->GetCtrl(id))
                    control->SetPos(x, y);
            };
            place(140 + seat, icon[0], icon[1]);
            place(145 + seat, data.thinkBubbleCoords[2 * (m_view * 5 + seat)],
                data.thinkBubbleCoords[2 * (m_view * 5 + seat) + 1]);
            place(180 + seat, icon[0] + data.tagOffset[0], icon[1] + data.tagOffset[1]);
            place(kQjButtonJoin + seat, icon[0] + data.tagOffset[0], icon[1] + data.tagOffset[1]);
            place(127 + seat, icon[0] + data.nameTagOffset[0], icon[1] + data.nameTagOffset[1]);
            place(kQjTextCash + seat, icon[0] + data.cashTagOffset[0], icon[1] + data.cashTagOffset[1]);
            if (insuranceWin[seat])
                insuranceWin[seat]->SetPos(data.insuranceWindowCoords[2 * (m_view * 5 + seat)],
                    data.insuranceWindowCoords[2 * (m_view * 5 + seat) + 1]);
        }
        static const long kValueOrder[16] = { 159, 165, 170, 160, 166, 171, 161, 167, 172, 162, 168, 173, 163, 169, 174,
            164 };
        for (long i = 0; i < 16; ++i)
            if (CControlBase* control = mainWin->GetCtrl(kValueOrder[i]))
                control->SetPos(data.cardValueCoords[2 * (m_view * 16 + i)], data.cardValueCoords[2 * (m_view * 16 + i) + 1]);
        dealerValuePos[0] = data.cardValueCoords[2 * (m_view * 16 + 15)];
        dealerValuePos[1] = data.cardValueCoords[2 * (m_view * 16 + 15) + 1];
        if (CControlBase* meter = mainWin->GetCtrl(kQjTimeMeter))
            meter->SetPos(data.timeoutMeterPos[2 * m_view], data.timeoutMeterPos[2 * m_view + 1]);
    }
    if (!spotlight.SetView(m_view, tablePicture.get()))
        return 0;
    const auto project = [&](double x, double z, long* out) {
        long sx = 0, sy = 0;
        cards.ProjectPoint2Screen(x, data.tableY, z, &sx, &sy);
        out[0] = sx >> 1;
        out[1] = sy >> 1;
    };
    for (long seat = 0; seat < 5; ++seat) {
        for (long s = 0; s < 9; ++s)
            project(data.chip3d[2 * (seat * 9 + s)], data.chip3d[2 * (seat * 9 + s) + 1], chipSpot[seat][s]);
        for (long s = 0; s < 3; ++s)
            project(data.handout3d[2 * (seat * 3 + s)], data.handout3d[2 * (seat * 3 + s) + 1], handoutSpot[seat][s]);
        project(data.insurance3d[2 * seat], data.insurance3d[2 * seat + 1], insuranceSpot[seat][0]);
        project(data.insurance3d[10 + 2 * seat], data.insurance3d[10 + 2 * seat + 1], insuranceSpot[seat][1]);
    }
    if (CScreenBase* screen = Screen()) {
        if (!screen->MakeScreenFormat(tablePicture.get(), 1))
            xErrorf("%s", "Unable to make screen bitmap");
    }
    cards.SetPersistent(tablePicture.get());
    RepaintAll();
    UpdateSeats();
    return 1;
}

void CBlackJackClientView::RepaintAll()
{
    CScreenBase* screen = Screen();
    if (!screen || !tablePicture || hidden)
        return;
    if (screen->SetPersistent(1) == 1 && screen->SetPersistentMode(1) == 1)
        screen->DrawBitmapPersistent(tablePicture.get(), 0, 0, 0, 0, kScreenW, kScreenH, 0, 0);
    if (litSeat >= 0)
        spotlight.LightOn(litSeat, nullptr);
    for (long seat = 0; seat < 5; ++seat)
        DrawChipsOf(seat);
    m_table.cardTable->Redraw();
    screen->AddClearArea(0, 0, kScreenW, kScreenH);
}

long CBlackJackClientView::ShowTable(long show)
{
    CScreenBase* screen = Screen();
    if (!show) {
        if (screen)
            screen->SetScreenToPersistentGrey();
        if (m_table.panel)
            m_table.panel->Hide();
        if (mainWin)
            mainWin->HideWindow();
        hidden = 1;
        return 1;
    }
    if (samples)
        samples->Enable(0);
    hidden = 0;
    RepaintAll();
    if (screen)
        screen->CachePersistentBitmap();
    if (m_table.panel)
        m_table.panel->Show();
    if (mainWin)
        mainWin->ShowWindow();
    SlideChat(1);
    if (!m_table.restoreMode)
        m_table.scrollHandler.AddMessage(m_table.ResString(10200, ""));
    return 1;
}

void CBlackJackClientView::ReplayEnded()
{
    chips.SetAnimation(1);
    RepaintAll();
}

void CBlackJackClientView::ApplyOptions(bool samplesWanted, bool valueTexts)
{
    samplesOn = samplesWanted ? 1 : 0;
    if (samples)
        samples->Enable(samplesWanted && !m_table.IsReconnecting() ? 1 : 0);
    valueTextsOn = valueTexts ? 1 : 0;
    if (!mainWin)
        return;
    for (long id = kQjTextValue; id <= kQjTextSplit2Value + 4; ++id)
        SetCtrlState(mainWin, id, valueTexts ? XGUI_RELEASED : XGUI_HIDDEN);
}

// --- sounds --------------------------------------------------------------------------

void CBlackJackClientView::Play(long id)
{
    if (samples && samplesOn)
        samples->Play(static_cast<unsigned long>(id), 0, 0);
}

long CBlackJackClientView::IsPlaying(long id)
{
    return samples ? samples->IsPlaying(static_cast<unsigned long>(id)) : 0;
}

void CBlackJackClientView::PlayToEnd(long id)
{
    if (samples)
        samples->Play(static_cast<unsigned long>(id), 0, 1);
}

// --- windows -----------------------------------------------------------------------

void CBlackJackClientView::SetMeter(long totalMs, long elapsedMs)
{
    auto* meter = mainWin ? dynamic_cast<CProgress*>(mainWin->GetCtrl(kQjTimeMeter)) : nullptr;
    if (!meter)
        return;
    meter->SetRange(0, totalMs > 0 ? totalMs : 1);
    meter->SetValue(elapsedMs);
}

void CBlackJackClientView::SetMeterValue(long ms)
{
    if (auto* meter = mainWin ? dynamic_cast<CProgress*>(mainWin->GetCtrl(kQjTimeMeter)) : nullptr)
        meter->SetValue(ms);
}

void CBlackJackClientView::EnableActions(long hit, long stand, long split, long dbl)
{
    const long ids[4] = { kQjButtonHit, kQjButtonStand, kQjButtonSplit, kQjButtonDouble };
    const long states[4] = { hit, stand, split, dbl };
    for (int i = 0; i < 4; ++i)
        if (states[i] >= 0)
            SetCtrlState(actionWin, ids[i], states[i] ? XGUI_RELEASED : XGUI_DISABLED);
}

void CBlackJackClientView::SlideActions(long up)
{
    if (!actionWin || !m_table.panel)
        return;
    long x = 0, y = 0;
    actionWin->GetPos(x, y);
    m_table.panel->MoveWindow(actionWin, x, up ? actionY : kOffScreenY, data.panelAnimFrames);
    if (!m_table.idleMessage)
        SlideChat(up ? 1 : 0);
}

void CBlackJackClientView::SlideChat(long where)
{
    CPanel* panel = m_table.panel;
    CDialog* chat = panel ? panel->GetDialog(kChatWindow) : nullptr;
    if (!chat)
        return;
    long x = 0, y = 0;
    chat->GetPos(x, y);
    const long target = where == 0 ? chatY : where == 1 ? panel->GetChatYDisabled() : kOffScreenY;
    panel->MoveWindow(chat, x, target, data.panelAnimFrames);
}

void CBlackJackClientView::DisableJoinButtons()
{
    for (long seat = 0; seat < 5; ++seat)
        SetCtrlState(mainWin, kQjButtonJoin + seat, XGUI_HIDDEN);
}

void CBlackJackClientView::ShowIdle(long show, const char* text)
{
    if (!idleWin || !m_table.panel)
        return;
    if (show) {
        if (char* buffer = idleWin->GetTextBuffer(kQjTextIdle, 0)) {
            const long size = idleWin->GetTextBufferSize(kQjTextIdle);
            if (size > 0)
                std::snprintf(buffer, static_cast<size_t>(size), "%s", text ? text : "");
            if (CControlBase* control = idleWin->GetCtrl(kQjTextIdle))
                control->Invalidate();
        }
    }
    long x = 0, y = 0;
    idleWin->GetPos(x, y);
    m_table.panel->MoveWindow(idleWin, x, show ? idleY : kOffScreenY, data.panelAnimFrames);
    SlideChat(show ? 2 : 1);
}

void CBlackJackClientView::ShowInsuranceWindow(long seat, long show, long yesEnabled)
{
    CDialog* win = seat >= 0 && seat < 5 ? insuranceWin[seat] : nullptr;
    if (!win)
        return;
    if (show) {
        SetCtrlState(win, kQjButtonInsuranceYes, yesEnabled ? XGUI_RELEASED : XGUI_DISABLED);
        win->ShowWindow();
        win->ToFront();
    } else {
        win->HideWindow();
    }
}

void CBlackJackClientView::DisableInsuranceYes(long seat)
{
    if (seat >= 0 && seat < 5)
        SetCtrlState(insuranceWin[seat], kQjButtonInsuranceYes, XGUI_DISABLED);
}

void CBlackJackClientView::HideInsuranceWindows()
{
    for (long seat = 0; seat < 5; ++seat)
        ShowInsuranceWindow(seat, 0, 0);
}

void CBlackJackClientView::EnableBetDone(long on)
{
    CDialog* bet = m_table.panel ? m_table.panel->GetDialog(kBetWindow) : nullptr;
    SetCtrlState(bet, kBetDoneButton, on ? XGUI_RELEASED : XGUI_DISABLED);
}

// --- the spotlight -------------------------------------------------------------------

void CBlackJackClientView::LightSeat(long seat)
{
    if (litSeat >= 0 && litSeat != seat)
        SpotOff();
    litSeat = seat;
    RepaintAll();
}

void CBlackJackClientView::SpotOff()
{
    if (litSeat < 0)
        return;
    litSeat = -1;
    RepaintAll();
}

void CBlackJackClientView::AllSpotsOff()
{
    SpotOff();
}

// --- texts -------------------------------------------------------------------------

void CBlackJackClientView::SetValueText(long control, const char* text)
{
    if (!mainWin)
        return;
    char* buffer = mainWin->GetTextBuffer(control, 0);
    const long size = mainWin->GetTextBufferSize(control);
    if (!buffer || size <= 0)
        return;
    std::snprintf(buffer, static_cast<size_t>(size), "%s", text ? text : "");
    if (CControlBase* c = mainWin->GetCtrl(control))
        c->Invalidate();
}

void CBlackJackClientView::UpdateHandValue(long seat)
{
    CBlackJackClientPlayer& record = m_table.players[seat];
    long high = 0, low = 0;
    record.GetHandTotals(&high, &low);
    const long count = record.CardCount();
    long control = kQjTextDealerValue;
    if (seat < 5) {
        if (record.IsSplit()) {
            SetValueText(kQjTextValue + seat, "");
            control = (record.GetCurrentHand() == 2 ? kQjTextSplit2Value : kQjTextSplit1Value) + seat;
        } else {
            control = kQjTextValue + seat;
        }
    } else if (mainWin) {
        const long cardsShown = count < 2 ? 2 : count;
        if (CControlBase* c = mainWin->GetCtrl(kQjTextDealerValue))
            c->SetPos(dealerValuePos[0] + static_cast<long>(data.dealerOffsetX[m_view] * (cardsShown - 2)),
                dealerValuePos[1] + static_cast<long>(data.dealerOffsetY[m_view] * (cardsShown - 2)));
    }
    if (count == 0) {
        SetValueText(control, "");
        return;
    }
    const TQjHandValue value = xQjHandValue(high, low, count, record.IsSplit() != 0, seat == kQjDealer,
        m_table.pays != 0, m_table.ResString(10211, "Black Jack"), m_table.ResString(10212, "BUST!"));
    SetValueText(control, value.text);
    if (!value.voice.empty() && !m_table.IsReconnecting() && samples && samplesOn) {
        m_playingSequence = value.voice;
        m_playingSequence.push_back(-1);
        samples->StartSequence(m_playingSequence.data());
    }
}

void CBlackJackClientView::ClearValueTexts()
{
    for (long id = kQjTextValue; id <= kQjTextSplit2Value + 4; ++id)
        SetValueText(id, "");
}

std::string CBlackJackClientView::Currency(const char* format, double amount)
{
    char text[64] = {};
    translate.CreateCurrStr(text, format, amount);
    return text;
}

void CBlackJackClientView::UpdateCashTexts()
{
    if (!mainWin)
        return;
    for (long seat = 0; seat < 5; ++seat) {
        std::string text;
        if (m_table.playerConnection && m_table.playerConnection[seat]->playerId)
            text = Currency("%5.2f", m_table.FreeMoney(seat));
        SetValueText(kQjTextCash + seat, text.c_str());
    }
}

void CBlackJackClientView::UpdateSeats()
{
    if (!mainWin || !m_table.playerConnection)
        return;
    for (long seat = 0; seat < 5; ++seat) {
        const long status = m_table.slotStatus[static_cast<size_t>(seat)];
        const bool free = status <= 0 && !m_table.playerConnection[seat]->playerId;
        SetValueText(127 + seat, free ? "" : m_table.slotNames[static_cast<size_t>(seat)].c_str());
        // A free seat shows its join button where the name plate would be.
        SetCtrlState(mainWin, 127 + seat, free ? XGUI_HIDDEN : XGUI_RELEASED);
        SetCtrlState(mainWin, kQjTextCash + seat, free ? XGUI_HIDDEN : XGUI_RELEASED);
        const bool offerJoin = free && m_table.joinButtons;
        SetCtrlState(mainWin, kQjButtonJoin + seat, offerJoin ? XGUI_RELEASED : XGUI_HIDDEN);
        SetCtrlState(mainWin, 140 + seat, free ? XGUI_HIDDEN : XGUI_RELEASED);
        SetCtrlState(mainWin, 180 + seat, free ? XGUI_HIDDEN : XGUI_RELEASED);
        SetCtrlState(mainWin, 145 + seat,
            !free && m_table.thinkFlags[static_cast<size_t>(seat)] ? XGUI_RELEASED : XGUI_HIDDEN);
    }
}

// --- chips ---------------------------------------------------------------------------

void CBlackJackClientView::DrawChipsOf(long seat)
{
    CBlackJackClientPlayer& r = m_table.players[seat];
    const auto stamp = [&](double amount, const long* at) {
        const double whole = std::floor(amount);
        if (whole > 0)
            chips.Stamp(whole, at[0], at[1]);
    };
    const auto hand = [&](double bet, long doubled, long bust, long single, long left, long right) {
        if (bust)
            return;
        if (doubled) {
            const double half = std::floor(std::floor(bet) / 2);
            stamp(half, chipSpot[seat][left]);
            stamp(half, chipSpot[seat][right]);
        } else {
            stamp(bet, chipSpot[seat][single]);
        }
    };
    if (r.IsSplit()) {
        hand(r.bet1, r.IsDoubled1(), r.IsBust(1), 1, 0, 2);
        hand(r.bet2, r.IsDoubled2(), r.IsBust(2), 7, 6, 8);
    } else {
        hand(r.bet1, r.IsDoubled1(), r.IsBust(0), 4, 3, 5);
    }
    if (r.IsInsured())
        stamp(r.bet1 / 2, insuranceSpot[seat][0]);
    for (long k = 0; k < 3; ++k)
        if (m_winShown[static_cast<size_t>(seat * 3 + k)]) {
            const double win = k == 2 ? r.win2 : r.IsBlackjackPaid() ? 1.5 * r.bet1 : r.win1;
            stamp(win, handoutSpot[seat][k]);
        }
}

void CBlackJackClientView::DrawSeatChips(long)
{
    m_table.chipsChanged = 0;
    RepaintAll();
}

void CBlackJackClientView::ShowInsuranceChips(long)
{
    RepaintAll();
}

void CBlackJackClientView::HideAllChips()
{
    std::fill(m_winShown.begin(), m_winShown.end(), false);
}

void CBlackJackClientView::ClearTableAreas()
{
    RepaintAll();
}

void CBlackJackClientView::PlayerPoint(long seat, long* x, long* y) const
{
    const long* icon = &data.playerIconCoords[2 * (m_view * 5 + seat)];
    *x = icon[0] + data.betRemoveOffset[0];
    *y = icon[1] + data.betRemoveOffset[1];
}

void CBlackJackClientView::DealerPoint(long* x, long* y) const
{
    *x = data.dealerCoords[2 * m_view];
    *y = data.dealerCoords[2 * m_view + 1];
}

// --- the mouse over the betting spots -----------------------------------------------

long CBlackJackClientView::SpotAt(long x, long y) const
{
    if (!clickMap || clickMap->bytesPerPixel != 1 || x < 0 || y < 0)
        return -1;
    const long mx = x / 2, my = y / 2;
    if (mx >= static_cast<long>(clickMap->width) || my >= static_cast<long>(clickMap->height))
        return -1;
    const long value = clickMap->data[static_cast<long>(clickMap->pitch) * my + mx];
    return value >= 1 && value <= 5 ? value - 1 : -1;
}

void CBlackJackClientView::MouseOverSpot(long* seat, long* buttons)
{
    *seat = -1;
    *buttons = 0;
    if (!glb || !glb->mouse || hidden)
        return;
    long x = 0, y = 0;
    signed char state = 0;
    glb->mouse->GetState(&x, &y, &state);
    *buttons = static_cast<unsigned char>(state) & 3;
    *seat = SpotAt(x, y);
}

void CBlackJackClientView::SetSpotCursor(bool clickable)
{
    if (glb && glb->mouse && clickable)
        glb->mouse->SetCursor(1, 0);
}

// --- animation ---------------------------------------------------------------------

long CBlackJackClientView::Wait()
{
    CCardTable& cards = *m_table.cardTable;
    cards.Handler();
    if (cards.IsAnyPolyAnim())
        return 0;
    cards.RemoveAllPolygons();
    return 1;
}

long CBlackJackClientView::MoveChips(double amount, long fromX, long fromY, long toX, long toY, long stamp, long steps)
{
    chips.SetSpeed(steps);
    const double whole = std::floor(amount);
    if (!(whole > 0))
        return 1;
    if (!chips.InitMove(stamp, whole, fromX, fromY, toX, toY))
        return 0;
    m_chipMoving = 1;
    return 1;
}

void CBlackJackClientView::PhaseEnded()
{
    m_phaseStep = 0;
    m_cursor = 0;
    m_chipMoving = 0;
}

long CBlackJackClientView::SettleStep(long* done)
{
    // One hand a step: seats 0 to 4, a split seat's hand 1 then hand 2.
    if (m_chipMoving) {
        long moved = 0;
        if (!chips.Move(&moved))
            return 0;
        if (!moved)
            return 1;
        m_chipMoving = 0;
        if (m_pendingWin >= 0)
            m_winShown[static_cast<size_t>(m_pendingWin)] = true;
        m_pendingWin = -1;
        RepaintAll();
    }
    while (m_cursor < 15) {
        const long seat = m_cursor / 3;
        const long k = m_cursor % 3; // 0 hand 1 of a split, 1 unsplit, 2 hand 2
        ++m_cursor;
        CBlackJackClientPlayer& r = m_table.players[seat];
        if ((r.IsSplit() && k == 1) || (!r.IsSplit() && k != 1) || r.IsBlackjackPaid())
            continue;
        const double bet = k == 2 ? r.bet2 : r.bet1;
        const double win = k == 2 ? r.win2 : r.win1;
        const long condition = k == 2 ? r.condition2 : r.condition1;
        const long bust = r.IsBust(r.IsSplit() ? (k == 2 ? 2 : 1) : 0);
        if (bet <= 0 && win <= 0)
            continue;
        long dx, dy;
        DealerPoint(&dx, &dy);
        if (win > 0) {
            if (!MoveChips(win, dx, dy, handoutSpot[seat][k][0], handoutSpot[seat][k][1], 0, 20))
                return 0;
            m_pendingWin = seat * 3 + k;
            if (!m_chipMoving)
                m_winShown[static_cast<size_t>(m_pendingWin)] = true;
            return 1;
        }
        if (condition == kQjWinLost && !bust) {
            const long spot = r.IsSplit() ? (k == 2 ? 7 : 1) : 4;
            (k == 2 ? r.bet2 : r.bet1) = 0;
            RepaintAll();
            m_pendingWin = -1;
            return MoveChips(bet, chipSpot[seat][spot][0], chipSpot[seat][spot][1], dx, dy, 0, 20);
        }
    }
    *done = 1;
    return 1;
}

long CBlackJackClientView::GatherStep(long* done, bool dealer)
{
    // One hand a step: its top card flies to the discard place and the hand
    // goes from the table (seats 4 down to 0, a split seat's hand 2 first;
    // the dealer on its own).
    CCardTable& cards = *m_table.cardTable;
    if (m_flying) {
        if (!Wait())
            return 1;
        m_flying.reset();
    }
    for (;;) {
        long pocket = -1;
        if (dealer) {
            if (m_cursor > 0) {
                *done = 1;
                return 1;
            }
            ++m_cursor;
            pocket = kQjDealer;
        } else {
            // Cursor 0..14: seat 4 - c / 3, then hand 2, hand 1, the main pocket.
            if (m_cursor >= 15) {
                *done = 1;
                return 1;
            }
            const long seat = 4 - m_cursor / 3;
            const long k = m_cursor % 3;
            ++m_cursor;
            pocket = k == 0 ? 7 + 2 * seat : k == 1 ? 6 + 2 * seat : seat;
        }
        CPocket* p = cards.GetPocket(pocket);
        if (!p || p->GetNumCards() == 0)
            continue;
        CObject* top = nullptr;
        p->GetCard(&top);
        auto flying = std::make_unique<CObject>();
        if (top && flying->Clone(top)) {
            const long place = pocket < 6 ? pocket : pocket % 2 == 0 ? 6 + (pocket - 6) / 2 : 11 + (pocket - 7) / 2;
            double x, z;
            Slot(place, p->GetNumCards() - 1, &x, &z);
            m_scratch->Delete();
            m_scratch->Init(0, 1);
            C3DMove* m = NewMove(static_cast<long>(data.clearSpeedBig));
            const double* D = data.discard;
            m->SetX(x, 0, D[0], 0);
            m->SetY(data.tableY, 0, D[1], 0);
            m->SetZ(z, 0, D[2], 0);
            m->SetRotX(-90, 0, D[3], 0);
            m->SetRotY(0, 0, D[4], 0);
            m->SetRotZ(data.deckRotZ[place], 0, D[5], 0);
            m_scratch->AddMove(m);
            m_scratch->First();
            p->RemoveCards();
            if (dealer)
                cards.GetPocket(kQjHolePocket)->RemoveCards();
            RepaintAll();
            if (cards.StartAnim(m_scratch.get(), flying.get()))
                m_flying = std::move(flying);
            return 1;
        }
        p->RemoveCards();
        RepaintAll();
    }
}

long CBlackJackClientView::BetsToPlayersStep(long* done)
{
    if (m_chipMoving) {
        long moved = 0;
        if (!chips.Move(&moved))
            return 0;
        if (!moved)
            return 1;
        m_chipMoving = 0;
    }
    while (m_cursor < 5) {
        const long seat = m_cursor++;
        CBlackJackClientPlayer& r = m_table.players[seat];
        double amount = r.TotalBet(0) + r.WinTotal();
        if (r.IsBlackjackPaid())
            amount = r.bet1 * 2.5;
        if (r.IsInsured() && r.insuranceWin > 0)
            amount += 1.5 * r.insuranceWin;
        long from[2] = { 0, 0 };
        long spots = 0;
        const auto add = [&](const long* at) {
            from[0] += at[0];
            from[1] += at[1];
            ++spots;
        };
        if (r.bet1 > 0)
            add(chipSpot[seat][r.IsSplit() ? 1 : 4]);
        if (r.IsSplit() && r.bet2 > 0)
            add(chipSpot[seat][7]);
        for (long k = 0; k < 3; ++k)
            if (m_winShown[static_cast<size_t>(seat * 3 + k)])
                add(handoutSpot[seat][k]);
        if (spots == 0 || !(amount > 0))
            continue;
        // The seat's chips leave the table and slide to the player.
        const double rebet = r.rebet;
        r.ResetSeat();
        r.rebet = rebet;
        for (long k = 0; k < 3; ++k)
            m_winShown[static_cast<size_t>(seat * 3 + k)] = false;
        RepaintAll();
        long px, py;
        PlayerPoint(seat, &px, &py);
        return MoveChips(amount, from[0] / spots, from[1] / spots, px, py, 0, 10);
    }
    chips.SetSpeed(20);
    *done = 1;
    return 1;
}

long CBlackJackClientView::AnimStep(long phase, long* done)
{
    *done = 0;
    CCardTable& cards = *m_table.cardTable;
    switch (phase) {
    case 1:
        if (!Wait())
            return 1;
        *done = 1;
        return 1;
    case 2:
        return SettleStep(done);
    case 3: {
        const long seat = m_table.turnSeat;
        if (seat < 0 || seat >= 5) {
            *done = 1;
            return 1;
        }
        if (m_phaseStep == 0) {
            m_phaseStep = 1;
            long dx, dy;
            DealerPoint(&dx, &dy);
            CBlackJackClientPlayer& r = m_table.players[seat];
            if (!MoveChips(1.5 * r.bet1, dx, dy, handoutSpot[seat][1][0], handoutSpot[seat][1][1], 0, 20))
                return xErrorf("%s", "Couldn't handout winnings");
            return 1;
        }
        if (m_chipMoving) {
            long moved = 0;
            if (!chips.Move(&moved))
                return xErrorf("%s", "CBlackJackClientTable::AnimHandler: Couldn't handout winnings");
            if (!moved)
                return 1;
            m_chipMoving = 0;
        }
        m_winShown[static_cast<size_t>(seat * 3 + 1)] = true;
        *done = 1;
        return 1;
    }
    case 15: {
        if (m_phaseStep == 0) {
            m_phaseStep = 1;
            m_cursor = 0;
        }
        const long seat = m_table.turnSeat;
        if (seat < 0 || seat >= 5) {
            *done = 1;
            return 1;
        }
        if (m_phaseStep == 1) {
            if (m_flying) {
                if (!Wait())
                    return 1;
                m_flying.reset();
            }
            CBlackJackClientPlayer& r = m_table.players[seat];
            CPocket* p = r.GetPocket();
            if (p && p->GetNumCards() > 0) {
                CObject* top = nullptr;
                p->GetCard(&top);
                auto flying = std::make_unique<CObject>();
                const long pocket = r.CurrentPocketNumber();
                const long place = pocket < 6 ? pocket : pocket % 2 == 0 ? 6 + (pocket - 6) / 2 : 11 + (pocket - 7) / 2;
                double x, z;
                Slot(place, p->GetNumCards() - 1, &x, &z);
                p->RemoveCards();
                RepaintAll();
                if (top && flying->Clone(top)) {
                    m_scratch->Delete();
                    m_scratch->Init(0, 1);
                    C3DMove* m = NewMove(static_cast<long>(data.clearSpeedBig));
                    const double* D = data.discard;
                    m->SetX(x, 0, D[0], 0);
                    m->SetY(data.tableY, 0, D[1], 0);
                    m->SetZ(z, 0, D[2], 0);
                    m->SetRotX(-90, 0, D[3], 0);
                    m->SetRotY(0, 0, D[4], 0);
                    m->SetRotZ(data.deckRotZ[place], 0, D[5], 0);
                    m_scratch->AddMove(m);
                    m_scratch->First();
                    if (cards.StartAnim(m_scratch.get(), flying.get()))
                        m_flying = std::move(flying);
                }
                return 1;
            }
            m_phaseStep = 2;
            // A bust hand's bet goes to the dealer.
            const long hand = r.IsSplit() ? (m_table.bustHand == 2 ? 2 : 1) : 0;
            if (r.IsBust(hand)) {
                const long spot = r.IsSplit() ? (hand == 2 ? 7 : 1) : 4;
                const double bet = hand == 2 ? r.bet2 : r.bet1;
                long dx, dy;
                DealerPoint(&dx, &dy);
                RepaintAll();
                return MoveChips(bet, chipSpot[seat][spot][0], chipSpot[seat][spot][1], dx, dy, 0, 20);
            }
        }
        if (m_chipMoving) {
            long moved = 0;
            if (!chips.Move(&moved))
                return 0;
            if (!moved)
                return 1;
            m_chipMoving = 0;
        }
        *done = 1;
        return 1;
    }
    case 6:
    case 7: {
        // The dealer peeks at the face-down card: out, up, down and back.
        if (m_phaseStep == 0) {
            if (IsPlaying(kQjSamplePeek))
                return 1;
            m_phaseStep = 1;
            return StartList(kQjHolePocket, 1, false) ? 1 : (*done = 1, 1);
        }
        if (!Wait())
            return 1;
        if (m_phaseStep == 1) {
            m_phaseStep = 2;
            StartList(kQjHolePocket, 2, false);
            return 1;
        }
        if (m_phaseStep == 2) {
            m_phaseStep = 3;
            StartList(kQjHolePocket, 3, false);
            return 1;
        }
        const bool blackjack = phase == 6 ? m_table.pays != 0 : m_table.scanCard >= 0;
        if (m_phaseStep == 3) {
            m_phaseStep = 4;
            Play(blackjack ? kQjSampleTurnHole : phase == 6 ? kQjSampleNoBlackjack : kQjSampleTenPeekNone);
            if (!blackjack)
                return 1;
        }
        if (m_phaseStep == 4 && !blackjack && IsPlaying(phase == 6 ? kQjSampleNoBlackjack : kQjSampleTenPeekNone))
            return 1;
        if (phase == 6 && m_phaseStep == 4) {
            // The insurance stakes: paid beside the stake, or taken.
            m_phaseStep = 5;
            m_cursor = 0;
        }
        if (phase == 6 && m_phaseStep == 5) {
            if (m_chipMoving) {
                long moved = 0;
                chips.Move(&moved);
                if (!moved)
                    return 1;
                m_chipMoving = 0;
                RepaintAll();
            }
            while (m_cursor < 5) {
                const long seat = m_cursor++;
                CBlackJackClientPlayer& r = m_table.players[seat];
                if (!r.IsInsured())
                    continue;
                long dx, dy;
                DealerPoint(&dx, &dy);
                if (m_table.pays)
                    return MoveChips(r.insuranceWin, dx, dy, insuranceSpot[seat][1][0], insuranceSpot[seat][1][1], 1, 20);
                const double stake = r.bet1 / 2;
                r.SetInsured(0);
                RepaintAll();
                return MoveChips(stake, insuranceSpot[seat][0][0], insuranceSpot[seat][0][1], dx, dy, 0, 20);
            }
        }
        *done = 1;
        return 1;
    }
    case 13:
        return GatherStep(done, false);
    case 14:
        return GatherStep(done, true);
    case 20:
        return BetsToPlayersStep(done);
    case 16: {
        if (m_phaseStep == 0) {
            m_phaseStep = 1;
            m_table.refusedReturn = 1;
            m_cursor = 0;
            Play(kQjSampleRefused);
        }
        if (m_chipMoving) {
            long moved = 0;
            chips.Move(&moved);
            if (!moved)
                return 1;
            m_chipMoving = 0;
        }
        while (m_cursor < 5) {
            const long seat = m_cursor++;
            CBlackJackClientPlayer& r = m_table.players[seat];
            if (!m_table.IsOwnSeat(seat) || r.confirmedBet1 != 0 || r.bet1 == 0)
                continue;
            const double bet = r.bet1;
            r.bet1 = 0;
            RepaintAll();
            r.bet1 = bet;
            long px, py;
            PlayerPoint(seat, &px, &py);
            return MoveChips(bet, chipSpot[seat][4][0], chipSpot[seat][4][1], px, py, 0, 20);
        }
        m_table.refusedReturn = 0;
        *done = 1;
        return 1;
    }
    case 21: {
        const long seat = m_table.turnSeat;
        if (m_phaseStep == 0 && seat >= 0 && seat < 5) {
            m_phaseStep = 1;
            CBlackJackClientPlayer& r = m_table.players[seat];
            const double win = r.IsSplit() && r.GetCurrentHand() == 2 ? r.win2 : r.win1;
            long dx, dy;
            DealerPoint(&dx, &dy);
            if (!MoveChips(win, dx, dy, handoutSpot[seat][1][0], handoutSpot[seat][1][1], 1, 20))
                return xErrorf("%s", "Couldn't handout winnings");
        }
        if (m_chipMoving) {
            long moved = 0;
            if (!chips.Move(&moved))
                return xErrorf("%s", "CBlackJackClientTable::AnimHandler: Couldn't handout winnings");
            if (!moved)
                return 1;
            m_chipMoving = 0;
        }
        PlayToEnd(kQjSampleTripleSeven);
        *done = 1;
        return 1;
    }
    default:
        *done = 1;
        return 1;
    }
}
