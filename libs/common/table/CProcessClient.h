#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The process client: the name under which the server table (its member
// processClient) and the link's own error texts know the process-manager
// link. It is that link, nothing added.

#include "common/table/CProcessManagerLink.h"

class CProcessClient final : public CProcessManagerLink { };

COMMON_PUBLIC_END
