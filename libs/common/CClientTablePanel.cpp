// What the client table does through its panel: the panel's life, chat
// lines and server lines, the options, the join request and the scroll text.
#include "common/CClientTableBase.h"
#include "common/CChatClient.h"
#include "corekit/xErrorf.h"

long CClientTableBase::CreatePanel()
{
    return 1;
}

void CClientTableBase::DeletePanel() { }

void CClientTableBase::ShowServerLine(const char*) { }

long CClientTableBase::NewChatMsg(char*)
{
    return 1;
}

long CClientTableBase::OptionsChanged()
{
    return 1;
}

long CClientTableBase::ShowRequestBox(long request, const char*, const char*)
{
    requestId = request;
    return 1;
}

long CClientTableBase::ClientInitScroll()
{
    return xErrorf("%s", "CClientTableBase::ClientInitScroll: The panel has no scroll text");
}

long CClientTableBase::ClientExitScroll()
{
    return 1;
}
