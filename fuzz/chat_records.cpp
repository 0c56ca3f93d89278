// Fuzz target: a string of the chat server, as the chat client receives it:
// read whole and refused, or applied record by record to the lines and the
// user list. Never a crash, never a read past the bytes, never more lines
// than kept.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/chat/CChatClient.h"
#include "common/chat/CCmdString.h"
#include "corekit/testing/ProcessGlobals.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    // The bytes as they stand, in a block of exactly their size.
    const std::vector<uint8_t> bytes(data, data + size);
    std::vector<TChatRecord> records;
    const long read = CCmdString::ReadRecords(bytes.data(), bytes.size(), &records);
    Check(read || records.empty());
    for (const TChatRecord& record : records)
        Check(record.text.size() < size);

    CChatClient client(nullptr, nullptr);
    client.Ignore("Al");
    CCmdString string;
    if (!string.SetCmdString(data, static_cast<long>(size))) {
        Check(size > static_cast<size_t>(CCmdString::kBufferSize));
        return 0;
    }
    // Twice: the second pass meets the list and the lines of the first.
    const size_t linesBefore = client.GetLines().size();
    Check(client.HandleCmdString(string) == read);
    Check(client.HandleCmdString(string) == read);
    Check(client.GetLines().size() <= CChatClient::kMaxLines);
    if (!read)
        Check(client.GetLines().size() == linesBefore && client.GetUserList(0)->empty());
    for (const std::string& user : *client.GetUserList(0))
        Check(!user.empty());
    for (const std::string& line : client.GetLines())
        Check(!line.empty() && CChatClient::GetLineName(line.c_str() + 1) != "Al");
    return 0;
}
