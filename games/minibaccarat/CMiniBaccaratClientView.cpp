/*
 * Draws the table window from the state the table object keeps: cloth, cards, chips, seat texts,
 * the cut dialog and the sounds. Init loads the script and builds the parts, SetView fits them to
 * one seat's camera, and Pass then runs once a frame, comparing the table's counters and amounts
 * with what was last drawn and starting the moves or redraws that are due. Clicks and the cut
 * card's position go back through OnGuiEvent and TrackCutCard. Card and cut moves share one card
 * table, so a new cut or gathering step first ends whatever runs there. Exit takes the parts down
 * in an order that depends on who points at whom.
 */
#include "CMiniBaccaratClientView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "CMiniBaccaratClientTable.h"
#include "common/game/cardtable/xTableViews.h"
#include "common/options/COptions.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/client/CSeatIcons.h"
#include "common/table/panel/CChipStack.h"
#include "common/table/panel/CPanel.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CProgress.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xControlState.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/gui/xWindowAt.h"
#include "corekit/win/CSampleContainer.h"
#include "corekit/xErrorf.h"
#include "feltview/C3DMove.h"
#include "feltview/C3DMoveList.h"
#include "feltview/CCamera.h"
#include "feltview/CCardTable.h"
#include "feltview/CObject.h"
#include "feltview/CPocket.h"
#include "feltview/CPolygon.h"

namespace {

constexpr long kCtrlMeter = 130;
// For the name, icon, bubble, cash and tag controls this is the number of seat 0, and the seat is
// added to it: seat 3's name is control 143.
constexpr long kCtrlName = 140;
constexpr long kCtrlIcon = 160;
constexpr long kCtrlBubble = 180;
constexpr long kCtrlCash = 220;
constexpr long kCtrlTag = 240;
constexpr long kCtrlPlayerTotal = 270;
constexpr long kCtrlBankerTotal = 271;
constexpr long kCtrlInfo = 301;
constexpr long kCtrlInfoPicture = 302;
constexpr long kCtrlCutDeck = 261;
constexpr long kCtrlCutCard = 263;
// The two pocket numbers index m_pockets and also choose between the player's and the banker's
// card places, so they must stay 0 and 1.
constexpr long kPocketPlayer = 0;
constexpr long kPocketBanker = 1;
// Frames of a card out of the shoe and onto its place; of a pile of chips.
constexpr long kShoeFrames = 4;
constexpr long kPlaceFrames = 20;
constexpr long kPileFrames = 20;
// The chips go back to the players twice as fast, once the cards are away.
constexpr long kReturnFrames = 10;
// The panel's top: the table is drawn above it.
constexpr long kTableBottom = 490;
// The cut is played on the cloth before the dealer, between the cards'
// places and the players' spots: the deck stands on its long edge with its
// split at this point, the part before the cut card is lifted by kCutLift
// (just clear of the other part, a card's height, and still in every
// camera's view) over the other, and the two change places in
// kCutSwapFrames.
constexpr double kCutX = 0.0;
constexpr double kCutY = 0.56;
constexpr double kCutZ = 1.2;
constexpr double kCutLift = 1.3;
constexpr long kCutLiftFrames = 20;
constexpr long kCutSwapFrames = 50;
constexpr long kCutShoeFrames = 20;
// Frames of the gathered pile: onto the card before in the same hand, from
// the banker's first card onto the player's last, into the discard bucket.
constexpr long kPileStepFrames = 7;
constexpr long kPileHandFrames = 10;
constexpr long kPileBucketFrames = 20;

} // namespace

CMiniBaccaratClientView::CMiniBaccaratClientView(CMiniBaccaratClientTable& table)
    : m_table(table)
{
}

CMiniBaccaratClientView::~CMiniBaccaratClientView()
{
    Exit();
}

// Replaces the picture held before. When the path is null or the load fails the pointer is left
// empty, so no half-loaded bitmap stays behind. The click map is loaded with screenFormat 0,
// because its pixels are read as values and must stay as they are in the file; pictures to be
// drawn pass 1.
long CMiniBaccaratClientView::LoadPicture(std::unique_ptr<CBitmap>& picture, const char* path, long screenFormat)
{
    picture = std::make_unique<CBitmap>();
    if (!path || !picture->Load(path, 0)) {
        picture.reset();
        return xErrorf("CMiniBaccaratClientTable: the picture %s does not load", path ? path : "(none)");
    }
    if (screenFormat && glb && glb->activeScreen)
        glb->activeScreen->MakeScreenFormat(picture.get(), 1);
    return 1;
}

// The dialogs hand back the view pointer they were created with. Only the event and the control
// number go on to the table; the info picture has its own empty callback and never arrives here.
void CMiniBaccaratClientView::Callback(long event, long, long control, long, void* view)
{
    if (view)
        static_cast<CMiniBaccaratClientView*>(view)->m_table.OnGuiEvent(event, control);
}

