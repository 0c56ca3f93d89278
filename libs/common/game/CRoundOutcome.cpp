/*
 * Turns a player's money around a round into won, lost or push, and that into a line for the
 * table. RoundStarts arms the object; RoundEnds reduces the money to a net and passes it to
 * RoundEndsBy, which disarms it and keeps kind and amount. Text only reads those two, so it can be
 * called repeatedly until the next round starts or Clear is called. ShowLine uses no state of the
 * object and works on whatever line it is given.
 */
#include "common/game/CRoundOutcome.h"

#include <cmath>

#include "common/options/CTranslate.h"
#include "common/options/xMoneyText.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"

namespace {

double Cents(double amount)
{
    return std::round(amount * 100.0) / 100.0;
}

// The text with its one "%s" replaced by the amount; a text without one is
// shown as it stands.
std::string Fill(const char* text, const char* amount)
{
    std::string line = text ? text : "";
    const size_t at = line.find("%s");
    if (at != std::string::npos)
        line.replace(at, 2, amount);
    return line;
}

} // namespace

void CRoundOutcome::TTexts::Read(CResData* script, long firstId)
{
    if (!script)
        return;
    const char** lines[3] = { &won, &lost, &push };
    for (long i = 0; i < 3; ++i)
        if (const char* text = script->GetResString(firstId + i))
            *lines[i] = text;
}

void CRoundOutcome::RoundStarts(double money, bool staked)
{
    // An infinite or NaN amount leaves the round not running, so its end gives None.
    m_running = std::isfinite(money);
    m_staked = staked;
    m_start = money;
    m_kind = EKind::None;
    m_amount = 0.0;
}

CRoundOutcome::EKind CRoundOutcome::RoundEnds(double freeMoney)
{
    // Both sums are rounded before the subtraction, and RoundEndsBy rounds the difference again,
    // since 100.10 - 100.00 does not give exactly 0.10 in binary.
    return RoundEndsBy(Cents(freeMoney) - Cents(m_start));
}

CRoundOutcome::EKind CRoundOutcome::RoundEndsBy(double net)
{
    // Evaluated before the flags are cleared below; clearing them is what makes a second call
    // return None.
    const bool counted = m_running && m_staked && std::isfinite(net);
    m_running = false;
    m_staked = false;
    if (!counted) {
        m_kind = EKind::None;
        m_amount = 0.0;
        return m_kind;
    }
    const double cents = Cents(net);
    m_kind = cents > 0 ? EKind::Won : cents < 0 ? EKind::Lost : EKind::Push;
    m_amount = std::fabs(cents);
    return m_kind;
}

void CRoundOutcome::Clear()
{
    m_running = false;
    m_staked = false;
    m_kind = EKind::None;
    m_amount = 0.0;
}

std::string CRoundOutcome::Text(CTranslate& money, const TTexts& texts) const
{
    if (m_kind == EKind::None)
        return {};
    if (m_kind == EKind::Push)
        return texts.push ? texts.push : "";
    char amount[CTranslate::kCurrStrSize] = {};
    // When the amount cannot be written, the line still appears, with nothing in place of its
    // "%s".
    if (!xCreateMoneyStr(money, amount, sizeof(amount), m_amount))
        amount[0] = '\0';
    return Fill(m_kind == EKind::Won ? texts.won : texts.lost, amount);
}

std::string CRoundOutcome::Text(CTranslate& money, CResData* script, long firstId) const
{
    TTexts texts;
    texts.Read(script, firstId);
    return Text(money, texts);
}

void CRoundOutcome::ShowLine(CDialog* dialog, long control, const std::string& line)
{
    CControlBase* shown = dialog ? dialog->GetCtrl(control) : nullptr;
    if (!shown)
        return;
    // The static's own buffer holds the text: a line longer than it is cut.
    dialog->PutText(shown, line.c_str());
    const long state = line.empty() ? XGUI_HIDDEN : XGUI_RELEASED;
    // The control is redrawn here only when it changes between hidden and shown.
    if (shown->GetState() != state) {
        shown->SetState(state);
        shown->Invalidate();
        shown->Validate();
    }
}
