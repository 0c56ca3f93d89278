#pragma once
// What the craps table shows of one view: the layout as the seat's camera
// sees it (the view's background picture in the screen's persistent
// layer), every seat's chip stacks on the 66 positions with the player's
// own markers, the puck at its place, and the two dice, flying along their
// paths and resting on the values the server rolled. The positions under
// the mouse come from the view's click map; the stacks, the puck and the
// dice stand where the camera projects the script's table points.
//
// The client table keeps the round (bets, point, dice, style, paths); the
// view draws it.

#include <memory>

#include "GameTables.h"
#include "common/game/cardtable/xTableViews.h"
#include "feltview/C3DMove.h"
#include "corekit/CRect.h"
#include "xCrapsClientData.h"

class CBitmap;
class CChipStack;
class CCrapsClientTable;
class CResData;
class CSceneHandler;

class CCrapsClientView {
public:
    // The table, the script's numbers and the script stay the caller's and
    // outlive the view.
    CCrapsClientView(CCrapsClientTable& table, const TJzClientData& data, CResData& script);
    ~CCrapsClientView();
    CCrapsClientView(const CCrapsClientView&) = delete;
    CCrapsClientView& operator=(const CCrapsClientView&) = delete;

    // The chip, marker and dice pictures of the script and the puck strip;
    // the table draws with the script's numbers of dice paths from now on.
    // 0 with the current error.
    long Init();
    // The view of a seat: its camera, background and click map, the screen
    // points of the stacks, the puck's places and the dice's rest places,
    // and the whole layout drawn. 0 with the current error (the view stays).
    long SetView(long view);
    // The whole picture of the view with the layout on it.
    long DrawWhole();
    long CurrentView() const { return m_view; }

    // The chip layer drawn again from the background, clipped to `clip`
    // when given, with the puck and the resting dice when asked.
    long DrawLayout(const CRect* clip, bool puck, bool restingDice);
    // The area code of the click map under a screen point, 0 for none.
    long AreaAt(long x, long y) const;
    // Where a seat's stack of a position stands on the screen.
    void StackPoint(long seat, long position, long* x, long* y) const;
    // The puck's place (0 off, 1-6 the points 4 to 10) on the screen.
    void PuckPlace(long place, long* x, long* y) const;
    // The place of a point (4, 5, 6, 8, 9, 10: 1 to 6; any other 0).
    static long PuckPlaceOf(long point);
    // The puck at rest at the place of the table's point (of the point
    // before the roll until the puck has moved).
    long DrawPuck();
    // One pass of the puck's move after a roll that changed the point: it
    // turns its face at the old place, then slides to the new one. 1 once
    // it rests (at once when the place stays).
    long PuckStep();
    bool PuckMoving() const { return m_puckState != 0; }
    // The passes the puck and the chip stacks have moved so far.
    long PuckPasses() const { return m_puckPasses; }
    long ChipSteps() const { return m_chipSteps; }
    // The rectangle that holds every stack that can be drawn.
    const CRect& ChipArea() const { return m_chipArea; }

    // The dice of the current throw: their rest places from the style and
    // paths (0 without a style); one pass of the throw (advance 1: 0 while
    // the dice fly, 1 when both rest) or, with advance 0, both dice drawn
    // at rest.
    long SetDiceRest();
    // The dice leave their rest places (the shooter takes them up).
    void ForgetDice();
    long ThrowStep(long advance);
    // A die's rest place on the screen, (-1, -1) for none.
    void DiceRest(long die, long* x, long* y) const;
    long PathPosition() const { return m_pathPos; }

    // A stack of chips sliding over the layout: lost chips to the dealer,
    // won chips to a seat, a come bet to its point. Only the stack is drawn
    // while it slides (the layout shows what stays).
    void StartChipMove(double amount, long fromX, long fromY, long toX, long toY, long steps);
    // One step of the move: 1 once none runs.
    long ChipMoveStep();
    // Where lost chips go in this view, and where a seat's won chips go.
    void DealerPoint(long* x, long* y) const;
    void SeatCashPoint(long seat, long* x, long* y) const;

    // One pass of the stick that takes the dice of the last throw from the
    // cloth back to the stickman: 1 once it is done or there was nothing
    // to take.
    long StickStep();
    long StickPasses() const { return m_stickPasses; }

    // A table point (x, y, z) on the screen.
    void Project(double x, double y, double z, long* sx, long* sy) const;

private:
    const double* PathPoint(long die, long n) const;
    void DrawRestingDie(long die);
    // The puck's face (a frame of its strip) with its top left at (x, y).
    void DrawPuckFrame(long frame, long x, long y, bool persistent);
    // In the test mode of the pucks a face at all seven places.
    void DrawAllPucks(long frame);
    // The top left of the puck at a point's place.
    void PuckCorner(long point, long* x, long* y) const;
    void SortDrawOrder();

    CCrapsClientTable& m_table;
    const TJzClientData& m_data;
    CResData& m_script;
    std::unique_ptr<CSceneHandler> m_scene;
    TTableViewPictures m_pictures;
    std::unique_ptr<CBitmap> m_puck;
    std::unique_ptr<CChipStack> m_stack;
    bool m_stackMoving = false;
    // The stick: its pictures per view, its route and the move under way.
    CBitmap* m_stickHeads[kJzViews][6] = {};
    CBitmap* m_stickShafts[kJzViews] = {};
    C3DMove m_stickMove;
    long m_stickIndex = 0;
    bool m_stickRunning = false;
    long m_stickHead = 0;
    long m_stickDirection = 0;
    long m_stickPasses = 0;
    // The puck's move: 0 at rest, 2 turning, 3 sliding.
    long m_puckState = 0;
    long m_puckPasses = 0;
    long m_chipSteps = 0;
    long m_puckPass = 0;
    long m_puckFrame = 0;
    long m_puckTarget = 0;
    double m_puckPos[2] = {};
    double m_puckStep[2] = {};
    CBitmap* m_chips[kJzSeats] = {};
    CBitmap* m_markers[4] = {}; // buy, lay, on, off
    CBitmap* m_dice = nullptr;
    long m_view = -1;
    long m_stacks[kJzSeats][kJzPositions][2] = {};
    long m_order[kJzSeats * kJzPositions] = {}; // seat * 66 + position
    long m_puckPlaces[kJzPuckPlaces][2] = {};
    CRect m_chipArea;
    // The throw.
    long m_pathPos = 0;
    double m_advance = 0;
    long m_frame = 0;
    unsigned long m_frameTime = 0;
    long m_rest[2][2] = { { -1, -1 }, { -1, -1 } };
    double m_last[2][3] = {};
};