// The order matters: the script comes first because each later part takes strings, bitmaps or
// numbers from it, and the card table comes before SetView, which moves its camera. A failing step
// returns at once and leaves what was built; Exit copes with the parts that are still null.
long CMiniBaccaratClientView::Init()
{
    m_script = new CResData;
    if (!m_script->Load(kZqtMainScript))
        return xErrorf("%s", "CMiniBaccaratClientTable::ClientGUIInit: Couldn't load res");
    if (!xZqtReadClientData(*m_script, &m_data))
        return 0;
    m_table.UseClientData(m_data);
    m_table.SetHelpTexts(m_script->GetResString(10500, nullptr), m_script->GetResString(10501, nullptr));
    m_tableDialog = new CDialog;
    if (!m_tableDialog->Create(m_script, kZqtWindowTable, Callback, 0, this))
        return xErrorf("%s", "CMiniBaccaratClientTable::ClientGUIInit: Couldn't create dlg.");
    m_cutDialog = new CDialog;
    if (!m_cutDialog->Create(m_script, kZqtWindowCut, Callback, 0, this))
        return xErrorf("%s", "CMiniBaccaratClientTable::ClientGUIInit: Couldn't create cutcard dialog.");
    // Row 600 is just below the 600-line screen, so the dialog exists but is out of sight until
    // UpdateCutWindow slides it up to row 170.
    m_cutDialog->SetPos(220, 600);
    for (const char* name : { "CutCardDeckBm", "CutCardBm", "CutCardHiBm" })
        if (!m_script->GetBm(name))
            return xErrorf("CMiniBaccaratClientTable::ClientGUIInit: Unable to find \"%s\" in res.", name);
    if (CControlBase* deck = m_cutDialog->GetCtrl(kCtrlCutDeck))
        deck->SetBitmap(m_script->GetBm("CutCardDeckBm"), nullptr, nullptr, nullptr);
    // This dialog is not created here but handed to the panel together with its script window. The
    // view keeps the pointer, and Exit destroys and deletes it with the other two.
    m_seatLostDialog = new CDialog;
    CPanel* panel = m_table.panel;
    if (!panel
        || !panel->Init(m_script, &m_table, m_data.panelAnimFrames, Callback,
            { { kZqtWindowSeatLost, m_seatLostDialog } }, this))
        return xErrorf("%s", "CMiniBaccaratClientTable::ClientInit(), failed to init panel!");
    panel->SetChipValues(kZqtChipValues[0], kZqtChipValues[1], kZqtChipValues[2], kZqtChipValues[3],
        kZqtChipValues[4]);
    panel->SetCurrentChip(2);
    m_seatLostDialog->SetPos(250, 600);
    // The chat window waits below the screen until the seats are offered.
    if (CDialog* chat = panel->GetDialog(CPanel::kChatDlg)) {
        // The place is read before the window is moved away: m_chatY is the row PanelY gives later
        // for the raised panel, and m_chatX also marks where DrawTable restores the cloth.
        chat->GetPos(m_chatX, m_chatY);
        chat->SetPos(m_chatX, PanelY(kZqtPanelDown));
    }
    m_panelPlace = kZqtPanelDown;
    if (!LoadPicture(m_chipSheet, "pics/chips/stack_small.bmp", 1))
        return 0;
    // One stack stamps the piles that lie still, the other carries the pile in flight, so a
    // running move does not disturb the stamping. Both use the chip sheet's bitmap, which
    // therefore has to outlive them.
    for (auto* stack : { &m_stamps, &m_flying }) {
        *stack = std::make_unique<CChipStack>();
        (*stack)->SetChipBitmap(m_chipSheet.get());
        (*stack)->SetDimension(m_data.chipXSize, m_data.chipYSize);
        (*stack)->Init();
    }
    const TSeatIconStrip strip = xSeatIconStrip(m_script->GetResString(10400, nullptr), m_data);
    m_icons = std::make_unique<CSeatIcons>();
    if (!m_icons->Init(m_tableDialog, kZqtSeats,
            { kCtrlBubble, kCtrlIcon, kCtrlTag, kCtrlName, kCtrlCash, kZqtCtrlJoin }, strip))
        return xErrorf("%s", "Fel!");
    // Without a music object no samples are made, and PlaySample and EnableSound then do nothing.
    // Sample n has its file name in script string 10000 + n; a number without a string is passed
    // over and stays silent.
    if (m_table.musicObj) {
        m_samples = std::make_unique<CSampleContainer>(110);
        for (long sample = 0; sample < kZqtSampleCount; ++sample)
            if (const char* file = m_script->GetResString(10000 + sample, nullptr))
                m_samples->Load(static_cast<unsigned long>(sample), file);
        m_voice.SetSamples(m_samples.get());
    }
    SetCameraFOV(m_data.hfov, m_data.vfov);
    if (!InitCardTable())
        return xErrorf("%s", "CMiniBaccaratClientTable::ClientInit(), failed to init card table!");
    // Set only when all the parts exist, since Pass, Busy, StartCut, GatherNext and SpotValueAt
    // take it as leave to use them. The first view is the player's own seat, or seat 3 while the
    // player has none.
    m_ready = true;
    const long seat = m_table.OwnSeat();
    return SetView(seat >= 0 ? seat : 3);
}

long CMiniBaccaratClientView::InitCardTable()
{
    static const char* const kWho = "CMiniBaccaratClientTable::InitCardTable:";
    m_cards = std::make_unique<CCardTable>();
    if (!m_cards->Init(0, 4, 13, 13))
        return 0;
    const char* faces = m_script->GetResString(10318, nullptr);
    const char* back = m_script->GetResString(10319, nullptr);
    if (!faces || !back)
        return xErrorf("%s unable to find cardspath in res", kWho);
    m_cards->SetCardSize(m_data.cardWidth, m_data.cardHeight);
    m_cards->SetCardDimension(m_data.cardX, m_data.cardY);
    if (!m_cards->LoadTextures(faces, back))
        return xErrorf("%s unable to load textures", kWho);
    for (int i = 0; i < 4; ++i)
        m_cards->m_light.m_position[i] = m_data.lightPos[i];
    // Each pocket keeps a pointer to the card table, which is why Exit takes it away from them
    // before the card table is freed.
    for (auto& pocket : m_pockets) {
        pocket = std::make_unique<CPocket>();
        pocket->SetCardTable(m_cards.get());
    }
    return 1;
}

// Makes one list for each of the six card places, the player's three first, with two moves in it:
// 4 frames out of the shoe and 20 onto the place, 24 in all. The lists enter their pocket in card
// order, so that move n - 1 of a pocket belongs to its card n.
long CMiniBaccaratClientView::BuildMoveLists()
{
    // Every running move ends first: the lists it plays are rebuilt.
    m_cards->RemoveAllPolygons();
    // The pockets drop their pointers before the lists go, and the lists before the moves they
    // hold; the other way round something would point at freed memory for a while.
    for (auto& pocket : m_pockets)
        pocket->RemoveMoves();
    m_lists.clear();
    m_moves.clear();
    std::unique_ptr<CObject> card(m_cards->GetCardObj(2, 8, 0.0, 0.0, 1.0, 1.0));
    if (!card)
        return xErrorf("%s", "FEL!");
    const double* h = m_data.cardHouse;
    const double* o = m_data.dealOrigin;
    for (long pocket = 0; pocket < 2; ++pocket) {
        const double* places = pocket == kPocketPlayer ? m_data.playerCards3d : m_data.bankerCards3d;
        for (long a = 0; a < 3; ++a) {
            // Three numbers describe a place: x, z and the rotation on the cloth. The third card
            // of a hand (a = 2) reads entries 6, 7 and 8.
            const double x = places[3 * a];
            const double z = places[3 * a + 1];
            const double rot = places[3 * a + 2];
            m_lists.push_back(std::make_unique<C3DMoveList>());
            C3DMoveList* list = m_lists.back().get();
            list->Init(1, 1);
            m_moves.push_back(std::make_unique<C3DMove>());
            C3DMove* out = m_moves.back().get();
            out->Init(card.get(), kShoeFrames);
            out->SetX(h[0], 0, o[0], 0);
            out->SetY(h[1], 0, o[1], 0);
            out->SetZ(h[2], 0, o[2], 0);
            out->SetRotX(h[3], 0, o[3], 0);
            out->SetRotY(h[4], 0, o[4], 0);
            out->SetRotZ(h[5], 0, o[5], 0);
            list->AddMove(out);
            m_moves.push_back(std::make_unique<C3DMove>());
            C3DMove* place = m_moves.back().get();
            place->Init(card.get(), kPlaceFrames);
            // The second move starts at the position and rotation where the first one ended, so
            // the card does not jump between them. It ends lying flat at the table's height.
            place->SetX(o[0], -0.04, x, 0);
            place->SetY(o[1], 0.015, m_data.tableY, 0.015);
            place->SetZ(o[2], -0.04, z, 0.02);
            place->SetRotX(o[3], 0, -90, 0);
            place->SetRotY(o[4], 0, 0, 0);
            place->SetRotZ(o[5], 0, rot, 0);
            list->AddMove(place);
            list->First();
            m_pockets[pocket]->AddMove(list);
        }
    }
    return 1;
}

