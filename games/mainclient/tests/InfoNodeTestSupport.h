#pragma once
// Support of the tests that talk over the information node: the library
// started for each test, and packets read back as lists of items.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "corekit/testing/TestGlobals.h"

class CCommNode;
class CKCBL;

// One item of a received packet: its keyword and its values as texts.
struct TItem {
    std::string keyword;
    std::vector<std::string> values;
    bool operator==(const TItem&) const = default;
};
using TPacket = std::vector<TItem>;

void PrintTo(const TItem& item, std::ostream* out);

// The comm library's globals started for each test.
class CInfoNodeTest : public CGlobalsTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Sends one packet whose items fill() adds on the node; false when a step failed.
bool SendPacket(CCommNode& node, const std::function<bool(CKCBL&)>& fill);
// Every packet that waits on the node, in order.
std::vector<TPacket> ReceiveAll(CCommNode& node);
