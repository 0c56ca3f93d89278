// Test programs load modules that follow the module rule; their deletes must
// follow the block like a program's do.
#include "corekit/win/xProcessDelete.h"
