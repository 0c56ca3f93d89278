/*
 * Runs the two call-bet windows of the French table, one for announced bets and one for neighbours
 * of a number. A table button or a window event only changes a window's state; the table's regular
 * handler then does the opening and closing, so a dialog is not destroyed from within its own
 * event. While a window is open, its events change the bet form, and the form's texts are written
 * back to the dialog. Opening also disables some panel buttons, whose former states are kept until
 * the window closes.
 */
#include "CFrenchRouletteClientTable.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "CRouletteClientView.h"
#include "common/table/panel/CPanel.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CListbox.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CSlider.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/xControlState.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xErrorf.h"
#include "xRouletteCallBets.h"

namespace {

// A line of a list in the list's own font and ink. A bare text line wears
// the window manager's default font and ink, which belong to whatever
// script set them last: in the running casino the call bets' names came out
// blank.
void AddListLine(CListbox* list, char* text)
{
    long width = 0, height = 0, row = 0;
    list->GetSize(width, height);
    list->GetFieldHeight(row);
    CStatic* line = CEntryList::NewText(text, width, row, CNTRL_TRANSPARENT | CNTRL_CENTERV | CNTRL_NOWORDWRAP);
    if (!line)
        return;
    line->SetFont(list->GetLook().font, nullptr);
    line->SetTextColor(list->GetLook().textColor);
    // The list takes over the line only when the add succeeds; otherwise it must be freed here.
    if (!list->Add(line))
        delete line;
}

void SetState(CDialog* dialog, long id, long state)
{
    // A missing dialog or control is passed over, and an unchanged state causes no redraw.
    CControlBase* control = dialog ? dialog->GetCtrl(id) : nullptr;
    if (!control || control->GetState() == state)
        return;
    control->SetState(state);
    control->Invalidate();
    control->Validate();
}

} // namespace

CFrenchRouletteClientTable::CFrenchRouletteClientTable()
    : CRouletteClientTable(EWqVariant::French)
{
}

CFrenchRouletteClientTable::~CFrenchRouletteClientTable()
{
    // The dialogs' list entries point into the lines: they go first.
    m_announce.dialog.reset();
    m_neighbours.dialog.reset();
}

bool CFrenchRouletteClientTable::CallWindowOpen() const
{
    // A window that is about to open or close counts as open, so a second click before the next
    // handler pass cannot start the other one.
    return m_announce.state != EWqWindowState::Closed || m_neighbours.state != EWqWindowState::Closed;
}

CFrenchRouletteClientTable::TCallWindow* CFrenchRouletteClientTable::WindowOf(long windowId)
{
    if (windowId == kWqWindowAnnounce)
        return &m_announce;
    if (windowId == kWqWindowNeighbours)
        return &m_neighbours;
    return nullptr;
}

bool CFrenchRouletteClientTable::SeatTable(const double** bets, double* cash) const
{
    // Without an own seat both outputs stay untouched, so the caller must set them beforehand.
    const long seat = OwnSeat();
    if (seat < 0)
        return false;
    *bets = seats.Seat(seat).bets;
    *cash = SeatCash(seat);
    return true;
}

void CFrenchRouletteClientTable::OnGuiEvent(long event, long control)
{
    if (event == kGuiReleased && (control == kWqCtrlAnnounceButton || control == kWqCtrlNeighbourButton)) {
        PlayButtonSound();
        // One window at a time, and only while a bet can be laid.
        TCallWindow& window = control == kWqCtrlAnnounceButton ? m_announce : m_neighbours;
        if (!CallWindowOpen() && CallButtonsOffered())
            window.state = EWqWindowState::Opening;
        // The click is used up here even when no window may open; the base class does not see it.
        return;
    }
    CRouletteClientTable::OnGuiEvent(event, control);
}

void CFrenchRouletteClientTable::VariantHandler()
{
    // A window offers bets that can still be laid: finished bets (or a seat
    // lost) close it.
    const bool over = betFinished || OwnSeat() < 0;
    // Each window moves at most one state per pass. One that was asked to open after the bets
    // finished goes straight back to closed.
    for (TCallWindow* window : { &m_announce, &m_neighbours }) {
        switch (window->state) {
        case EWqWindowState::Opening:
            window->state = !over && Open(*window) ? EWqWindowState::Open : EWqWindowState::Closed;
            break;
        case EWqWindowState::Open:
            if (over)
                window->state = EWqWindowState::Closing;
            break;
        case EWqWindowState::Closing:
            Close(*window);
            window->state = EWqWindowState::Closed;
            break;
        case EWqWindowState::Closed:
            break;
        }
    }
}

