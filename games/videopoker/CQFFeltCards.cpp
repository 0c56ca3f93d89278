/*
 * Draws the five cards of a machine as 3D objects and animates their turns. Create reads the
 * layout from the resource script, loads the textures, puts a card in each pocket and has
 * BuildMoves prepare a move list for each view, card and turn. StartTurn and DrawTurned both go
 * through PlayTurn, which picks the list by its index and either animates it or draws its last
 * frame. Create must succeed before cards can turn, and Frame must then be called repeatedly to
 * advance the animations.
 */
#include "CQFFeltCards.h"

#include <utility>

#include "common/cards/CDeck.h"
#include "corekit/CRect.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"
#include "feltview/C3DMove.h"
#include "feltview/C3DMoveList.h"
#include "feltview/CCamera.h"
#include "feltview/CObject.h"
#include "feltview/CPolygon.h"
#include "feltview/CPocket.h"

namespace {

// The strings naming the face sheet and the back.
constexpr long kFaceSheetString = 10310;
constexpr long kBackString = 10311;
// Views by set: 0 left neighbour, 1 middle, 2 right neighbour.
constexpr long kSetLeft = 0;
constexpr long kSetMiddle = 1;
constexpr long kSetRight = 2;

} // namespace

CQFFeltCards::CQFFeltCards(std::function<CBitmap*()> background)
    : m_background(std::move(background))
{
}

CQFFeltCards::~CQFFeltCards()
{
    for (long card = 0; card < kQfHandCards; ++card)
        if (CPocket* pocket = m_table.GetPocket(card))
            pocket->RemoveCards();
    // The polygons go here, while the move lists they are animated from still exist; the members
    // are destroyed only after this body.
    m_table.RemoveAllPolygons();
    m_table.Exit();
    m_table.RemoveAllCameras();
}