// Points the camera for a seat and renews what depends on it: pictures, move lists, spot positions
// and controls. Two seats may share a camera, yet a change between them still goes through,
// because the click map belongs to the seat. Running moves are cut off by the rebuild, so Pass
// waits until nothing moves before it changes the view.
long CMiniBaccaratClientView::SetView(long seat)
{
    if (seat < 0 || seat >= kZqtSeats)
        return xErrorf("%s", "CMiniBaccaratClientTable::ClientInit3D(), got illegal slot number!");
    const long camera = m_data.camPerPos[seat];
    if (camera == m_camera && seat == m_viewSeat)
        return 1;
    m_viewSeat = seat;
    m_camera = camera;
    // A camera takes six numbers, three for its position and three for its rotation; camera 2
    // starts at entry 12. It is set before the spots are projected below, or they would land where
    // the old camera saw them.
    const double* c = &m_data.cameraPositions[6 * camera];
    CCamera* active = m_cards->GetActiveCamera();
    active->SetPosition(c[0], c[1], c[2]);
    active->SetRotate(c[3], c[4], c[5]);
    if (!LoadPicture(m_tablePicture, m_script->GetResString(10300 + camera, nullptr), 1))
        return xErrorf("%s", "FEL!: Unable to make screen bitmap!");
    if (!LoadPicture(m_spotMap, m_script->GetResString(10308 + seat, nullptr), 0))
        return xErrorf("%s", "FEL!");
    m_cards->SetPersistent(m_tablePicture.get());
    if (!BuildMoveLists())
        return 0;
    // The dealt cards lie at their places in the new view.
    for (long pocket = 0; pocket < 2; ++pocket)
        for (long n = 1; n <= m_pockets[pocket]->GetNumCards(); ++n) {
            // GetCard counts from 1 and GetMove from 0, so card 1 goes with move 0.
            CObject* object = nullptr;
            if (m_pockets[pocket]->GetCard(&object, n) && object)
                m_cards->DrawLastFrame(m_pockets[pocket]->GetMove(n - 1), object);
        }
    for (long s = 0; s < kZqtSeats; ++s)
        for (long k = 0; k < kZqtSpots; ++k) {
            // The script lists each seat's player, banker and tie spot.
            const long order = k == kZqtSpotPlayer ? 0 : k == kZqtSpotBanker ? 1 : 2;
            // Each seat has three pairs of x and z. The banker's spot of seat 4 has order 1 and is
            // found at 2 * (12 + 1), entries 26 and 27.
            const double* p = &m_data.chip3d[2 * (3 * s + order)];
            long x = 0;
            long y = 0;
            m_cards->ProjectPoint2Screen(p[0], m_data.tableY, p[1], &x, &y);
            // The projected numbers are halved to give screen pixels: 640 becomes 320. Stamps,
            // chip flights and SpotPoint all use these stored points.
            m_spots[s][k][0] = x >> 1;
            m_spots[s][k][1] = y >> 1;
        }
    PlaceControls();
    // The new cloth with the cards and chips on it at once (a hidden table
    // draws it when it shows).
    m_dirty = m_table.tableHidden != 0;
    if (!m_dirty)
        DrawTable();
    return 1;
}

// Does nothing until the table dialog and the panel exist. Marking the table dirty makes the next
// Pass that finds it visible draw it anew.
void CMiniBaccaratClientView::Show(bool shown)
{
    if (!m_tableDialog || !m_table.panel)
        return;
    m_table.panel->ShowWithTable({ m_tableDialog }, shown);
    m_dirty = true;
}

void CMiniBaccaratClientView::PlaceControls()
{
    const long cam = m_camera;
    const TZqtClientData& d = m_data;
    const auto place = [this](long id, long x, long y) {
        if (CControlBase* control = m_tableDialog->GetCtrl(id)) {
            control->SetPos(x, y);
            control->Invalidate();
        }
    };
    for (long seat = 0; seat < kZqtSeats; ++seat) {
        // The twelve numbers of a camera are the x and y of six seats: camera 1, seat 3 reads
        // entries 18 and 19. Tag, name and cash are placed relative to this icon point, while the
        // bubble has its own list.
        const long x = d.playerIconCoords[12 * cam + 2 * seat];
        const long y = d.playerIconCoords[12 * cam + 2 * seat + 1];
        const long tx = x + d.tagOffset[0];
        const long ty = y + d.tagOffset[1];
        place(kCtrlIcon + seat, x, y);
        place(kCtrlBubble + seat, d.thinkBubbleCoords[12 * cam + 2 * seat], d.thinkBubbleCoords[12 * cam + 2 * seat + 1]);
        place(kCtrlTag + seat, tx, ty);
        // The join button shares the tag's place.
        place(kZqtCtrlJoin + seat, tx, ty);
        // The script reader adds the tag offset to these two.
        place(kCtrlName + seat, x + d.nameTagOffset[0], y + d.nameTagOffset[1]);
        place(kCtrlCash + seat, x + d.cashTagOffset[0], y + d.cashTagOffset[1]);
    }
    place(kCtrlPlayerTotal, d.infoStatics[4 * cam] - 60, d.infoStatics[4 * cam + 1]);
    place(kCtrlBankerTotal, d.infoStatics[4 * cam + 2] - 60, d.infoStatics[4 * cam + 3]);
    place(kCtrlInfo, d.tableInfoButton[4 * cam], d.tableInfoButton[4 * cam + 1]);
    place(kCtrlMeter, d.timeoutMeterPos[2 * cam], d.timeoutMeterPos[2 * cam + 1]);
}