// Returns 0 only when the dialog cannot be created. Without a view the window still opens with no
// dialog, and its texts are then held in the window's map alone.
long CFrenchRouletteClientTable::Open(TCallWindow& window)
{
    const bool announce = window.windowId == kWqWindowAnnounce;
    window.form.Open();
    window.texts.clear();
    m_marked = 0;
    CListbox* list = nullptr;
    if (CRouletteClientView* view = View()) {
        // Kept local until it has been created, so a failure leaves the window without a dialog
        // and the panel buttons untouched.
        auto dialog = std::make_unique<CDialog>();
        if (!view->Script() || !dialog->Create(view->Script(), window.windowId, Callback, 0, this)) {
            xErrorf("%s", announce ? "Unable to create the announce window" : "Unable to create the neighbor window");
            return 0;
        }
        window.dialog = std::move(dialog);
        SetPanelButtons(true);
        if (announce && (list = dynamic_cast<CListbox*>(window.dialog->GetCtrl(kWqCtrlCallList)))) {
            // All lines are stored before the first one goes to the list. The list entries point
            // into these strings, and a vector that grows may move them.
            window.lines.clear();
            for (long i = 0; const TWqCallBet* bet = xWqCallBet(i); ++i)
                window.lines.emplace_back(bet->name);
            for (std::string& line : window.lines)
                AddListLine(list, line.data());
        }
        if (auto* slider = dynamic_cast<CSlider*>(window.dialog->GetCtrl(kWqCtrlCentreSlider)))
            slider->SetValue(0);
        view->ChipsChanged();
    }
    // Must come before the selection below: OnWindowEvent ignores a window that is not open, and
    // the first bet's choice would be lost.
    window.state = EWqWindowState::Open;
    // The first call bet is chosen; the list tells its choice as an event.
    if (list)
        list->SetSelected(1);
    WriteTexts(window);
    return 1;
}

// Leaves the state to the caller. The dialog goes before the lines its list entries point into,
// and the panel buttons are restored only if there was a dialog, as only then were they disabled.
void CFrenchRouletteClientTable::Close(TCallWindow& window)
{
    if (window.dialog) {
        window.dialog->Destroy();
        window.dialog.reset();
        SetPanelButtons(false);
    }
    window.lines.clear();
    window.texts.clear();
    m_marked = 0;
    // The chips of the layout under the window are drawn again.
    if (CRouletteClientView* view = View())
        view->ChipsChanged();
}

long CFrenchRouletteClientTable::ClientExit()
{
    // Windows are closed before the base class exits, while the view and panel they use can still
    // be reached through the table.
    for (TCallWindow* window : { &m_announce, &m_neighbours }) {
        if (window->state != EWqWindowState::Closed)
            Close(*window);
        window->state = EWqWindowState::Closed;
    }
    return CRouletteClientTable::ClientExit();
}

void CFrenchRouletteClientTable::SetPanelButtons(bool open)
{
    if (!panel)
        return;
    // The panel's windows on the right stay as they are while a window is
    // open; their buttons come back as they were.
    const struct {
        // The position in this array is also the index into m_panelStates, so the order must be
        // the same for disabling and restoring.
        long dialog;
        long control;
    } kButtons[] = { { CPanel::kButtonDlg, CPanel::kOptions }, { CPanel::kUsersDlg, CPanel::kUsersUp },
        { CPanel::kUsersDlg, CPanel::kUsersDown } };
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        CDialog* dialog = panel->GetDialog(kButtons[i].dialog);
        CControlBase* control = dialog ? dialog->GetCtrl(kButtons[i].control) : nullptr;
        if (!control)
            continue;
        if (open) {
            // A button under the pointer or held comes back released; one
            // the table for fun does not show stays unshown.
            const long state = control->GetState();
            if (state == XGUI_HIDDEN) {
                // 0 means nothing to restore, so a hidden button is not brought back on closing.
                m_panelStates[i] = 0;
                continue;
            }
            m_panelStates[i] = state == XGUI_PRESSED || state == XGUI_HIGHLIGHT ? XGUI_RELEASED : state;
            SetState(dialog, kButtons[i].control, XGUI_DISABLED);
        } else if (m_panelStates[i] > 0) {
            // Clearing the saved state afterwards makes a second restore do nothing.
            SetState(dialog, kButtons[i].control, m_panelStates[i]);
            m_panelStates[i] = 0;
        }
    }
}

void CFrenchRouletteClientTable::SetText(TCallWindow& window, long control, const std::string& text)
{
    // Stored even without a dialog, so that Text can answer from the map.
    window.texts[control] = text;
    char* buffer = window.dialog ? window.dialog->GetTextBuffer(control, 0) : nullptr;
    const long size = window.dialog ? window.dialog->GetTextBufferSize(control) : 0;
    // The same text is not written again. A text longer than the buffer is cut by snprintf and
    // therefore differs each time, so it is rewritten on every call.
    if (!buffer || size <= 0 || std::strncmp(buffer, text.c_str(), static_cast<size_t>(size)) == 0)
        return;
    std::snprintf(buffer, static_cast<size_t>(size), "%s", text.c_str());
    window.dialog->GetTextBuffer(control, 1);
}

