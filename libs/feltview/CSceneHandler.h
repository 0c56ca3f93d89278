#pragma once
// The scene: a camera, a lamp, and the objects being moved on it. The card
// table is a scene; craps keeps a scene of its own only to project points.
//
// How moving objects reach the screen. The screen (glb->activeScreen) keeps
// a persistent picture that it puts back, at every frame, under whatever
// was drawn onto the screen in the frame before. The scene uses that:
//  - An object that a move is playing on is drawn onto the screen once per
//    Handler call, at its new place; the screen restores what lay under it
//    by itself, so only what moved is drawn and presented again.
//  - When its last frame is reached the object "lands": it is drawn into
//    the persistent picture (smoothed, with its shadow) and onto the screen,
//    and needs no more drawing. A move of a card into a pocket thus leaves
//    the card lying there.
//  - With the third or fourth drawing switch set when the move ends, it
//    does not land: it stays on the screen only, drawn again by every
//    Handler call, until RemoveAllPolygons (a card that moves on with the
//    next move, or that is gathered away).
// An idle scene (nothing moving, nothing kept) draws nothing at all.
//
// Handler shows one frame per 20 ms update tick of the pass
// (glb->updateTicks, at least one frame a call), so moves keep their time
// when passes are slow, and a loop of Handler calls within one pass always
// ends.
//
// The drawing switches, m_drawSwitch[0 .. 4] ("first" to "fifth"), are set
// and cleared by the games around their drawing; they hold 1 or 0. Games
// that speak of three drawing words mean the first three.
//  [0] first, kDrawShadows (initially 1): objects cast their soft drop
//      shadow from the light. Off for cards lifted towards the camera or
//      standing on a machine's screen.
//  [1] second, kDrawCardShadows (initially 1): cards drawn by the card
//      table's drawing operations (DrawCard, DrawPocket, Redraw ... and the
//      pocket's) cast their shadow even while the first switch is off.
//  [2] third, kDrawOverlay (initially 0): the drawing operations draw onto
//      the screen at once as well as into the persistent picture, so that a
//      card drawn while another moves shows above it in this frame; and
//      moves that end stay on the screen instead of landing.
//  [3] fourth, kDrawTransient (initially 0): moves that end stay on the
//      screen instead of landing (a card passing through, a card shoe cut).
//  [4] fifth, kDrawSolid (initially 0): objects of several polygons are
//      drawn as solids: two-sided polygons facing away are skipped and the
//      rest drawn from the farthest to the nearest. (A card always shows
//      the side that faces the camera.)
// Shadows drawn into the persistent picture (by landings and the drawing
// operations) fall only on pixels that still show the table picture given
// to CCardTable::SetPersistent, so a card drawn again over itself never
// darkens its shadow twice (its smoothed rim only takes a little more of
// the card's colour); the shadows of moving objects fall on everything.

#include <unordered_set>
#include <vector>

#include "corekit/CRect.h"
#include "feltview/C3DMove.h"
#include "feltview/CCamera.h"
#include "feltview/CLight.h"

class CBitmap;
class C3DMoveList;
class CObject;

constexpr int kDrawShadows = 0;
constexpr int kDrawCardShadows = 1;
constexpr int kDrawOverlay = 2;
constexpr int kDrawTransient = 3;
constexpr int kDrawSolid = 4;
constexpr int kDrawSwitches = 5;

class CSceneHandler {
public:
    CSceneHandler();
    virtual ~CSceneHandler();
    CSceneHandler(const CSceneHandler&) = delete;
    CSceneHandler& operator=(const CSceneHandler&) = delete;

    // Plays the list's moves on the object over the next Handler calls (a
    // move already playing on the object is dropped). 0 (current error)
    // without a list, without an object where one is needed, or when the
    // list has nothing to play.
    long StartAnim(C3DMoveList* list, CObject* object);
    // The same, but the object is put at the end of the list at once and
    // lands (or, with the third or fourth switch, stays on the screen).
    long DrawLastFrame(C3DMoveList* list, CObject* object);
    // 1 while a move has frames to go.
    long IsAnyPolyAnim() const;
    // Forgets every move, running or ended; the objects stay where they are.
    long RemoveAllPolygons();
    // One frame: every playing object moves on and is drawn; ended ones
    // land or stay on the screen. 1.
    long Handler();

    // A scene point on the screen in half pixels (twice the screen
    // coordinates: halve them with >> 1 for pixels). 0 (outputs 0) when the
    // point lies on or behind the camera.
    long ProjectPoint2Screen(double x, double y, double z, long* screenX, long* screenY);
    // The camera projections use: one set with SetActiveCamera (the
    // caller's), else the scene's own m_camera. Never null.
    CCamera* GetActiveCamera();
    long SetActiveCamera(CCamera* camera);
    // Back to the scene's own camera.
    long RemoveAllCameras();

    CCamera m_camera;
    CLight m_light;
    long m_drawSwitch[kDrawSwitches] = { 1, 1, 0, 0, 0 };

    // --- for the card table and the objects ------------------------------------
    // How an object is drawn.
    struct TDrawStyle {
        bool persistent = false;
        bool screen = false;
        bool smooth = false;
        bool shadows = false;
        // Shadows only on pixels that still show the table picture.
        bool shadowsOnTable = false;
    };
    long DrawObject(CObject* object, const TDrawStyle& style);
    long ObjectClip(CObject* object, CRect* out);
    // The object's scene becomes this one (measuring, drawing, moving).
    void AdoptObject(CObject* object);
    // The object goes away: its moves end and it leaves the scene.
    void ForgetObject(CObject* object);
    // 1 while a move is playing on the object (not counting ended ones kept
    // on the screen).
    long IsMoving(const CObject* object) const;

protected:
    // Brings an object up to date before it is drawn or measured (the card
    // table sets a card's size and pictures).
    virtual void PrepareObject(CObject* object);

    // The picture the cards lie on (not owned), or null.
    CBitmap* m_background = nullptr;

private:
    struct TAnim {
        CObject* object = nullptr;
        std::vector<C3DMove> moves;
        size_t move = 0;
        long frame = 0;
        bool ended = false;
    };

    // The moves a play of the list takes (marked played), after the checks
    // that StartAnim and DrawLastFrame share; empty (current error) when
    // there is nothing to play.
    std::vector<const C3DMove*> MovesToPlay(C3DMoveList* list, CObject* object, const char* who);
    void DropAnimsOf(const CObject* object);
    // Moves the animation on by frames; true when it has just ended.
    bool Advance(TAnim& anim, long frames);
    bool Lands() const;
    void Land(CObject* object);
    // Transforms and projects the object's polygons with the active camera.
    void Place(CObject* object);

    CCamera* m_active = nullptr;
    std::vector<TAnim> m_anims;
    std::unordered_set<CObject*> m_objects;
};
