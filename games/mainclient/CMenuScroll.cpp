// The game menu's buttons: putting the games on them, paging and the
// animated scrolls.
#include <algorithm>
#include <cstring>
#include <new>

#include "CAlertMessage.h"
#include "CMenu.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"

namespace {

// Every bit set, so RemoveFlag with it strips a control of all its flags at once.
constexpr long kAllFlags = -1;
// The limit itself is still allowed. Sizes come from script numbers, so a wild value is refused
// before a bitmap of that size is asked for.
constexpr long kMaxSide = 4096;

// The data chunk, left again whatever happens.
struct TData {
    CResData* script;
    bool entered;
    // A null script counts as not entered, and the destructor then leaves nothing, so entering and
    // leaving stay paired on every return path.
    explicit TData(CResData* s)
        : script(s)
        , entered(s && s->EnterDataChunk())
    {
    }
    ~TData()
    {
        if (entered)
            script->ExitDataChunk();
    }
};

// Creates the bitmap and passes it to the active screen, whose result is returned. With no active
// screen the plain bitmap stands and the result is 1; 0 also means a side out of range or a failed
// creation.
long MakeWorkBitmap(CBitmap& bitmap, long width, long height)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return 0;
    if (!bitmap.CreateRGB(width, height, 24, 8, 8, 8, 16, 8, 0, 0))
        return 0;
    return glb->activeScreen ? glb->activeScreen->MakeScreenBitmap(&bitmap, 0) : 1;
}

}

// The window holding the game buttons: the games window once mode 5 has made one, otherwise the
// lobby, which may be null.
CDialog* CMenu::ButtonWindow()
{
    return m_gamesWindow ? m_gamesWindow.get() : m_lobby;
}

// Buttons are counted from 0. Callers test the result for null, so a window with fewer controls
// than m_visible is tolerated.
CControlBase* CMenu::Button(long index)
{
    CDialog* window = ButtonWindow();
    return window ? window->GetCtrl(ButtonId(index)) : nullptr;
}

// Paging and preview controls are looked up in the lobby even while a separate window holds the
// game buttons.
CControlBase* CMenu::LobbyControl(long id)
{
    return m_lobby ? m_lobby->GetCtrl(id) : nullptr;
}

// Gives -1 for a button out of range, which covers every index while m_anim is empty, as it is in
// modes other than 3.
long CMenu::GetFrameIndex(long button) const
{
    if (button < 0 || button >= static_cast<long>(m_anim.size()))
        return -1;
    return m_anim[static_cast<size_t>(button)].index;
}

// Brings the menu back to idle. CreateScroll begins with it, so a second set-up finds no timer,
// picture or window of the first.
void CMenu::FreeScroll()
{
    RemoveAllTimers();
    m_strip.reset();
    m_frameBitmaps.clear();
    m_anim.clear();
    // The mover was handed the bare games window pointer, so its Exit comes before that window is
    // destroyed and freed.
    m_mover.Exit();
    if (m_gamesWindow)
        m_gamesWindow->Destroy();
    m_gamesWindow.reset();
    // Finished is the idle state: ScrollStep returns 0 until Scroll clears this for a new
    // movement.
    m_finished = 1;
    m_tickDue = false;
}