long CQFFeltCards::Create(CResData* script)
{
    if (!script || !script->EnterDataChunk())
        return xErrorf("%s", "CQFCards::Create(), unable to enter VIVU data chunk!");
    struct TItem {
        const char* name;
        const char* missing;
        double* values;
        long count;
    };
    double place[kViews][3] = {};
    double size[2] = {};
    double sheet[2] = {};
    double frames = 0;
    double camera[6] = {};
    double fov[2] = {};
    double delay = 0;
    double tilt = 0;
    double defaultTurn = 0;
    // Each row gives the script item, the error text, the place for its values and how many there
    // are: CARD3DPOS fills the three numbers of place[kSetMiddle]. Every item is required.
    const TItem items[] = {
        { "CARD3DPOS", "Unable to find CARD3DPOS in res!", place[kSetMiddle], 3 },
        { "CARD3DPOSLEFT", "Unable to find CARD3DPOSLEFT in res!", place[kSetLeft], 3 },
        { "CARD3DPOSRIGHT", "Unable to find CARD3DPOSRIGHT in res!", place[kSetRight], 3 },
        { "CARD3DOFFSET", "Unable to find CARD3DOFFSET in res!", m_offset, 3 },
        { "CARDWIDTH", "Unable to find CARDWIDTH in res!", &sheet[0], 1 },
        { "CARDHEIGHT", "Unable to find CARDHEIGHT in res!", &sheet[1], 1 },
        { "CARDX", "Unable to find CARDX in res!", &size[0], 1 },
        { "CARDY", "Unable to find CARDY in res!", &size[1], 1 },
        { "TURNSPEED", "Unable to find TURNSPEED in res!", &frames, 1 },
        { "CAMERAX0", "Unable to find CAMERAX0 in res!", &camera[0], 1 },
        { "CAMERAY0", "Unable to find CAMERAY0 in res!", &camera[1], 1 },
        { "CAMERAZ0", "Unable to find CAMERAZ0 in res!", &camera[2], 1 },
        { "CAMERAROTX0", "Unable to find CAMERAROTX0 in res!", &camera[3], 1 },
        { "CAMERAROTY0", "Unable to find CAMERAROTY0 in res!", &camera[4], 1 },
        { "CAMERAROTZ0", "Unable to find CAMERAROTZ0 in res!", &camera[5], 1 },
        { "HFOV", "Unable to find HFOV in res!", &fov[0], 1 },
        { "VFOV", "Unable to find VFOV in res!", &fov[1], 1 },
        { "TURNCARDDELAY", "Unable to find TURNCARDDELAY in res!", &delay, 1 },
        { "CardTilt", "Unable to find TILTANGLE in res!", &tilt, 1 },
        { "DefaultTurn", "Unable to find DEFAULTTURN in res!", &defaultTurn, 1 },
    };
    for (const TItem& item : items) {
        bool found = script->FindItem(item.name) != 0;
        for (long i = 0; found && i < item.count; ++i)
            found = script->GetDouble(i, &item.values[i]) != 0;
        // Covers both a missing item and one with too few numbers. The data chunk is left on this
        // path too, so the script is not stuck inside it.
        if (!found) {
            script->ExitDataChunk();
            return xErrorf("%s", item.missing);
        }
    }
    script->ExitDataChunk();
    for (long view = 0; view < kViews; ++view)
        for (long axis = 0; axis < 3; ++axis)
            m_pos[view][axis] = place[view][axis];
    // A turn of no frames or a delay of none would never be seen; a delay
    // past a few seconds is a broken script.
    if (frames < 1 || frames > 500 || delay < 1 || delay > 5000)
        return xErrorf("%s", "CQFCards::Create(), the turn speed or the card delay is out of range!");
    // The range check comes before these casts, which cut off fractions: 12.9 frames become 12.
    m_turnFrames = static_cast<long>(frames);
    m_turnDelay = static_cast<unsigned long>(delay);
    m_tilt = static_cast<long>(tilt);
    m_defaultTurn = defaultTurn != 0 ? 1 : 0;

    if (!m_table.Init(kQfHandCards, 4, 13, 13)
        || !m_table.SetCardSize(static_cast<long>(sheet[0]), static_cast<long>(sheet[1]))
        || !m_table.SetCardDimension(size[0], size[1]))
        return 0;
    // Cards standing on a machine's glass cast no shadow and land in the
    // persistent picture.
    for (long i = 0; i < 4; ++i)
        m_table.m_drawSwitch[i] = 0;
    const char* faces = script->GetResString(kFaceSheetString, nullptr);
    const char* back = script->GetResString(kBackString, nullptr);
    if (!faces || !back)
        return xErrorf("%s", "CQFCards::Create(), unable to get card data paths!");
    if (!m_table.LoadTextures(faces, back))
        return xErrorf("%s", "CQFCards::Create(), unable to load textures!");
    SetCameraFOV(fov[0], fov[1]);
    m_table.GetActiveCamera()->SetPosition(camera[0], camera[1], camera[2]);
    m_table.GetActiveCamera()->SetRotate(camera[3], camera[4], camera[5]);

    // The machines start with five cards of a shuffled deck.
    CDeck deck;
    // The five start cards come from one shuffled deck, so they differ from each other.
    if (!deck.Init(1, kQfDeckCards) || !deck.Shuffle())
        return xErrorf("%s", "CQFCards::Create(), unable to create random deck!");
    for (long card = 0; card < kQfHandCards; ++card) {
        CPocket* pocket = m_table.GetPocket(card);
        // A pocket that already has a card keeps it, and no card is taken from the deck for it.
        if (!pocket || (pocket->GetNumCards() == 0 && !pocket->AddCard(deck.GetCard())))
            return xErrorf("%s", "CQFCards::Create(), unable to create random deck!");
    }
    // Needs the card size, turn speed, tilt and positions set above, as they are built into the
    // moves.
    if (!BuildMoves())
        return 0;
    m_created = 1;
    return 1;
}