// Adds a move for one block of the cut, with the depth on the table and the upright stand filled
// in; the caller sets x and y. m_cutMoves owns it, and since it holds pointers, moves handed out
// earlier stay valid as it grows.
C3DMove* CMiniBaccaratClientView::NewMove(CObject* object, long frames)
{
    m_cutMoves.push_back(std::make_unique<C3DMove>());
    C3DMove* move = m_cutMoves.back().get();
    move->Init(object, frames);
    // Standing on its long edge, facing the dealer's side of the table.
    move->SetZ(kCutZ, 0, kCutZ, 0);
    move->SetRotX(0, 0, 0, 0);
    move->SetRotY(-90, 0, -90, 0);
    move->SetRotZ(0, 0, 0, 0);
    return move;
}

// Builds three blocks: the part that is lifted, the part that slides under it, and the whole deck
// for the way into the shoe. With atOnce they are built but no move is started. If the cut card's
// picture is missing it returns before any block exists, and CutIntoShoe then finds nothing to
// play.
void CMiniBaccaratClientView::StartCut(double depth, bool atOnce)
{
    EndCut();
    if (!m_ready || !m_cards || !glb || !glb->activeScreen)
        return;
    const char* file = m_script->GetResString(10321, nullptr);
    m_cutTexture = std::make_unique<CBitmap>();
    if (!file || !m_cutTexture->Load(file, 0)) {
        // Without the cut card's plastic the cut is not shown.
        m_cutTexture.reset();
        return;
    }
    glb->activeScreen->MakeScreenFormat(m_cutTexture.get(), 1);
    // The whole deck measures 2 in these units, so the two parts always add up to it: a depth of
    // 0.5 gives 1.5, 0.5 and 2. Out of this range a part would get a negative thickness.
    depth = std::clamp(depth, 0.0, 2.0);
    const double factors[3] = { 2.0 - depth, depth, 2.0 };
    const double* corners = m_data.cutObjPolys;
    for (long b = 0; b < 3; ++b) {
        m_cutBlocks[b] = std::make_unique<CObject>();
        for (long i = 0; i < 5; ++i) {
            double c[12];
            // A face is four corners of x, y and z. Only the z values (k = 2, 5, 8 and 11) are
            // stretched, so the blocks differ in thickness and keep a card's width and height.
            for (long k = 0; k < 12; ++k)
                c[k] = corners[12 * i + k] * (k % 3 == 2 ? factors[b] : 1.0);
            auto* polygon = new CPolygon;
            polygon->Set3D(c);
            // The blocks are drawn without a shadow: they are measured so.
            polygon->SetCastsShadow(0);
            if (i == 0)
                polygon->SetTexture(m_cutTexture.get(), 1, 1, 0, 0);
            else if (i <= 2)
                polygon->SetTexture(m_cards->m_backTexture, 0, 0, 1, 1);
            else
                polygon->SetTexture(m_cutTexture.get(), 0, 0, 1, 1);
            m_cutBlocks[b]->AddPolygon(polygon);
        }
        m_cutLists[b] = std::make_unique<C3DMoveList>();
        m_cutLists[b]->Init(1, 1);
    }
    const TZqtCutMoves at = xZqtCutMoves(depth, std::fabs(corners[2]));
    CObject* first = m_cutBlocks[0].get();
    // The first part goes up, across and down in 20, 50 and 20 frames. Each move begins at the
    // point where the one before ended.
    C3DMove* move = NewMove(first, kCutLiftFrames);
    move->SetX(kCutX + at.firstFrom, 0, kCutX + at.firstFrom, 0);
    move->SetY(kCutY, 0, kCutY + kCutLift, 0);
    m_cutLists[0]->AddMove(move);
    move = NewMove(first, kCutSwapFrames);
    move->SetX(kCutX + at.firstFrom, 0, kCutX + at.firstTo, 0);
    move->SetY(kCutY + kCutLift, 0, kCutY + kCutLift, 0);
    m_cutLists[0]->AddMove(move);
    move = NewMove(first, kCutLiftFrames);
    move->SetX(kCutX + at.firstTo, 0, kCutX + at.firstTo, 0);
    move->SetY(kCutY + kCutLift, 0, kCutY, 0);
    m_cutLists[0]->AddMove(move);
    CObject* second = m_cutBlocks[1].get();
    const double secondX[3][2] = { { at.secondFrom, at.secondFrom }, { at.secondFrom, at.secondTo },
        { at.secondTo, at.secondTo } };
    // The second part takes the same 90 frames and stands still for the first and last 20, so it
    // slides only while the other part is up. Changing one part's frames without the other's would
    // let them run through each other.
    const long frames[3] = { kCutLiftFrames, kCutSwapFrames, kCutLiftFrames };
    for (long k = 0; k < 3; ++k) {
        move = NewMove(second, frames[k]);
        move->SetX(kCutX + secondX[k][0], 0, kCutX + secondX[k][1], 0);
        move->SetY(kCutY, 0, kCutY, 0);
        m_cutLists[1]->AddMove(move);
    }
    const double* shoe = m_data.dealerShoe3d;
    // The whole deck starts upright where the joined parts came to rest and turns to the shoe's
    // rotation on the way, so the depth and rotation NewMove filled in are replaced here.
    move = NewMove(m_cutBlocks[2].get(), kCutShoeFrames);
    move->SetX(kCutX + at.whole, 0, shoe[0], 0);
    move->SetY(kCutY, 0, shoe[1], 0);
    move->SetZ(kCutZ, 0, shoe[2], 0);
    move->SetRotX(0, 0, shoe[3], 0);
    move->SetRotY(-90, 0, shoe[4], 0);
    move->SetRotZ(0, 0, shoe[5], 0);
    m_cutLists[2]->AddMove(move);
    if (atOnce)
        return;
    m_cards->RemoveAllPolygons();
    m_cards->StartAnim(m_cutLists[1].get(), second);
    m_cards->StartAnim(m_cutLists[0].get(), first);
}