// Reads the menu mode and prepares what it needs: 1 a vertical strip, 6 a horizontal one, 3
// animated buttons, 5 a separate sliding window, 2 and 4 plain paging. MENU_DATA has a different
// layout for each of the modes that read it. An unknown mode is accepted and only gets a page size
// of at least 1.
long CMenu::CreateScroll(long visible, CResData* script, CDialog* lobby, TWinCallback callback, void* data)
{
    FreeScroll();
    m_script = script;
    m_lobby = lobby;
    m_visible = std::max(0l, visible);
    // One entry per visible button; UpdateButtons, HideButtons and RestoreButtons index it up to
    // m_visible without a further check.
    m_savedFlags.assign(static_cast<size_t>(m_visible), 0);
    if (m_alert)
        m_alert->Setup(script, lobby, m_alertText.c_str());
    TData chunk(script);
    if (!chunk.entered)
        return xErrorf("CMenu::CreateScroll: No data chunk");
    if (!script->GetItem("MENU_MODE", KLONG, &m_menuMode, KEND))
        return xErrorf("Couldn't get menumode");
    switch (m_menuMode) {
    case 1:
    case 6:
        return SetupStrip(script);
    case 2:
        // A missing page size falls back to 1 here, while mode 4 treats it as an error.
        if (!script->GetItem("MENU_DATA", KLONG, &m_perPage, KEND))
            m_perPage = 1;
        break;
    case 3:
        return SetupAnimation(script);
    case 4:
        if (!script->GetItem("MENU_DATA", KLONG, &m_perPage, KEND))
            return xErrorf("Couldn't get menudata");
        // Mode 4 pages forward and wraps round, so the back button stays disabled, and the forward
        // button too when all games fit. UpdateButtons leaves both alone in this mode.
        ClearButtonArea(LobbyControl(kMenuBack), 0);
        if (GetGameCount() <= m_visible)
            ClearButtonArea(LobbyControl(kMenuForward), 0);
        break;
    case 5:
        return SetupGamesWindow(script, callback, data);
    default:
        break;
    }
    // A page of 0 would keep Scroll on the same games and a negative one would turn it round.
    // Modes 1, 3, 5 and 6 have returned before this.
    m_perPage = std::max(1l, m_perPage);
    return 1;
}

// MENU_DATA holds the drawing position, the clip as left, top, right and bottom, and the distance
// from one picture to the next. DrawScroll takes position and clip relative to the lobby.
long CMenu::SetupStrip(CResData* script)
{
    if (!script->GetItem("MENU_DATA", KLONG, &m_drawX, KLONG, &m_drawY, KLONG, &m_clip[0], KLONG, &m_clip[1], KLONG,
                         &m_clip[2], KLONG, &m_clip[3], KLONG, &m_spacing, KEND))
        return xErrorf("Couldn't get menudata");
    long w = 0, h = 0;
    // The strip has room for one picture more than is visible, the one scrolling in or out. With 5
    // buttons and a spacing of 90, mode 1 makes it 540 high and as wide as the clip.
    if (m_menuMode == 1) {
        w = m_clip[2] - m_clip[0];
        h = (m_visible + 1) * m_spacing;
    } else {
        w = (m_visible + 1) * m_spacing;
        h = m_clip[3] - m_clip[1];
    }
    m_strip.reset(new (std::nothrow) CBitmap());
    if (!m_strip || !MakeWorkBitmap(*m_strip, w, h))
        return xErrorf("CMenu::CreateScroll: Unable to make the strip of %ld x %ld", w, h);
    // Turns a percentage of the way into pixels: with a spacing of 90, entry 50 is 45 and entry 99
    // is 89. ScrollStep gets here through kEase, so the values in kEase have to stay between 0 and
    // 99.
    for (long i = 0; i < 100; ++i)
        m_table[i] = i * m_spacing / 100;
    return 1;
}

