/*
 * Draws the seats of a table window from the client table's records, and redraws only what
 * changed. Init loads the picture strip, ties one icon to each seat's controls and marks each seat
 * as not yet shown. Update then reduces a seat to four numbers, compares them with those last
 * drawn and touches the controls only when they differ. Exit drops everything, after which Update
 * does nothing until the next successful Init.
 */
#include "common/table/client/CSeatIcons.h"

#include <algorithm>

#include "common/table/CPlayerConnection.h"
#include "common/table/client/CClientTableBase.h"
#include "common/table/panel/CPlayerIcon.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"

namespace {

// What a seat shows: taken, kind, number, thinking.
constexpr long kShownPerSeat = 4;

} // namespace

// Constructor and destructor are defined here because the header only forward-declares CBitmap and
// CPlayerIcon, and the unique_ptr members need the full types to delete them.
CSeatIcons::CSeatIcons() = default;

CSeatIcons::~CSeatIcons() = default;

long CSeatIcons::Init(CDialog* dialog, long seats, const TSeatIconControls& ids, const TSeatIconStrip& strip)
{
    Exit();
    m_failedSeat = -1;
    if (!dialog || seats <= 0 || !strip.file)
        return 0;
    m_sheet = std::make_unique<CBitmap>();
    if (!m_sheet->Load(strip.file, 0)) {
        m_sheet.reset();
        return 0;
    }
    m_dialog = dialog;
    m_seats = seats;
    m_ids = ids;
    m_strip = strip;
    m_icons = std::make_unique<CPlayerIcon[]>(static_cast<size_t>(seats));
    m_shown = std::make_unique<long[]>(static_cast<size_t>(kShownPerSeat * seats));
    // Taken is only ever 0 or 1, so -1 matches no real state and the first Update draws each seat,
    // free ones included.
    std::fill(m_shown.get(), m_shown.get() + kShownPerSeat * seats, -1);
    for (long seat = 0; seat < seats; ++seat) {
        CDialog* d = dialog;
        if (!m_icons[seat].Init(d->GetCtrl(ids.bubble + seat), d->GetCtrl(ids.icon + seat),
                d->GetCtrl(ids.frame + seat), d->GetCtrl(ids.name + seat), d->GetCtrl(ids.cash + seat),
                d->GetCtrl(ids.join + seat), strip.showOtherCash ? 1 : 0)
            || !m_icons[seat].InitIconBitmap(
                m_sheet.get(), strip.width, strip.height, strip.male, strip.female, strip.other, 1)
            || !m_icons[seat].SetBubble(0) || !m_icons[seat].SetPlayMode(0)) {
            Exit();
            m_failedSeat = seat;
            return 0;
        }
    }
    return 1;
}

void CSeatIcons::Exit()
{
    // The icons go before the strip, whose pointer InitIconBitmap gave them.
    m_icons.reset();
    m_shown.reset();
    m_sheet.reset();
    m_dialog = nullptr;
    m_seats = 0;
}

void CSeatIcons::Update(const CClientTableBase& table)
{
    for (long seat = 0; seat < m_seats && m_icons; ++seat) {
        const size_t at = static_cast<size_t>(seat);
        // The seat records go first when a table is taken down.
        const CPlayerConnection* record = table.playerConnection ? table.playerConnection[seat] : nullptr;
        const unsigned long player = record ? record->playerId : 0;
        const long taken = player ? 1 : 0;
        // A list shorter than the seat count is allowed; a seat beyond its end reads as 0.
        const long kind = at < table.iconFlags.size() ? table.iconFlags[at] : 0;
        const long number = CPlayerIcon::WrapNumber(
            kind, at < table.picIndexes.size() ? table.picIndexes[at] : 0, m_strip.male, m_strip.female, m_strip.other);
        // Stays 0 when the strip does not show thinking, so a changed flag alone then causes no
        // redraw.
        const long thinking
            = m_strip.showThinking && taken && at < table.thinkFlags.size() && table.thinkFlags[at] ? 1 : 0;
        const long now[kShownPerSeat] = { taken, kind, number, thinking };
        // Each seat owns four neighbouring entries: seat 2 uses 8 to 11.
        long* shown = m_shown.get() + kShownPerSeat * seat;
        if (std::equal(now, now + kShownPerSeat, shown))
            continue;
        std::copy(now, now + kShownPerSeat, shown);
        CPlayerIcon& icon = m_icons[seat];
        icon.SetPlayMode(taken);
        const bool own = table.playerId && player == table.playerId;
        // A picture the strip does not hold leaves the frame empty.
        if (taken && !icon.SetIcon(kind, number, own ? 0 : 1))
            if (CControlBase* picture = m_dialog->GetCtrl(m_ids.icon + seat))
                picture->SetBitmap(nullptr, nullptr, nullptr, nullptr);
        if (m_strip.showThinking)
            icon.SetBubble(thinking);
        // The icon clears its frame: the name and cash are drawn over it
        // again.
        for (long id : { m_ids.name + seat, m_ids.cash + seat })
            if (CControlBase* text = m_dialog->GetCtrl(id))
                text->Validate();
    }
}
