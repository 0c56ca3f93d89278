/*
 * Plays a strip of frames from one bitmap in a control of a dialog. Create cuts the strip into
 * frame positions and gives the control a scratch picture; Start sets a timer, and each tick picks
 * the next frame, copies it into that picture and may shift the control. The end of a run is
 * reported to the owner. Window, control, source bitmap and owner are used long after Create, so
 * they must outlive the animation.
 */
#include "CAnimation.h"

#include "common/game/machine/CAnimationControl.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"

namespace {

constexpr long kMaxFrames = 10000;
constexpr long kMaxDelayMs = 10000;
constexpr long kMaxMove = 1000;
// A script item is the picture's name followed by these 12 numbers, so it needs at least 13
// strings.
constexpr long kItemLongs = 12;

} // namespace

CAnimation::~CAnimation()
{
    // Timers go first so that no tick reaches an object being destroyed. The old picture is put
    // back only while the control still shows ours; one set by other code since then stays.
    RemoveAllTimers();
    // The control shows its own picture again, not ours that goes now.
    if (m_control && m_control->GetLook().bitmaps[0] == m_picture.get())
        m_control->SetBitmap(m_oldPicture, m_oldPicture, m_oldPicture, m_oldPicture);
}

// Fills item only when the numbers and the picture have passed, so a failed read leaves the
// caller's copy alone.
long CAnimation::ReadItem(CResData& script, const char* name, TItem* item)
{
    if (!name || !item || !script.EnterDataChunk())
        return xErrorf("%s", "CMLSlotDisplay::InitAnimations: Could not read animation");
    TItem it;
    bool got = script.FindItem(name) && script.GetNumStrings() >= 1 + kItemLongs && script.GetString(0);
    if (got)
        it.picture = script.GetString(0);
    // The order here is the order of the numbers in the script item; changing one without the
    // other mixes up the fields.
    long* longs[kItemLongs] = { &it.control, &it.x, &it.y, &it.width, &it.height, &it.perRow, &it.rows, &it.count,
        &it.delay, &it.deltaX, &it.deltaY, &it.style };
    for (long i = 0; got && i < kItemLongs; ++i)
        got = script.GetLong(1 + i, longs[i]) != 0;
    // Leaves the data chunk before the result is looked at, so a failed read leaves it as well.
    script.ExitDataChunk();
    if (!got)
        return xErrorf("%s", "CMLSlotDisplay::InitAnimations: Could not read animation");
    const auto within = [](long v, long least, long most) { return v >= least && v <= most; };
    // The count may not exceed the grid: 4 per row and 2 rows allow 1 to 8 frames. The limits also
    // keep the products here and in the picture check small enough for a 32-bit long.
    const bool sound = it.control > 0 && it.width > 0 && it.height > 0 && within(it.perRow, 1, kMaxFrames)
        && within(it.rows, 1, kMaxFrames) && within(it.count, 1, it.perRow * it.rows) && within(it.delay, 1, kMaxDelayMs)
        && within(it.deltaX, -kMaxMove, kMaxMove) && within(it.deltaY, -kMaxMove, kMaxMove)
        && within(it.style, kForwardBack, kForwardBackLoop) && it.width <= 4096 && it.height <= 4096;
    if (!sound)
        return xErrorf("CMLSlotDisplay::InitAnimations: the animation \"%s\" cannot be played.", name);
    // The whole grid must lie inside the picture, even when the last cells are unused: 4 frames of
    // 50 across need a width of 200.
    CBitmap* picture = script.GetBm(it.picture.c_str());
    if (!picture || it.perRow * it.width > static_cast<long>(picture->width)
        || it.rows * it.height > static_cast<long>(picture->height))
        return xErrorf("%s", "CMLSlotDisplay::InitAnimations: Could not get bitmap");
    *item = it;
    return 1;
}

long CAnimation::CreateFromItem(long id, CResData& script, const char* name, CDialog* window, CAnimationOwner* owner)
{
    TItem it;
    if (!ReadItem(script, name, &it))
        return 0;
    if (!Create(id, it.x, it.y, it.width, it.height, script.GetBm(it.picture.c_str()), it.perRow, it.rows, it.count,
            it.delay, it.deltaX, it.deltaY, window, it.control, owner))
        return 0;
    // Kept for later use, but Start replaces it with the style it is given.
    m_style = it.style;
    return 1;
}