std::string CFrenchRouletteClientTable::Text(EWqCallForm form, long control) const
{
    const TCallWindow& window = Window(form);
    const auto found = window.texts.find(control);
    // A control that has had no text yet reads as an empty string.
    return found == window.texts.end() ? "" : found->second;
}

void CFrenchRouletteClientTable::WriteTexts(TCallWindow& window)
{
    const CRouletteCallBetForm& form = window.form;
    // With no seat only the amount is reset; the other texts keep what they last showed.
    if (OwnSeat() < 0) {
        SetText(window, kWqCtrlCallAmount, "$0");
        return;
    }
    SetText(window, kWqCtrlCallAmount, form.AmountText());
    SetText(window, kWqCtrlCallChips, form.ChipsText());
    SetText(window, kWqCtrlCallTotal, form.TotalText());
    if (window.windowId == kWqWindowAnnounce) {
        SetText(window, kWqCtrlCallDescription, form.Description());
        return;
    }
    // The controls for 1 to kWqMaxNeighbours have consecutive ids, hence count - 1. Exactly the
    // mark whose count equals the form's choice is shown.
    for (long count = 1; count <= kWqMaxNeighbours; ++count) {
        SetText(window, kWqCtrlNeighbourList + count - 1, form.NeighbourText(count));
        xShowControl(window.dialog.get(), kWqCtrlNeighbourMark + count - 1, count == form.Neighbours());
    }
    m_marked = form.Neighbours();
    CRouletteClientView* view = View();
    CControlBase* picture = window.dialog ? window.dialog->GetCtrl(kWqCtrlCentrePicture) : nullptr;
    if (view && view->Script() && picture) {
        // The centre number picks the picture by name: 17 loads "centre17". If the script has no
        // such bitmap, the old picture stays.
        char name[32];
        std::snprintf(name, sizeof(name), "centre%ld", form.Centre());
        if (CBitmap* face = view->Script()->GetBm(name)) {
            picture->SetBitmap(face, face, face, face);
            picture->Invalidate();
            picture->Validate();
        }
    }
}

void CFrenchRouletteClientTable::Callback(long event, long window, long control, long value, void* table)
{
    // The table pointer is the one Open passed when creating the dialog.
    if (table)
        static_cast<CFrenchRouletteClientTable*>(table)->OnWindowEvent(event, window, control, value);
}

void CFrenchRouletteClientTable::OnWindowEvent(long event, long windowId, long control, long value)
{
    TCallWindow* window = WindowOf(windowId);
    // Events that arrive while the window is opening or closing are dropped, so a second click on
    // the lay button cannot lay the bet twice.
    if (!window || window->state != EWqWindowState::Open)
        return;
    // Stands in for the seat's bets when there is no seat, so the form can still be given a valid
    // array.
    static const double kNoBets[kWqTableEntries] = {};
    const double* bets = kNoBets;
    double cash = 0;
    const bool seated = SeatTable(&bets, &cash);
    CRouletteCallBetForm& form = window->form;
    if (event == kGuiSelectionChanged && control == kWqCtrlCallList) {
        long line = value;
        if (auto* list = window->dialog ? dynamic_cast<CListbox*>(window->dialog->GetCtrl(control)) : nullptr)
            line = list->GetSelected();
        form.Choose(line - 1, bets, cash, limits);
        WriteTexts(*window);
        return;
    }
    if (event == kGuiSliderChanged && control == kWqCtrlCentreSlider) {
        long centre = value;
        if (auto* slider = window->dialog ? dynamic_cast<CSlider*>(window->dialog->GetCtrl(control)) : nullptr)
            centre = slider->GetValue();
        form.SetCentre(centre);
        WriteTexts(*window);
        return;
    }
    if (event != kGuiReleased)
        return;
    PlayButtonSound();
    // With no chip chosen the form gets 0, never a negative amount.
    const double chip = static_cast<double>(currentChip > 0 ? currentChip : 0);
    switch (control) {
    case kWqCtrlCallLay:
        // A bet the link cannot carry leaves its reason in the current
        // error; the table's pass then ends on the broken link.
        if (seated)
            LayCallBet(form);
        // The window closes whether or not the bet was laid. Returning here also skips the
        // rewriting of texts that are about to go.
        window->state = EWqWindowState::Closing;
        return;
    case kWqCtrlCallCancel:
        window->state = EWqWindowState::Closing;
        return;
    case kWqCtrlCallUp:
        if (seated)
            form.Up(chip, bets, cash, limits);
        break;
    case kWqCtrlCallDown:
        if (seated)
            form.Down(chip, bets, cash, limits);
        break;
    default:
        // The button's offset gives the count: the third button, at kWqCtrlNeighbourCount + 2,
        // sets 3 neighbours. Other controls fall through without effect on the form.
        if (control >= kWqCtrlNeighbourCount && control < kWqCtrlNeighbourCount + kWqMaxNeighbours)
            form.SetNeighbours(control - kWqCtrlNeighbourCount + 1);
        break;
    }
    WriteTexts(*window);
}
