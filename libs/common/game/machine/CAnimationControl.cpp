/*
 * Plays a bitmap's frames in a static control by moving the control's background clip from frame
 * to frame. Create reads the script item, builds the frame table and adds the control to the
 * dialog; Start subscribes a timer, and each TimerHandler call moves the control, draws the
 * current frame and then steps to the next through xAnimationStep. A finished run goes through
 * Stop and then End, which hides the control if needed and tells the callback. Two separate hidden
 * marks tell a run's end from an explicit Hide.
 */
#include "common/game/machine/CAnimationControl.h"

#include <algorithm>

#include <strings.h>

#include "corekit/CRect.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CStatic.h"
#include "corekit/xErrorf.h"

namespace {

// Create refuses a larger count from the script before it builds the frame table.
constexpr long kMaxFrames = 100000;

} // namespace

CAnimationControl::~CAnimationControl()
{
    Destroy();
}

long CAnimationControl::Fail(const char* text)
{
    return xErrorf("%s", text);
}

long CAnimationControl::Create(CResData* script, const char* itemName, CDialog* dialog, long show,
                               TAnimEndCallback callback, void* userData)
{
    Destroy();
    if (!script || !dialog || !itemName)
        return Fail("CAnimationControl::Create(): Unable to get animation.");
    if (!script->EnterDataChunk())
        return Fail("CAnimationControl::Create(): Unable to enter data chunk.");
    long values[8] = {};
    bool see = false;
    std::string bitmapName;
    std::string frontName;
    // Read failures are collected in got instead of returning at once, because the data chunk
    // entered above must be left on every path.
    bool got = script->FindItem(itemName) && script->GetNumStrings() >= 10;
    if (got) {
        const char* name = script->GetString(0);
        got = name != nullptr;
        bitmapName = name ? name : "";
        for (long i = 0; got && i < 8; ++i)
            got = script->GetLong(i + 1, &values[i]) != 0;
        got = got && script->GetBool(9, &see);
        if (got && script->GetNumStrings() > 10) {
            const char* front = script->GetString(10);
            frontName = front ? front : "";
        }
    }
    if (!script->ExitDataChunk())
        return Fail("CAnimationControl::Create(): Unable to exit data chunk.");
    if (!got)
        return Fail("CAnimationControl::Create(): Unable to get animation.");
    CBitmap* bitmap = script->GetBm(bitmapName.c_str());
    if (!bitmap)
        return Fail("CAnimationControl::Create(): Unable to get source bitmap.");

    m_posX = values[0];
    m_posY = values[1];
    m_frameWidth = values[2];
    m_frameHeight = values[3];
    const long count = values[4];
    m_delay = values[5] > 0 ? values[5] : 1;
    // The moves may run left or up.
    m_moveX = values[6];
    m_moveY = values[7];
    if (m_frameWidth <= 0 || m_frameHeight <= 0 || count < 0 || count > kMaxFrames)
        return Fail("CAnimationControl::Create(): Unable to allocate frames.");
    // Frames wrap to the next row of the bitmap: at width 320 and frame width 64 there are 5 per
    // row, so frame 7 lies at x 128, one frame height down.
    const long perRow = static_cast<long>(bitmap->width) / m_frameWidth;
    if (perRow <= 0)
        return 0;
    m_frames.clear();
    for (long i = 0; i < count; ++i)
        m_frames.push_back({ static_cast<int32_t>((i % perRow) * m_frameWidth),
                             static_cast<int32_t>((i / perRow) * m_frameHeight) });
    m_frameCount = count;
    m_name = itemName;
    m_bitmap = bitmap;
    m_dialog = dialog;
    m_callback = callback;
    m_callbackData = userData;
    m_keepVisible = show ? 1 : 0;

    auto* control = new CStatic();
    unsigned long flags = CNTRL_TRANSPARENT | CNTRL_HASBITMAP;
    if (see)
        flags |= CNTRL_BMTRANS;
    if (!control->Create(m_emptyText, m_posX, m_posY, m_frameWidth, m_frameHeight, flags)) {
        delete control;
        return Fail("CAnimationControl::Create(): Unable to create Static control for animation");
    }
    dialog->AddCntrl(control);
    m_control = control;
    if (!frontName.empty()) {
        // Taking the front control off and adding it again puts it after the animation in the
        // dialog, hence in front. Its position is read before and set again after.
        long id = 0;
        if (script->GetResId(frontName.c_str(), &id)) {
            if (CControlBase* front = dialog->GetCtrl(id)) {
                long fx = 0, fy = 0;
                front->GetPos(fx, fy);
                dialog->RemoveCntrl(front);
                dialog->AddCntrl(front);
                front->SetPos(fx, fy);
            }
        }
    }
    control->SetBitmap(bitmap, bitmap, bitmap, bitmap);
    if (show) {
        DrawFrame(0);
    } else {
        control->SetState(XGUI_HIDDEN);
        // Marks the control as hidden by the animation itself, so that the first frame drawn by
        // Start brings it into view.
        m_endHidden = 1;
    }
    return 1;
}