// Cuts one picture into the frames that buttons play while they move sideways. MENU_DATA starts
// with the number of frames, followed by one travel distance for each visible button.
long CMenu::SetupAnimation(CResData* script)
{
    // Two frames are the least, because DrawScroll divides by m_frames - 1.
    if (!script->GetItem("MENU_DATA", KLONG, &m_frames, KEND) || m_frames < 2 || m_frames > 256)
        return xErrorf("Couldn't get menudata");
    m_anim.assign(static_cast<size_t>(m_visible), TAnimButton{});
    if (!script->FindItem("MENU_DATA"))
        return xErrorf("Couldn't get menudata");
    for (long i = 0; i < m_visible; ++i)
        if (!script->GetLong(i + 1, &m_anim[static_cast<size_t>(i)].travel))
            return xErrorf("Couldn't get menudata");
    if (!script->GetItem("MENU_NO_OF_SCROLLSTEPS", KLONG, &m_perPage, KEND))
        m_perPage = 1;
    m_perPage = std::max(1l, m_perPage);
    char file[kGamePathSize] = {};
    if (!script->FindItem("MENU_ANIMATION") || !script->GetString(0))
        return xErrorf("CMenu::CreateScroll: No MENU_ANIMATION");
    // The buffer starts zeroed and its last byte is not written, so a name that is too long is cut
    // but still terminated.
    std::strncpy(file, script->GetString(0), sizeof(file) - 1);
    unsigned long delay = 20;
    // A delay of 0 is ignored, which keeps the value m_animDelay already has.
    if (script->GetItem("MENU_ANIMATION_DELAY", KULONG, &delay, KEND) && delay > 0)
        m_animDelay = delay;
    bool pingPong = true;
    if (script->GetItem("MENU_ANIMATION_PINGPONG", KBOOL, &pingPong, KEND))
        m_pingPong = pingPong ? 1 : 0;
    if (!script->FindItem("MENU_ANIMATION_DATA"))
        return xErrorf("CMenu::CreateScroll: No MENU_ANIMATION_DATA");
    // Four values a frame: left, top, width and height within the picture. Frame 2 therefore
    // starts at value 8.
    std::vector<long> rects(static_cast<size_t>(4 * m_frames));
    for (long i = 0; i < 4 * m_frames; ++i)
        if (!script->GetLong(i, &rects[static_cast<size_t>(i)]))
            return xErrorf("CMenu::CreateScroll: MENU_ANIMATION_DATA holds fewer than %ld frames", m_frames);
    CBitmap picture;
    if (!picture.Load(file, 0))
        return xErrorf("CMenu::CreateScroll: Unable to load %s", file);
    for (long f = 0; f < m_frames; ++f) {
        const long* r = &rects[static_cast<size_t>(4 * f)];
        // A frame may touch the right or lower edge but not cross it, which keeps the copy below
        // inside the picture. Widths and heights of 0 or less are turned away by MakeWorkBitmap.
        if (r[0] < 0 || r[1] < 0 || r[0] + r[2] > static_cast<long>(picture.width)
            || r[1] + r[3] > static_cast<long>(picture.height))
            return xErrorf("CMenu::CreateScroll: Frame %ld lies outside %s", f, file);
        auto frame = std::make_unique<CBitmap>();
        if (!MakeWorkBitmap(*frame, r[2], r[3]))
            return xErrorf("CMenu::CreateScroll: Unable to make frame %ld", f);
        frame->Blt(&picture, r[0], r[1], 0, 0, r[2], r[3], 0, 0, 0);
        m_frameBitmaps.push_back(std::move(frame));
    }
    for (long i = 0; i < m_visible; ++i) {
        TAnimButton& b = m_anim[static_cast<size_t>(i)];
        // The last frame is the resting one. The position read here is the home from which
        // DrawScroll shifts the button and to which AnimationStep returns it.
        b.index = m_frames - 1;
        if (CControlBase* button = Button(i))
            button->GetPos(b.x, b.y);
    }
    return 1;
}

