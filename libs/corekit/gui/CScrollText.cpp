#include "corekit/gui/CScrollText.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/base/CFont.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CGuiLookOnly.h"
#include "corekit/xErrorf.h"

namespace {

// The widest strip drawn at once beyond the control's own width: a longer
// text is drawn again from where it stands when the strip runs out.
constexpr long kStripMostText = 4096;
// Columns drawn beyond the control's right edge: the letter that enters
// there is in the strip whole.
constexpr long kStripBeyond = 16;

} // namespace

CScrollText::~CScrollText()
{
    RemoveAllTimers();
    delete m_work;
    m_work = nullptr;
    FreeCopy();
}

void CScrollText::FreeCopy()
{
    if (m_copy)
        xFreeMem(m_copy, __FILE__, __LINE__);
    m_copy = nullptr;
    m_length = 0;
    m_position = 0;
    m_pixelOffset = 0;
    m_pause = 0;
}

long CScrollText::Create(char* text, long x, long y, long w, long h, long pixPerFrame, long flags)
{
    CStatic::Create(text, x, y, w, h, static_cast<unsigned long>(flags));
    SetPixPerFrame(pixPerFrame);
    SetText(text);
    delete m_work;
    m_work = nullptr;
    m_stripFrom = -1;
    m_stripX = 0;
    m_inkKnown = false;
    ForgetShown();
    if (w <= 0 || h <= 0)
        return xErrorf("CScrollText::Create: A text of %ld by %ld cannot scroll.", w, h);
    m_work = XNEW((std::nothrow) CBitmap());
    if (!m_work)
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    if (!m_work->CreateRGB(w + kStripBeyond, h, 24, 8, 8, 8, 16, 8, 0, 0)) {
        delete m_work;
        m_work = nullptr;
        return 0;
    }
    if (CScreenBase* screen = glb ? glb->activeScreen : nullptr)
        screen->MakeScreenFormat(m_work, 0);
    return 1;
}

long CScrollText::Advance(unsigned char c) const
{
    const CFont* font = m_look.font;
    if (!font)
        return 0;
    const TFontChar& glyph = font->GetChar(c);
    if (glyph.code != kFontGlyph)
        return glyph.amount;
    return glyph.width + font->GetSpacing();
}

bool CScrollText::IsPlain(unsigned char c) const
{
    if (!m_look.font || c == 0 || c >= kFontChars)
        return false;
    const TFontChar& glyph = m_look.font->GetChar(c);
    return glyph.code == kFontGlyph || (glyph.code == kFontMoveRight && glyph.amount != kFontAmountInText);
}

long CScrollText::SetText(char* text)
{
    FreeCopy();
    // What the strip holds is another text's.
    m_stripFrom = -1;
    ForgetShown();
    if (!text)
        return 1;
    const long blank = Advance(' ');
    m_lead = static_cast<int32_t>(blank > 0 ? m_width / blank + 1 : 0);
    const size_t length = std::strlen(text);
    const size_t size = static_cast<size_t>(m_lead) + length + 1;
    m_copy = static_cast<char*>(xAllocMem(static_cast<unsigned long>(size), __FILE__, __LINE__));
    if (!m_copy)
        return 0;
    std::memset(m_copy, ' ', static_cast<size_t>(m_lead));
    std::memcpy(m_copy + m_lead, text, length + 1);
    m_length = static_cast<int32_t>(size - 1);
    return 1;
}

long CScrollText::SetPixPerFrame(long pixels)
{
    m_pixPerFrame = static_cast<int32_t>(pixels);
    return 1;
}

long CScrollText::Start(unsigned long intervalMs)
{
    m_running = 1;
    ForgetShown();
    m_interval = static_cast<uint32_t>(intervalMs);
    return AddTimer(intervalMs);
}

