// The program install: the installer's run with its main window.
#include <memory>

#include "KInstallerMainDlg.h"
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
    return InstallerMain(count, words, MakeMainWindow);
}
