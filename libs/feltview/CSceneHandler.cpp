/*
 * Plays queued moves on objects and draws the results through one routine, DrawObject. StartAnim
 * stores copies of the moves, Handler steps them by update ticks, and DrawLastFrame skips straight
 * to the end state. Before any drawing or measuring, an object is adopted by this scene and its
 * polygons are placed with the active camera. m_anims holds plain object pointers, so an object
 * has to leave through ForgetObject before it is destroyed.
 */
#include "feltview/CSceneHandler.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "corekit/SGlobals.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/xErrorf.h"
#include "feltview/C3DMoveList.h"
#include "feltview/CObject.h"
#include "feltview/CPolygon.h"
#include "feltview/shadow.h"

namespace {

// Keeps the screen's polygon mode for whoever set it.
class CPolygonModeKeeper {
public:
    explicit CPolygonModeKeeper(CScreenBase* screen)
        : m_screen(screen)
        , m_mode(screen->m_polyMode)
        , m_filter(screen->m_polyFilter)
    {
    }
    ~CPolygonModeKeeper() { m_screen->SetPolygonMode(m_mode, m_filter); }
    CPolygonModeKeeper(const CPolygonModeKeeper&) = delete;
    CPolygonModeKeeper& operator=(const CPolygonModeKeeper&) = delete;

private:
    CScreenBase* m_screen;
    long m_mode;
    long m_filter;
};

void Unite(CRect* into, bool* any, const CRect& r)
{
    // Rectangles include their right and bottom edges, so one is empty only when an edge has
    // crossed its opposite; a single pixel has left equal to right.
    if (r.left > r.right || r.top > r.bottom)
        return;
    if (!*any) {
        *into = r;
        *any = true;
        return;
    }
    // Both inputs are copied, so that Union does not read from the rectangle it is writing.
    CRect a = *into;
    CRect b = r;
    into->Union(&a, &b);
}

} // namespace

CSceneHandler::CSceneHandler() = default;

CSceneHandler::~CSceneHandler()
{
    // Objects may outlive the scene. Clearing their back pointer keeps a later AdoptObject from
    // calling ForgetObject on a scene that is gone.
    m_anims.clear();
    for (CObject* o : m_objects)
        o->m_scene = nullptr;
    m_objects.clear();
}

// --- cameras -------------------------------------------------------------------------

CCamera* CSceneHandler::GetActiveCamera()
{
    return m_active ? m_active : &m_camera;
}

long CSceneHandler::SetActiveCamera(CCamera* camera)
{
    m_active = camera;
    return 1;
}

long CSceneHandler::RemoveAllCameras()
{
    m_active = nullptr;
    return 1;
}

long CSceneHandler::ProjectPoint2Screen(double x, double y, double z, long* screenX, long* screenY)
{
    double sx = 0;
    double sy = 0;
    const long ok = GetActiveCamera()->ProjectToScreen({ x, y, z }, &sx, &sy, nullptr);
    // A point just in front of the camera can project extremely far out. The limit keeps the
    // doubled value at 2e8 at most, which fits a 32-bit long. Normally 100.3 becomes 200.6 and is
    // rounded to 201.
    constexpr double kFar = 1e8;
    if (screenX)
        *screenX = ok ? std::lround(2.0 * std::clamp(sx, -kFar, kFar)) : 0;
    if (screenY)
        *screenY = ok ? std::lround(2.0 * std::clamp(sy, -kFar, kFar)) : 0;
    return ok;
}

// --- objects -------------------------------------------------------------------------

void CSceneHandler::AdoptObject(CObject* object)
{
    if (!object || object->m_scene == this)
        return;
    // The former scene drops its moves of the object first, so two scenes never move the same
    // object.
    if (object->m_scene)
        object->m_scene->ForgetObject(object);
    object->m_scene = this;
    m_objects.insert(object);
}

void CSceneHandler::ForgetObject(CObject* object)
{
    if (!object)
        return;
    DropAnimsOf(object);
    m_objects.erase(object);
    if (object->m_scene == this)
        object->m_scene = nullptr;
}

void CSceneHandler::DropAnimsOf(const CObject* object)
{
    // Erasing shifts the elements of m_anims, so this must not be called while a loop is walking
    // over them.
    m_anims.erase(
        std::remove_if(m_anims.begin(), m_anims.end(), [object](const TAnim& a) { return a.object == object; }),
        m_anims.end());
}

long CSceneHandler::IsMoving(const CObject* object) const
{
    return std::any_of(
               m_anims.begin(), m_anims.end(), [object](const TAnim& a) { return a.object == object && !a.ended; })
        ? 1
        : 0;
}

void CSceneHandler::PrepareObject(CObject* /*object*/) { }