// The second half of the cut, which needs the blocks StartCut made and does nothing without them.
// With atOnce the parts are only taken off the table.
void CMiniBaccaratClientView::CutIntoShoe(bool atOnce)
{
    if (!Cutting() || !m_cards)
        return;
    // The two parts leave the table; the whole deck goes into the shoe.
    m_cards->RemoveAllPolygons();
    if (!atOnce)
        m_cards->StartAnim(m_cutLists[2].get(), m_cutBlocks[2].get());
}

// The card table lets go of the blocks first, then the blocks, their lists, the moves and last the
// texture on their faces are freed. It may be called with no cut running, as StartCut does before
// it builds a new one.
void CMiniBaccaratClientView::EndCut()
{
    if (m_cards)
        m_cards->RemoveAllPolygons();
    for (auto& block : m_cutBlocks)
        block.reset();
    for (auto& list : m_cutLists)
        list.reset();
    m_cutMoves.clear();
    m_cutTexture.reset();
}

long CMiniBaccaratClientView::CardsLying(long pocket) const
{
    return m_pockets[pocket] ? m_pockets[pocket]->GetNumCards() : 0;
}

CRect CMiniBaccaratClientView::PileClip() const
{
    CRect clip;
    if (m_pile && m_cards && m_cards->IsMoving(m_pile.get()))
        m_pile->GetClip(&clip);
    return clip;
}

// Takes up one card per call and returns 1 while there was one, 0 when both hands are gone. With
// three player's cards and two banker's the pile goes banker 2 to banker 1, to player 3, to player
// 2, to player 1 and into the bucket: 7, 10, 7, 7 and 20 frames. The caller has to let each move
// end, because the next call breaks off the one still running.
long CMiniBaccaratClientView::GatherNext()
{
    if (!m_ready || !m_cards)
        return 0;
    m_cards->RemoveAllPolygons();
    // The banker's cards first, from the last.
    const long pocket = CardsLying(kPocketBanker) > 0 ? kPocketBanker : kPocketPlayer;
    CPocket* from = m_pockets[pocket].get();
    const long count = from->GetNumCards();
    CObject* card = nullptr;
    if (count == 0 || !from->GetCard(&card, count) || !card) {
        m_pile.reset();
        m_cards->m_drawSwitch[kDrawTransient] = 0;
        return 0;
    }
    // The pile is a copy of the first card taken up and is kept for the following steps, so it
    // goes on showing that card whatever it passes over.
    if (!m_pile) {
        m_pile = std::make_unique<CObject>();
        m_pile->Clone(card);
    }
    const double* places = pocket == kPocketPlayer ? m_data.playerCards3d : m_data.bankerCards3d;
    const double* at = &places[3 * (count - 1)];
    // Where the pile goes: the card before in this hand, else the player's
    // last card, else the bucket (face down).
    const double* to = nullptr;
    long frames = kPileStepFrames;
    if (count > 1) {
        to = &places[3 * (count - 2)];
    } else if (pocket == kPocketBanker && CardsLying(kPocketPlayer) > 0) {
        to = &m_data.playerCards3d[3 * (CardsLying(kPocketPlayer) - 1)];
        frames = kPileHandFrames;
    }
    // The card leaves its pocket: its place shows the cloth again, with
    // what lies there still (the cards it covered, chips).
    CRect clip;
    m_cards->m_drawSwitch[kDrawTransient] = 0;
    // The screen area is read while the pocket still holds the card, and the table is redrawn
    // after the card has left it. The clip, two pixels wider on each side, keeps that redraw to
    // the card's own patch.
    card->GetClip(&clip);
    from->RemoveCard();
    if (clip.right >= clip.left && glb && glb->activeScreen) {
        CScreenBase* screen = glb->activeScreen;
        screen->PushClip();
        screen->SetClip(clip.left - 2, clip.top - 2, clip.right + 2, clip.bottom + 2);
        DrawTable();
        screen->PopClip();
    }
    m_cards->m_drawSwitch[kDrawTransient] = 1;
    m_pileMove = std::make_unique<C3DMove>();
    m_pileMove->Init(m_pile.get(), to ? frames : kPileBucketFrames);
    const double y = m_data.tableY;
    m_pileMove->SetY(y, 0, y, 0);
    if (to) {
        m_pileMove->SetX(at[0], 0, to[0], 0);
        m_pileMove->SetZ(at[1], 0, to[1], 0);
        m_pileMove->SetRotX(-90, 0, -90, 0);
        m_pileMove->SetRotZ(at[2], 0, to[2], 0);
    } else {
        // The bucket gives x, z and a rotation. Turning from -90 to 90 flips the pile over, and
        // its rotation is then counted from the other side: 30 in the script becomes 150.
        const double* bucket = m_data.discardBucket;
        m_pileMove->SetX(at[0], 0, bucket[0], 0);
        m_pileMove->SetZ(at[1], 0, bucket[1], 0);
        m_pileMove->SetRotX(-90, 0, 90, 0);
        m_pileMove->SetRotZ(at[2], 0, 180 - bucket[2], 0);
    }
    m_pileList = std::make_unique<C3DMoveList>();
    m_pileList->Init(1, 1);
    m_pileList->AddMove(m_pileMove.get());
    m_cards->StartAnim(m_pileList.get(), m_pile.get());
    return 1;
}

CRect CMiniBaccaratClientView::CutBlockClip(long block) const
{
    CRect clip;
    if (block >= 0 && block < 3 && m_cutBlocks[block] && m_cards && m_cards->IsMoving(m_cutBlocks[block].get()))
        m_cutBlocks[block]->GetClip(&clip);
    return clip;
}

// Clearing m_ready first stops Pass and the other guarded calls. After that each part is freed
// before what it points at: pockets before move lists and card table, chip stacks before the chip
// sheet, the voice's link before the samples, and the dialogs before the script. The pointers end
// up null, so a second call, as from the destructor, finds nothing left to free.
void CMiniBaccaratClientView::Exit()
{
    m_ready = false;
    EndCut();
    if (m_cards)
        m_cards->RemoveAllPolygons();
    m_pile.reset();
    if (m_cards)
        m_cards->RemoveAllPolygons();
    for (auto& pocket : m_pockets)
        if (pocket) {
            pocket->RemoveCards();
            pocket->RemoveMoves();
            pocket->SetCardTable(nullptr);
            pocket.reset();
        }
    m_lists.clear();
    m_moves.clear();
    if (m_cards)
        m_cards->Exit();
    m_cards.reset();
    for (auto* stack : { &m_stamps, &m_flying })
        if (*stack) {
            (*stack)->Exit();
            stack->reset();
        }
    HideInfoPopup();
    m_voice.SetSamples(nullptr);
    m_samples.reset();
    m_icons.reset();
    for (CDialog** dialog : { &m_tableDialog, &m_cutDialog, &m_seatLostDialog }) {
        if (*dialog) {
            (*dialog)->Destroy();
            delete *dialog;
            *dialog = nullptr;
        }
    }
    m_tablePicture.reset();
    m_spotMap.reset();
    m_chipSheet.reset();
    delete m_script;
    m_script = nullptr;
}

