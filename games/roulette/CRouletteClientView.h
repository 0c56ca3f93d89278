#pragma once
// What the roulette table shows in its window: the cloth with the layout of
// its variant, the wheel turned to the frame the wheel's motion stands on,
// the ball where the motion placed it (round the rim, falling, or resting
// in the pocket under it), every seat's chips on the layout (the win tables
// and the dolly on the winning number once the ball rests) and the history
// of the last numbers. The table keeps what the screen should show; the view
// draws it into the screen's persistent picture once a frame when it
// changed. The wheel's frames over the cloth where the wheel stands are kept
// once shown, so that a wheel step copies only the pixels that turned.
//
// Our wheel picture: frames of kWqWheelSize pixels square, eight a row;
// frame w shows the pocket of order index i in slot (i + w) mod P, slot 0
// straight up, counted clockwise (CRouletteWheelMotion.h). The resting ball
// lies on the pocket ring, the running ball on the track.

#include <memory>
#include <vector>

#include "GameTables.h"

class CBitmap;
class CChipStack;
class COptions;
class CSampleContainer;
class CDialog;
class CResData;
class CRouletteClientTable;
class CRouletteWheelMotion;
class CSeatIcons;

// The table window's controls.
constexpr long kWqWindowTable = 110;
constexpr long kWqCtrlJoin = 122; // + seat
constexpr long kWqCtrlIcon = 127; // + seat
constexpr long kWqCtrlMeter = 132;
constexpr long kWqCtrlResult = 133;
constexpr long kWqCtrlBubble = 140; // + seat
constexpr long kWqCtrlName = 145; // + seat
constexpr long kWqCtrlWin = 160; // + seat
constexpr long kWqCtrlCash = 175; // + seat
constexpr long kWqCtrlTag = 180; // + seat
constexpr long kWqCtrlOldBet = 190;
constexpr long kWqCtrlServerMsg = 13;
// The notice that the player lost his seat, its text and its button.
constexpr long kWqWindowNotice = 200;
constexpr long kWqCtrlNoticeText = 201;
constexpr long kWqCtrlNoticeClose = 202;

// The numbers of the main script's "Data" chunk the window uses.
struct TWqScriptData {
    long panelFrames = 8;
    long iconWidth = 40;
    long iconHeight = 40;
    long iconsMale = 0;
    long iconsFemale = 0;
    long iconsOther = 0;
    bool showOtherUsersCash = true;
    long winWait = 0;
    long sayWait = 0;
    long spinStart = 0;
    // Rounds of play money before the box that offers real money (-1: the
    // table's own count), and the time before the cashier is offered to a
    // player whose money ran out (-1: the table's own).
    long maxRoundsBeforeMsg = -1;
    long cashierMsgTime = -1;
    // The panel's five chips and the one chosen at the start (1 to 5).
    unsigned long chipValues[6] = { 1, 5, 25, 100, 500, 1 };
};
// Reads them; 0 with the current error naming the first that is missing.
long xWqReadScriptData(CResData& script, TWqScriptData* data);

// The panel's top: the table is drawn above it.
constexpr long kWqTableBottom = 490;
constexpr long kWqWheelSize = 240;
constexpr long kWqWheelFramesPerRow = 8;
constexpr long kWqWheelLeft = 15;
constexpr long kWqWheelTop = 220;
constexpr double kWqWheelCentreX = kWqWheelLeft + kWqWheelSize / 2.0;
constexpr double kWqWheelCentreY = kWqWheelTop + kWqWheelSize / 2.0;
constexpr double kWqPocketRadius = 72;
constexpr double kWqNumberRadius = 89;
constexpr double kWqTrackRadius = 104;
constexpr long kWqBallSize = 10;
// Where the history's column of numbers stands.
constexpr long kWqHistoryLeft = 218;
constexpr long kWqHistoryTop = 20;

// The picture files of a variant.
struct TWqPictures {
    const char* table;
    const char* wheel;
};
TWqPictures xWqPictures(EWqVariant variant);

