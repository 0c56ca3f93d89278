#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The framework's broadcasts. Objects that must act at fixed moments of every
// frame derive from CMsgSys and subscribe to a broadcast type with a
// priority; SendMsgSys calls the subscribers of a type in descending
// priority, equal priorities in the order they subscribed. Only the framework
// itself subscribes and sends.
//
// Types in use: 2, the draw pass (sent by the screen's FlipPage), and 3, the
// input pass (sent by the screen's ClearBuffer), both with a and b 0.

#include <cstdint>

class CMsgSys {
public:
    CMsgSys() = default;
    CMsgSys(const CMsgSys&) = delete;
    CMsgSys& operator=(const CMsgSys&) = delete;

    // Called for every broadcast of a subscribed type; the result is not used.
    virtual long MsgHandler(unsigned long type, long a, long b);
    // Ends every subscription of the object.
    virtual ~CMsgSys();
};

// A subscription: a record of glb->msgSysList (framework allocator, owned by
// the list). The object is null once the subscription ended during a
// broadcast; such records go when the broadcast is over.
struct TMsgSysEntry {
    CMsgSys* object;
    int32_t type;
    int32_t priority;
};

// 1 when subscribed (also when the triple was subscribed already); 0 when no
// memory or list node is left.
long RegisterMsgSys(CMsgSys* object, long type, long priority);
// 1 when at least one subscriber was called.
long SendMsgSys(long type, long a, long b);
// The first subscription of the object and type with that priority (any
// priority for -1).
void UnRegisterMsgSys(CMsgSys* object, long type, long priority);
void UnRegisterMsgSysAll(CMsgSys* object);

COREKIT_PUBLIC_END
