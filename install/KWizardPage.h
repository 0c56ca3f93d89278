#pragma once
// A page of the installer's wizard: a window of the installer script that
// the main window shows one at a time, with Next and Back between them.
// The main window creates each page's window once (CreateGUI), fills it once
// the game list is known (InitDialog), refreshes it whenever it becomes the
// current page (Refresh) and lets it keep what the player entered when the
// player leaves it (Save). The game list page answers "KGameListDlg" to
// GetPageName; the main window tells it from the others by that name.

#include "corekit/gui/CDialog.h"

class KWizardPage : public CDialog {
public:
    ~KWizardPage() override = default;
    virtual long CreateGUI() = 0;
    virtual long InitDialog() { return 1; }
    virtual long Refresh() { return 1; }
    virtual long Save() { return 1; }
    virtual const char* GetPageName() const { return nullptr; }
};

constexpr const char* kGameListPageName = "KGameListDlg";