// Counts a chip pile in flight as well as cards; CardsMoving asks for the card table's moves
// alone.
bool CMiniBaccaratClientView::Busy() const
{
    return m_ready && ((m_cards && m_cards->IsAnyPolyAnim()) || m_pileMoving);
}

bool CMiniBaccaratClientView::CardsMoving() const
{
    return m_cards && m_cards->IsAnyPolyAnim();
}

// Gives 0, no spot, while the view is not ready, when another window covers the point, and for a
// negative value from the map.
long CMiniBaccaratClientView::SpotValueAt(long x, long y) const
{
    if (!m_ready || !m_spotMap || xWindowInFrontAt(m_tableDialog, x, y))
        return 0;
    return std::max(0L, xClickMapValue(m_spotMap.get(), x, y));
}

void CMiniBaccaratClientView::SpotPoint(long seat, long spot, long* x, long* y) const
{
    *x = m_spots[seat][spot][0];
    *y = m_spots[seat][spot][1];
}

// Adds the deck control's place inside the dialog to the dialog's own place on the screen. With
// the dialog at 220, 170 and the deck at 10, 40 the result is 230, 210. While the dialog slides
// the origin moves with it, so it is asked for anew on each pass.
void CMiniBaccaratClientView::CutDeckOrigin(long* x, long* y) const
{
    long dx = 0;
    long dy = 0;
    long cx = 0;
    long cy = 0;
    if (m_cutDialog)
        m_cutDialog->GetPos(dx, dy);
    if (CControlBase* deck = m_cutDialog ? m_cutDialog->GetCtrl(kCtrlCutDeck) : nullptr)
        deck->GetPos(cx, cy);
    *x = dx + cx;
    *y = dy + cy;
}

void CMiniBaccaratClientView::PlaySample(long sample)
{
    if (m_samples)
        m_samples->Play(static_cast<unsigned long>(sample), 0, 0);
}

// A picture that already stands is left alone, even if betSign has changed since; it must be
// hidden first to get another. Values of betSign outside 0 to 2 take the nearest of the three
// pictures.
long CMiniBaccaratClientView::ShowInfoPopup(long betSign)
{
    if (m_infoPopup)
        return 1;
    static const char* const kPictures[] = { "tableInfoPopup1Bm", "tableInfoPopup2Bm", "tableInfoPopup3Bm" };
    CBitmap* picture = m_script ? m_script->GetBm(kPictures[std::clamp(betSign, 0L, 2L)]) : nullptr;
    auto* popup = new CDialog;
    // The picture only shows: its window answers nothing.
    if (!picture || !popup->Create(m_script, kZqtWindowInfo, [](long, long, long, long, void*) { }, 0, nullptr)) {
        delete popup;
        return xErrorf("%s", "CCaribbeanPokerClientTable::ClientGUIInit: Couldn't create popup dlg");
    }
    if (CControlBase* shown = popup->GetCtrl(kCtrlInfoPicture))
        shown->SetBitmap(picture, picture, picture, picture);
    const long camera = std::clamp(m_camera, 0L, 2L);
    popup->SetPos(m_data.tableInfoPopup[2 * camera], m_data.tableInfoPopup[2 * camera + 1]);
    m_infoPopup = popup;
    return 1;
}

void CMiniBaccaratClientView::HideInfoPopup()
{
    if (!m_infoPopup)
        return;
    m_infoPopup->Destroy();
    delete m_infoPopup;
    m_infoPopup = nullptr;
}

long CMiniBaccaratClientView::Speak(const std::vector<long>& call)
{
    return m_voice.Say(call);
}

long CMiniBaccaratClientView::SpeechOver()
{
    return m_voice.Over();
}

// When there are no options or the setting cannot be read, the samples keep the state they have.
void CMiniBaccaratClientView::EnableSound(COptions* options)
{
    bool on = true;
    if (m_samples && options && options->GetBool(kOptionSoundOn, &on))
        m_samples->Enable(on ? 1 : 0);
}

// Paints from the bottom up: cloth, cards, then the piles, so chips lie over cards. It needs an
// active screen. The amounts come from the table's spotShown, and a pile in flight is not drawn
// here.
void CMiniBaccaratClientView::DrawTable()
{
    CScreenBase* screen = glb->activeScreen;
    // The panel's windows stand below the table: their ground stays.
    screen->DrawBitmapPersistent(m_tablePicture.get(), 0, 0, 0, 0, 800, kTableBottom, 0, 0);
    // Where the chat window stood the cloth shows while it is away.
    if (m_panelPlace != kZqtPanelUp) {
        // This strip runs from the chat window's left edge to column 799 and from row 490 to 599.
        // It is left out while the chat window is up, or the cloth would be painted over it.
        screen->DrawBitmapPersistent(
            m_tablePicture.get(), m_chatX, kTableBottom, m_chatX, kTableBottom, 800 - m_chatX, 600 - kTableBottom, 0, 0);
        screen->AddClearAreaPersistent(m_chatX, kTableBottom, 799, 599);
    }
    for (auto& pocket : m_pockets)
        pocket->Redraw();
    // Nearer piles (lower on the screen) stand over the farther ones.
    struct TPile {
        double amount;
        long x;
        long y;
    };
    std::vector<TPile> piles;
    for (long seat = 0; seat < kZqtSeats; ++seat)
        for (long spot = 0; spot < kZqtSpots; ++spot)
            if (m_table.spotShown[seat][spot] > 0)
                piles.push_back({ m_table.spotShown[seat][spot], m_spots[seat][spot][0], m_spots[seat][spot][1] });
    // Sorted by y, a pile at row 300 is stamped before one at row 340 and is overlapped by it. The
    // stable sort keeps seat and spot order for equal rows, so the picture does not change between
    // redraws.
    std::stable_sort(piles.begin(), piles.end(), [](const TPile& a, const TPile& b) { return a.y < b.y; });
    for (const TPile& pile : piles)
        m_stamps->Stamp(pile.amount, pile.x, pile.y);
    screen->AddClearAreaPersistent(0, 0, 799, kTableBottom - 1);
}

