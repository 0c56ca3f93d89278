/*
 * Turns the program's words, the campaign file and the settings store into values for the client's
 * start-up. The customer number lives in one static: the read and the setter fill it, and the
 * write stores whatever it holds then, 0 included. The parsed command line points into the word
 * list for its proxy text, so the words must outlive it.
 */
#include "xClientStartup.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/info/CUpdate.h"
#include "corekit/ansi/CFile.h"
#include "corekit/gui/CResData.h"
#include "corekit/win/xSystemStore.h"

namespace {

long s_customerNumber = 0;

void CopyHost(char* to, const char* word)
{
    std::snprintf(to, kHostBufferSize, "%s", word);
}

}

void ParseClientCommandLine(long count, char** words, CResData* script, TClientCommandLine& out)
{
    // Clears what an earlier parse left, so a field that no word fills is 0, empty or null.
    out = TClientCommandLine{};
    if (count >= 6) {
        CopyHost(out.casinoHost, words[0]);
        // atol gives 0 for a word that does not start with a number, so a bad port arrives as 0
        // and not as an error.
        out.casinoPort = std::atol(words[1]);
        CopyHost(out.chatHost, words[2]);
        out.chatPort = std::atol(words[3]);
        CopyHost(out.cashierHost, words[4]);
        out.cashierPort = std::atol(words[5]);
        if (count >= 7)
            out.proxyText = words[6];
    } else if (count >= 1 && script) {
        long id = 0;
        // A name the script does not define ends as 0, the same as no auto-click.
        out.autoClick = script->GetResId(words[0], &id) ? id : 0;
    }
}

void ClientDebugOption(const char* key, const char* value)
{
    CUpdate::SetDebugOption(key, value);
}

long ReadCampaignFile(char* buffer)
{
    if (!buffer)
        return 0;
    std::memset(buffer, 0, kCampaignBufferSize);
    CFile file;
    if (!file.Open(kCampaignFile, kFileRead))
        return 0;
    const long read = file.ReadString(buffer, kCampaignBufferSize);
    file.Close();
    return read > 0 ? 1 : 0;
}

long GetCustomerNumber()
{
    return s_customerNumber;
}

void SetCustomerNumber(long number)
{
    s_customerNumber = number;
}

long ReadCustomerNumber()
{
    char text[301] = {};
    if (!xStoreReadString(EStoreRoot::LocalMachine, kCustomerKey, kCustomerValue, text, sizeof(text)))
        return 0;
    // Text without a leading number sets the customer number to 0 and still counts as read.
    s_customerNumber = std::atol(text);
    return 1;
}

long WriteCustomerNumber()
{
    char text[32];
    std::snprintf(text, sizeof(text), "%ld", s_customerNumber);
    return xStoreWriteString(EStoreRoot::LocalMachine, kCustomerKey, kCustomerValue, text);
}
