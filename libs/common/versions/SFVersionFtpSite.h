#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// One FTP site of a module list, from which packed module files are fetched.
// The module handler owns its sites and hands its list of them (a CLList of
// SFVersionFtpSite pointers) to the Download callback, which reads them and
// leaves the list and the entries as they are.
//
// The sub folder is a relative prefix put in front of each packed name on the
// site; it is checked like every other name of a list when the list is read.

#include <string>

struct SFVersionFtpSite {
    std::string siteName; // host name of the site
    std::string loginName;
    std::string password;
    std::string subDir;
};

COMMON_PUBLIC_END
