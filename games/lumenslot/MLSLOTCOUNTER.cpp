/*
 * Builds a row of digit controls on the owner's dialog from three script items and shows a number
 * by clipping each control to one cell of a picture strip. A new value is drawn at once or
 * approached step by step by the count-up timer, while a second timer runs the flash over the same
 * controls. Both share the target and shown values, so a flash stops a running count-up and a
 * value set during a flash is dropped. The number of controls is the number of digits, so nothing
 * is drawn until Create has made them.
 */
#include "MLSLOTCOUNTER.h"

#include <string>

#include "common/game/machine/CCounters.h"
#include "common/game/machine/CMachinePartOwner.h"
#include "corekit/CRect.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CStatic.h"
#include "corekit/xErrorf.h"

namespace {

// Beyond nine digits the powers of ten leave a 32-bit long.
constexpr long kMaxDigits = 9;
constexpr long kMaxPairs = 64;
constexpr size_t kMaxPictureName = 300;
constexpr long kLookFlash = 10;

// A stored -1 is refused just like an unreadable entry, so even a position cannot be -1. Entries
// read before the failing one are already in out.
bool Longs(CResData& s, long first, long count, long* out)
{
    for (long i = 0; i < count; ++i)
        if (!s.GetLong(first + i, &out[i]) || out[i] == -1)
            return false;
    return true;
}

// Copies the name, so the result does not depend on the script's own string once FindItem has
// moved on to another item.
bool Name(CResData& s, long index, std::string* out)
{
    const char* name = s.GetString(index);
    if (!name || std::string(name).size() > kMaxPictureName)
        return false;
    *out = name;
    return true;
}

} // namespace

MLSLOTCOUNTER::MLSLOTCOUNTER()
{
    m_countUp.SetTick([this] { CountTick(); });
    m_flash.SetTick([this] { FlashTick(); });
}

MLSLOTCOUNTER::~MLSLOTCOUNTER()
{
    // The ticks capture this and draw on the controls, so both timers stop before the controls are
    // taken off the dialog and freed.
    m_countUp.Stop();
    m_flash.Stop();
    CDialog* dialog = m_owner ? m_owner->GetPartDialog() : nullptr;
    for (auto& control : m_controls)
        if (dialog)
            dialog->RemoveCntrl(control.get());
}

long xReadQ7CounterItems(
    CResData& s, const char* first, const char* second, const char* third, TQ7CounterItems* out)
{
    if (!first || !second || !third || !out || !s.EnterDataChunk())
        return 0;
    long head[4] = {};
    long place[2] = {};
    long checked = 0;
    long size[2] = {};
    TQ7CounterItems items;
    // The first failed read skips the later ones but does not return, because the data chunk
    // entered above still has to be left.
    bool got = s.FindItem(first) && s.GetNumStrings() >= 4 && Longs(s, 0, 4, head);
    got = got && s.FindItem(second) && s.GetNumStrings() >= 7 && Longs(s, 0, 2, place)
        && Name(s, 2, &items.digitPicture) && Name(s, 3, &items.flashPicture) && Longs(s, 4, 1, &checked)
        && Longs(s, 5, 2, size);
    const long pairs = head[2];
    got = got && head[1] >= 1 && head[1] <= kMaxDigits && pairs >= 1 && pairs <= kMaxPairs && head[3] > 0
        && size[0] > 0 && size[1] > 0;
    if (got) {
        // The pair count has passed its range check by now, so it can size the buffer: 3 pairs
        // need 6 numbers.
        items.steps.assign(static_cast<size_t>(2 * pairs), 0);
        got = s.FindItem(third) && s.GetNumStrings() >= 2 * pairs && Longs(s, 0, 2 * pairs, items.steps.data());
    }
    // ExitDataChunk stands first in the condition so that it runs after a failed read too; out is
    // written only when both succeed.
    if (!s.ExitDataChunk() || !got)
        return 0;
    items.digits = head[1];
    items.interval = head[3];
    items.x = place[0];
    items.y = place[1];
    items.width = size[0];
    items.height = size[1];
    *out = std::move(items);
    return 1;
}

long MLSLOTCOUNTER::Create(
    CResData* script, const char* first, const char* second, const char* third, CMachinePartOwner* owner)
{
    m_owner = owner;
    CDialog* dialog = owner ? owner->GetPartDialog() : nullptr;
    TQ7CounterItems items;
    // A counter that already has controls is refused, so Create cannot add a second row to the
    // dialog.
    if (!script || !dialog || !m_controls.empty() || !xReadQ7CounterItems(*script, first, second, third, &items))
        return 0;
    m_digitPicture = script->GetBm(items.digitPicture.c_str());
    if (!m_digitPicture)
        return 0;
    m_flashPicture = script->GetBm(items.flashPicture.c_str());
    if (!m_flashPicture)
        return xErrorf("CMLSlotDisplay::InitAnimations: Could not get bitmap");
    m_pairs = items.steps;
    m_interval = items.interval;
    m_width = items.width;
    m_height = items.height;
    // The controls keep their (empty) texts' buffers.
    m_texts = std::make_unique<char[]>(static_cast<size_t>(items.digits));
    for (long i = 0; i < items.digits; ++i) {
        auto control = std::make_unique<CStatic>();
        // One zero byte is a complete empty string, so each control gets the address of its own
        // byte.
        m_texts[static_cast<size_t>(i)] = 0;
        if (!control->Create(&m_texts[static_cast<size_t>(i)], items.x + i * m_width, items.y, m_width, m_height,
                CNTRL_TRANSPARENT | CNTRL_HASBITMAP))
            return 0;
        dialog->AddCntrl(control.get());
        m_controls.push_back(std::move(control));
    }
    m_target = 0;
    m_shown = 0;
    Draw(0);
    return 1;
}

