#pragma once
// Support of the table tests: a small test game whose two halves derive
// straight from the table base, a fixture that starts the communication
// library with the test certificates, and one exchange of the game that both
// the one-process and the two-process tests run.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/table/CTableBase.h"
#include "common/testing/CScriptedTableClient.h"
#include "common/testing/CurrentError.h"
#include "corekit/testing/TestGlobals.h"
#include "corekitcomm/testing/LoopbackPort.h"

constexpr long kTestSeats = 3;
constexpr long kTestTableId = 4711;
inline constexpr const char* kTestTableType = "tt";

class CTestTable : public CTableBase {
public:
    explicit CTestTable(long nodeType) : m_nodeType(nodeType) {}

    long Init(long b, long c, long d) override;
    long Exit() override;
    long GetSlotCount() override { return seats; }
    const char* GetTableType() override { return type; }
    const char* GetTableSubType() override { return m_nodeType == 2 ? "Server" : "Client"; }
    long CreatePlayerGame(long seat, unsigned long playerId) override;
    long DeletePlayerGame(long seat) override;
    long GetNodeType() override { return m_nodeType; }
    long ZeroTable() override { return 1; }

    long seats = kTestSeats;
    const char* type = kTestTableType;
    long initResult = 1;
    long exitResult = 1;
    long refuseSeats = 0;
    std::vector<long> initArgs;
    long exits = 0;
    std::vector<long> created;
    std::vector<long> deleted;

private:
    long m_nodeType;
};

// Fresh globals, the communication library started, the test authority
// trusted and the test server certificate set.
class CTableTest : public CGlobalsTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The exchange: the client asks for seat 2 for player 41 on the
// seat-allocation node; the server takes the seat and answers with the seat
// status list, the player ids and a table-node packet of player chunks.
struct TExchange {
    bool requested = false;
    bool haveStatus = false;
    bool haveIds = false;
    bool haveTable = false;
    long status[kTestSeats] = {-1, -1, -1};
    unsigned long ids[kTestSeats] = {0, 0, 0};
    long betSeat = -2;
    unsigned long betPlayer = 0;
    long betAmount = 0;
    long cardsSeat = -2;
    long card = 0;
    long missingSeat = -2;
    long missingExit = -2;
    std::string error;

    bool Done() const { return haveStatus && haveIds && haveTable; }
};

constexpr unsigned long kTestPlayer = 41;
constexpr long kTestSeat = 2;

// One pass of each half; false on a failure (text in ex.error or the
// current error).
bool ServerPass(CTestTable& server, long* served);
bool ClientPass(CTestTable& client, TExchange& ex);

// The client's view after a finished exchange.
void ExpectExchanged(const TExchange& ex);