void CSceneHandler::Place(CObject* object)
{
    // Runs first because it may change the polygons' sizes and pictures, which the transformation
    // below depends on.
    PrepareObject(object);
    CCamera* camera = GetActiveCamera();
    for (CPolygon* p : object->m_polygons) {
        p->ResetCoords();
        p->SetPosition(object->m_position.x, object->m_position.y, object->m_position.z);
        p->SetRotate(object->m_rotate.x, object->m_rotate.y, object->m_rotate.z);
        p->SetScale(object->m_scale);
        p->RotatePolygon();
        p->Project(camera);
    }
}

long CSceneHandler::ObjectClip(CObject* object, CRect* out)
{
    out->Set(0, 0, -1, -1);
    if (!object)
        return 0;
    AdoptObject(object);
    Place(object);
    bool any = false;
    CRect all;
    for (CPolygon* p : object->m_polygons) {
        CRect r;
        if (!p->ScreenBounds(&r))
            continue;
        Unite(&all, &any, r);
        // The shadow counts here whatever the drawing switches say, so the rectangle can be larger
        // than what a draw without shadows touches.
        if (p->CastsShadow()) {
            shadow s;
            if (s.Calc(p, &m_light, GetActiveCamera()) && s.GetBounds(&r))
                Unite(&all, &any, r);
        }
    }
    if (!any)
        return 0;
    all.Inflate(1, 1);
    *out = all;
    return 1;
}

long CSceneHandler::DrawObject(CObject* object, const TDrawStyle& style)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!object || !screen || !screen->GetActiveMode())
        return 0;
    AdoptObject(object);
    Place(object);
    const bool card = object->m_cardId != kNotACard;
    const bool solid = !card && m_drawSwitch[kDrawSolid];

    // What is drawn, farthest first for solids.
    std::vector<CPolygon*> drawn;
    for (CPolygon* p : object->m_polygons) {
        if (!p->IsProjected())
            continue;
        const bool facing = p->IsFrontFacing() != 0;
        // For a solid, even two-sided polygons are dropped when they face away; otherwise only
        // one-sided ones are.
        if (!facing && (p->IsOneSided() || solid))
            continue;
        drawn.push_back(p);
    }
    // Nearer polygons are painted over farther ones. The stable sort keeps polygons of equal depth
    // in the object's own order.
    if (solid)
        std::stable_sort(
            drawn.begin(), drawn.end(), [](const CPolygon* a, const CPolygon* b) { return a->Depth() > b->Depth(); });

    CPolygonModeKeeper keep(screen);
    // The persistent picture comes first, then the screen. Each pass lays down all the shadows
    // before any polygon, so no polygon of the object is darkened by a shadow of another.
    for (int pass = 0; pass < 2; ++pass) {
        const bool persistent = pass == 0;
        if ((persistent && !style.persistent) || (!persistent && !style.screen))
            continue;
        if (persistent && !screen->m_persistent)
            continue;
        if (style.shadows) {
            for (CPolygon* p : object->m_polygons) {
                if (!p->IsProjected() || !p->CastsShadow())
                    continue;
                shadow s;
                if (!s.Calc(p, &m_light, GetActiveCamera()))
                    continue;
                // A card is always covered by one of its sides.
                const bool covered = card || std::find(drawn.begin(), drawn.end(), p) != drawn.end();
                // The cover lets the shadow skip pixels that will be painted over anyway. A
                // polygon that was filtered out above paints nothing, so its shadow must be drawn
                // whole; a card's other side has the same outline and covers for it.
                s.SetCover(covered ? p : nullptr);
                s.SetBackground(style.shadowsOnTable ? m_background : nullptr);
                if (persistent)
                    s.DrawPersistent();
                else
                    s.DrawScreen();
            }
        }
        screen->SetPolygonMode(1, style.smooth ? 1 : 0);
        for (CPolygon* p : drawn) {
            if (persistent)
                p->DrawPersistent(nullptr);
            else
                p->DrawScreen(nullptr);
        }
    }
    return 1;
}

// --- moves ---------------------------------------------------------------------------

bool CSceneHandler::Lands() const
{
    return !m_drawSwitch[kDrawOverlay] && !m_drawSwitch[kDrawTransient];
}

void CSceneHandler::Land(CObject* object)
{
    TDrawStyle style;
    style.persistent = true;
    style.screen = true;
    style.smooth = true;
    style.shadows = m_drawSwitch[kDrawShadows] != 0;
    style.shadowsOnTable = true;
    DrawObject(object, style);
}

std::vector<const C3DMove*> CSceneHandler::MovesToPlay(C3DMoveList* list, CObject* object, const char* who)
{
    // Both checks come before TakeMovesToPlay, which marks the moves as played, so a refused call
    // leaves the list as it was. Without a sequence each move may name its own object, hence the
    // null object is accepted there.
    if (!list) {
        xErrorf("%s: no move list", who);
        return {};
    }
    if (list->IsSequence() && !object) {
        xErrorf("%s: no object to move", who);
        return {};
    }
    std::vector<const C3DMove*> moves = list->TakeMovesToPlay();
    if (moves.empty())
        xErrorf("%s: the move list has nothing to play", who);
    return moves;
}

