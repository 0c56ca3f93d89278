#pragma once
// What the client's start-up reads before the client object runs: the words
// of the command line, the client's debug options file, the campaign file and
// the customer number in the settings store.
//
// Command line (words split at blanks, the program's name not counted):
//   six or more words   casino host, casino port, chat host, chat port,
//                       cashier host, cashier port [, proxy text]
//                       (a direct start; hosts cut to 51 characters)
//   one to five words   word 0 names a define of the process script whose id
//                       is the launcher's auto-click control
//   none                the launcher without auto-click

#include <string>
#include <utility>
#include <vector>

class CResData;

constexpr long kHostBufferSize = 52;
constexpr long kCampaignBufferSize = 100;
constexpr const char* kClientDebugOptionsFile = "mainclient_debugoptions.cfg";
constexpr const char* kCampaignFile = "cam.cas";
constexpr const char* kCustomerKey = "Software\\Dez\\";
constexpr const char* kCustomerValue = "Dez";

struct TClientCommandLine {
    char casinoHost[kHostBufferSize] = {};
    long casinoPort = 0;
    char chatHost[kHostBufferSize] = {};
    long chatPort = 0;
    char cashierHost[kHostBufferSize] = {};
    long cashierPort = 0;
    // The seventh word, borrowed from the argument list; null without one.
    const char* proxyText = nullptr;
    long autoClick = 0;
};

// Reads the words as the table above says; script may be null when no word
// can name a define (it is only asked with one to five words).
void ParseClientCommandLine(long count, char** words, CResData* script, TClientCommandLine& out);

// The handler given to xGetDebugOptions: the lines reach the download's
// debug settings (CUpdate::SetDebugOption), which the real-money start's
// download reads.
void ClientDebugOption(const char* key, const char* value);

// Clears kCampaignBufferSize bytes of buffer and reads the first line of
// cam.cas into it: 1 when the file opened and a line was read.
long ReadCampaignFile(char* buffer);

// The process's customer number: 0 until read or received.
long GetCustomerNumber();
void SetCustomerNumber(long number);
// From / to the value "Dez" of key "Software\Dez\" (local machine root), as
// decimal text. Read: 1 when found (the number taken), else 0 and the
// number kept. Write: 1, or 0 when the key cannot be made.
long ReadCustomerNumber();
long WriteCustomerNumber();
