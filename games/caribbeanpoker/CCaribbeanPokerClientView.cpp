#include "CCaribbeanPokerClientView.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CCaribbeanPokerClientTable.h"
#include "common/CChipStack.h"
#include "common/CPlayerConnection.h"
#include "corekit/CRect.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/win/SGlobals.h"
#include "corekit/xErrorf.h"

namespace {

// Seats from the player's left to his right along the table's curve.
constexpr long kSeatX[kVqSeats] = { 100, 250, 400, 550, 700 };
constexpr long kSeatY[kVqSeats] = { 210, 238, 248, 238, 210 };
constexpr long kDealerY = 40;
constexpr long kTableBottom = 464;

long LoadPicture(std::unique_ptr<CBitmap>& picture, const char* path)
{
    picture = std::make_unique<CBitmap>();
    if (!picture->Load(path, 0))
        return xErrorf("CCaribbeanPokerClientTable: the picture %s does not load", path);
    if (glb && glb->activeScreen)
        glb->activeScreen->MakeScreenFormat(picture.get(), 1);
    return 1;
}

} // namespace

CCaribbeanPokerClientView::CCaribbeanPokerClientView(CCaribbeanPokerClientTable& table)
    : m_table(table)
{
}

CCaribbeanPokerClientView::~CCaribbeanPokerClientView()
{
    Exit();
}

void CCaribbeanPokerClientView::SeatCards(long seat, long* x, long* y)
{
    *x = kSeatX[seat];
    *y = kSeatY[seat];
}

void CCaribbeanPokerClientView::AnteSpot(long seat, long* x, long* y)
{
    *x = kSeatX[seat] - 20;
    *y = kSeatY[seat] + kCardHeight / 2 + 36;
}

void CCaribbeanPokerClientView::CallSpot(long seat, long* x, long* y)
{
    *x = kSeatX[seat] + 36;
    *y = kSeatY[seat] + kCardHeight / 2 + 36;
}

void CCaribbeanPokerClientView::JackpotSlot(long seat, long* x, long* y)
{
    *x = kSeatX[seat] - 20;
    *y = kSeatY[seat] + kCardHeight / 2 + 70;
}

long CCaribbeanPokerClientView::Init()
{
    if (!LoadPicture(m_cloth, "pics/felt/table_green.jpg") || !LoadPicture(m_cards, "pics/cards/cards.bmp")
        || !LoadPicture(m_backs[0], "pics/cards/back_red.bmp") || !LoadPicture(m_backs[1], "pics/cards/back_blue.bmp")
        || !LoadPicture(m_chipSheet, "pics/chips/stack_small.bmp") || !LoadPicture(m_ringCanvas, "pics/panel/betspot.bmp"))
        return 0;
    m_chips = std::make_unique<CChipStack>();
    m_chips->SetChipBitmap(m_chipSheet.get());
    m_chips->SetDimension(30, 13);
    m_chips->Init();
    m_ready = true;
    m_dirty = true;
    return 1;
}

void CCaribbeanPokerClientView::Exit()
{
    if (m_chips)
        m_chips->Exit();
    m_chips.reset();
    m_ready = false;
}

long CCaribbeanPokerClientView::AreaAt(long x, long y) const
{
    for (long seat = 0; seat < kVqSeats; ++seat) {
        long sx = 0;
        long sy = 0;
        AnteSpot(seat, &sx, &sy);
        if ((x - sx) * (x - sx) + (y - sy) * (y - sy) <= 26 * 26)
            return seat + 1;
        JackpotSlot(seat, &sx, &sy);
        if ((x - sx) * (x - sx) + (y - sy) * (y - sy) <= 16 * 16)
            return kVqSeats + seat + 1;
    }
    return 0;
}

void CCaribbeanPokerClientView::DrawCard(long id, bool faceUp, long x, long y)
{
    CScreenBase* screen = glb->activeScreen;
    if (faceUp && id >= 0 && id < kVqDeckCards) {
        screen->DrawBitmapPersistent(m_cards.get(), (id % 13) * kCardWidth, (id / 13) * kCardHeight, x, y,
            kCardWidth, kCardHeight, 1, 0);
        return;
    }
    screen->DrawBitmapPersistent(m_backs[m_table.cardBack ? 1 : 0].get(), 0, 0, x, y, -1, -1, 1, 0);
}

