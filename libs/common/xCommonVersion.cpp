/*
 * Reports the database library's version banner first, then this library's own.
 */
#include "common/xCommonVersion.h"

#include "corekit/win/SGlobals.h"
#include "db/CDBConn.h"

void xShowVersionInfoCommonlib()
{
    xShowVersionInfoDBlib();
    xShowVersionInfo("Version Info: Commonlib v2.4", "Sep 19 2001, 14:35:47");
}