// The centre of the ball on the table as the motion placed it last.
void xWqBallPoint(
    const CRouletteWheelMotion& motion, long pockets, long spinFrames, const long* dropFrames, double* x, double* y);
// The number whose pocket (or number field) lies under the table point with
// the wheel on `wheelFrame`; -1 off the wheel's pocket and number rings.
long xWqNumberAt(EWqVariant variant, long wheelFrame, double x, double y);

class CRouletteClientView {
public:
    explicit CRouletteClientView(CRouletteClientTable& table);
    ~CRouletteClientView();
    CRouletteClientView(const CRouletteClientView&) = delete;
    CRouletteClientView& operator=(const CRouletteClientView&) = delete;

    // The script, the table window, the panel and the pictures; 0 with the
    // current error.
    long Init();
    // Only the pictures (a view drawn without its window).
    long InitPictures();
    void Exit();
    // One frame: draws the table when the wheel, the ball or the chips moved.
    long Pass();
    void Show(bool shown);
    void ChipsChanged() { m_dirty = true; }
    // The whole table into the screen's persistent picture.
    long Draw();
    // The bet position under a screen point (0: none).
    long PositionAt(long x, long y) const;
    // The game's samples (loaded when the host lent its sound); a looped
    // one sounds until it is stopped.
    void PlaySample(long sample, bool loop = false);
    void StopSample(long sample);
    // A seat's winnings slide from the croupier to the seat; done once the
    // pile arrived (at once for nothing to move or without a screen).
    void StartHandout(long seat, double amount);
    bool HandoutDone() const { return !m_handoutMoving; }
    // The croupier's call: the samples one after another.
    void Speak(const std::vector<long>& samples);
    // The call still sounds.
    bool Speaking();
    // The samples on or off as the player's options say.
    void EnableSound(COptions* options);

    const TWqScriptData& Data() const { return m_data; }
    CDialog* TableDialog() const { return m_dialog; }
    // The table's main script (null before Init); the view's.
    CResData* Script() const { return m_script; }

private:
    void UpdateTexts();
    static void Callback(long event, long window, long control, long value, void* view);
    void DrawWheel();
    // The wheel and the ball moved since they were drawn: the pixels of the
    // wheel's square that changed, drawn again.
    void StepWheel();
    // Frame `frame` of the wheel over the cloth beneath it, made when first
    // asked for and owned here; null on a screen without a persistent layer
    // in direct colour (the wheel is then drawn over the cloth at each step).
    CBitmap* WheelLook(long frame);
    // The ball where the motion placed it, over what lies there.
    void DrawBall();
    void DrawChips();
    // The numbers the position under the pointer covers, lit on the layout.
    void DrawHover();
    void DrawHistory();

    CRouletteClientTable& m_table;
    TWqScriptData m_data;
    CResData* m_script = nullptr;
    CDialog* m_dialog = nullptr;
    CDialog* m_notice = nullptr; // created by the panel, deleted here
    bool m_noticeUp = false;
    void UpdateNotice();
    std::unique_ptr<CSampleContainer> m_samples;
    std::vector<long> m_call; // the running call, ending with -1
    bool m_speaking = false;
    // The icons reach into the table window: they go before it.
    std::unique_ptr<CSeatIcons> m_icons;
    std::unique_ptr<CBitmap> m_tablePicture;
    std::unique_ptr<CBitmap> m_wheel;
    std::vector<std::unique_ptr<CBitmap>> m_wheelLooks; // by wheel frame
    std::unique_ptr<CBitmap> m_ball;
    std::unique_ptr<CBitmap> m_chips;
    std::unique_ptr<CChipStack> m_handout;
    bool m_handoutMoving = false;
    std::unique_ptr<CBitmap> m_dolly;
    std::unique_ptr<CBitmap> m_digits;
    bool m_shown = true;
    bool m_dirty = true;
    long m_drawnWheel = -1;
    double m_drawnBall[2] = { -1, -1 };
};
