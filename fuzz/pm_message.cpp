// Fuzz target: a message of the process manager read by the link's parser:
// a command with its fields, or nothing; never a crash, never an empty field
// or more fields than the bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/table/CProcessManagerLink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> fields;
    const long code = CProcessManagerLink::ParseCommand(text.c_str(), text.size(), &fields);
    if (code < kPmNone || code > kPmUserQuit || fields.size() > CProcessManagerLink::kMaxFields)
        std::abort();
    if (code == kPmNone && !fields.empty())
        std::abort();
    for (const std::string& field : fields)
        if (field.empty() || field.find(kPmSeparator) != std::string::npos)
            std::abort();
    return 0;
}
