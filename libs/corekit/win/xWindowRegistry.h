#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The register of our programs' main windows. Each process that has a main
// window keeps an entry (title and class) in the user's runtime folder, so
// that another of our programs can find it and ask it to come forward.

#include <string>

// A private folder (ours only, no link) of that name in the user's runtime
// folder, made when missing; "" when there is no safe place.
std::string xPlatRuntimeFolder(const char* name);

// Called by the platform window when the main window comes and goes.
void xPlatPublishWindow(const char* title, const char* className);
void xPlatWithdrawWindow();
// True once for each request to bring this process's window forward.
bool xPlatTakeRaiseRequest();

COREKIT_PUBLIC_END
