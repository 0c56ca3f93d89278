#pragma once
// The installer's switches: one bit set read from the items of the data
// chunk of xrs/install.xrs (only an item's presence counts), plus the three
// bits that skip the info servers, the check of the installer's own files
// and the parameter file when the debug options switch validation off.
// Readers test a bit with a bitwise and.

#include <cstdint>

class CResData;

constexpr uint32_t kSettingDisableShoreExit = 0x1;
constexpr uint32_t kSettingDisableDeleteCasinoFile = 0x2;
constexpr uint32_t kSettingDisableGetForcedModuleDirectly = 0x4;
constexpr uint32_t kSettingDisablePreregister = 0x10;
constexpr uint32_t kSettingDisableAskDeleteFile = 0x20;
constexpr uint32_t kSettingDisableInstallFromCd = 0x80;
constexpr uint32_t kSettingDisableDownload = 0x100;
constexpr uint32_t kSettingDisableInstallGameDialog = 0x200;
constexpr uint32_t kSettingDisableFileMap = 0x400;
constexpr uint32_t kSettingDisableVersionCheck = 0x800;
constexpr uint32_t kSettingDisableGetParameterFile = 0x1000;
constexpr uint32_t kSettingDisablePreregisterProfile = 0x2000;
constexpr uint32_t kSettingDisablePreregisterConfidential = 0x4000;
constexpr uint32_t kSettingEnableQorTracker = 0x8000;
constexpr uint32_t kSettingEnableDebugQorTracker = 0x10000;
constexpr uint32_t kSettingEnableDownloadIndirectFile = 0x20000;

// Window style bits of the start-up.
constexpr long kWindowStyleTitleBar = 1;
constexpr long kWindowStyleFrame = 2;

// The settings of the script's data chunk (0 without a script or chunk),
// with the validation bits when validationOff.
uint32_t ReadInstallerSettings(CResData* script, bool validationOff);
// Whether the debug options switched validation off. Only test builds
// listen: in a player's build the checks are never skipped.
bool InstallerValidationOff();
// The window style of the script's data chunk: WINDOW_TITLEBAR and
// WINDOW_FRAME.
long ReadWindowStyle(CResData* script);
