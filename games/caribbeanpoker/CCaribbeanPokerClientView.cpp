/*
 * Draws the caribbean stud table into the screen's persistent layer and keeps the chip slides and
 * the window's texts going over it. Init loads the chip sheet, the pile and the seat icons and
 * then sets m_ready, without which Pass, MoveChips and StampChips do nothing. SetView picks the
 * table picture, the click map and the row of the coin slot sheet. Pass is the frame step: it
 * compares the table's state with the list kept from before, redraws through DrawTable when
 * something differs, and refreshes the texts. Bets, cards and positions are read from m_table.
 */
#include "CCaribbeanPokerClientView.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CCaribbeanPokerClientTable.h"
#include "common/game/cardtable/xTableViews.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/client/CSeatIcons.h"
#include "common/table/panel/CChipStack.h"
#include "corekit/CRect.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CFont.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xErrorf.h"
#include "feltview/CCardTable.h"

namespace {

constexpr long kTableBottom = 490;

long LoadPicture(std::unique_ptr<CBitmap>& picture, const char* path)
{
    // The old picture is gone before the new one loads, so a caller cannot fall back on it after a
    // failure.
    picture = std::make_unique<CBitmap>();
    if (!path || !picture->Load(path, 0))
        return xErrorf("CCaribbeanPokerClientTable: the picture %s does not load", path ? path : "(none)");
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

long CCaribbeanPokerClientView::SlideChips(double amount, long fromX, long fromY, long seat, long steps)
{
    long toX = 0;
    long toY = 0;
    // Every seat number out of range, not just -1, sends the pile to the dealer.
    if (seat >= 0 && seat < kVqSeats)
        m_table.PlayerPoint(seat, &toX, &toY);
    else
        m_table.DealerPoint(&toX, &toY);
    return MoveChips(0, amount, fromX, fromY, toX, toY, steps);
}

long CCaribbeanPokerClientView::MoveChips(long stamped, double amount, long fromX, long fromY, long toX, long toY,
    long steps)
{
    // The fraction is cut off: 12.75 slides as 12, while 0.50 becomes 0 and slides nothing.
    const double whole = static_cast<double>(static_cast<long>(amount));
    if (!m_ready || !m_chips || !(whole > 0))
        return 0;
    m_chips->SetSpeed(steps);
    return m_chips->InitMove(stamped ? 1 : 0, whole, fromX, fromY, toX, toY) ? 1 : 0;
}

void CCaribbeanPokerClientView::StampChips(double amount, long x, long y)
{
    // The amount keeps its fraction here, unlike in MoveChips.
    if (m_ready && m_chips && glb && glb->activeScreen && amount > 0)
        m_chips->Stamp(amount, x, y);
}

long CCaribbeanPokerClientView::SlideStep(long* done)
{
    *done = 1;
    // done is already 1 at this point, so a loop that waits for the slide ends when there is no
    // pile.
    if (!m_chips)
        return 1;
    // The table under the pile is drawn again first: the chips that left it
    // are gone before the pile moves.
    Pass();
    return m_chips->Move(done);
}

long CCaribbeanPokerClientView::Init()
{
    if (!LoadPicture(m_chipSheet, "pics/chips/stack_small.bmp"))
        return 0;
    m_chips = std::make_unique<CChipStack>();
    // The pile gets a bare pointer to the sheet, which must stay as long as the pile does.
    // m_chipSheet is declared before m_chips and is therefore destroyed after it.
    m_chips->SetChipBitmap(m_chipSheet.get());
    m_chips->SetDimension(m_table.tableData.chipXSize, m_table.tableData.chipYSize);
    m_chips->Init();
    if (!InitPlayerIcons())
        return 0;
    // Set only after everything has loaded, since the drawing calls take it as their sign to work.
    m_ready = true;
    m_dirty = true;
    return 1;
}

long CCaribbeanPokerClientView::InitPlayerIcons()
{
    CDialog* dialog = m_table.TableDialog();
    const char* file = m_table.Script() ? m_table.Script()->GetResString(10400, nullptr) : nullptr;
    if (!dialog || !file)
        return xErrorf("%s", "CCaribbeanPokerClientTable::ClientGetParams: Couldn't load playericons");
    TSeatIconStrip strip = xSeatIconStrip(file, m_table.tableData);
    strip.showThinking = true;
    // UpdateTexts reaches the name, cash and join controls of each seat by adding the seat to
    // these ids, so the ids of one kind must be consecutive.
    if (!m_icons.Init(dialog, kVqSeats,
            { kVqCtrlBubble, kVqCtrlIcon, kVqCtrlFrame, kVqCtrlName, kVqCtrlCash, kVqCtrlJoin }, strip))
        return xErrorf("%s",
            m_icons.FailedSeat() < 0 ? "CCaribbeanPokerClientTable::ClientGetParams: Couldn't load playericons"
                                     : "CCaribbeanPokerClientTable::ClientGetParams: CreatePlayerIcons() failed");
    return 1;
}

void CCaribbeanPokerClientView::Exit()
{
    // This can run more than once, as the destructor calls it again: the pile is tested first and
    // reset after. The pictures and icons stay loaded.
    if (m_chips)
        m_chips->Exit();
    m_chips.reset();
    m_ready = false;
}

long CCaribbeanPokerClientView::AreaAt(long x, long y) const
{
    // Map values outside the areas count as none. With five seats, 3 is the ante of seat 2, 8 the
    // jackpot bet of seat 2, and 11 gives 0.
    const long code = xClickMapValue(m_pictures.clickMap.get(), x, y);
    return code >= 1 && code <= 2 * kVqSeats ? code : 0;
}

void CCaribbeanPokerClientView::JackpotSlot(long seat, long* x, long* y) const
{
    // jackpotBetPos is the top left corner at which DrawTable puts the slot, so half the size
    // leads to the centre. The seat is not checked and must be from 0 to kVqSeats - 1.
    const TVqTableData& d = m_table.tableData;
    *x = m_table.jackpotBetPos[seat][0] + d.jpBetSize[0] / 2;
    *y = m_table.jackpotBetPos[seat][1] + d.jpBetSize[1] / 2;
}

long CCaribbeanPokerClientView::SetView(long view)
{
    CResData* script = m_table.Script();
    if (!script || !xLoadTableView(*script, 10300, view, m_pictures))
        return 0;
    if (!LoadPicture(m_slotSheet, script->GetResString(10314, nullptr)))
        return 0;
    // The slot sheet has one row a view; DrawTable turns this into the source's y.
    m_slotRow = view;
    if (glb && glb->activeScreen)
        glb->activeScreen->MakeScreenFormat(m_pictures.table.get(), 1);
    // The card table gets a bare pointer to the picture, so it must be told again after each
    // change of view.
    m_table.cardTable->SetPersistent(m_pictures.table.get());
    m_dirty = true;
    return 1;
}

void CCaribbeanPokerClientView::DrawTablePicture()
{
    // The screen is not tested here: a caller needs an active one.
    if (m_pictures.table)
        glb->activeScreen->DrawBitmapPersistent(m_pictures.table.get(), 0, 0, 0, 0, 800, kTableBottom, 0, 0);
}

void CCaribbeanPokerClientView::ClearBelowTable()
{
    xClearPersistentBelow(kTableBottom);
}

void CCaribbeanPokerClientView::DrawTable()
{
    // Pass is the only caller and has already tested glb and the active screen.
    CScreenBase* screen = glb->activeScreen;
    // The cloth goes first because it covers the whole area; slots or cards drawn before it would
    // vanish.
    DrawTablePicture();
    // The jackpot coin slots: the sheet's cell of the seat and its state
    // over the slot printed in the cloth. A slot without a bet pulses once a
    // second while the bets are open.
    const TVqTableData& d = m_table.tableData;
    for (long seat = 0; seat < kVqSeats; ++seat) {
        // A state not listed below keeps -1 and leaves the printed slot as it is.
        long column = -1;
        switch (m_table.vqPlayers[seat].jackpotState) {
        case kVqJackpotPlaced:
            column = 2;
            break;
        case kVqJackpotDropped:
            column = 1;
            break;
        case kVqJackpotSkipped:
            column = 0;
            break;
        case kVqJackpotNone:
            // The pulse borrows the cell of a dropped bet during phase 2 and shows the skipped
            // cell otherwise.
            column = m_table.blinkPhase == 2 ? 1 : 0;
            break;
        default:
            break;
        }
        if (column < 0 || !m_slotSheet)
            continue;
        // Each seat has three cells side by side: seat 2 with a placed bet takes cell 3 * 2 + 2 =
        // 8 of the row.
        screen->DrawBitmapPersistent(m_slotSheet.get(), (3 * seat + column) * d.jpBetSize[0], m_slotRow * d.jpBetSize[1],
            m_table.jackpotBetPos[seat][0], m_table.jackpotBetPos[seat][1], d.jpBetSize[0], d.jpBetSize[1], 1, 0);
    }
    // The cards lie on the cloth; the antes and calls stand on it as chip
    // statics of the window.
    m_table.RedrawPockets(nullptr);
    screen->AddClearAreaPersistent(0, 0, 799, kTableBottom - 1);
}

long CCaribbeanPokerClientView::DisplayColumns(CControlBase* control)
{
    CFont* font = control ? control->GetLook().font : nullptr;
    if (!font)
        return 0;
    long w = 0;
    long h = 0;
    control->GetSize(w, h);
    static const char kSample[] = "Play the jackpot $0123456789";
    // The average width of a typical text stands for every character. The sample has 28
    // characters: if it measures 224 pixels, a control 160 wide holds 160 * 28 / 224 = 20.
    const long sample = font->GetTextWidth(kSample, -1, -1, 0);
    return sample > 0 ? w * static_cast<long>(sizeof(kSample) - 1) / sample : 0;
}

void CCaribbeanPokerClientView::UpdateTexts()
{
    CDialog* dialog = m_table.TableDialog();
    if (!dialog)
        return;
    const auto setText = [dialog](long id, const char* text) {
        char* buffer = dialog->GetTextBuffer(id, 0);
        const long size = dialog->GetTextBufferSize(id);
        // Only the part that fits is compared. With a buffer of 8, "123456789" is stored as
        // "1234567" and still counts as unchanged, so a cut text is not written again at every
        // pass.
        if (!buffer || size <= 0 || std::strncmp(buffer, text, static_cast<size_t>(size - 1)) == 0)
            return;
        std::snprintf(buffer, static_cast<size_t>(size), "%s", text);
        dialog->GetTextBuffer(id, 1);
    };
    // The advertising and the winners' lines run through the jackpot
    // display in the counter's place.
    CControlBase* counter = dialog->GetCtrl(kVqCtrlCounter);
    const bool scrolling = m_table.scrollLine.IsScrolling() != 0;
    if (scrolling)
        setText(kVqCtrlCounter, m_table.scrollLine.Visible(DisplayColumns(counter)).c_str());
    else
        setText(kVqCtrlCounter, m_table.counterText);
    if (counter) {
        // A running line shows the display even without a jackpot; the frame below depends on the
        // jackpot alone.
        const long state = (m_table.counterShown && m_table.HasJackpot()) || scrolling ? XGUI_RELEASED : XGUI_HIDDEN;
        // Repainting only on a change of state spares the control a redraw at every pass.
        if (counter->GetState() != state) {
            counter->SetState(state);
            counter->Invalidate();
            counter->Validate();
        }
    }
    if (CControlBase* frame = dialog->GetCtrl(kVqCtrlJackpotFrame)) {
        const long state = m_table.HasJackpot() ? XGUI_RELEASED : XGUI_HIDDEN;
        if (frame->GetState() != state) {
            frame->SetState(state);
            frame->Invalidate();
            frame->Validate();
        }
    }
    // The last round's outcome stands from its end to the next deal.
    setText(kVqCtrlOutcome, m_table.OutcomeText().c_str());
    if (CControlBase* outcome = dialog->GetCtrl(kVqCtrlOutcome)) {
        const long state = m_table.OutcomeText().empty() ? XGUI_HIDDEN : XGUI_RELEASED;
        if (outcome->GetState() != state) {
            outcome->SetState(state);
            outcome->Invalidate();
            outcome->Validate();
        }
    }
    m_icons.Update(m_table);
    for (long seat = 0; seat < kVqSeats; ++seat) {
        const bool taken = m_table.playerConnection && m_table.playerConnection[seat]->playerId;
        const std::string& name = static_cast<size_t>(seat) < m_table.slotNames.size() ? m_table.slotNames[seat] : "";
        setText(kVqCtrlName + seat, taken ? name.c_str() : "");
        setText(kVqCtrlCash + seat, m_table.CashText(seat).c_str());
        if (CControlBase* join = dialog->GetCtrl(kVqCtrlJoin + seat)) {
            const long state = m_table.joinButtons && !taken ? XGUI_RELEASED : XGUI_HIDDEN;
            // Only hidden against visible is compared, so a visible button in some state other
            // than released is not forced back at every pass.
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
        // The ante counts in hundredths, so a step from 2.50 to 2.75 (250 to 275) is seen as a
        // change.
        shown.insert(shown.end(), { static_cast<long>(record.ante * 100), record.jackpotState, record.called,
                                      record.folded, record.cardCount });
        // Only the cards held are listed. The count goes in before them, so a new card changes the
        // list whatever its id.
        shown.insert(shown.end(), record.cards, record.cards + record.cardCount);
    }
    if (shown != m_shown) {
        m_shown = std::move(shown);
        m_dirty = true;
        // The chips are statics of the window and not part of the cloth, so they are refreshed
        // here even while the table is hidden.
        m_table.betsChanged = 1;
        m_table.DrawSeatChips(0, 0);
    }
    // A hidden table draws its cloth when it shows.
    if (m_dirty && !m_table.tableHidden) {
        m_dirty = false;
        DrawTable();
    }
    UpdateTexts();
    return 1;
}
