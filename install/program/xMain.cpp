// The program install: the installer's run with its main window, in the
// player's working folder (the one the casino shares).
#include <memory>

#include "KInstallerMainDlg.h"
#include "corekit/ansi/xWorkFolder.h"
#include "corekit/win/xStartup.h"
#include "main.h"

namespace {

std::unique_ptr<IInstallerMainWindow> MakeMainWindow()
{
    return std::make_unique<KInstallerMainDlg>();
}

} // namespace

long xProgramMain(long count, char** words)
{
    if (!xEnterWorkFolder())
        return 0;
    return InstallerMain(count, words, MakeMainWindow);
}
