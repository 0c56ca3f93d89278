#pragma once
// What the blackjack client table shows and says: its script's windows and
// numbers, the table picture and click map of the view, the card table with
// the deal moves, the chips on the table, the spotlight, the value texts and
// the samples. The table (CBlackJackClientTable) decides; the view draws.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CSpotlight.h"
#include "common/game/cardtable/CArrow.h"
#include "common/game/cardtable/xTableViews.h"
#include "common/options/CTranslate.h"
#include "common/table/panel/CChipStack.h"
#include "common/table/panel/CPlayerIcon.h"

class C3DMove;
class C3DMoveList;
class CBitmap;
class CBlackJackClientTable;
class CDialog;
class CObject;
class CRect;
class CResData;
class CSampleContainer;
class CStatic;

// The numbers of the script's "Data" chunk.
struct TQjViewData {
    long maxCardsInPocket = 0;
    long numPockets = 0;
    double tableY = 0;
    long cardWidth = 0, cardHeight = 0;
    double cardX = 0, cardY = 0;
    double cardRotAngle = 0;
    double house[6] = {};
    double dealOrigin[6] = {};
    double discard[6] = {};
    double deckPos[32] = {};
    double deckRotZ[16] = {};
    double deckOffset[32] = {};
    double deckSpeed[6] = {};
    double clearSpeedSmall = 0, clearSpeedBig = 0;
    double tableYStrength = 0;
    double splitSpeed = 0, turnSpeed = 0, scanSpeed = 0;
    double camera[5][6] = {};
    double lightPos[4] = {};
    double scan[3] = {};
    double dealerOffsetX[5] = {}, dealerOffsetY[5] = {};
    double hfov = 0, vfov = 0;
    double chip3d[90] = {};
    double handout3d[30] = {};
    long numClearAreas = 0;
    std::vector<long> clearCoords;
    long chipXSize = 0, chipYSize = 0;
    long dealerCoords[10] = {};
    long panelAnimFrames = 1;
    long winWaitTime = 0, sayWaitTime = 0;
    double insurance3d[20] = {};
    double arrowCoords[60] = {};
    double arrowRot[45] = {};
    double arrowXSize = 0, arrowYSize = 0, shadowOffset = 0;
    long spotCoords[100] = {};
    long playerIconCoords[50] = {};
    long thinkBubbleCoords[50] = {};
    long tagOffset[2] = {}, nameTagOffset[2] = {}, cashTagOffset[2] = {}, betRemoveOffset[2] = {};
    long cardValueCoords[160] = {};
    long insuranceWindowCoords[50] = {};
    long timeoutMeterPos[10] = {};
    long iconWidth = 0, iconHeight = 0, iconsMale = 0, iconsFemale = 0, iconsOther = 0;
    long maxNumHands = 5;
    bool showOtherUsersCash = true;
    unsigned long chipValues[6] = { 1, 5, 25, 100, 500, 2 };
    long maxRoundsBeforeMsg = -1;
    long cashierMsgTime = -1;
};

// Reads the "Data" chunk of a loaded script; 0 with the item's message.
long xQjReadViewData(CResData& script, TQjViewData* data);

class CBlackJackClientView {
public:
    explicit CBlackJackClientView(CBlackJackClientTable& table);
    ~CBlackJackClientView();
    CBlackJackClientView(const CBlackJackClientView&) = delete;
    CBlackJackClientView& operator=(const CBlackJackClientView&) = delete;

    // The table's windows, numbers, pictures, sounds and card table; 0 with
    // the current error.
    long Init();
    void Exit();
    long InitPanel();

    // The view of a seat: its camera, table picture and click map, every
    // seat control, text and chip spot at the view's places; 0 with the
    // current error.
    long SetCameraPosition(long view);
    long View() const { return m_view; }
    long ShowTable(long show);
    void ReplayEnded();
    void ApplyOptions(bool samples, bool valueTexts);

    // Sounds.
    void Play(long id);
    long IsPlaying(long id);
    void PlayToEnd(long id);

    // The time meter.
    void SetMeter(long totalMs, long elapsedMs);
    void SetMeterValue(long ms);

    // Buttons and windows; -1 leaves a button as it is.
    void EnableActions(long hit, long stand, long split, long dbl);
    void SlideActions(long up);
    void SlideChat(long where); // 0 script height, 1 the panel's CHATYDISABLED, 2 off the screen
    void DisableJoinButtons();
    void ShowIdle(long show, const char* text);
    void ShowInsuranceWindow(long seat, long show, long yesEnabled);
    void DisableInsuranceYes(long seat);
    void HideInsuranceWindows();
    void EnableBetDone(long on);

    // The spotlight.
    void LightSeat(long seat);
    void SpotOff();
    void AllSpotsOff();

    // The bouncing arrow over the hand whose turn it is: 0-4 the seats'
    // hands, 5-9 the first and 10-14 the second split hands.
    void ArrowHandler();
    void StartArrow(long arrow);
    void StopArrow();

    // Cards.
    long DealHoleCard(bool replay);
    long DealCard(long seat, bool reveal, bool replay);
    void ClearHoleCard();
    // The peeked card laid face up at once (a replay).
    void ShowPeekedCard();
    void BeforeSplit(long seat);
    void SlideSplit(long seat, bool replay);
    // The hand's value text; 1 when its voice began.
    long UpdateHandValue(long seat);
    // Says the samples one after another (1 when it began); SequenceOver
    // carries the saying on, 1 once everything is said.
    long Speak(const std::vector<long>& ids);
    long SequenceOver();
    void ClearValueTexts();
    // The outcome line: shown with a text, hidden when empty.
    void ShowOutcome(const std::string& text);