void CCaribbeanPokerClientView::DrawTable()
{
    CScreenBase* screen = glb->activeScreen;
    screen->DrawBitmapPersistent(m_cloth.get(), 0, 0, 0, 0, 800, kTableBottom, 0, 0);
    // The dealer's cards: the first face down until it is turned.
    const CCaribbeanPokerClientPlayer& dealer = m_table.vqPlayers[kVqDealer];
    const long dealerLeft = 400 - (kVqHandCards * kDealerStep - (kDealerStep - kCardWidth)) / 2;
    for (long n = 0; n < dealer.GetNumCards(); ++n)
        DrawCard(dealer.cards[n], true, dealerLeft + n * kDealerStep, kDealerY);
    for (long seat = 0; seat < kVqSeats; ++seat) {
        const CCaribbeanPokerClientPlayer& record = m_table.vqPlayers[seat];
        long x = 0;
        long y = 0;
        AnteSpot(seat, &x, &y);
        screen->DrawBitmapPersistent(m_ringCanvas.get(), 0, 0, x - 36, y - 20, -1, -1, 1, 0);
        JackpotSlot(seat, &x, &y);
        CRect source(0, 0, 71, 39);
        CRect target(x - 18, y - 10, x + 17, y + 9);
        screen->DrawBitmapPersistentScale(m_ringCanvas.get(), &source, &target, 1);
        // A slot without a jackpot bet pulses once a second while the bets
        // are open: a second, wider ring in the lit half.
        if (record.jackpotState == kVqJackpotNone && m_table.blinkPhase == 2) {
            CRect lit(x - 24, y - 14, x + 23, y + 13);
            screen->DrawBitmapPersistentScale(m_ringCanvas.get(), &source, &lit, 1);
        }
        if (!record.folded) {
            const long ante = static_cast<long>(record.ante);
            if (ante > 0) {
                AnteSpot(seat, &x, &y);
                m_chips->Stamp(ante, x, y);
                if (record.called) {
                    CallSpot(seat, &x, &y);
                    m_chips->Stamp(2.0 * ante, x, y);
                }
            }
        }
        if (record.jackpotState == kVqJackpotPlaced || record.jackpotState == kVqJackpotDropped) {
            JackpotSlot(seat, &x, &y);
            m_chips->Stamp(1, x, y);
        }
        SeatCards(seat, &x, &y);
        const long count = record.GetNumCards();
        const long left = x - (kCardWidth + (count - 1) * kCardStep) / 2;
        // Other players' cards are placeholders until the showdown.
        for (long n = 0; n < count; ++n)
            DrawCard(record.cards[n], record.cards[n] < kVqDeckCards, left + n * kCardStep, y - kCardHeight / 2);
    }
    screen->AddClearAreaPersistent(0, 0, 799, kTableBottom - 1);
}

void CCaribbeanPokerClientView::UpdateTexts()
{
    CDialog* dialog = m_table.TableDialog();
    if (!dialog)
        return;
    const auto setText = [dialog](long id, const char* text) {
        char* buffer = dialog->GetTextBuffer(id, 0);
        const long size = dialog->GetTextBufferSize(id);
        if (!buffer || size <= 0 || std::strncmp(buffer, text, static_cast<size_t>(size - 1)) == 0)
            return;
        std::snprintf(buffer, static_cast<size_t>(size), "%s", text);
        dialog->GetTextBuffer(id, 1);
    };
    setText(kVqCtrlCounter, m_table.counterText);
    if (CControlBase* counter = dialog->GetCtrl(kVqCtrlCounter)) {
        const long state = m_table.counterShown ? XGUI_RELEASED : XGUI_HIDDEN;
        if (counter->GetState() != state) {
            counter->SetState(state);
            counter->Invalidate();
            counter->Validate();
        }
    }
    for (long seat = 0; seat < kVqSeats; ++seat) {
        const bool taken = m_table.playerConnection && m_table.playerConnection[seat]->playerId;
        const std::string& name = static_cast<size_t>(seat) < m_table.slotNames.size() ? m_table.slotNames[seat] : "";
        setText(kVqCtrlName + seat, taken ? name.c_str() : "");
        setText(kVqCtrlCash + seat, m_table.CashText(seat).c_str());
        if (CControlBase* join = dialog->GetCtrl(kVqCtrlJoin + seat)) {
            const long state = m_table.joinButtons && !taken ? XGUI_RELEASED : XGUI_HIDDEN;
            if ((join->GetState() == XGUI_HIDDEN) != (state == XGUI_HIDDEN)) {
                join->SetState(state);
                join->Invalidate();
                join->Validate();
            }
        }
    }
}

long CCaribbeanPokerClientView::Pass()
{
    if (!m_ready || !glb || !glb->activeScreen)
        return 1;
    // What the picture shows; a change redraws it.
    std::vector<long> shown { m_table.cardBack, m_table.blinkPhase };
    for (const CCaribbeanPokerClientPlayer& record : m_table.vqPlayers) {
        shown.insert(shown.end(), { static_cast<long>(record.ante * 100), record.jackpotState, record.called,
                                      record.folded, record.cardCount });
        shown.insert(shown.end(), record.cards, record.cards + record.cardCount);
    }
    if (shown != m_shown) {
        m_shown = std::move(shown);
        m_dirty = true;
    }
    if (m_dirty) {
        m_dirty = false;
        DrawTable();
    }
    UpdateTexts();
    return 1;
}