long CScrollText::Stop()
{
    if (m_work) {
        const TRGBA black(0, 0, 0);
        m_work->Fill(&black);
        m_stripFrom = -1;
        m_inkNext.assign(static_cast<size_t>(m_work->width) + 1, static_cast<int32_t>(m_work->width));
        m_inkPrev.assign(static_cast<size_t>(m_work->width) + 1, -1);
        m_inkTop = 0;
        m_inkBottom = -1;
        m_inkKnown = true;
    }
    ForgetShown();
    RemoveAllTimers();
    if (CScreenBase* screen = glb ? glb->activeScreen : nullptr) {
        const CRect r = ScreenRect(false);
        screen->AddClearAreaGui(r.left, r.top, r.right, r.bottom);
    }
    m_running = 0;
    FreeCopy();
    return 1;
}

void CScrollText::ForgetShown()
{
    m_shown.SetXYWH(0, 0, m_width, m_height);
    m_shownAny = true;
}

bool CScrollText::StripHolds() const
{
    if (!m_work || m_stripFrom < 0 || m_stripFont != m_look.font || !(m_stripColour == m_look.textColor))
        return false;
    return static_cast<long>(m_stripX) + m_width + kStripBeyond <= static_cast<long>(m_work->width);
}

void CScrollText::Render()
{
    if (!m_work || !m_copy || !m_look.font)
        return;
    // The strip holds the rest of the text up to its end, or as much as the
    // widest strip takes, and the columns the control shows beyond it.
    long text = 0;
    for (long i = m_position; i < m_length && text < kStripMostText; ++i)
        text += std::max(0L, Advance(static_cast<unsigned char>(m_copy[i])));
    const long width = std::min(text, kStripMostText) + m_width + kStripBeyond;
    if (static_cast<long>(m_work->width) != width) {
        auto* strip = XNEW((std::nothrow) CBitmap());
        if (!strip || !strip->CreateRGB(width, m_height, 24, 8, 8, 8, 16, 8, 0, 0)) {
            delete strip;
            return;
        }
        if (CScreenBase* screen = glb ? glb->activeScreen : nullptr)
            screen->MakeScreenFormat(strip, 0);
        delete m_work;
        m_work = strip;
    }
    const TRGBA background(0, 0, 0);
    m_work->Fill(&background);
    uint8_t ground[4] = {};
    const long bytes = (m_work->depth + 7) / 8;
    if (m_work->data && bytes >= 1 && bytes <= 4)
        std::memcpy(ground, m_work->data, static_cast<size_t>(bytes));
    m_look.font->Text(m_work, m_copy + m_position, 0, 1, static_cast<short>(m_work->width),
        static_cast<short>(m_height), &m_look.textColor, nullptr, kTextOneLine);
    FindInk(ground);
    m_stripFrom = m_position;
    m_stripX = 0;
    m_stripFont = m_look.font;
    m_stripColour = m_look.textColor;
    ++m_stripDraws;
}

void CScrollText::FindInk(const uint8_t* background)
{
    const long bytes = (m_work->depth + 7) / 8;
    const long width = m_work->width;
    m_inkKnown = m_work->data && bytes >= 1 && bytes <= 4;
    m_inkTop = 0;
    m_inkBottom = -1;
    std::vector<uint8_t> inked(static_cast<size_t>(width), 0);
    if (m_inkKnown) {
        for (long y = 0; y < m_work->height; ++y) {
            const uint8_t* row = m_work->data + y * m_work->pitch;
            bool any = false;
            for (long x = 0; x < width; ++x)
                if (std::memcmp(row + x * bytes, background, static_cast<size_t>(bytes)) != 0)
                    inked[static_cast<size_t>(x)] = 1, any = true;
            if (any) {
                m_inkTop = m_inkBottom < m_inkTop ? static_cast<int32_t>(y) : m_inkTop;
                m_inkBottom = static_cast<int32_t>(y);
            }
        }
    }
    const size_t columns = static_cast<size_t>(width);
    m_inkNext.assign(columns + 1, static_cast<int32_t>(width));
    m_inkPrev.assign(columns + 1, -1);
    for (size_t x = columns; x-- > 0;)
        m_inkNext[x] = inked[x] ? static_cast<int32_t>(x) : m_inkNext[x + 1];
    for (size_t x = 0; x < columns; ++x)
        m_inkPrev[x] = inked[x] ? static_cast<int32_t>(x) : (x > 0 ? m_inkPrev[x - 1] : -1);
}