    // Chips and the picture under them.
    void DrawSeatChips(long confirmed);
    void ShowInsuranceChips(long seat);
    void HideAllChips();
    // The seat's bet piles on its chip statics (9 spots) and its insurance
    // stake on its insurance static, from its record; a spot without chips
    // is hidden.
    void UpdateChipStatics(long seat);
    void HideChipStatic(long seat, long spot);
    // The bet pile a spot shows (0 none).
    double SpotAmount(long seat, long spot) const;
    void ClearTableAreas();
    void RepaintAll();
    // The table picture, the light, the chips and the cards inside one
    // area (widened by 2 pixels) of the screen.
    void RepaintArea(const CRect& area);

    // Seats and money texts.
    void UpdateSeats();
    void UpdateCashTexts();
    std::string Currency(double amount);

    // The betting spot under the mouse (-1 none) and its buttons.
    void MouseOverSpot(long* seat, long* buttons);
    void SetSpotCursor(bool clickable);
    long SpotAt(long x, long y) const;

    // One pass of an animation phase's visible steps; *done when over.
    long AnimStep(long phase, long* done);
    void PhaseEnded();

    TQjViewData data;
    CSpotlight spotlight;
    CArrow arrow;
    std::unique_ptr<CPlayerIcon> icons[5];
    long iconShown[5][2] = {};
    std::unique_ptr<CBitmap> iconSheet;
    CChipStack chips;
    CTranslate translate;
    CDialog* mainWin = nullptr;
    CDialog* actionWin = nullptr;
    CDialog* idleWin = nullptr;
    CDialog* insuranceWin[5] = {};
    long actionY = 0, idleY = 0, chatY = 0;
    // The view's table picture and click map.
    TTableViewPictures viewPictures;
    std::unique_ptr<CBitmap>& tablePicture = viewPictures.table;
    std::unique_ptr<CBitmap>& clickMap = viewPictures.clickMap;
    std::unique_ptr<CSampleContainer> samples;
    long samplesOn = 1;
    long hidden = 1;
    long valueTextsOn = 1;
    long litSeat = -1;
    // Chip points of the view: 9 bet spots, 3 handout spots, the insurance
    // stake and win spots of each seat, in screen pixels.
    long chipSpot[5][9][2] = {};
    long handoutSpot[5][3][2] = {};
    long insuranceSpot[5][2][2] = {};
    long dealerValuePos[2] = {};
    // The piles on the table: per seat 9 bet spots and the insurance stake,
    // each a static of window 110 with its own picture, drawn in the order
    // of their spots' y (a pile lower on the screen over the ones above).
    std::unique_ptr<CStatic> chipStatic[5][9];
    std::unique_ptr<CBitmap> chipPicture[5][9];
    std::unique_ptr<CStatic> insuranceStatic[5];
    std::unique_ptr<CBitmap> insurancePicture[5];

private:
    long LoadSounds();
    long CreatePlayerIcons();
    long CreateArrows();
    long BuildMoves();
    C3DMoveList* NewList(long replay);
    C3DMove* NewMove(long frames);
    void DealMove(long type, long slot, double x, double z, double rz, long place);
    long PlaceX(long place, long slot) const;
    void Slot(long place, long slot, double* x, double* z) const;
    long StartList(long pocket, long list, bool replay);
    long StartHoleList(long list, bool replay);
    CObject* TopObject(long pocket);
    void DrawChipsOf(long seat);
    long CreateChipStatics();
    void DeleteChipStatics();
    void PlaceChipStatics();
    void ShowPile(CStatic* pile, CBitmap* picture, double amount, const long* at);
    void PlayerPoint(long seat, long* x, long* y) const;
    void DealerPoint(long* x, long* y) const;
    void SetValueText(long control, const char* text);
    long Wait();
    // One pass of a walk over items each of which may slide chips: the
    // running slide goes on a frame (landed runs when it ends), else the next
    // items begin (begin: 1, or 0 with the current error) until one starts a
    // slide; *done after the last.
    long WalkChipMoves(long count, long* done, const std::function<long(long item)>& begin,
        const std::function<void()>& landed = nullptr);
    // Repaints the spot where a pile of the amount stood.
    void EraseChips(double amount, const long* at);
    void EraseSeatChips(long seat);
    long SettleStep(long* done);
    long ClearCardsStep(long mode, long* done);
    long TakeTopCard(long pocket);
    void StartGatherMove(long place, long slot, long toPlace, long toSlot, bool discard, long frames);
    long BetsToPlayersStep(long* done);
    long MoveChips(double amount, long fromX, long fromY, long toX, long toY, long stamp, long steps);

    CBlackJackClientTable& m_table;
    std::vector<std::unique_ptr<C3DMove>> m_moves;
    std::vector<std::unique_ptr<C3DMoveList>> m_lists;
    std::unique_ptr<C3DMoveList> m_scratch;
    std::unique_ptr<CObject> m_flying;
    std::vector<long> m_playingSequence;
    long m_view = 2;
    // The running phase's own cursor.
    long m_phaseStep = 0;
    long m_cursor = 0;
    long m_gatherSeat = 0;
    long m_gatherHand = 0;
    long m_chipMoving = 0;
    std::vector<bool> m_winShown;
};