// Mode 5 keeps the buttons in a window of their own, sized to fit them, that slides between two
// positions. It is moved to the first of them right away.
long CMenu::SetupGamesWindow(CResData* script, TWinCallback callback, void* data)
{
    m_gamesWindow.reset(new (std::nothrow) CDialog());
    if (!m_gamesWindow)
        return xErrorf("CMenu::CreateScroll: Unable to allocate games window.");
    // The data chunk is left while the window reads its own chunk.
    script->ExitDataChunk();
    const long made = m_gamesWindow->Create(script, kMenuGamesWindow, callback, 0, data);
    // Entered again even when the window failed, because the TData in CreateScroll still leaves
    // the chunk once at its end.
    script->EnterDataChunk();
    if (!made) {
        m_gamesWindow.reset();
        return xErrorf("CMenu::CreateScroll: Unable to create games window.");
    }
    long x0 = 0, y0 = 0, x = 0, by = 0, fy = 0, ly = 0, lw = 0, lh = 0;
    m_gamesWindow->GetPos(x0, y0);
    CControlBase* background = m_gamesWindow->GetCtrl(kMenuGamesBackground);
    if (!background)
        return xErrorf("CMenu::CreateScroll: Unable to get bkg control.");
    background->GetPos(x, by);
    CControlBase* first = m_gamesWindow->GetCtrl(ButtonId(0));
    if (!first)
        return xErrorf("CMenu::CreateScroll: Unable to get first game button.");
    first->GetPos(x, fy);
    CControlBase* last = m_gamesWindow->GetCtrl(ButtonId(GetGameCount() - 1));
    if (!last)
        return xErrorf("CMenu::CreateScroll: Unable to get last game button.");
    last->GetPos(x, ly);
    last->GetSize(lw, lh);
    long w = 0, h = 0;
    m_gamesWindow->GetSize(w, h);
    // The lower edge of the last button plus the margin above the first. With the background at
    // 10, the first button at 20 and the last at 200 with a height of 30, this gives 240.
    h = ly + lh + fy - by;
    m_gamesWindow->SetSize(w, h);
    // Position 0 is folded up, with the lower edge at y0 + by: in the same example with y0 at 100,
    // the top goes to -130 and the lower edge to 110. Position 1 is where the script put the
    // window.
    m_gamesPos[0][0] = x0;
    m_gamesPos[0][1] = y0 + by - h;
    m_gamesPos[1][0] = x0;
    m_gamesPos[1][1] = y0;
    // One step for every 7 pixels of height, 34 for a height of 240, and at least one for a very
    // low window.
    m_gamesSteps = std::max(1l, h / 7);
    m_gamesToggle = 0;
    m_gamesWindow->ShowWindow();
    MoveGamesWindow();
    return 1;
}

// Heads for the position named by m_gamesToggle and flips it for the next call, so calls alternate
// between folded and open. The toggle flips whatever MoveWindow returns.
long CMenu::MoveGamesWindow()
{
    if (!m_gamesWindow)
        return 0;
    const long* target = m_gamesPos[m_gamesToggle];
    m_gamesToggle ^= 1;
    return m_mover.MoveWindow(m_gamesWindow.get(), target[0], target[1], m_gamesSteps);
}

long CMenu::ShowGamesWindow(long show)
{
    if (!m_gamesWindow)
        return 0;
    return show ? m_gamesWindow->ShowWindow() : m_gamesWindow->HideWindow();
}

// Erases nothing: it switches the control between released and disabled and refreshes it. Null is
// ignored, so the result of a lookup can be passed straight in.
void CMenu::ClearButtonArea(CControlBase* control, long enable)
{
    if (!control)
        return;
    control->SetState(enable ? XGUI_RELEASED : XGUI_DISABLED);
    control->Invalidate();
    control->Validate();
}

// m_first counts games from 1, so the last one shown is m_first + m_visible - 1. With 10 games and
// 5 buttons there are more after it while m_first is 5 or less. Mode 4 wraps round and so always
// has more.
void CMenu::UpdateFlags()
{
    const long count = GetGameCount();
    m_moreBefore = m_first > 1 ? 1 : 0;
    m_moreAfter = (m_menuMode == 4 || count >= m_first + m_visible) ? 1 : 0;
}

// Here game counts from 0, unlike m_first. A missing control or a number out of range changes
// nothing, so the button keeps its old pictures. The four pictures are set together or not at all,
// but m_current moves on even when one is missing.
void CMenu::PutGame(long button, long game)
{
    CControlBase* control = Button(button);
    if (!control || game < 0 || game >= GetGameCount())
        return;
    m_current = game;
    TGameInfo& info = *m_games[static_cast<size_t>(game)];
    if (info.pictures[0] && info.pictures[1] && info.pictures[2] && info.pictures[3]) {
        control->SetBitmap(info.pictures[0], info.pictures[1], info.pictures[2], info.pictures[3]);
        control->Validate();
    }
}

