/*
 * Turns the presence of named items in the script's data chunk into bit sets, one for the
 * installer's switches and one for the window style. Both readers enter the chunk, look up the
 * names and leave it again.
 */
#include "InstallerSettings.h"

#include "corekit/SGlobals.h"
#include "corekit/gui/CResData.h"

namespace {

struct TSettingKey {
    const char* key;
    uint32_t bit;
};

// The names go to FindItem as they stand, so a changed spelling here would stop matching scripts
// that carry the old one.
constexpr TSettingKey kKeys[] = {
    { "DISABLE_SHORE_EXIT", kSettingDisableShoreExit },
    { "DISABLE_DELETCASINOFILE", kSettingDisableDeleteCasinoFile },
    { "DISABLE_GETFORCEDMODULEDIRECTLY", kSettingDisableGetForcedModuleDirectly },
    { "DISABLE_PREREGISTER", kSettingDisablePreregister },
    { "DISABLE_ASKDELETEFILE", kSettingDisableAskDeleteFile },
    { "DISABLE_INSTALLFROMCD", kSettingDisableInstallFromCd },
    { "DISABLE_DOWNLOAD", kSettingDisableDownload },
    { "DISABLE_INSTALLGAMEDIALOG", kSettingDisableInstallGameDialog },
    { "DISABLE_GETPARAMETER_FILE", kSettingDisableGetParameterFile },
    { "DISABLE_PREREGISTER_PROFILE", kSettingDisablePreregisterProfile },
    { "DISABLE_PREREGISTER_CONFIDENTIAL", kSettingDisablePreregisterConfidential },
    { "ENABLE_QORTRACKER", kSettingEnableQorTracker },
    { "ENABLE_DEBUGQORTRACKER", kSettingEnableDebugQorTracker },
    { "ENABLE_DOWNLOADINDIRECTFILE", kSettingEnableDownloadIndirectFile },
};

} // namespace

uint32_t ReadInstallerSettings(CResData* script, bool validationOff)
{
    uint32_t settings = 0;
    if (script && script->EnterDataChunk()) {
        for (const TSettingKey& key : kKeys) {
            if (script->FindItem(key.key))
                settings |= key.bit;
        }
        script->ExitDataChunk();
    }
    // Outside the chunk block, so these bits are set even without a script. With DISABLE_DOWNLOAD
    // and ENABLE_QORTRACKER present the chunk gives 0x8100, and validation off makes it 0x9D00.
    if (validationOff)
        settings |= kSettingDisableFileMap | kSettingDisableVersionCheck | kSettingDisableGetParameterFile;
    return settings;
}

long ReadWindowStyle(CResData* script)
{
    long style = 0;
    if (script && script->EnterDataChunk()) {
        if (script->FindItem("WINDOW_TITLEBAR"))
            style |= kWindowStyleTitleBar;
        if (script->FindItem("WINDOW_FRAME"))
            style |= kWindowStyleFrame;
        script->ExitDataChunk();
    }
    return style;
}

bool InstallerValidationOff()
{
#if INSTALL_DEBUG_SKIPS
    // An undefined INSTALL_DEBUG_SKIPS counts as 0 in #if, so such a build returns false.
    return glb && glb->skipValidation;
#else
    return false;
#endif
}