// Can be called repeatedly, and Create begins with it. The control leaves the dialog before it is
// deleted, so that the dialog keeps no pointer to it.
long CAnimationControl::Destroy()
{
    StopTimer();
    m_animating = 0;
    m_frames.clear();
    if (m_control) {
        if (m_dialog)
            m_dialog->RemoveCntrl(m_control);
        delete m_control;
        m_control = nullptr;
    }
    m_dialog = nullptr;
    return 1;
}

// Shortens the run, or lengthens it again up to the number of frames Create cut; the frame table
// itself stays whole.
void CAnimationControl::SetNumFrames(long count)
{
    if (count >= 0 && count <= static_cast<long>(m_frames.size()))
        m_frameCount = count;
}

TPoint CAnimationControl::GetFramePos(long frame) const
{
    if (frame < 0 || frame >= static_cast<long>(m_frames.size()))
        return { -1, -1 };
    return m_frames[static_cast<size_t>(frame)];
}

void CAnimationControl::StopTimer()
{
    // The subscription is known by its interval, so m_timer must still hold the value that was
    // given to AddTimer.
    if (m_timer)
        RemoveTimer(m_timer);
    m_timer = 0;
}

void CAnimationControl::DrawFrame(long frame)
{
    if (!m_control || frame < 0 || frame >= static_cast<long>(m_frames.size()))
        return;
    // Drawing undoes the hiding done by a run's end, but not Hide, which lasts until Show.
    if (m_endHidden && !m_hidden) {
        m_endHidden = 0;
        m_control->SetState(XGUI_RELEASED);
    }
    const TPoint p = m_frames[static_cast<size_t>(frame)];
    if (m_cutRight >= 0 || m_cutBottom >= 0) {
        long x = 0, y = 0;
        m_control->GetPos(x, y);
        // Keeps only the part of the frame left of the edge. With origin 0, right edge 639, x 600
        // and width 64, 40 columns remain; from x 640 on the clamp gives 0.
        const long w = m_cutRight < 0 ? m_frameWidth : std::clamp(m_runOriginX + m_cutRight + 1 - x, 0L, m_frameWidth);
        const long h
            = m_cutBottom < 0 ? m_frameHeight : std::clamp(m_runOriginY + m_cutBottom + 1 - y, 0L, m_frameHeight);
        m_control->SetSize(w, h);
    }
    CRect clip(p.x, p.y, p.x + m_frameWidth, p.y + m_frameHeight);
    m_control->SetBkgClip(&clip);
    m_control->Validate();
}

void CAnimationControl::End(long reason)
{
    if (!m_keepVisible && m_control) {
        m_control->SetState(XGUI_HIDDEN);
        m_endHidden = 1;
    }
    // The callback comes last, so that a Start made from it is not undone by the hiding above.
    if (m_callback)
        m_callback(m_callbackData, this, reason);
}

void CAnimationControl::SetCutEdges(long right, long bottom)
{
    m_cutRight = right;
    m_cutBottom = bottom;
    // Without edges DrawFrame no longer touches the size, so the full size has to be restored
    // here. New edges take effect with the next frame drawn.
    if (m_control && right < 0 && bottom < 0)
        m_control->SetSize(m_frameWidth, m_frameHeight);
}

long CAnimationControl::Start(long style, long run, long firstFrame)
{
    const long argument = style;
    if (m_control) {
        // If the script's x is 100 and the control now stands at 130, the origin is 30. The cut
        // edges are measured from it and so stay put while the control moves.
        m_control->GetPos(m_runOriginX, m_runOriginY);
        m_runOriginX -= m_posX;
        m_runOriginY -= m_posY;
    }
    if (style != kStyleKeep)
        m_style = style;
    m_reverse = 0;
    StopTimer();
    const long last = m_frameCount > 0 ? m_frameCount - 1 : 0;
    // Without a run the result is shown at once: style 1 stands on its last frame, the others on
    // frame 0, and the callback gets reason 0 before Start returns. The back and forth loop runs
    // regardless.
    if (!run && m_style != kStyleForwardBackLoop) {
        m_animating = 0;
        m_current = m_style == kStyleForward ? last : 0;
        DrawFrame(m_current);
        if (m_callback)
            m_callback(m_callbackData, this, 0);
        return 1;
    }
    m_current = argument == kStyleBackward ? last : 0;
    if (firstFrame != -1)
        m_current = firstFrame;
    m_animating = 1;
    // The interval is fixed here for the whole run; a later SetFrameDelay counts from the next
    // Start.
    m_timer = static_cast<unsigned long>(m_delay);
    return AddTimer(m_timer);
}

long CAnimationControl::Stop()
{
    StopTimer();
    m_animating = 0;
    // Redrawing also makes a control visible again that a run's end had hidden, so callers that
    // want it hidden must hide it after Stop.
    DrawFrame(m_current);
    return 1;
}

long CAnimationControl::StopAndHide()
{
    // Stop must come first, because its redraw can show the control.
    Stop();
    if (m_control)
        m_control->SetState(XGUI_HIDDEN);
    m_endHidden = 1;
    return 1;
}