// Puts the games from m_first onwards on the buttons. Afterwards m_current is the last game that
// was put on a button, not the first.
long CMenu::UpdateButtons()
{
    const long count = GetGameCount();
    if (m_menuMode == 4) {
        // Saved before the surplus buttons are blanked below, so that RestoreButtons can give them
        // their flags back.
        for (long i = 0; i < m_visible; ++i)
            if (CControlBase* control = Button(i))
                m_savedFlags[static_cast<size_t>(i)] = control->GetFlags();
        long i = 0;
        // With 12 games and m_first at 11 this fills buttons 0 and 1; the loop after it blanks the
        // rest.
        for (; i <= count - m_first && i < m_visible; ++i)
            PutGame(i, m_first - 1 + i);
        for (; i < m_visible; ++i) {
            if (CControlBase* control = Button(i)) {
                control->RemoveFlag(kAllFlags);
                control->SetFlag(CNTRL_TRANSPARENT);
                ClearButtonArea(control, 0);
            }
        }
    } else {
        for (long i = 0; i < m_visible; ++i)
            PutGame(i, m_first - 1 + i);
    }
    UpdateFlags();
    if (m_menuMode != 4) {
        ClearButtonArea(LobbyControl(kMenuBack), m_moreBefore);
        ClearButtonArea(LobbyControl(kMenuForward), m_moreAfter);
    }
    return 1;
}

// Paints the whole strip for one scroll, first the background and then the pictures. Scroll calls
// it before changing m_first, because the slots are counted from the old value.
void CMenu::FillStrip(long direction)
{
    const TRGBA grey{ 127, 127, 127, 0 };
    m_strip->Fill(&grey);
    if (m_backdrop && m_clip[0] >= 0 && m_clip[1] >= 0 && m_clip[0] < static_cast<long>(m_backdrop->width)
        && m_clip[1] < static_cast<long>(m_backdrop->height)) {
        // The backdrop under the clip, repeated where the strip is longer.
        const long w = static_cast<long>(m_backdrop->width) - m_clip[0];
        const long h = std::min(static_cast<long>(m_strip->height), static_cast<long>(m_backdrop->height) - m_clip[1]);
        // The clip starts inside the backdrop and the strip has a height, so both step widths are
        // above 0 and the loops end. The last tile in each direction is cut at the strip's edge.
        for (long x = 0; x < static_cast<long>(m_strip->width); x += w)
            for (long y = 0; y < static_cast<long>(m_strip->height); y += h)
                m_strip->Blt(m_backdrop, m_clip[0], m_clip[1], x, y,
                             std::min(w, static_cast<long>(m_strip->width) - x),
                             std::min(h, static_cast<long>(m_strip->height) - y), 0, 0, 0);
    }
    // Forward, the strip begins with the first game shown and ends with the one coming in; back,
    // it begins one game earlier. With m_first at 4 and 5 buttons that is games 4 to 9 or 3 to 8.
    const long from = direction ? m_first : m_first - 1;
    const long count = GetGameCount();
    for (long i = 0; i <= m_visible; ++i) {
        const long game = from - 1 + i;
        // A slot without a game keeps the background.
        if (game < 0 || game >= count)
            continue;
        CBitmap* picture = m_games[static_cast<size_t>(game)]->pictures[0];
        if (!picture)
            continue;
        if (m_menuMode == 1)
            m_strip->Blt(picture, 0, 0, 0, i * m_spacing + 1, -1, -1, 0, 0, 0);
        else
            m_strip->Blt(picture, 0, 0, i * m_spacing + 1, 0, -1, -1, 0, 0, 0);
    }
}

