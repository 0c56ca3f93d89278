/*
 * Turns the host's word list into a TCashierArguments: host and port by position, the proxy text
 * by its leading '(', the name and password by prefix wherever they stand.
 */
#include "xCashierArguments.h"

#include <cstdlib>
#include <cstring>

namespace {

bool Begins(const char* word, const char* prefix)
{
    return word && std::strncmp(word, prefix, std::strlen(prefix)) == 0;
}

std::string Cut(std::string text, size_t max)
{
    if (text.size() > max)
        text.resize(max);
    return text;
}

} // namespace

long xReadCashierArguments(long count, char** list, TCashierArguments& out)
{
    // Cleared first, so a return of 0 leaves the defaults and nothing from an earlier call.
    out = TCashierArguments{};
    if (count < 0 || (count > 0 && !list))
        return 0;
    if (count >= 2) {
        if (!list[0] || !list[1] || !*list[0] || !*list[1])
            return 0;
        out.host = Cut(list[0], kCashierHostMax);
        out.port = std::strtol(list[1], nullptr, 10);
    }
    if (count >= 3 && list[2] && list[2][0] == '(')
        out.proxyText = list[2];
    for (long i = 0; i < count; ++i) {
        if (Begins(list[i], "-u:")) {
            std::string name = list[i] + 3;
            // A null word also ends the name; "-u:ann", "lee", "-p:x" gives "ann lee".
            for (long j = i + 1; j < count && list[j] && !Begins(list[j], "-p:"); ++j)
                name += std::string(" ") + list[j];
            out.userName = Cut(name, kCashierNameMax);
        } else if (Begins(list[i], "-p:")) {
            out.password = Cut(list[i] + 3, kCashierNameMax);
        }
    }
    out.autoLogin = !out.userName.empty() && !out.password.empty();
    return 1;
}