long CAnimationControl::StopAndShowFrame(long frame)
{
    if (frame < 0 || frame >= m_frameCount)
        return 0;
    m_current = frame;
    return Stop();
}

long CAnimationControl::Hide()
{
    m_hidden = 1;
    if (m_control) {
        m_control->SetState(XGUI_HIDDEN);
        m_control->Validate();
    }
    return 1;
}

long CAnimationControl::Show()
{
    m_hidden = 0;
    m_endHidden = 0;
    if (m_control) {
        m_control->SetState(XGUI_RELEASED);
        m_control->Validate();
    }
    return 1;
}

long CAnimationControl::SetPos(long x, long y)
{
    if (!m_control)
        return 0;
    long cx = 0, cy = 0;
    m_control->GetPos(cx, cy);
    // A coordinate of -1 keeps the current one.
    m_control->SetPos(x == -1 ? cx : x, y == -1 ? cy : y);
    m_control->Validate();
    return 1;
}

long CAnimationControl::GetPos(long& x, long& y)
{
    return m_control ? m_control->GetPos(x, y) : 0;
}

long CAnimationControl::SetAnimationCtrlFlags(long flags)
{
    return m_control ? m_control->SetFlag(flags) : 0;
}

long CAnimationControl::ClearAnimationCtrlFlags(long flags)
{
    return m_control ? m_control->RemoveFlag(flags) : 0;
}

long CAnimationControl::Is(const char* name) const
{
    return name && strcasecmp(m_name.c_str(), name) == 0 ? 1 : 0;
}

void CAnimationControl::TimerHandler(unsigned long interval)
{
    // The interval is compared because it is all that tells this run's timer apart from another.
    if (!m_animating || interval != m_timer || !m_control)
        return;
    const bool moved = m_moveX || m_moveY;
    if (moved) {
        // The old place is kept so that the area the control leaves can be cleared after the frame
        // is drawn.
        m_control->GetPos(m_prevX, m_prevY);
        m_control->SetPos(m_prevX + m_moveX, m_prevY + m_moveY);
    }
    DrawFrame(m_current);
    if (moved && glb && glb->activeScreen) {
        long wx = 0, wy = 0;
        // The control's position is relative to the dialog, while the clear area is given in
        // screen coordinates.
        if (m_dialog)
            m_dialog->GetPos(wx, wy);
        glb->activeScreen->AddClearAreaGui(wx + m_prevX, wy + m_prevY, wx + m_prevX + m_frameWidth,
                                           wy + m_prevY + m_frameHeight);
    }
    // Checked after drawing and before stepping, so the stop frame is the one left on show.
    if (m_current == m_stopFrame) {
        Stop();
        End(0);
        return;
    }
    if (m_style < kStyleForwardBack || m_style > kStyleForwardLoop) {
        Stop();
        return;
    }
    const long last = m_frameCount > 0 ? m_frameCount - 1 : 0;
    const long stood = m_current;
    switch (xAnimationStep(m_style, last, &m_current, &m_reverse)) {
    case EAnimStep::Go:
        break;
    case EAnimStep::End: {
        // Back and forth, the control stops on the first frame it came back
        // to; the run's end frame is kept for what follows.
        const long end = m_current;
        // Stop draws m_current, so the frame last shown is put back for that call; xAnimationStep
        // has already set it to the last frame.
        if (m_style == kStyleForwardBack)
            m_current = stood;
        Stop();
        m_current = end;
        End(0);
        break;
    }
    case EAnimStep::Wrap:
        if (m_callback)
            m_callback(m_callbackData, this, 1);
        break;
    }
}

// Keeps no state itself: frame and direction belong to the caller and must be passed in again at
// each step. With last = 2, a control that draws before stepping shows 0, 1, 2, 2, 1, 0 in style 0
// and then ends.
EAnimStep xAnimationStep(long style, long last, long* frame, long* reverse)
{
    switch (style) {
    case CAnimationControl::kStyleForwardBack:
    case CAnimationControl::kStyleForward:
    case CAnimationControl::kStyleForwardBackLoop:
        if (!*reverse) {
            // Turning round uses up a step without moving, so the last frame stands for two steps.
            if (++*frame > last) {
                *frame = last;
                if (style == CAnimationControl::kStyleForward)
                    return EAnimStep::End;
                *reverse = 1;
            }
        } else if (*frame == 0) {
            // The loop likewise stays on frame 0 for one more step while it turns forward.
            if (style != CAnimationControl::kStyleForwardBackLoop) {
                *frame = last;
                return EAnimStep::End;
            }
            *reverse = 0;
        } else {
            --*frame;
        }
        return EAnimStep::Go;
    case CAnimationControl::kStyleBackward:
        if (*frame <= 0) {
            *frame = 0;
            return EAnimStep::End;
        }
        --*frame;
        return EAnimStep::Go;
    case CAnimationControl::kStyleForwardLoop:
        if (++*frame > last) {
            *frame = 0;
            return EAnimStep::Wrap;
        }
        return EAnimStep::Go;
    default:
        return EAnimStep::Go;
    }
}