// Moves m_first at once and, in modes 1, 3 and 6, starts the movement that ScrollStep carries on.
// It puts no games on the buttons itself: mode 3 does so as each button settles, the other modes
// need UpdateButtons. Non-zero means forward, and mode 4 ignores the direction.
long CMenu::Scroll(long direction)
{
    const long count = GetGameCount();
    switch (m_menuMode) {
    case 2:
    case 3:
        // With 12 games, 5 buttons and pages of 5, m_first goes from 1 to 6 and then to 8, so the
        // last page is still full.
        if (direction) {
            // Never before the first game, however few games there are.
            if (count < m_first + m_perPage + m_visible - 1)
                m_first = std::max(1l, count - m_visible + 1);
            else
                m_first += m_perPage;
        } else {
            m_first = std::max(1l, m_first - m_perPage);
        }
        if (m_menuMode == 3 && !m_anim.empty()) {
            // All buttons go back to rest and only the first is started; AnimationStep starts each
            // of the others from its neighbour.
            for (TAnimButton& b : m_anim) {
                b.index = m_frames - 1;
                b.direction = 0;
            }
            m_anim[0].direction = -1;
            m_finished = 0;
            m_tickDue = false;
            m_tickInterval = m_animDelay;
            AddTimer(m_animDelay);
        }
        break;
    case 4:
        // With 12 games, 5 buttons and pages of 5, m_first goes 1, 6, 11 and then back to 1.
        if (m_first >= count || count < m_first + m_visible)
            m_first = 1;
        else
            m_first += m_perPage;
        break;
    case 1:
    case 6: {
        if (!m_strip)
            break;
        FillStrip(direction);
        const long base = m_menuMode == 1 ? m_drawY : m_drawX;
        if (direction) {
            // Forward, the strip starts at its base and slides one spacing up or left. Back, it
            // starts one spacing before the base and slides onto it.
            m_position = m_start = base;
            m_direction = -1;
            // With no further game the case is left before m_finished is cleared, so m_first stays
            // and no timer starts. The test for the first game below works the same way.
            if (count - m_visible < m_first)
                break;
            ++m_first;
        } else {
            m_position = m_start = base - m_spacing;
            m_direction = 1;
            if (m_first < 2)
                break;
            --m_first;
        }
        m_step = 0;
        m_finished = 0;
        // A tick left over from before would make the first step come too early.
        m_tickDue = false;
        m_tickInterval = kScrollTick;
        AddTimer(kScrollTick);
        break;
    }
    default:
        break;
    }
    UpdateFlags();
    return 1;
}

// Only notes the tick; the movement is made in ScrollStep. Several ticks between two calls count
// as one, so a slow main loop slows the scroll instead of making it jump.
void CMenu::TimerHandler(unsigned long /*interval*/)
{
    m_tickDue = true;
}

// Returns 2 while no tick is due, 1 after a step with more to follow, and 0 when nothing moves or
// the movement has just ended.
long CMenu::ScrollStep()
{
    if (m_menuMode == 3)
        return AnimationStep();
    if ((m_menuMode != 1 && m_menuMode != 6) || m_finished)
        return 0;
    if (!m_tickDue)
        return 2;
    m_tickDue = false;
    // Worked out from the start each time, so rounding does not add up over the steps. The last
    // step also sets the position before 0 is returned, and one more draw is needed to show it.
    m_position = m_start + m_direction * m_table[kEase[m_step]];
    if (m_step < kEaseSteps - 1) {
        ++m_step;
        return 1;
    }
    RemoveTimer(kScrollTick);
    m_finished = 1;
    return 0;
}