// Prepares the strip but does not play it: the control ends up hidden, so the caller needs Show as
// well as Start. A count larger than perRow times rows is not refused here; BlitToControl skips
// frames that have no position.
long CAnimation::Create(long id, long x, long y, long frameWidth, long frameHeight, CBitmap* source, long perRow,
    long rows, long frameCount, long frameDelay, long deltaX, long deltaY, CDialog* window, long controlId,
    CAnimationOwner* owner)
{
    m_window = window;
    m_source = source;
    m_owner = owner;
    m_control = window ? window->GetCtrl(controlId) : nullptr;
    if (!m_control)
        return xErrorf("%s", "CAnimation::Create(), could not get the controlbase for animaiton");
    if (frameWidth <= 0 || frameHeight <= 0 || perRow <= 0 || rows <= 0 || frameCount <= 0
        || frameCount > kMaxFrames || frameDelay <= 0)
        return xErrorf("CAnimation::Create(), %ld frames of %ld x %ld cannot be played.", frameCount, frameWidth,
            frameHeight);
    m_control->SetSize(frameWidth, frameHeight);
    m_control->SetPos(x, y);
    m_control->Validate();
    m_width = frameWidth;
    m_height = frameHeight;
    m_startX = x;
    m_startY = y;
    // Must be taken before SetBitmap below replaces it, as the destructor gives it back.
    m_oldPicture = m_control->GetLook().bitmaps[0];
    m_id = id;
    m_deltaX = deltaX;
    m_deltaY = deltaY;
    m_count = frameCount;
    m_delay = frameDelay;
    m_frame = 0;
    m_frames.clear();
    // Frames are numbered row by row: with 4 per row of 50 x 30, frame 5 lies at x 50, y 30.
    for (long j = 0; j < rows; ++j)
        for (long k = 0; k < perRow; ++k)
            m_frames.push_back({ static_cast<int32_t>(k * frameWidth), static_cast<int32_t>(j * frameHeight) });
    m_picture = std::make_unique<CBitmap>();
    // A control whose old picture has at most 8 bits of depth gets a scratch picture with the same
    // palette; otherwise, or with no old picture, it is 24-bit.
    const long made = m_oldPicture && m_oldPicture->depth <= 8
        ? m_picture->CreateIndex(frameWidth, frameHeight, 8, m_oldPicture->palette, 0)
        : m_picture->CreateRGB(frameWidth, frameHeight, 24, 8, 8, 8, 16, 8, 0, 0);
    if (!made) {
        m_picture.reset();
        return xErrorf("%s", "CAnimation::Create(), could not create RGB scratch bitmap in animation!");
    }
    m_control->SetBitmap(m_picture.get(), m_picture.get(), m_picture.get(), m_picture.get());
    Hide();
    return 1;
}

long CAnimation::Start(long style)
{
    if (!m_control)
        return 1;
    m_running = 1;
    m_style = style;
    MoveTo(m_startX, m_startY);
    m_backward = 0;
    // Each start plays the strip from its beginning (its end, backward): a
    // strip left on its last frame would otherwise end at the first tick.
    m_frame = style == kBackward ? m_count - 1 : 0;
    // Removing the old timer keeps a restart from ticking twice per delay.
    RemoveAllTimers();
    // In a replay no timer is set: frame 0 is shown and the owner hears of the end before Start
    // returns.
    if (m_owner && m_owner->IsReplaying()) {
        m_frame = 0;
        BlitToControl(0);
        End();
        return 1;
    }
    // Nothing is drawn yet; the first picture of the run comes with the first tick.
    AddTimer(static_cast<unsigned long>(m_delay));
    return 1;
}

void CAnimation::End()
{
    if (m_owner)
        m_owner->AnimationEnded(this, 0);
}

