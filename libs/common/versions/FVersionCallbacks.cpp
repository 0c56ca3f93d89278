/*
 * Holds the process's single table of host callbacks, through which the version checker and the
 * install builder reach files, network and user interface. The host fills the slots one by one or
 * all at once with the defaults, and may then replace single ones. Users read the table through
 * FVersion_Callbacks and call the slots directly, so registration has to be complete before a pass
 * starts.
 */
#include "common/versions/FVersionCallbacks.h"

namespace {

// Every slot starts as null through the struct's member initialisers.
SFVersionCallbacks s_callbacks;

} // namespace

// Gives out the table itself, not a copy: a caller that keeps the reference, as the builder does
// for a whole run, sees later changes at once. Slots must therefore not be emptied while a pass is
// running.
const SFVersionCallbacks& FVersion_Callbacks()
{
    return s_callbacks;
}

void FVersion_SetCallBack_FileExists(TFVersionFileExists callback)
{
    s_callbacks.fileExists = callback;
}

void FVersion_SetCallBack_FileCalcCRC(TFVersionFileCalcCRC callback)
{
    s_callbacks.fileCalcCRC = callback;
}

void FVersion_SetCallBack_FileFileSize(TFVersionFileFileSize callback)
{
    s_callbacks.fileFileSize = callback;
}

void FVersion_SetCallBack_PackFile(TFVersionPackFile callback)
{
    s_callbacks.packFile = callback;
}

void FVersion_SetCallBack_UnpackFile(TFVersionUnpackFile callback)
{
    s_callbacks.unpackFile = callback;
}

void FVersion_SetCallBack_EraseFile(TFVersionEraseFile callback)
{
    s_callbacks.eraseFile = callback;
}

void FVersion_SetCallBack_Download(TFVersionDownload callback)
{
    s_callbacks.download = callback;
}

void FVersion_SetCallBack_CopyFile(TFVersionCopyFile callback)
{
    s_callbacks.copyFile = callback;
}

void FVersion_SetCallBack_FileShouldBeEncrypted(TFVersionFileShouldBeEncrypted callback)
{
    s_callbacks.fileShouldBeEncrypted = callback;
}

void FVersion_SetCallBack_CheckStart(TFVersionCheckStart callback)
{
    s_callbacks.checkStart = callback;
}

void FVersion_SetCallBack_CheckProgress(TFVersionStep callback)
{
    s_callbacks.checkProgress = callback;
}

void FVersion_SetCallBack_CheckEnd(TFVersionStep callback)
{
    s_callbacks.checkEnd = callback;
}

void FVersion_SetCallBack_LoadStart(TFVersionStep callback)
{
    s_callbacks.loadStart = callback;
}

void FVersion_SetCallBack_LoadEnd(TFVersionStep callback)
{
    s_callbacks.loadEnd = callback;
}

void FVersion_SetCallBack_SaveStart(TFVersionStep callback)
{
    s_callbacks.saveStart = callback;
}

void FVersion_SetCallBack_SaveEnd(TFVersionStep callback)
{
    s_callbacks.saveEnd = callback;
}

void FVersion_SetCallBack_UnpackStart(TFVersionUnpackStart callback)
{
    s_callbacks.unpackStart = callback;
}

void FVersion_SetCallBack_UnpackProgress(TFVersionUnpackProgress callback)
{
    s_callbacks.unpackProgress = callback;
}

void FVersion_SetCallBack_UnpackEnd(TFVersionStep callback)
{
    s_callbacks.unpackEnd = callback;
}

void FVersion_SetCallBack_AskNewModule(TFVersionAskNewModule callback)
{
    s_callbacks.askNewModule = callback;
}

void FVersion_SetCallBack_CheckDownload(TFVersionCheckDownload callback)
{
    s_callbacks.checkDownload = callback;
}

void FVersion_SetCallBack_Restart(TFVersionRestart callback)
{
    s_callbacks.restart = callback;
}

void FVersion_SetCallBack_DownloadComplete(TFVersionNotify callback)
{
    s_callbacks.downloadComplete = callback;
}

void FVersion_SetCallBack_MissingCriticalFiles(TFVersionNotify callback)
{
    s_callbacks.missingCriticalFiles = callback;
}

void FVersion_SetCallBack_ModuleAvailable(TFVersionModuleAvailable callback)
{
    s_callbacks.moduleAvailable = callback;
}

void FVersion_SetCallback_MessageBox(TFVersionMessageBox callback)
{
    s_callbacks.messageBox = callback;
}

// Overwrites functions the host registered earlier, so a host that wants its own for some slots
// has to set them after this call.
void FVersion_SetDefaultCallbacks()
{
    // Saved first because the assignment below replaces the whole struct, and the message box has
    // no default.
    const TFVersionMessageBox messageBox = s_callbacks.messageBox;
    // The values are matched to the slots by position, so their order must follow
    // SFVersionCallbacks. Many slots share the type TFVersionStep, so swapping loadStart and
    // loadEnd, for example, would still compile.
    s_callbacks = {
        Callback_FileExists,
        Callback_FileCalcCRC,
        Callback_FileFileSize,
        Callback_PackFile,
        Callback_UnpackFile,
        Callback_EraseFile,
        Callback_Download,
        Callback_CopyFile,
        Callback_FileShouldBeEncrypted,
        Callback_CheckStart,
        Callback_CheckProgress,
        Callback_CheckEnd,
        Callback_LoadStart,
        Callback_LoadEnd,
        Callback_SaveStart,
        Callback_SaveEnd,
        Callback_UnpackStart,
        Callback_UnpackProgress,
        Callback_UnpackEnd,
        CallBack_AskNewModule,
        CallBack_CheckDownload,
        CallBack_Restart,
        CallBack_DownloadComplete,
        CallBack_MissingCriticalFiles,
        CallBack_ModuleAvailable,
        messageBox,
    };
}

// Afterwards the required slots are null again, and passes refuse to start until they are
// registered anew.
void FVersion_ClearCallbacks()
{
    s_callbacks = SFVersionCallbacks{};
}

void FVersion_ShowMessageBox(const char* title, const char* text)
{
    // This slot may stay empty, so it is tested here; without a callback the message is dropped
    // silently.
    if (s_callbacks.messageBox)
        s_callbacks.messageBox(title, text);
}
