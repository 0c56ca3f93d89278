#include "corekit/gui/CScrollText.h"

#include <cstring>
#include <new>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/base/CFont.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CGuiLookOnly.h"
#include "corekit/xErrorf.h"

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
    if (w <= 0 || h <= 0)
        return xErrorf("CScrollText::Create: A text of %ld by %ld cannot scroll.", w, h);
    m_work = XNEW((std::nothrow) CBitmap());
    if (!m_work)
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    if (!m_work->CreateRGB(w + 16, h, 24, 8, 8, 8, 16, 8, 0, 0)) {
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

long CScrollText::SetText(char* text)
{
    FreeCopy();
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
    m_shownBlank = false;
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
    m_shownBlank = false;
    m_interval = static_cast<uint32_t>(intervalMs);
    return AddTimer(intervalMs);
}

long CScrollText::Stop()
{
    if (m_work) {
        const TRGBA black(0, 0, 0);
        m_work->Fill(&black);
        m_inkFirst = 0;
        m_inkLast = -1;
        m_inkKnown = true;
    }
    m_shownBlank = false;
    RemoveAllTimers();
    if (CScreenBase* screen = glb ? glb->activeScreen : nullptr) {
        const CRect r = ScreenRect(false);
        screen->AddClearAreaGui(r.left, r.top, r.right, r.bottom);
    }
    m_running = 0;
    FreeCopy();
    return 1;
}

void CScrollText::Render()
{
    if (!m_work || !m_copy || !m_look.font)
        return;
    const TRGBA background(0, 0, 0);
    m_work->Fill(&background);
    uint8_t ground[4] = {};
    const long bytes = (m_work->depth + 7) / 8;
    if (m_work->data && bytes >= 1 && bytes <= 4)
        std::memcpy(ground, m_work->data, static_cast<size_t>(bytes));
    m_look.font->Text(m_work, m_copy + m_position, 0, 1, static_cast<short>(m_work->width),
        static_cast<short>(m_height), &m_look.textColor, nullptr, kTextOneLine);
    FindInk(ground);
}

void CScrollText::FindInk(const uint8_t* background)
{
    const long bytes = (m_work->depth + 7) / 8;
    m_inkKnown = m_work->data && bytes >= 1 && bytes <= 4;
    m_inkFirst = static_cast<int32_t>(m_work->width);
    m_inkLast = -1;
    if (!m_inkKnown)
        return;
    for (long y = 0; y < m_work->height; ++y) {
        const uint8_t* row = m_work->data + y * m_work->pitch;
        for (long x = 0; x < m_inkFirst; ++x)
            if (std::memcmp(row + x * bytes, background, static_cast<size_t>(bytes)) != 0) {
                m_inkFirst = static_cast<int32_t>(x);
                break;
            }
        for (long x = m_work->width - 1; x > m_inkLast; --x)
            if (std::memcmp(row + x * bytes, background, static_cast<size_t>(bytes)) != 0) {
                m_inkLast = static_cast<int32_t>(x);
                break;
            }
    }
}

bool CScrollText::ShowsNothing() const
{
    if (!m_inkKnown)
        return false;
    // Draw shows the work picture's columns from the pixel offset on.
    return m_inkLast < m_inkFirst || m_inkLast < m_pixelOffset || m_inkFirst >= m_pixelOffset + m_width;
}

void CScrollText::RedrawStep()
{
    const bool blank = ShowsNothing();
    if (!(blank && m_shownBlank)) {
        const CGuiLookOnly lookOnly;
        Validate();
    }
    m_shownBlank = blank;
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
        if (++m_position >= m_length)
            m_position = 0;
        moved = true;
    }
    if (moved)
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
    screen->PushClip();
    screen->SetSubClip(cx, cy, cx + m_width - 1, cy + m_height - 1);
    screen->DrawBitmapScreenGui(m_work, 0, 0, cx - m_pixelOffset, cy, m_pixelOffset + m_width, m_height, 1, 0);
    screen->PopClip();
    // The timer asks for each redraw. Asking again here would give a text
    // over the table's own picture back to that picture as soon as the
    // frame is out, so the screen's picture between passes (what
    // screenshots read) would never hold it.
    CControlBase::Draw(x, y, page);
    return 1;
}