// Moves each running button by one frame per tick: down from the last frame to 0 and, with
// ping-pong, up again. The end is noticed one tick after the last button has settled.
long CMenu::AnimationStep()
{
    if (m_finished)
        return 0;
    if (!m_tickDue)
        return 2;
    m_tickDue = false;
    bool allIdle = true;
    for (const TAnimButton& b : m_anim)
        allIdle = allIdle && b.direction == 0;
    if (allIdle) {
        RemoveTimer(m_animDelay);
        m_finished = 1;
        return 0;
    }
    const long visible = static_cast<long>(m_anim.size());
    for (long i = 0; i < visible; ++i) {
        TAnimButton& b = m_anim[static_cast<size_t>(i)];
        if (i >= 1 && b.direction == 0) {
            const TAnimButton& before = m_anim[static_cast<size_t>(i - 1)];
            // A button starts once its neighbour has counted down to this frame. With 4 buttons
            // and 9 frames, buttons 1, 2 and 3 wait for frames 6, 4 and 2, so they set off one
            // after another.
            const long cue = static_cast<long>(static_cast<double>(visible - i) / visible * (m_frames - 1));
            if (before.direction == -1 && before.index == cue && b.index == m_frames - 1)
                b.direction = -1;
        }
        if (b.direction == 0)
            continue;
        b.index += b.direction;
        if (b.direction < 0 && b.index <= 0) {
            b.index = 0;
            b.direction = 1;
            // The jump to the last frame makes the next test settle the button within the same
            // tick.
            if (!m_pingPong)
                b.index = m_frames - 1;
        }
        if (b.direction > 0 && b.index >= m_frames - 1) {
            b.index = m_frames - 1;
            b.direction = 0;
            if (CControlBase* control = Button(i)) {
                control->SetPos(b.x, b.y);
                control->Invalidate();
            }
            // Scroll has already moved m_first, so this is the new game; its pictures take the
            // place of the animation frame on the button.
            PutGame(i, m_first - 1 + i);
        }
    }
    return 1;
}

// Shows the current state without advancing it. Mode 3 gives the moving buttons their frame and
// place, while modes 1 and 6 draw the strip on the screen.
long CMenu::DrawScroll()
{
    if (m_menuMode == 3) {
        for (long i = 0; i < static_cast<long>(m_anim.size()); ++i) {
            const TAnimButton& b = m_anim[static_cast<size_t>(i)];
            CControlBase* control = Button(i);
            if (!control || b.direction == 0)
                continue;
            CBitmap* frame = m_frameBitmaps[static_cast<size_t>(b.index)].get();
            control->SetBitmap(frame, frame, frame, frame);
            // With 9 frames and a travel of 80 the shift is 10 at frame 8, 50 at frame 4 and 90 at
            // frame 0. A negative travel goes left.
            const long dx = static_cast<long>(static_cast<double>(m_frames - b.index) / (m_frames - 1) * b.travel);
            control->SetPos(b.x + dx, b.y);
            control->Invalidate();
            control->Validate();
        }
        return 1;
    }
    if ((m_menuMode != 1 && m_menuMode != 6) || !m_strip)
        return 0;
    CScreenBase* screen = glb->activeScreen;
    if (!screen)
        return 0;
    long ox = 0, oy = 0;
    if (m_lobby)
        m_lobby->GetPos(ox, oy);
    screen->PushClip();
    // The strip is longer than the visible area, so without the clip the extra picture would show
    // outside it.
    screen->SetClip(ox + m_clip[0], oy + m_clip[1], ox + m_clip[2], oy + m_clip[3]);
    // The 1 taken off here cancels the 1 that FillStrip adds, so picture i lands at m_position + i
    // * m_spacing.
    if (m_menuMode == 1)
        screen->DrawBitmapScreen(m_strip.get(), 0, 0, ox + m_drawX, oy + m_position - 1, -1, -1, 0, 0);
    else
        screen->DrawBitmapScreen(m_strip.get(), 0, 0, ox + m_position - 1, oy + m_drawY, -1, -1, 0, 0);
    screen->PopClip();
    return 1;
}

// Blanks the buttons so that the strip can be seen in their place. The flags are saved before they
// are stripped; a second call without RestoreButtons in between would save the blank ones.
long CMenu::HideButtons()
{
    if (m_menuMode != 1 && m_menuMode != 6)
        return 0;
    for (long i = 0; i < m_visible; ++i) {
        if (CControlBase* control = Button(i)) {
            m_savedFlags[static_cast<size_t>(i)] = control->GetFlags();
            control->RemoveFlag(kAllFlags);
            control->SetFlag(CNTRL_TRANSPARENT);
            ClearButtonArea(control, 0);
        }
    }
    ClearButtonArea(LobbyControl(kMenuBack), 0);
    ClearButtonArea(LobbyControl(kMenuForward), 0);
    return 1;
}

