#include "xForFunNewMember.h"

#include <string>

#include "CUPServer.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"
#include "xClientSystem.h"

namespace {

// Waits for the answer that begins with the keyword: 1 with "Success", 0
// with its "Message" (or the time-out) in the current error.
long WaitForAnswer(CCommNode* node, CUPServer* upServer, const char* keyword)
{
    const long limit = static_cast<long>(ClientValues().networkMaxTimeout);
    for (long pass = 0; pass <= limit; ++pass) {
        xHandler();
        if (upServer)
            upServer->Process();
        if (!node->IsDataAvailable() || !node->RecvVIVUPacket())
            continue;
        CKCBL* packet = node->GetRecvKCBL();
        packet->RestartMode(1);
        long result = -1;
        if (packet->FindItem(keyword)) {
            if (packet->FindItem("Success")) {
                result = 1;
            } else {
                const char* message = packet->FindItem("Message") ? packet->GetString(0) : nullptr;
                result = xErrorf("%s", message && *message ? message : "The play-for-fun account was refused");
            }
        }
        node->RecvVIVUFree();
        if (result >= 0)
            return result;
    }
    return xErrorf("CreateForFunAccount: No answer to \"%s\"", keyword);
}

} // namespace

long CreateForFunAccount(CCommNode* node, CUPServer* upServer, const char* userName, const char* password)
{
    if (!node || !userName || !password)
        return xErrorf("%s", "CreateForFunAccount: No node or account");
    if (!node->SendInit() || !node->NewItem("UsernameCheck", KSTRING, userName, KSTRING, password, KEND)
        || !node->SendVIVUPacket())
        return xErrorf("%s", "CreateForFunAccount: Unable to send the name check");
    if (!WaitForAnswer(node, upServer, "UsernameCheck"))
        return 0;
    // The values of a new member's record: the texts from the user name to
    // the profile, two texts the user process passes over, the birth date,
    // gender, age, icon, the customer number and the option flag.
    const std::string empty;
    if (!node->SendInit()
        || !node->NewItem("SetUserInfo", KSTRING, userName, KSTRING, password, KSTRING, empty, KSTRING, empty, KSTRING,
                          empty, KSTRING, empty, KSTRING, empty, KSTRING, empty, KSTRING, empty, KSTRING, empty,
                          KSTRING, empty, KSTRING, empty, KSTRING, empty, KSTRING, empty, KSTRING, userName, KSTRING,
                          empty, KSTRING, empty, KSTRING, empty, KSTRING, empty, KLONG, 0, KLONG, 0, KLONG, 0,
                          KULONG, 0ul, KBOOL, false, KEND)
        || !node->SendVIVUPacket())
        return xErrorf("%s", "CreateForFunAccount: Unable to send the new account");
    return WaitForAnswer(node, upServer, "SetUserInfo");
}
