#pragma once
// What the roulette table shows in its window: the cloth with the layout of
// its variant, the wheel turned to the frame the wheel's motion stands on,
// the ball where the motion placed it (round the rim, falling, or resting
// in the pocket under it), every seat's chips on the layout (the win tables
// and the dolly on the winning number once the ball rests) and the history
// of the last numbers. The table keeps what the screen should show; the view
// draws it into the screen's persistent picture once a frame when it
// changed.
//
// Our wheel picture: frames of kWqWheelSize pixels square, eight a row;
// frame w shows the pocket of order index i in slot (i + w) mod P, slot 0
// straight up, counted clockwise (CRouletteWheelMotion.h). The resting ball
// lies on the pocket ring, the running ball on the track.

#include <memory>

#include "GameTables.h"

class CBitmap;
class CRouletteClientTable;
class CRouletteWheelMotion;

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
constexpr long kWqHistoryLeft = 745;
constexpr long kWqHistoryTop = 20;

// The picture files of a variant.
struct TWqPictures {
    const char* table;
    const char* wheel;
};
TWqPictures xWqPictures(EWqVariant variant);

// The centre of the ball on the table as the motion placed it last.
void xWqBallPoint(const CRouletteWheelMotion& motion, long pockets, long spinFrames, const long* dropFrames,
    double* x, double* y);
// The number whose pocket (or number field) lies under the table point with
// the wheel on `wheelFrame`; -1 off the wheel's pocket and number rings.
long xWqNumberAt(EWqVariant variant, long wheelFrame, double x, double y);

class CRouletteClientView {
public:
    explicit CRouletteClientView(CRouletteClientTable& table);
    ~CRouletteClientView();
    CRouletteClientView(const CRouletteClientView&) = delete;
    CRouletteClientView& operator=(const CRouletteClientView&) = delete;

    // The pictures; 0 with the current error.
    long Init();
    void Exit();
    // One frame: draws the table when the wheel, the ball or the chips moved.
    long Pass();
    void Show(bool shown);
    void ChipsChanged() { m_dirty = true; }
    // The whole table into the screen's persistent picture.
    long Draw();
    // The bet position under a screen point (0: none).
    long PositionAt(long x, long y) const;

private:
    void DrawWheel();
    void DrawChips();
    void DrawHistory();

    CRouletteClientTable& m_table;
    std::unique_ptr<CBitmap> m_tablePicture;
    std::unique_ptr<CBitmap> m_wheel;
    std::unique_ptr<CBitmap> m_ball;
    std::unique_ptr<CBitmap> m_chips;
    std::unique_ptr<CBitmap> m_dolly;
    std::unique_ptr<CBitmap> m_digits;
    bool m_shown = true;
    bool m_dirty = true;
    long m_drawnWheel = -1;
    double m_drawnBall[2] = { -1, -1 };
};
