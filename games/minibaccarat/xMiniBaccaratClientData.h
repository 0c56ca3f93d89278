#pragma once
// The numbers of the mini baccarat table's main script ("xrs/zqt_main.xrs",
// its "Data" chunk): the views of the six seats, the places of the seats'
// controls, the card table, its camera and light, the chip spots, the cut
// dialog's line and the cut animation's block, with the optional items'
// defaults. A script whose numbers the table cannot use is refused with the
// item's text.

class CResData;

// Where the panel's chat window stands: at its place (with a seat, and
// while the cards are dealt), lowered (a player without a seat) or below
// the screen (under the seat-lost notice, and before the table opens).
constexpr long kZqtPanelUp = 0;
constexpr long kZqtPanelLowered = 1;
constexpr long kZqtPanelDown = 2;

struct TZqtClientData {
    long camPerPos[6] = { 0, 0, 1, 1, 2, 2 }; // the camera (0-2) of each seat's view
    long panelAnimFrames = 8;
    long chipXSize = 30;
    long chipYSize = 13;
    long iconWidth = 0;
    long iconHeight = 0;
    long iconsMale = 0;
    long iconsFemale = 0;
    long iconsOther = 0;
    long playerIconCoords[36] = {}; // x, y; camera 0, 1, 2, six seats each
    long thinkBubbleCoords[36] = {};
    long tagOffset[2] = {};
    long signOffset[2] = {};
    long nameTagOffset[2] = {}; // from the icon (the tag's offset added)
    long cashTagOffset[2] = {};
    long seatNoOffset[2] = {};
    double cardHouse[6] = {}; // x, y, z, rotation x, y, z
    double dealOrigin[6] = {};
    long cardWidth = 0;
    long cardHeight = 0;
    double cardX = 0;
    double cardY = 0;
    double scaleSmall = 0;
    double scaleBig = 0;
    double tableY = 0;
    double tableYStrength = 0;
    double lightPos[4] = {};
    double hfov = 0;
    double vfov = 0;
    double cameraPositions[18] = {}; // x, y, z, rotation x, y, z of camera 0, 1, 2
    double chip3d[36] = {}; // x, z of each seat's player, banker and tie spot
    double discardBucket[4] = {};
    double bankerCards3d[9] = {}; // x, z, rotation of the first, second, third card
    double playerCards3d[9] = {};
    long cutDeckLine[4] = {}; // x1, y1, x2, y2
    long cutCardOffset[2] = {};
    long dealerCoords[6] = {};
    long timeoutMeterPos[6] = {};
    long tableInfoButton[12] = {};
    long tableInfoPopup[6] = {};
    long infoStatics[12] = {}; // per camera: player total x, y, banker total x, y
    double dealerShoe3d[6] = {};
    double cutObjPolys[60] = {};
    long cardShoePos[12] = {}; // optional: per camera x, y, width, height
    bool hasCardShoePos = false;
    bool chineseMode = false;
    bool showOtherUsersCash = true;
    long maxRoundsBeforeMsg = -1; // -1: not given
    long cashierMsgTime = -1;
};

// 1 with the numbers, or 0 with the text of the first item that is missing
// or out of range (the script's chunk is left either way).
long xZqtReadClientData(CResData& script, TZqtClientData* data);