void CAnimation::TimerHandler(unsigned long)
{
    const long last = m_count - 1;
    if (m_style == kBackward && m_frame > last)
        m_frame = last;
    // The strip knows styles 0 to 3 only: any other stands still.
    const EAnimStep step = m_style >= kForwardBack && m_style <= kForwardBackLoop
        ? xAnimationStep(m_style, last, &m_frame, &m_backward)
        : EAnimStep::Go;
    if (step == EAnimStep::End) {
        // Backward, the end is reported at every tick until the owner
        // stops the strip; the other styles stop by themselves, back and
        // forth on the last frame.
        if (m_style != kBackward) {
            // Stopped before End is called, so the owner may call Start from its callback without
            // the new run being undone here.
            m_running = 0;
            RemoveAllTimers();
            if (m_style == kForwardBack)
                BlitToControl(m_frame);
            End();
            return;
        }
        // The tick goes on after this report, so the frame is still drawn and the control still
        // moved.
        End();
    }
    if (!m_control)
        return;
    BlitToControl(m_frame);
    // The shift adds up from the present position: a deltaX of 5 moves the control 50 pixels in 10
    // ticks. Start takes it back to the start position.
    if (m_deltaX != 0 || m_deltaY != 0) {
        long x = 0, y = 0;
        m_control->GetPos(x, y);
        MoveTo(x + m_deltaX, y + m_deltaY);
    }
}

long CAnimation::BlitToControl(long frame)
{
    if (!m_control || !m_picture)
        return 0;
    // A frame outside the strip leaves the last picture standing and still returns 1; 0 means
    // there is no control or no picture.
    if (frame >= 0 && frame < m_count && static_cast<size_t>(frame) < m_frames.size() && m_source) {
        const TPoint at = m_frames[static_cast<size_t>(frame)];
        m_picture->Blt(m_source, at.x, at.y, 0, 0, m_width, m_height, 0, 0, 0);
        m_picture->changed = 1;
        m_shownFrame = frame;
    }
    m_control->Validate();
    return 1;
}

long CAnimation::MoveTo(long x, long y)
{
    if (!m_control)
        return 0;
    long oldX = 0, oldY = 0, w = 0, h = 0;
    m_control->GetPos(oldX, oldY);
    m_control->GetSize(w, h);
    // Control positions are relative to the window, screen areas are not: a window at 100 and a
    // control at 20 with width 50 cover 120 to 170.
    long winX = 0, winY = 0;
    if (m_window)
        m_window->GetPos(winX, winY);
    // What stood under the control at its old place is drawn again.
    if (glb && glb->activeScreen)
        glb->activeScreen->AddShadowArea(winX + oldX, winY + oldY, winX + oldX + w, winY + oldY + h);
    m_control->SetPos(x, y);
    m_control->Validate();
    return 1;
}

// A frame of -1 leaves the present picture standing. The owner is not told, unlike at a run's own
// end.
long CAnimation::Stop(long frame)
{
    m_running = 0;
    if (frame != -1)
        BlitToControl(frame);
    RemoveAllTimers();
    return 1;
}

long CAnimation::SetFrame(long frame)
{
    // With -1 the style picks the frame: in a strip of 8, forward gives 7, back and forth gives 0,
    // and other styles give the current one. m_frame is not changed, so a running strip goes on
    // from its own place.
    if (frame == -1)
        frame = m_style == kForward ? m_count - 1 : m_style == kForwardBack ? 0 : m_frame;
    return BlitToControl(frame);
}

long CAnimation::Show()
{
    m_shown = 1;
    if (m_control) {
        m_control->SetState(XGUI_RELEASED);
        m_control->Validate();
    }
    return 1;
}

// Only the control is hidden: the timer is left alone, so a running strip keeps stepping and
// reporting its end until Stop.
long CAnimation::Hide()
{
    m_shown = 0;
    if (!m_control)
        return 0;
    long x = 0, y = 0, w = 0, h = 0, winX = 0, winY = 0;
    m_control->GetPos(x, y);
    m_control->GetSize(w, h);
    if (m_window)
        m_window->GetPos(winX, winY);
    m_control->SetState(XGUI_HIDDEN);
    m_control->Validate();
    if (glb && glb->activeScreen)
        glb->activeScreen->AddClearAreaGui(winX + x, winY + y, winX + x + w, winY + y + h);
    return 1;
}
