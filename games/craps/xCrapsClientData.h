#pragma once
// The numbers of the craps table's script ("Data" chunk of xrs/jz_main.xrs)
// that draw the layout: the chip size, the cameras of the four views, where
// every seat's stack of every position stands, the puck's places and strip,
// the dice pictures and the dice paths of the three throw styles.

#include <string>
#include <vector>

#include "GameTables.h"

class CResData;

constexpr long kJzViews = 4;
constexpr long kJzPuckPlaces = 7;
constexpr long kJzMaxPaths = 10;
constexpr long kJzPathPoints = 100;
constexpr long kJzPathSoundMarks = 10;

struct TJzClientData {
    // Required by the script's format, not drawn from: the clear areas, the
    // handout points and the waits of the wins and the calls.
    long clearAreas = 0;
    std::vector<long> clearCoords;
    long handoutX[5] = {};
    long handoutY[5] = {};
    long winWaitTime = 0;
    long sayWaitTime = 0;
    long tagOffset[2] = {};
    long nameTagOffset[2] = {};
    long smallDiceOffset[4] = {};
    long scrollWinPos[2 * kJzViews] = {};
    // Per view (x, y) of the time meter and of the window of the last throw.
    long timeMeterPos[2 * kJzViews] = {};
    long infoWinPos[2 * kJzViews] = {};
    long chipXSize = 0;
    long chipYSize = 0;
    long panelAnimFrames = 0;
    // The player icon strip: an icon's size and the icons of each group.
    long iconWidth = 0;
    long iconHeight = 0;
    long iconsMale = 0;
    long iconsFemale = 0;
    long iconsOther = 0;
    // Per view and seat (x, y) of the seat's think bubble.
    long thinkBubbleCoords[2 * kJzViews * kJzSeats] = {};
    // The other players' cash shows beside their icons.
    bool showOtherUsersCash = true;
    // Test modes of the layout, off unless the script says: a test amount
    // on every position of every seat, the puck's face at all its places,
    // the test window with the amounts of the position under the mouse.
    bool showAllChips = false;
    bool showAllPucks = false;
    bool showTestWindow = false;
    // Per view (x, y) where lost chips go.
    long dealerCoords[2 * kJzViews] = {};
    // The seat's cash text from its icon: won chips go there (and 30 on).
    long cashTagOffset[2] = {};
    // Chip moves: steps of a move to the dealer, to a seat, of a come and of
    // a don't come move; the passes the wins stand before they are paid.
    long chipRemoveSpeed = 0;
    long chipWinSpeed = 0;
    long chipWinDelay = 0;
    long chipComeSpeed = 0;
    long chipDontComeSpeed = 0;
    // Per view the table information button (x, y, width, height) and where
    // its popup stands (x, y).
    long tableInfoButton[4 * kJzViews] = {};
    long tableInfoPopup[2 * kJzViews] = {};
    double hfov = 0;
    double vfov = 0;
    double tableY = 0;
    // Per seat and position (x, z) on the table plane.
    double markerPositions[2 * kJzSeats * kJzPositions] = {};
    // Per view (x, y, z) and rotation (x, y, z).
    double cameraPositions[6 * kJzViews] = {};
    // (x, z) of off, 4, 5, 6, 8, 9, 10.
    double puckCoords[2 * kJzPuckPlaces] = {};
    // Per view the strip's source (x, y), frame width and height, offset (x, y).
    long puckData[6 * kJzViews] = {};
    long puckFrames = 0;
    long puckTurnDelay = 0;
    long puckMoveSpeed = 0;
    // Delay (ms), source (x, y), frame width and height, frames, frames a row.
    long diceAnim[7] = {};
    long diceAnimShadow[2] = {};
    long tableDiceSize[2 * kJzViews] = {};
    long tableDicePos[2 * kJzViews] = {};
    // Per view and seat (x, y) of the seat's icon: its texts and buttons
    // stand below it.
    long playerIconCoords[2 * kJzViews * kJzSeats] = {};
    long pathCount[kJzShootStyles] = {};
    double pathSpeed[kJzShootStyles] = {};
    // Per style its paths, 300 numbers (100 points of x, y, z) each, and
    // their sound marks, 20 numbers (10 pairs of point and kind) each.
    std::vector<double> paths[kJzShootStyles];
    std::vector<long> pathSounds[kJzShootStyles];
    // The stick: per view the head's and the shaft's offsets from the point
    // it stands on (x, y for each of its two directions), the names of the
    // head's six pictures (0, 1 and 2 dice held, each direction) and of
    // the shaft's, and its speed (steps a table unit).
    long stickHeadOffset[4 * kJzViews] = {};
    long stickOffset[4 * kJzViews] = {};
    std::vector<std::string> stickHeads;
    std::vector<std::string> stickShafts;
    double diceCollectTime = 0;
    // The names of the throws by roll code (1 to 15; 0 unused).
    std::vector<std::string> diceTypes;
};

constexpr long kJzDiceTypes = 16;

// Reads the chunk; 0 with the message of the first key that is missing or
// out of its range as the current error.
long xJzReadClientData(CResData& script, TJzClientData* data);
