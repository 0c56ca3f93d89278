// Fuzz target: the note a booking killed half-way leaves beside the
// play-for-fun database. The input's first bytes are the note, the rest the
// users; the next open of the users must settle the note cleanly, whatever
// it holds, and leave none behind.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "corekit/SGlobals.h"
#include "corekit/testing/ProcessGlobals.h"
#include "db/CDBConn.h"

namespace {

void WriteFile(const char* name, const uint8_t* data, size_t size)
{
    if (FILE* f = std::fopen(name, "wb")) {
        if (size)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    xEnterScratchFolder("fuzz-db-pending");
    glb->offlineLog = 1;
    const size_t note = size < kPendingNoteSize ? size : kPendingNoteSize;
    WriteFile(kPendingNoteName, data, note);
    WriteFile("c2user.db", data + note, size - note);
    WriteFile("offline.log", nullptr, 0);

    CDBConn db;
    db.Init();
    double cash = 0;
    long ok = 0;
    db.GetUserCash(1, &cash, &ok);
    if (FILE* left = std::fopen(kPendingNoteName, "rb")) {
        std::fclose(left);
        std::abort(); // a note outlived the open that settles it
    }
    db.Exit();
    return 0;
}