long CSceneHandler::StartAnim(C3DMoveList* list, CObject* object)
{
    const std::vector<const C3DMove*> moves = MovesToPlay(list, object, "CSceneHandler::StartAnim");
    if (moves.empty())
        return 0;
    // A sequence becomes one animation whose moves follow each other on one object. Otherwise each
    // move gets an animation of its own and they all run side by side.
    if (list->IsSequence()) {
        DropAnimsOf(object);
        AdoptObject(object);
        TAnim anim;
        anim.object = object;
        // Moves are copied by value, so the playing animation does not depend on the list
        // afterwards.
        for (const C3DMove* m : moves)
            anim.moves.push_back(*m);
        m_anims.push_back(std::move(anim));
        return 1;
    }
    for (const C3DMove* m : moves) {
        CObject* target = m->GetObject() ? m->GetObject() : object;
        if (!target)
            continue;
        // This also drops an animation queued earlier in this same loop, so when two moves name
        // one object, the later one wins.
        DropAnimsOf(target);
        AdoptObject(target);
        TAnim anim;
        anim.object = target;
        anim.moves.push_back(*m);
        m_anims.push_back(std::move(anim));
    }
    return 1;
}

long CSceneHandler::DrawLastFrame(C3DMoveList* list, CObject* object)
{
    const std::vector<const C3DMove*> moves = MovesToPlay(list, object, "CSceneHandler::DrawLastFrame");
    if (moves.empty())
        return 0;
    std::vector<CObject*> placed;
    for (const C3DMove* m : moves) {
        // In a sequence the object passed in is moved, even if a move names another.
        CObject* target = list->IsSequence() || !m->GetObject() ? object : m->GetObject();
        if (!target)
            continue;
        DropAnimsOf(target);
        AdoptObject(target);
        // End states are applied in list order, so where several moves share a target the last one
        // has the final say.
        m->Apply(target, 1.0);
        // Each target is noted once, however many moves it had, so it lands or is kept only once.
        if (std::find(placed.begin(), placed.end(), target) == placed.end())
            placed.push_back(target);
    }
    for (CObject* target : placed) {
        if (Lands()) {
            Land(target);
        } else {
            // Kept on the screen like a move that has just ended.
            TAnim anim;
            // The animation has no moves and is already ended, so Handler never advances it and
            // just keeps drawing it.
            anim.object = target;
            anim.ended = true;
            m_anims.push_back(std::move(anim));
        }
    }
    return 1;
}

long CSceneHandler::IsAnyPolyAnim() const
{
    return std::any_of(m_anims.begin(), m_anims.end(), [](const TAnim& a) { return !a.ended; }) ? 1 : 0;
}

long CSceneHandler::RemoveAllPolygons()
{
    m_anims.clear();
    return 1;
}

bool CSceneHandler::Advance(TAnim& anim, long frames)
{
    while (frames > 0 && anim.move < anim.moves.size()) {
        const C3DMove& m = anim.moves[anim.move];
        const long left = m.GetFrames() - anim.frame;
        if (frames < left) {
            anim.frame += frames;
            m.Apply(anim.object, static_cast<double>(anim.frame) / m.GetFrames());
            return false;
        }
        frames -= left;
        m.Apply(anim.object, 1.0);
        ++anim.move;
        anim.frame = 0;
    }
    return anim.move >= anim.moves.size();
}

long CSceneHandler::Handler()
{
    const long frames = std::max<long>(1, glb ? glb->updateTicks : 1);
    // Objects whose move ends now land first, under whatever still moves.
    std::vector<CObject*> landing;
    // Landing is only noted here, because it removes entries from the vector being walked. An
    // animation that ended earlier is passed over, so it stays on the screen even if the switches
    // are cleared later.
    for (TAnim& a : m_anims) {
        if (a.ended)
            continue;
        if (Advance(a, frames)) {
            a.ended = true;
            if (Lands())
                landing.push_back(a.object);
        }
    }
    // Dropped before landing, so that the loop at the end does not draw these objects a second
    // time.
    for (CObject* o : landing)
        DropAnimsOf(o);
    for (CObject* o : landing)
        Land(o);

    TDrawStyle moving;
    moving.screen = true;
    moving.shadows = m_drawSwitch[kDrawShadows] != 0;
    TDrawStyle kept = moving;
    kept.smooth = true;
    // Drawn after the landings and in the order the moves were started, so later ones lie on top.
    // Only kept objects are smoothed.
    for (TAnim& a : m_anims)
        DrawObject(a.object, a.ended ? kept : moving);
    return 1;
}
