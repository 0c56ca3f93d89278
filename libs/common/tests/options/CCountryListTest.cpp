/*
 * Runs the country list through its two sources: a script chunk read by LoadFromRes, and a
 * server's packet read by ScanNode after Request. The list and its open request are reached
 * through static calls and outlive a single test, so the fixture empties them around each one. The
 * node tests play both ends in one process: what one node sends the other receives, and each
 * received packet is freed before the next is read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/options/CCountryList.h"
#include "common/testing/TableTestSupport.h"
#include "corekit/CKCBL.h"
#include "corekitcomm/CCommNode.h"

namespace {

// Dumps the list on both sides of a test, because static state would leak otherwise: the lookups
// before loading, for one, need a list that starts as kNotLoaded.
class CCountryListTest : public CTableTest {
protected:
    void SetUp() override
    {
        CTableTest::SetUp();
        CCountryList::DumpList();
    }
    void TearDown() override
    {
        // Goes before the base's TearDown, the reverse of SetUp, so the list is emptied while what
        // the base set up still stands.
        CCountryList::DumpList();
        CTableTest::TearDown();
    }
};

// Five C lines of which three are accepted: Atlantis has a code of four letters and Nowhere has
// none. The indexes are therefore 0 for Germany, 1 for the United States and 2 for Great Britain.
const char* const kScript = "; script\n"
                            "{ = CountryList\n"
                            "    ; the countries of the sign-up form\n"
                            "    C = Germany, DEU\n"
                            "    C = \"United States\", USA\n"
                            "    C = Atlantis, ATLA\n" // a code too long to be one
                            "    C = Nowhere\n"
                            "    C = \"Great Britain\", gb\n"
                            "}\n";

// Checks with EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a
// value. The script is handed back even when its import failed.
std::unique_ptr<CKCBL> Script(const char* text)
{
    auto script = std::make_unique<CKCBL>();
    EXPECT_EQ(script->Import(text, 0), 1);
    return script;
}

// Both ends get the same id and name and differ only in the type: the tests pass 3 for the client
// and 2 for the server.
std::unique_ptr<CCommNode> MakeNode(long type)
{
    auto node = std::make_unique<CCommNode>();
    EXPECT_EQ(node->SetId(1111), 1);
    EXPECT_EQ(node->SetName("InfoNode"), 1);
    EXPECT_EQ(node->InitCommNode(type), 1);
    return node;
}

TEST_F(CCountryListTest, LookupsBeforeLoadingSayNotLoaded)
{
    // The buffers start with text, so the empty strings at the end prove that a failed lookup
    // clears its output.
    char name[CCountryList::kNameSize] = "x";
    char code[CCountryList::kCodeSize] = "x";
    EXPECT_EQ(CCountryList::IsLoaded(), 0);
    EXPECT_EQ(CCountryList::GetCountryName("DEU", name), CCountryList::kListNotLoaded);
    // The L suffix picks the lookup by index. A plain 0 could also be a null name and would make
    // the call ambiguous.
    EXPECT_EQ(CCountryList::GetISOCode(0L, code), CCountryList::kListNotLoaded);
    EXPECT_STREQ(name, "");
    EXPECT_STREQ(code, "");
}

TEST_F(CCountryListTest, AScriptsChunkFillsTheList)
{
    auto script = Script(kScript);
    ASSERT_EQ(CCountryList::LoadFromRes(script.get()), 1);
    EXPECT_EQ(CCountryList::GetState(), CCountryList::kFromResource);
    EXPECT_EQ(CCountryList::IsLoaded(), 1);
    ASSERT_EQ(CCountryList::NumberOfCountries(), 3);

    struct TCase {
        const char* code;
        long result;
        const char* name;
    };
    // Codes match without regard to case in both directions: "usa" finds USA and "GB" finds the
    // stored gb. "ATL" shows that the overlong ATLA was dropped and not cut to three letters, and
    // an empty code does not match the line without one.
    const TCase byCode[] = {
        {"DEU", CCountryList::kFound, "Germany"},
        {"usa", CCountryList::kFound, "United States"},
        {"GB", CCountryList::kFound, "Great Britain"},
        {"ATL", CCountryList::kNotFound, ""},
        {"", CCountryList::kNotFound, ""},
    };
    for (const TCase& c : byCode) {
        char name[CCountryList::kNameSize] = "junk";
        EXPECT_EQ(CCountryList::GetCountryName(c.code, name), c.result) << c.code;
        EXPECT_STREQ(name, c.name) << c.code;
    }
    char code[CCountryList::kCodeSize] = "zz";
    EXPECT_EQ(CCountryList::GetISOCode("united STATES", code), CCountryList::kFound);
    EXPECT_STREQ(code, "USA"); // three letters, whole
    EXPECT_EQ(CCountryList::GetISOCode("Atlantis", code), CCountryList::kNotFound);
    EXPECT_STREQ(code, "");
    // The index counts accepted entries only, from zero, and the code comes back as the script
    // spells it, here in small letters.
    EXPECT_EQ(CCountryList::GetISOCode(2L, code), CCountryList::kFound);
    EXPECT_STREQ(code, "gb");
    char name[CCountryList::kNameSize] = "junk";
    EXPECT_EQ(CCountryList::GetCountryName(1L, name), CCountryList::kFound);
    EXPECT_STREQ(name, "United States");
    // With three entries, 3 is the first index past the end.
    EXPECT_EQ(CCountryList::GetCountryName(3L, name), CCountryList::kNotFound);
    EXPECT_EQ(CCountryList::GetCountryName(-1L, name), CCountryList::kNotFound);
    EXPECT_STREQ(name, "");

    CCountryList::DumpList();
    EXPECT_EQ(CCountryList::GetState(), CCountryList::kNotLoaded);
    EXPECT_EQ(CCountryList::NumberOfCountries(), 0);
}

TEST_F(CCountryListTest, LongNamesAreCutAndAMissingChunkFails)
{
    const std::string longName(80, 'n');
    auto script = Script(("{ = CountryList\n    C = " + longName + ", NNN\n}\n").c_str());
    ASSERT_EQ(CCountryList::LoadFromRes(script.get()), 1);
    char name[CCountryList::kNameSize];
    ASSERT_EQ(CCountryList::GetCountryName("NNN", name), CCountryList::kFound);
    EXPECT_EQ(std::string(name), std::string(CCountryList::kMaxName, 'n'));

    auto empty = Script("Other = 1\n");
    // A load without the chunk also loses the list that was there: the one entry of the load above
    // is gone, so the count is 0.
    EXPECT_EQ(CCountryList::LoadFromRes(empty.get()), 0);
    EXPECT_EQ(CCountryList::NumberOfCountries(), 0);
}

TEST_F(CCountryListTest, TheServerAnswersARequestOnTheNode)
{
    auto client = MakeNode(3);
    auto server = MakeNode(2);
    // A list from a script is replaced by the server's.
    auto script = Script(kScript);
    ASSERT_EQ(CCountryList::LoadFromRes(script.get()), 1);
    // A list from a script does not hold the request back, unlike the server's own list at the end
    // of this test.
    ASSERT_EQ(CCountryList::Request(client.get()), 1);
    EXPECT_EQ(CCountryList::IsRequesting(), 1);
    ASSERT_TRUE(server->IsDataAvailable());
    ASSERT_EQ(server->RecvVIVUPacket(), 1);
    CKCBL* request = server->GetRecvKCBL();
    request->MainChunk();
    request->FirstItem();
    EXPECT_STREQ(request->GetKeyword(), "SendCountryList");
    // The keyword is the whole request; no second item follows it.
    EXPECT_EQ(request->NextItem(0), 0);
    server->RecvVIVUFree();

    // A packet without the chunk changes nothing.
    ASSERT_EQ(server->SendInit() && server->NewItem("Balance", KDOUBLE, 5.0, KEND) && server->SendVIVUPacket(), 1);
    ASSERT_EQ(client->RecvVIVUPacket(), 1);
    // ScanNode takes no node: it reads the one given to Request, so it must run between that
    // node's RecvVIVUPacket and RecvVIVUFree. The request stays open for a later packet.
    EXPECT_EQ(CCountryList::ScanNode(), 0);
    client->RecvVIVUFree();
    EXPECT_EQ(CCountryList::IsRequesting(), 1);

    ASSERT_EQ(server->SendInit() && server->NewChunk(KSTRING, "CountryList", KEND)
                  && server->NewItem("C", KSTRING, "France", KSTRING, "FRA", KEND)
                  && server->NewItem("C", KSTRING, "Italy", KSTRING, "ITA", KEND) && server->ExitChunk()
                  && server->SendVIVUPacket(),
              1);
    ASSERT_EQ(client->RecvVIVUPacket(), 1);
    EXPECT_EQ(CCountryList::ScanNode(), 1);
    client->RecvVIVUFree();
    EXPECT_EQ(CCountryList::GetState(), CCountryList::kFromServer);
    EXPECT_EQ(CCountryList::IsRequesting(), 0);
    // Two and not five: the server's countries replace the script's three and are not added to
    // them.
    ASSERT_EQ(CCountryList::NumberOfCountries(), 2);
    char name[CCountryList::kNameSize];
    EXPECT_EQ(CCountryList::GetCountryName("ita", name), CCountryList::kFound);
    EXPECT_STREQ(name, "Italy");

    // Once the server's list is here, it is not asked for again.
    ASSERT_EQ(CCountryList::Request(client.get()), 1);
    EXPECT_FALSE(server->IsDataAvailable());
    EXPECT_EQ(CCountryList::IsRequesting(), 0);
}

TEST_F(CCountryListTest, ANodeThatGoesTakesItsOpenRequestAlong)
{
    auto client = MakeNode(3);
    auto server = MakeNode(2);
    ASSERT_EQ(CCountryList::Request(client.get()), 1);
    ASSERT_EQ(CCountryList::IsRequesting(), 1);

    // Another node going changes nothing.
    auto other = std::make_unique<CCommNode>();
    CCountryList::Forget(other.get());
    CCountryList::Forget(nullptr);
    EXPECT_EQ(CCountryList::IsRequesting(), 1);

    // The scan after the node went must not read it (the sanitizer would
    // catch a read of the freed node).
    CCountryList::Forget(client.get());
    // The list keeps the node's pointer without owning it, so Forget has to come before the node
    // is freed.
    client.reset();
    EXPECT_EQ(CCountryList::IsRequesting(), 0);
    EXPECT_EQ(CCountryList::ScanNode(), 0);
}

TEST_F(CCountryListTest, ARequestWithoutANodeFails)
{
    EXPECT_EQ(CCountryList::Request(nullptr), 0);
    // The failure comes from starting the send, and the request is not marked as open.
    EXPECT_EQ(CurrentError(), "CCountryList::Create: Failed to init VIVU send!");
    EXPECT_EQ(CCountryList::IsRequesting(), 0);
}

} // namespace