long MLSLOTCOUNTER::Replaying() const
{
    return m_owner && m_owner->IsReplaying() ? 1 : 0;
}

void MLSLOTCOUNTER::ShowCell(size_t digit, CBitmap* picture, long cell)
{
    CStatic& control = *m_controls[digit];
    control.SetBitmap(picture, picture, picture, picture);
    // With a width of 12, cell 3 is the strip from x = 36 to 48.
    CRect clip(cell * m_width, 0, (cell + 1) * m_width, m_height);
    control.SetBkgClip(&clip);
    control.SetState(XGUI_RELEASED);
    control.Validate();
}

void MLSLOTCOUNTER::Draw(long value)
{
    const long digits = GetDigits();
    long frames[kMaxDigits] = {};
    // A value the digits cannot hold leaves them as they were.
    if (digits == 0 || !xCounterDigits(value, digits, frames))
        return;
    for (long i = 0; i < digits; ++i) {
        const size_t at = static_cast<size_t>(i);
        if (frames[i] < 0) {
            m_controls[at]->SetState(XGUI_HIDDEN);
            m_controls[at]->Validate();
            continue;
        }
        ShowCell(at, m_digitPicture, frames[i]);
    }
}

long MLSLOTCOUNTER::ShownFrame(long digit) const
{
    if (digit < 0 || digit >= GetDigits() || m_width <= 0)
        return -1;
    CStatic& control = *m_controls[static_cast<size_t>(digit)];
    if (control.GetPendingState() == XGUI_HIDDEN)
        return -1;
    // Reads the cell back from the clip that ShowCell set: left 36 at width 12 is 3, reported as
    // 13 when the control carries the flash picture.
    const long cell = control.GetBkgClip().left / m_width;
    return control.GetLook().bitmaps[0] == m_flashPicture ? kLookFlash + cell : cell;
}

void MLSLOTCOUNTER::SetCounter(long value, long instant)
{
    if (m_flashing)
        return;
    // Kept for a flash with a pending count, so SetCounter has to come before Flash(1). Going from
    // 20 to 50 stores 20 here, and the count after the flash runs from 20 to 50.
    m_previous = m_target;
    if (instant || value <= m_target || Replaying()) {
        m_countUp.Stop();
        m_target = value;
        m_shown = value;
        Draw(value);
        return;
    }
    // The count starts from the old target, not from the value on screen: raising 100 to 150 while
    // 70 is shown goes on from 100.
    const long from = m_target;
    m_target = value;
    StartCountUp(from);
}

void MLSLOTCOUNTER::StartCountUp(long from)
{
    m_shown = from;
    m_step = xCounterStep(m_target - from, m_pairs);
    // Without a rise, or when the timer cannot start, the target is drawn directly so the display
    // still ends on the right value.
    if (m_target <= from || !m_countUp.Start(static_cast<unsigned long>(m_interval))) {
        m_shown = m_target;
        Draw(m_target);
    }
}

void MLSLOTCOUNTER::CountTick()
{
    m_shown = xCounterRunUp(m_shown, m_step, m_target);
    // The timer stops only on equality, so xCounterRunUp has to land on the target exactly and not
    // step over it.
    if (m_shown == m_target)
        m_countUp.Stop();
    Draw(m_shown);
}

void MLSLOTCOUNTER::Flash(long pending)
{
    m_countUp.Stop();
    m_flash.Stop();
    if (Replaying()) {
        m_flashing = 0;
        m_pending = 0;
        return;
    }
    m_flashing = 1;
    m_pending = pending ? 1 : 0;
    m_flashFrame = 0;
    m_flashPass = 0;
    if (!m_flash.Start(kFlashMs))
        m_flashing = 0;
}

void MLSLOTCOUNTER::FlashTick()
{
    for (size_t i = 0; i < m_controls.size(); ++i) {
        ShowCell(i, m_flashPicture, m_flashFrame);
    }
    // Six ticks make a pass and seven passes end the flash, 42 ticks or about 1.26 seconds at 30
    // ms.
    if (++m_flashFrame < kFlashFrames)
        return;
    m_flashFrame = 0;
    if (++m_flashPass < kFlashPasses)
        return;
    m_flash.Stop();
    m_flashing = 0;
    if (m_pending) {
        m_pending = 0;
        StartCountUp(m_previous);
    } else {
        m_shown = m_target;
        Draw(m_target);
    }
}