// Brings the cards on the cloth up to the table's count. A card in motion stops the loop, so cards
// normally come out one after the other; during a replay nothing is animated and all missing cards
// are laid in one pass.
void CMiniBaccaratClientView::FollowCards()
{
    const long* hands[2] = { m_table.playerHand, m_table.bankerHand };
    if (m_table.cardsShown < m_cardsLaid) {
        // The cards are off the table (gathered, or a new round).
        m_cards->RemoveAllPolygons();
        m_cards->m_drawSwitch[kDrawTransient] = 0;
        m_pile.reset();
        for (auto& pocket : m_pockets)
            pocket->RemoveCards();
        m_cardsLaid = 0;
        m_dirty = true;
        return;
    }
    while (m_cardsLaid < m_table.cardsShown && !m_cards->IsAnyPolyAnim()) {
        // The deal's order: player, banker, player, banker, then the third
        // cards, the player's first.
        const long n = m_cardsLaid++;
        long pocket = n % 2 == 0 ? kPocketPlayer : kPocketBanker;
        long index = n / 2;
        // Cards 0 to 3 alternate between the hands. Card 4 is the player's third if there is one,
        // otherwise the banker's; card 5 can only be the banker's. When the player stands, the
        // banker's third card is therefore the fifth card and not the sixth.
        if (n >= 4) {
            index = 2;
            pocket = n == 4 && hands[0][2] != kZqtNoCard ? kPocketPlayer : kPocketBanker;
        }
        const long id = hands[pocket][index];
        if (id == kZqtNoCard)
            continue;
        CPocket* p = m_pockets[pocket].get();
        p->AddCard(id);
        CObject* object = nullptr;
        // The card has just been added, so the pocket's count less one is its move: the second
        // card of a hand takes move 1. The lists serve round after round and have to be set back
        // to their first move before they are played.
        C3DMoveList* list = p->GetMove(p->GetNumCards() - 1);
        if (!p->GetCard(&object) || !object || !list)
            continue;
        list->First();
        if (m_table.IsReplaying())
            m_cards->DrawLastFrame(list, object);
        else
            m_cards->StartAnim(list, object);
    }
    RunMoves();
}

// Moves everything on the card table one step. The drawing switches are shared with the cards, so
// they are changed for the cut only around this step and put back at once. When the last move has
// ended the list of moving objects is emptied.
void CMiniBaccaratClientView::RunMoves()
{
    if (!m_cards->IsAnyPolyAnim())
        return;
    long* switches = m_cards->m_drawSwitch;
    if (Cutting()) {
        // The blocks are solids without a drop shadow, and they do not
        // stay printed on the cloth where their moves end.
        switches[kDrawShadows] = 0;
        switches[kDrawTransient] = 1;
        switches[kDrawSolid] = 1;
    }
    m_cards->Handler();
    if (Cutting()) {
        switches[kDrawShadows] = 1;
        switches[kDrawTransient] = 0;
        switches[kDrawSolid] = 0;
    }
    if (!m_cards->IsAnyPolyAnim())
        m_cards->RemoveAllPolygons();
}

// Plays the table's recorded chip moves one at a time; m_movesPlayed is the next one to show. The
// table's own steps do not come from here, Busy only tells whether a pile is still on its way.
void CMiniBaccaratClientView::FollowChipMoves()
{
    if (m_pileMoving) {
        // Move sets the flag only once the pile has landed.
        long done = 0;
        m_flying->Move(&done);
        if (!done)
            return;
        m_pileMoving = false;
        m_dirty = true;
    }
    const std::vector<TZqtChipMove>& moves = m_table.chipMoves;
    // A list shorter than the number already played has been emptied for new moves, so counting
    // starts again at its beginning.
    if (moves.size() < m_movesPlayed)
        m_movesPlayed = 0;
    if (m_movesPlayed >= moves.size())
        return;
    const TZqtChipMove& move = moves[m_movesPlayed++];
    long spotX = m_spots[move.seat][move.spot][0];
    long spotY = m_spots[move.seat][move.spot][1];
    long otherX = m_data.dealerCoords[2 * m_camera];
    long otherY = m_data.dealerCoords[2 * m_camera + 1];
    if (move.kind == EZqtChipMove::Return) {
        // Returned chips fly to the middle of the seat's icon instead of the dealer's place.
        otherX = m_data.playerIconCoords[12 * m_camera + 2 * move.seat] + m_data.iconWidth / 2;
        otherY = m_data.playerIconCoords[12 * m_camera + 2 * move.seat + 1] + m_data.iconHeight / 2;
    }
    // The flying pile shows whole units: 7.5 flies as 7, and 0.5 has nothing to show and is
    // skipped. A skipped or replayed move has already been counted, so it is not tried again in
    // the next pass.
    const double whole = static_cast<double>(static_cast<long>(move.amount));
    if (m_table.IsReplaying() || !(whole > 0))
        return;
    // The pile leaves the spot's stamp behind it: the table is drawn again
    // without it first.
    DrawTable();
    m_dirty = false;
    m_flying->SetSpeed(move.kind == EZqtChipMove::Return ? kReturnFrames : kPileFrames);
    const bool toSpot = move.kind == EZqtChipMove::Pay;
    if (toSpot)
        m_pileMoving = m_flying->InitMove(0, whole, otherX, otherY, spotX, spotY) != 0;
    else
        m_pileMoving = m_flying->InitMove(0, whole, spotX, spotY, otherX, otherY) != 0;
}

// The raised row was read from the script's layout in Init, the lowered one comes from the panel,
// and any other place means row 600, below the screen.
long CMiniBaccaratClientView::PanelY(long place) const
{
    if (place == kZqtPanelUp)
        return m_chatY;
    if (place == kZqtPanelLowered && m_table.panel)
        return m_table.panel->GetChatYDisabled();
    return 600;
}

