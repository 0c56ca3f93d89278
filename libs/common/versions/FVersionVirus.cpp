// Markers of viruses known to damage downloaded program files, so that the
// player can be told that the damage came from his own computer.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/versions/FVersionNames.h"
#include "common/versions/FVersionValidate.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/xWholeFile.h"

namespace {

// Each marker with the name of its virus, stored shifted by one so that the
// library itself never holds a marker. These are harmless test markers
// ("CASINO-TEST-VIRUS-ALPHA-ONE" and its siblings, the viruses "Test.Alpha"
// and "Test.Bravo"); the first three belong to one virus, the fourth to
// another.
struct TMarker {
    const char* marker;
    const char* virus;
};
constexpr TMarker kMarkers[] = {
    {"DBTJOP.UFTU.WJSVT.BMQIB.POF", "Uftu/Bmqib"},
    {"DBTJOP.UFTU.WJSVT.BMQIB.UXP", "Uftu/Bmqib"},
    {"DBTJOP.UFTU.WJSVT.BMQIB.UISFF", "Uftu/Bmqib"},
    {"DBTJOP.UFTU.WJSVT.CSBWP", "Uftu/Csbwp"},
};

std::string Decoded(const char* stored)
{
    std::string text(stored);
    IsSpecificVirus_DecodeString(text.data());
    return text;
}

} // namespace

void IsSpecificVirus_DecodeString(char* text)
{
    for (char* p = text; p && *p; ++p)
        *p = static_cast<char>(*p - 1);
}

void IsSpecificVirus_EncodeString(char* text)
{
    for (char* p = text; p && *p; ++p)
        *p = static_cast<char>(*p + 1);
}

long IsSpecificVirus(const char* fileName, char*& virusName)
{
    unsigned long size = 0;
    if (!fileName || !xFileSize(fileName, &size))
        return 0;
    std::vector<char> content(size);
    if (size > 0 && !xReadFile(fileName, content.data(), size))
        return 0;
    for (const TMarker& entry : kMarkers) {
        const std::string marker = Decoded(entry.marker);
        if (std::search(content.begin(), content.end(), marker.begin(), marker.end()) == content.end())
            continue;
        char* name = FVersion_NewText(Decoded(entry.virus));
        if (!name)
            return 0;
        virusName = name;
        return 1;
    }
    return 0;
}