bool CScrollText::ShownInk(CRect& area) const
{
    if (!m_work || m_inkBottom < m_inkTop)
        return false;
    // Draw shows the strip's columns from here on.
    const long from = static_cast<long>(m_stripX) + m_pixelOffset;
    const long to = std::min<long>(from + m_width, m_work->width) - 1;
    if (from < 0 || from > to)
        return false;
    const long first = m_inkNext[static_cast<size_t>(from)];
    const long last = m_inkPrev[static_cast<size_t>(to)];
    if (first > to || last < first)
        return false;
    area.Set(first - from, m_inkTop, last - from, m_inkBottom);
    return true;
}

void CScrollText::RedrawStep()
{
    CRect now;
    const bool any = m_inkKnown ? ShownInk(now) : (now.SetXYWH(0, 0, m_width, m_height), true);
    if (!any && !m_shownAny)
        return;
    CRect part = any ? now : m_shown;
    if (any && m_shownAny) {
        CRect was = m_shown;
        part.Union(&was, &now);
    }
    long wx = 0, wy = 0;
    WindowPos(wx, wy);
    part.Move(wx + m_x, wy + m_y);
    {
        const CGuiLookOnly lookOnly;
        ValidatePart(part);
    }
    m_shown = now;
    m_shownAny = any;
}

void CScrollText::TimerHandler(unsigned long interval)
{
    if (interval != m_interval) {
        CControlBase::TimerHandler(interval);
        return;
    }
    // Stopped texts have no copy to read.
    if (!m_copy || m_length == 0)
        return;
    // A pause holds the picture as it is: nothing to draw.
    if (m_pause > 0) {
        --m_pause;
        return;
    }
    const auto c = static_cast<unsigned char>(m_copy[m_position]);
    if (c >= kScrollPauseFirst && c <= kScrollPauseLast) {
        m_pause = static_cast<int32_t>(c * kScrollPauseUnit);
        // The strip holds the text as drawn before the code.
        m_stripFrom = -1;
        if (++m_position >= m_length)
            m_position = 0;
        return;
    }
    if (c == kScrollStop) {
        Stop();
        Validate();
        return;
    }
    m_pixelOffset += m_pixPerFrame;
    // Characters that take no room are passed at once; one round of the
    // text at most.
    bool moved = false;
    for (long steps = 0; steps < m_length; ++steps) {
        const auto here = static_cast<unsigned char>(m_copy[m_position]);
        const long advance = Advance(here);
        if (m_pixelOffset < advance || (here >= kScrollPauseFirst && here <= kScrollStop))
            break;
        m_pixelOffset -= static_cast<int32_t>(advance);
        // Past a letter or a blank the strip's picture goes on as Text drew
        // it; past anything else Text may have drawn it otherwise.
        if (IsPlain(here))
            m_stripX += static_cast<int32_t>(advance);
        else
            m_stripFrom = -1;
        if (++m_position >= m_length) {
            m_position = 0;
            // Round again: a strip drawn from the start shows it again.
            if (m_stripFrom == 0)
                m_stripX = 0;
            else
                m_stripFrom = -1;
        }
        moved = true;
    }
    if (moved && !StripHolds())
        Render();
    RedrawStep();
}

long CScrollText::Draw(long x, long y, long page)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || m_state == XGUI_HIDDEN || !m_work)
        return CControlBase::Draw(x, y, page);
    const long cx = x + m_x;
    const long cy = y + m_y;
    const long from = static_cast<long>(m_stripX) + m_pixelOffset;
    const long width = std::min<long>(m_width, static_cast<long>(m_work->width) - from);
    if (width > 0) {
        screen->PushClip();
        screen->SetSubClip(cx, cy, cx + m_width - 1, cy + m_height - 1);
        screen->DrawBitmapScreenGui(m_work, from, 0, cx, cy, width, m_height, 1, 0);
        screen->PopClip();
    }
    // The timer asks for each redraw. Asking again here would give a text
    // over the table's own picture back to that picture as soon as the
    // frame is out, so the screen's picture between passes (what
    // screenshots read) would never hold it.
    CControlBase::Draw(x, y, page);
    return 1;
}