long CQFFeltCards::BuildMoves()
{
    std::unique_ptr<CObject> model(m_table.GetCardObj(2, 8, 0, 0, 1, 1));
    if (!model)
        return 0;
    m_moves.clear();
    m_lists.clear();
    // Middle first, then left, then right; each list is found by its place.
    m_lists.resize(static_cast<size_t>(kViews * kQfHandCards * kTurns));
    // The building order does not matter for lookup, because each list is stored at the index that
    // Moves computes.
    for (long set : { kSetMiddle, kSetLeft, kSetRight }) {
        for (long card = 0; card < kQfHandCards; ++card) {
            // Counts from the middle card, -2 to 2, so a view's position is the place of card 2.
            // With x 10 and an offset of 3, card 0 lies at 4 and card 4 at 16.
            const long i = card - 2;
            // Card 2 gets a real place in all three sets; the side views leave out cards 0 and 1
            // on the left and cards 3 and 4 on the right.
            const bool shown = set == kSetMiddle || (set == kSetLeft && card >= 2) || (set == kSetRight && card <= 2);
            for (long turn = 0; turn < kTurns; ++turn) {
                auto move = std::make_unique<C3DMove>();
                move->Init(model.get(), m_turnFrames);
                if (shown) {
                    const double x = m_pos[set][0] + static_cast<double>(i) * m_offset[0];
                    const double y = m_pos[set][1] + static_cast<double>(i) * m_offset[1];
                    const double z = m_pos[set][2] + static_cast<double>(i) * m_offset[2];
                    // Start and end are equal for place and tilt, so the card turns on the spot
                    // and only the Y rotation changes.
                    move->SetX(x, 0, x, 0);
                    move->SetY(y, 0, y, 0);
                    move->SetZ(z, 0, z, 0);
                    move->SetRotX(90.0 - static_cast<double>(m_tilt), 0, 90.0 - static_cast<double>(m_tilt), 0);
                    // Each turn is half a circle in the same direction: turn 0 goes from 180 to 0,
                    // turn 1 from 0 to -180. As -180 and 180 are the same position, each turn
                    // begins where the other ends.
                    if (turn == 0)
                        move->SetRotY(180, 0, 0, 0);
                    else
                        move->SetRotY(0, 0, -180, 0);
                    move->SetRotZ(180, 0, 180, 0);
                } else {
                    // Never seen: somewhere out of the way.
                    move->SetX(0, 0, 0, 0);
                    move->SetY(0, 0, 0, 0);
                    move->SetZ(3, 0, 3, 0);
                    move->SetRotX(40, 0, 80, 0);
                    move->SetRotY(30, 0, 280, 0);
                    move->SetRotZ(20, 0, 160, 0);
                }
                auto list = std::make_unique<C3DMoveList>();
                list->Init(1, 1);
                list->AddMove(move.get());
                list->First();
                // The list was given a raw pointer and m_moves owns the move, so m_moves must not
                // be emptied while the lists are in use. Moving the unique_ptr does not change the
                // address.
                m_moves.push_back(std::move(move));
                // With two turns, set 1, card 3, turn 1 is stored at (1 * 5 + 3) * 2 + 1 = 17.
                // Moves uses the same formula, so both must change together.
                m_lists[static_cast<size_t>((set * kQfHandCards + card) * kTurns + turn)] = std::move(list);
            }
        }
    }
    return 1;
}

C3DMoveList* CQFFeltCards::Moves(long set, long card, long turn)
{
    if (set < 0 || set >= kViews || card < 0 || card >= kQfHandCards || turn < 0 || turn >= kTurns)
        return nullptr;
    const auto at = static_cast<size_t>((set * kQfHandCards + card) * kTurns + turn);
    // The size check also covers calls before BuildMoves, when m_lists is still empty.
    return at < m_lists.size() ? m_lists[at].get() : nullptr;
}