void CMiniBaccaratClientView::UpdateTexts()
{
    if (m_icons)
        m_icons->Update(m_table);
    for (long seat = 0; seat < kZqtSeats; ++seat) {
        const bool taken = m_table.playerConnection && m_table.playerConnection[seat]->playerId;
        const size_t at = static_cast<size_t>(seat);
        // The name list may be shorter than the number of seats; such a seat, like an empty one,
        // gets an empty text so that no old name stays.
        const std::string name = taken && at < m_table.slotNames.size() ? m_table.slotNames[at] : "";
        m_tableDialog->PutText(kCtrlName + seat, name.c_str());
        m_tableDialog->PutText(kCtrlCash + seat, m_table.CashText(seat).c_str());
        xShowControl(m_tableDialog, kZqtCtrlJoin + seat, m_table.joinButtons && !taken);
        const bool thinking = taken && at < m_table.thinkFlags.size() && m_table.thinkFlags[at];
        xShowControl(m_tableDialog, kCtrlBubble + seat, thinking);
    }
    const bool totals = m_table.TotalsVisible();
    m_tableDialog->PutText(kCtrlPlayerTotal, m_table.playerTotalText.c_str());
    m_tableDialog->PutText(kCtrlBankerTotal, m_table.bankerTotalText.c_str());
    xShowControl(m_tableDialog, kCtrlPlayerTotal, totals);
    xShowControl(m_tableDialog, kCtrlBankerTotal, totals);
    if (auto* meter = dynamic_cast<CProgress*>(m_tableDialog->GetCtrl(kCtrlMeter))) {
        // Without a running timer the range is kept at 1 so that it is never empty, and the meter
        // stands at 0. With one it shows the time left: of 20000 with 5000 gone it shows 15000.
        meter->SetRange(0, m_table.meterTotal > 0 ? m_table.meterTotal : 1);
        meter->SetValue(m_table.meterTotal > 0 ? m_table.meterTotal - m_table.meterValue : 0);
    }
    if (m_table.panel)
        xEnableControl(m_table.panel->GetDialog(CPanel::kBetDlg), CPanel::kBetDone, m_table.betDoneEnabled != 0);
    CDialog* chat = m_table.panel ? m_table.panel->GetDialog(CPanel::kChatDlg) : nullptr;
    // The last place is remembered, so the slide starts once per change and not anew on every
    // frame. The redraw is needed because the cloth under the chat window has to appear or
    // disappear.
    if (m_panelPlace != m_table.panelPlace && chat) {
        m_panelPlace = m_table.panelPlace;
        m_table.panel->MoveWindow(chat, m_chatX, PanelY(m_panelPlace), m_data.panelAnimFrames);
        m_dirty = true;
    }
    if (m_seatLostUp != (m_table.seatLostShown != 0) && m_seatLostDialog && m_table.panel) {
        m_seatLostUp = m_table.seatLostShown != 0;
        // The text is put in only when the notice comes up, before it slides from row 600 to 220;
        // on the way down it stays readable.
        if (m_seatLostUp)
            m_seatLostDialog->PutText(kZqtCtrlSeatLostText, m_table.seatLostText.c_str());
        m_table.panel->MoveWindow(m_seatLostDialog, 250, m_seatLostUp ? 220 : 600, m_data.panelAnimFrames);
    }
}

// Slides the cut dialog in or out when the table's cut mode changes, and while it is wanted feeds
// the mouse to the table. The table decides where the card is and whether it is held; this method
// only shows the answer.
void CMiniBaccaratClientView::UpdateCutWindow()
{
    const bool wanted = m_table.cutMode != 0;
    if (wanted != m_cutShown && m_table.panel) {
        m_cutShown = wanted;
        m_table.panel->MoveWindow(m_cutDialog, 220, wanted ? 170 : 600, 8);
    }
    if (!wanted)
        return;
    long ox = 0;
    long oy = 0;
    CutDeckOrigin(&ox, &oy);
    long x = 0;
    long y = 0;
    signed char buttons = 0;
    if (glb->mouse)
        glb->mouse->GetState(&x, &y, &buttons);
    CControlBase* deck = m_cutDialog->GetCtrl(kCtrlCutDeck);
    long w = 0;
    long h = 0;
    if (deck)
        deck->GetSize(w, h);
    // The right and lower edges are outside: a deck 100 wide covers 0 to 99. Without a deck
    // control the size is 0 and the mouse is never over it.
    const bool over = x >= ox && y >= oy && x < ox + w && y < oy + h;
    // Called before the card is placed, so the card follows the mouse within the same frame. The x
    // is passed even when the mouse is off the deck, and may then be negative.
    m_table.TrackCutCard(x - ox, over ? 1 : 0, (buttons & 1) ? 1 : 0);
    if (CControlBase* card = m_cutDialog->GetCtrl(kCtrlCutCard)) {
        long cx = 0;
        long cy = 0;
        deck->GetPos(cx, cy);
        card->SetBitmap(m_script->GetBm(m_table.cutGrabbed ? "CutCardHiBm" : "CutCardBm"), nullptr, nullptr, nullptr);
        long atX = 0;
        long atY = 0;
        card->GetPos(atX, atY);
        const long toX = cx + m_table.cutCard.x + m_data.cutCardOffset[0];
        const long toY = cy + m_table.cutCard.y + m_data.cutCardOffset[1];
        // The deck is drawn again where the card stood: the card sees
        // through to it and would leave a copy of itself there.
        if ((toX != atX || toY != atY) && deck)
            deck->Validate();
        card->SetPos(toX, toY);
        card->Invalidate();
        card->Validate();
    }
}

// One frame: the view first, then cards and chips, then the cloth, then the texts and the cut
// dialog. Cards and chips come before the redraw because they can ask for it. A player who loses
// the seat keeps the last view.
long CMiniBaccaratClientView::Pass()
{
    if (!m_ready || !glb || !glb->activeScreen)
        return 1;
    const long seat = m_table.OwnSeat();
    const long viewSeat = seat >= 0 ? seat : m_viewSeat;
    if (viewSeat != m_viewSeat && !Busy() && !SetView(viewSeat))
        return 0;
    FollowCards();
    FollowChipMoves();
    std::vector<double> shown;
    // The amounts of all seats and spots are laid out in one row and compared with those of the
    // last pass; a bet raised from 5 to 10 is enough for a redraw.
    for (const auto& spots : m_table.spotShown)
        shown.insert(shown.end(), std::begin(spots), std::end(spots));
    if (shown != m_shownSpots) {
        m_shownSpots = std::move(shown);
        m_dirty = true;
    }
    // The mark stays set while a pile flies or the table is hidden, so the redraw is put off and
    // not lost.
    if (m_dirty && !m_pileMoving && !m_table.tableHidden) {
        m_dirty = false;
        DrawTable();
    }
    UpdateTexts();
    UpdateCutWindow();
    return 1;
}
