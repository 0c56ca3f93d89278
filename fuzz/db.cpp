// Fuzz target: the play-for-fun database on damaged files. The input is cut
// into the three database files; every operation must fail or succeed
// cleanly on them.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "corekit/testing/ProcessGlobals.h"
#include "db/CDBConn.h"

namespace {

// Mode wb empties a file left by the previous input, and a part of size 0 still leaves an empty
// file behind.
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
    xEnterScratchFolder("fuzz-db");
    size_t third = size / 3;
    WriteFile("c2user.db", data, third);
    WriteFile("c2table.db", data + third, third);
    // The last file takes the remainder: 10 bytes are cut into 3, 3 and 4.
    WriteFile("c2dbraw.db", data + 2 * third, size - 2 * third);

    CDBConn db;
    db.Init();
    long ok = 0, found = 0, id = 0, exists = 0, count = 0, length = 0, random = 0;
    double cash = 0;
    // Two bytes make the id, low byte first, so it runs from 0 to 65535: bytes 1 and 2 give 513.
    long userId = size >= 4 ? static_cast<long>(data[0] | (data[1] << 8)) : 1;
    db.GetUserId("player", &id, &found);
    db.GetUserIdNick("nick", &id, &found);
    c2dbUser user{};
    c2dbUser* buffer = &user;
    db.GetUserInfo(userId, &buffer, &ok);
    db.GetUserCash(userId, &cash, &ok);
    db.IncUserCash(userId, 1.5, 1, &ok, 0);
    db.DecIncUserCash(userId, 1.0, 1, 0.5, 2, &ok);
    c2dbTable table{};
    table.id = 401;
    table.owner = 7;
    db.CreateTable(&table, 7, &random, &ok);
    // Runs on the table just created, whose owner goes from 7 to 8 if both calls succeed.
    db.SetTableOwner(401, 8, &ok);
    db.CheckExistingRaw(userId, "varStore", 0, &exists);
    db.CountRaw(userId, "reconnectLog", &count, &ok);
    void* raw = nullptr;
    // The block belongs to the caller once ReadRaw succeeds and is freed here; on failure raw is
    // left alone.
    if (db.ReadRaw(userId, "reconnectLog", 0, &raw, &length, &ok))
        xFreeMem(raw, nullptr, 0);
    db.WriteRaw(userId, 0, "tableId", 0, "x", 1, &ok);
    db.DeleteRaw(userId, "tableId", 0, &ok);
    db.Exit();
    return 0;
}