CObject* CQFFeltCards::CardObject(long card)
{
    CPocket* pocket = m_table.GetPocket(card);
    CObject* object = nullptr;
    // A pocket holds one card here, and it is asked for at position 1, as in GetCardId and
    // SetCard.
    if (!pocket || !pocket->GetCard(&object, 1))
        return nullptr;
    return object;
}

long CQFFeltCards::GetCardId(long card)
{
    CPocket* pocket = m_table.GetPocket(card);
    return pocket ? pocket->GetCard(1) : -1;
}

void CQFFeltCards::SetCard(long card, long id)
{
    if (CPocket* pocket = m_table.GetPocket(card))
        pocket->ChangeCard(1, id);
}

void CQFFeltCards::ClearUnder(long card)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    CBitmap* background = m_background ? m_background() : nullptr;
    CObject* object = CardObject(card);
    CRect area;
    // Only the card's own pixels: its clip also counts the shadow it would
    // cast, which cards on a machine's glass never do, and that reaches
    // over the gap into the neighbours' places. A neighbour that has
    // already landed (slow passes end its turn before this one starts)
    // would lose a strip of its edge for good. The clip places the card;
    // its polygons then give its own bounds.
    if (!screen || !background || !object || !m_table.ObjectClip(object, &area))
        return;
    // The first polygon with bounds replaces the clip from ObjectClip, and later ones widen the
    // area. If none has bounds, nothing is redrawn.
    bool any = false;
    for (long i = 0; i < object->GetNumPolygons(); ++i) {
        CRect bounds;
        if (!object->GetPolygon(i)->ScreenBounds(&bounds))
            continue;
        // Union writes its result into area, so the old value is passed in as a copy.
        CRect before = area;
        if (any)
            area.Union(&before, &bounds);
        else
            area = bounds;
        any = true;
    }
    if (!any)
        return;
    area.Normalize();
    // Two pixels of margin on each side: an area from 100 to 150 becomes 98 to 152.
    area.Inflate(2, 2);
    // The picture is 800 by 600 with the last column and row included, so the far corner is 799,
    // 599. That is also why 1 is added to width and height when drawing.
    CRect whole(0, 0, 799, 599);
    CRect clip;
    if (!clip.Intersect(&area, &whole))
        return;
    screen->PushClip();
    screen->SetClip(clip.left, clip.top, clip.right, clip.bottom);
    // Source and target start at the same point, so the patch lines up with the background around
    // it.
    screen->DrawBitmapPersistent(
        background, clip.left, clip.top, clip.left, clip.top, clip.Width() + 1, clip.Height() + 1, 0, 0);
    screen->PopClip();
}

void CQFFeltCards::PlayTurn(long card, long set, long turn, bool animate)
{
    C3DMoveList* moves = Moves(set, card, turn);
    CObject* object = CardObject(card);
    if (!moves || !object)
        return;
    // The same list serves every turn of this card and view, so it has to be rewound before it is
    // played again.
    moves->First();
    if (!animate) {
        // Drawn over a fresh background or over itself at the same place:
        // clearing where the card lay before would wipe out what another
        // machine drew there since.
        m_table.DrawLastFrame(moves, object);
        return;
    }
    // The card lands in the persistent picture, so its old image must be covered with background
    // before the animation draws over that place.
    ClearUnder(card);
    m_table.StartAnim(moves, object);
}

void CQFFeltCards::StartTurn(long card, long set, long turn)
{
    PlayTurn(card, set, turn, true);
}

void CQFFeltCards::DrawTurned(long card, long set, long turn)
{
    PlayTurn(card, set, turn, false);
}

long CQFFeltCards::IsAnyTurning()
{
    return m_table.IsAnyPolyAnim();
}

void CQFFeltCards::Frame()
{
    m_table.Handler();
}

void CQFFeltCards::ClearView()
{
    // Only the drawn polygons go. The pockets keep their cards, so the next view can show the same
    // hand.
    m_table.RemoveAllPolygons();
}
