#pragma once
// The numbers of the caribbean stud table's script ("Data" chunk) that the
// table uses: the jackpot counter's pace and its scroll text, the seats a
// player may hold, the waits of the jackpot coins and of the settlement,
// the player icons' cash mode, the reminders of the framework and the
// places of the table-info button and pop-up in each view. Without a script
// (a table without a window) the defaults below hold.

#include <string>
#include <vector>

class CResData;

struct TVqTableData {
    // The card table: card slots a pocket, pockets, the table's height, the
    // card picture's size on the sheet and the card's size on the table.
    long maxCardsInPocket = 5;
    long numPockets = 6;
    double tableY = 0;
    long cardWidth = 72, cardHeight = 100;
    double cardX = 0.7, cardY = 0.97;
    // x, y, z, rot x, rot y, rot z of the card house, the deal origin and
    // the discard place.
    double house[6] = {};
    double dealOrigin[6] = {};
    double discard[6] = {};
    // Per view: the jackpot-bet marker position (x, y) of seats 0-4; the
    // marker cell's width and height.
    long jpBetPos[50] = {};
    long jpBetSize[2] = {};
    // Per pocket 0-5: (x, z) of card slot 0, rotation about z, (x, z) step
    // between slots, frames of the deal move.
    double deckPos[12] = {};
    double deckRotZ[6] = {};
    double deckOffset[12] = {};
    double deckSpeed[6] = {};
    double clearSpeedSmall = 6, clearSpeedBig = 14;
    double tableYStrength = 0.6;
    double deck5TurnSpeed = 10;
    // Per view: x, y, z, rot x, rot y, rot z of the camera.
    double camera[5][6] = {};
    double lightPos[4] = {};
    double hfov = 60, vfov = 46.826766;
    // Per seat and spot (seat x 4 + spot; 0 ante, 1 call, 2 ante win, 3
    // call win): (x, z) on the table plane.
    double chip3d[40] = {};
    long numClearAreas = 0;
    std::vector<long> clearCoords; // x, y, width, height an area
    long chipXSize = 30, chipYSize = 13;
    long dealerCoords[10] = {}; // per view: the dealer's chip point
    long panelAnimFrames = 8;
    double arrowCoords[20] = {};
    double arrowRot[15] = {};
    double arrowXSize = 0.3, arrowYSize = 0.4;
    double shadowOffset = 0;
    // Per view: icon and think bubble positions of seats 0-4; offsets from
    // the icon (the name and cash offsets already hold the tag offset).
    long playerIconCoords[50] = {};
    long thinkBubbleCoords[50] = {};
    long tagOffset[2] = {}, nameTagOffset[2] = {}, cashTagOffset[2] = {}, betRemoveOffset[2] = {};
    long timeoutMeterPos[10] = {};
    // Per view: the jackpot frame 322; the offsets of 320 and 321 from it.
    long jackpotPos[10] = {};
    long jpScrollOffset[2] = {}, jpStaticOffset[2] = {};
    // Per view: six values of the discard mask's drawing (-1 first: none).
    long discardMaskPos[30] = {};
    long serverUpdateInterval = 7000; // ms
    long counterSteps = 100;
    long scrollInterval = 45000; // ms
    std::string scrollText = "Play the progressive jackpot: a royal flush wins it all!";
    long maxNumHands = 5;
    long moveDelay = 500; // ms
    long coinDelay = 300; // ms
    bool showOtherUsersCash = true;
    // The player icon sheet: icon size, the men's, women's and others'
    // counts.
    long iconWidth = 40;
    long iconHeight = 40;
    long iconsMale = 4;
    long iconsFemale = 4;
    long iconsOther = 4;
    long maxRoundsBeforeMsg = -1; // -1: the framework's own
    long cashierMsgTime = -1;
    // Per view 0-4: x, y, width, height of the table-info button; x, y of
    // its pop-up.
    long tableInfoButton[20] = {};
    long tableInfoPopup[10] = {};
};

// Reads the chunk of a loaded script into data; 0 with the item's message
// (data may then hold a part of the script's values).
long xVqReadTableData(CResData& script, TVqTableData* data);
