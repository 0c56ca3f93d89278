// Fuzz target: a proxy text, as it comes on the command line or from the
// info server. Every field read lies inside the entry block, holds no
// separator, a setting keeps a flag only with the host its entry gave, and
// no host is longer than the text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/core/CProxySettings.h"
#include "corekit/ansi/xMemory.h"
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
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* keys[] = {"ServerProxy", "ChatProxy", "UpProxy", "CashierProxy", "CpProxy", ""};
    for (const char* key : keys) {
        for (long index = 0; index < 5; ++index) {
            char* field = nullptr;
            if (!CProxySettings::GetProxyField(text.c_str(), key, index, &field))
                continue;
            const size_t length = std::strlen(field);
            Check(length + 4 <= text.size());
            Check(std::strpbrk(field, ",;") == nullptr);
            Check(text.find(field) != std::string::npos);
            xFreeMem(field, __FILE__, __LINE__);
            long number = 0;
            CProxySettings::GetProxyNumber(text.c_str(), key, index, &number);
        }
    }
    CProxySettings settings;
    settings.ParseProxyText(text.c_str());
    settings.ParseProxyText(text.c_str());
    for (int i = 0; i < CProxySettings::kKeyCount; ++i) {
        const TProxySetting& setting = settings.Get(static_cast<EProxyKey>(i));
        Check(!setting.host || setting.host->size() <= text.size());
        // A flag stays set only when its entry read to the end.
        Check((setting.use == 0 && setting.crypt == 0) || setting.host.has_value());
    }
    settings.SetProxyText(text.c_str());
    Check(std::strlen(settings.GetProxyText()) <= CProxySettings::kMaxProxyText);
    return 0;
}
