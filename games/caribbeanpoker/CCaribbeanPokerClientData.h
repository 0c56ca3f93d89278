#pragma once
// The numbers of the caribbean stud table's script ("Data" chunk) that the
// table uses: the jackpot counter's pace and its scroll text, the seats a
// player may hold, the waits of the jackpot coins and of the settlement,
// the player icons' cash mode, the reminders of the framework and the
// places of the table-info button and pop-up in each view. Without a script
// (a table without a window) the defaults below hold.

#include <string>

class CResData;

struct TVqTableData {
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