long CMenu::RestoreButtons()
{
    if (m_menuMode == 1 || m_menuMode == 4 || m_menuMode == 6) {
        for (long i = 0; i < m_visible; ++i) {
            if (CControlBase* control = Button(i)) {
                control->RemoveFlag(kAllFlags);
                control->SetFlag(m_savedFlags[static_cast<size_t>(i)]);
                ClearButtonArea(control, 1);
            }
        }
    }
    // Has to follow the loop above: in mode 4 UpdateButtons saves the flags anew and would
    // otherwise store those of blanked buttons.
    UpdateButtons();
    if (m_iconPreMode == 1)
        ShowFirstPreview();
    return 1;
}

// With m_iconPreMode at 0, event 3 on a game button shows that game's preview and event 19 hides
// it. Only games whose mode is 1 have one shown.
long CMenu::GuiEvent(long event, long /*window*/, long control, long /*value*/)
{
    if (m_iconPreMode != 0 || control < 220 || control > 224)
        return 0;
    if (event == 3) {
        const long game = m_first - 1 + ButtonIndex(control);
        if (game >= 0 && game < GetGameCount() && m_games[static_cast<size_t>(game)]->mode == 1) {
            m_currentPreview = game;
            return ShowPreview(control);
        }
    } else if (event == 19) {
        return HidePreview(control);
    }
    return 0;
}

// Shows the picture of m_currentPreview, which callers set first. The control is remembered as the
// owner for HidePreview. Without a picture, or with an index of -1, the preview is hidden and no
// owner remains.
long CMenu::ShowPreview(long control)
{
    CControlBase* preview = LobbyControl(kMenuPreview);
    if (!preview)
        return 0;
    const TGamePreview* entry = m_currentPreview >= 0 && m_currentPreview < static_cast<long>(m_previews.size())
        ? m_previews[static_cast<size_t>(m_currentPreview)].get()
        : nullptr;
    CBitmap* picture = entry ? entry->picture.get() : nullptr;
    if (!picture) {
        preview->SetState(XGUI_HIDDEN);
        preview->Invalidate();
        preview->Validate();
        m_previewButton = 0;
        return 0;
    }
    preview->SetBitmap(picture, picture, picture, picture);
    preview->SetState(XGUI_RELEASED);
    preview->Invalidate();
    preview->Validate();
    m_previewButton = control;
    return 1;
}

// Only the button that owns the preview can hide it, so a late event from one button does not take
// away the preview of another.
long CMenu::HidePreview(long control)
{
    if (control != m_previewButton || !m_previewButton)
        return 0;
    if (CControlBase* preview = LobbyControl(kMenuPreview)) {
        preview->SetState(XGUI_HIDDEN);
        preview->Invalidate();
        preview->Validate();
    }
    m_previewButton = 0;
    return 1;
}

long CMenu::ShowFirstPreview()
{
    if (m_iconPreMode != 1)
        return 0;
    const long game = m_first - 1;
    // -1 makes ShowPreview hide the control, so the preview of an earlier page does not stay up.
    m_currentPreview = game >= 0 && game < GetGameCount() && m_games[static_cast<size_t>(game)]->mode == 1 ? game : -1;
    return ShowPreview(ButtonId(0));
}

// Makes the game on this button the current one and shows nothing. Returns 1 when the button has a
// game; m_currentPreview keeps its old value if that game's mode is not 1.
long CMenu::CheckPreview(long control)
{
    const long index = ButtonIndex(control);
    if (index < 0 || index >= m_visible)
        return 0;
    const long game = m_first - 1 + index;
    if (game >= GetGameCount())
        return 0;
    m_current = game;
    if (m_games[static_cast<size_t>(game)]->mode == 1)
        m_currentPreview = game;
    return 1;
}
