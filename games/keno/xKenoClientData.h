#pragma once
// The numbers and texts of keno's main script (xrs/qk_main.xrs) that the
// room uses: where its boards lie, the colours of the numbers on the
// boards' map, the paces of the sign and of a play's end, and the texts
// and format texts of the room.

#include <string>

#include "CKenoClient.h"
#include "GameTables.h"

class CResData;

constexpr const char* kQkMainScript = "xrs/qk_main.xrs";

struct TQkClientData {
    long panelAnimFrames = 8;
    long startPlayer = 2;
    long maxRoundsBeforeMsg = -1; // -1: the framework's
    long cashierMsgTime = -1;
    long ownBoard[2] = {};
    long signBoard[2] = {};
    // The sign's picture over the room, and how far the sign moves as the
    // room turns to each seat.
    long signPicture[2] = {};
    long scrollBackground[kQkSeats] = {};
    // The sign's ball: its place at each side (x, y), and its frames
    // (width, height, count, ms each).
    long signBalls[4] = {};
    long ballFrames[4] = {};
    // The small boards of the seats in the three windows, x and y each.
    long remoteBoards[2 * kQkRemoteWindows] = {};
    // The seats' cards in the three windows (x, y each), and their frames
    // (width, height, count, ms each).
    long cardPlaces[2 * kQkRemoteWindows] = {};
    long cardFrames[4] = {};
    // The players' icons: size and the icon sheet's row counts.
    long iconWidth = 40;
    long iconHeight = 40;
    long iconsMale = 0;
    long iconsFemale = 0;
    long iconsOther = 0;
    bool showOtherUsersCash = false;
    unsigned long background = 0;
    unsigned long numberColours[kQkNumbers] = {};
    TQkClientTimes times;
    TQkClientTexts texts;
    TQkFormats formats;
    std::string helpUrl;
    std::string helpError;
};

// The data chunk's items and the texts; 0 with the current error naming
// what is missing. A start player outside the five seats, a pace of a
// minute or more, or a format text whose conversions do not take their
// arguments are refused.
long xQkReadClientData(CResData& script, TQkClientData* data);
