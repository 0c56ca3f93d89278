#pragma once
// The numbers of the pai gow table's resource script: its "Data" chunk,
// read once at set-up. Every key is required unless it says optional; a
// key that is missing, holds too few values or a value out of its range
// fails the set-up with the key named.

#include "GameTables.h"

class CResData;

constexpr long kQvViews = 5;
constexpr long kQvPockets = 58; // 0-56 on the table, 57 the card holder and discard pile
constexpr long kQvPlacedPockets = 57;
constexpr long kQvChoosingPlaces = 45; // nine a seat
constexpr long kQvZOrderPockets = 24;

struct TQvTableData {
    double tableY = 0;
    double chooseY = 0;
    long choicePlayTime = 0;
    long cardWidth = 0;
    long cardHeight = 0;
    double cardThickness = 0;
    double cardX = 0;
    double cardY = 0;
    double scaleNormal = 0;
    double scaleChoose = 0;
    double cardHouse[3][kQvViews] = {}; // x, y, z per view
    double cardHouseRot[3] = {};
    double dealerShow[3] = {}; // x, z, z-turn of show slot 0
    double dealerShowOffset[2] = {};
    double discard[6] = {}; // x, y, z and the turns
    double deckPos[2 * kQvPlacedPockets] = {};
    double deckRotZ[kQvPlacedPockets] = {};
    double deckOffset[24] = {};
    double deckRotZOffset[12] = {};
    double chooseYPos[kQvChoosingPlaces] = {};
    double chooseRotX[kQvChoosingPlaces] = {};
    double chooseRotY[kQvChoosingPlaces] = {};
    double deckSpeed[kQvHands] = {};
    double clearSpeedSmall = 0;
    double clearSpeedBig = 0;
    long chooseSpeedBig = 0;
    long chooseSpeedSmall = 0;
    double maxRandom[3] = {}; // x, z, z-turn
    double turnBends[20] = {};
    double liftUpBends[20] = {};
    double putDownBends[20] = {};
    double tableYStrength = 0;
    double holderToDiscard[4] = {};
    double holderToSlot[24] = {};
    double chooseSpeed = 0;
    long deckSplitSpeed = 0;
    long deckTurnSpeed = 0;
    long dealerChooseSpeed = 0;
    long showSpeed = 0;
    long dealerShowSpeed = 0;
    long dealerReorgSpeed = 0;
    long privateShowSpeed = 0;
    long dealerTurnSpeed = 0;
    double camera[kQvViews][6] = {}; // x, y, z, then the three turns
    double lightPos[4] = {};
    double hfov = 0;
    double vfov = 0;
    double chip3d[12] = {};
    double winChip3d[12] = {};
    double wagerChip3d[10] = {};
    double bankerPuck[12] = {};
    double houseWayMark[12] = {};
    long chipXSize = 0;
    long chipYSize = 0;
    long panelAnimFrames = 0;
    long winWaitTime = 0;
    long sayWaitTime = 0;
    long tableInfoButton[20] = {};
    long tableInfoPopup[10] = {};
    long playerIconCoords[60] = {};
    long thinkBubbleCoords[50] = {};
    long tagOffset[2] = {};
    long nameTagOffset[2] = {}; // absolute: TAG_OFFSET added
    long cashTagOffset[2] = {}; // absolute: TAG_OFFSET added
    long betRemoveOffset[2] = {};
    long bankerWindowsCoords[50] = {};
    long timeoutMeterPos[10] = {};
    long iconWidth = 0;
    long iconHeight = 0;
    long iconsMale = 0;
    long iconsFemale = 0;
    long iconsOther = 0;
    long limitsSignPos[10] = {};
    unsigned long chipValues[6] = { 1, 5, 25, 100, 500, 2 }; // optional: five chips and the chosen button
    unsigned long playerStartPosition = 0;
    long pocketZOrder[kQvZOrderPockets] = {};
    bool showOtherUsersCash = true; // optional
    long maxRoundsBeforeMsg = -1; // optional
    long cashierMsgTime = -1; // optional
};

// Reads the script's data chunk into d: 1, or 0 with the current error
// naming the key that failed.
long xQvReadTableData(CResData& script, TQvTableData* d);
