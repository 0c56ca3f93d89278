// The program casino: the client with the program's own steps, run in the
// player's working folder.
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "CProgramSteps.h"
#include "corekit/ansi/xWorkFolder.h"
#include "corekit/win/xStartup.h"
#include "xClientRun.h"

namespace {

// Files the environment names for the libraries (the authorities TLS
// trusts) are read after the program has changed into its working folder:
// a relative name is made absolute while it still means what the player
// gave. A restarted program inherits the absolute names.
void ResolveEnvironmentPaths()
{
    for (const char* name : { "SSL_CERT_FILE", "SSL_CERT_DIR" }) {
        const char* value = std::getenv(name);
        if (!value || !*value || value[0] == '/')
            continue;
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(value, error);
        if (!error)
            setenv(name, absolute.lexically_normal().c_str(), 1);
    }
}

} // namespace

long xProgramMain(long count, char** words)
{
    ResolveEnvironmentPaths();
    // A start that cannot reach its files ends here, before any window; the
    // start-up's error box says why on the terminal and in the log.
    if (!xEnterWorkFolder())
        return 0;
    CProgramSteps steps;
    return xRunClientProgram(count, words, steps);
}
