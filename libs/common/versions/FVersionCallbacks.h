#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The file-version checker's host interface. The checker (module lists,
// validation pass, install builder) does no file, network or user-interface
// work of its own: each such step calls back into the host program, which
// registers every callback before it starts a pass.
//
// The registry is process-wide: one slot per callback, empty at load. Each
// registration replaces the slot's function (null empties it). Reading and
// writing module lists, the validation pass and the builder refuse to start
// until all 25 required slots are set; the message box is optional.
//
// Names given to callbacks are relative to the working folder unless the
// checker joins them with a folder. "long" results are nonzero for success
// unless a line says otherwise.

#include <cstdint>

class CKCBL;
class CLList;

// 1 when the file exists (the pass tests for exactly 1), 0 when not.
using TFVersionFileExists = long (*)(const char* name);
// CRC-32 (CRC-32/BZIP2) of the whole file into crc.
using TFVersionFileCalcCRC = long (*)(const char* name, uint32_t& crc);
// Size of the file in bytes into size.
using TFVersionFileFileSize = long (*)(const char* name, uint32_t& size);
// Packs sourceFolder/fileName into targetFolder. packedName comes in null and
// goes out as the packed file's name relative to the target folder, a new
// text that the caller frees with String_Free.
using TFVersionPackFile = long (*)(const char* sourceFolder, const char* targetFolder, const char* fileName,
                                   char*& packedName);
// Unpacks sourceFolder/packedName into targetFolder. unpackedName comes in as
// the wanted name (the caller's text) or null, and on success goes out as the
// unpacked file's name, a new text that the caller frees with String_Free.
using TFVersionUnpackFile = long (*)(const char* sourceFolder, const char* targetFolder, const char* packedName,
                                     char*& unpackedName);
using TFVersionEraseFile = long (*)(const char* name);
// Fetches the packed file of every item (a list of SFVersionDownloadItem) from
// the sites (a list of SFVersionFtpSite) into the working folder; nonzero when
// all arrived. Setting aborted nonzero stops further tries. Both lists and
// their entries stay as they are.
using TFVersionDownload = long (*)(CLList* items, CLList* sites, long& aborted);
// Required, never called.
using TFVersionCopyFile = long (*)(const char* a, const char* b, const char* c);
// 1: the builder copies the file into the distribution folder scrambled.
using TFVersionFileShouldBeEncrypted = long (*)(const char* name);
// Counts of the server list; 0 stops the pass.
using TFVersionCheckStart = long (*)(long modules, long normalFiles, long indirectFiles);
using TFVersionStep = long (*)();
using TFVersionUnpackStart = long (*)(long files);
using TFVersionUnpackProgress = long (*)(const char* packedName);
// For a module new to the status file; wanted (preset 0) becomes its status.
using TFVersionAskNewModule = long (*)(const char* name, const char* description, long& wanted);
using TFVersionCheckDownload = long (*)(CKCBL* moduleStatus);
using TFVersionRestart = void (*)(long fullRestart);
using TFVersionNotify = void (*)();
// Once per normal module of the server list in a pass without downloading;
// the document is always null.
using TFVersionModuleAvailable = long (*)(const char* name, long available, const char* className, CKCBL* document);
using TFVersionMessageBox = void (*)(const char* title, const char* text);

// The registry, in the order in which CFVModuleHandler::ValidateCallbacks
// tests the slots.
struct SFVersionCallbacks {
    TFVersionFileExists fileExists = nullptr;
    TFVersionFileCalcCRC fileCalcCRC = nullptr;
    TFVersionFileFileSize fileFileSize = nullptr;
    TFVersionPackFile packFile = nullptr;
    TFVersionUnpackFile unpackFile = nullptr;
    TFVersionEraseFile eraseFile = nullptr;
    TFVersionDownload download = nullptr;
    TFVersionCopyFile copyFile = nullptr;
    TFVersionFileShouldBeEncrypted fileShouldBeEncrypted = nullptr;
    TFVersionCheckStart checkStart = nullptr;
    TFVersionStep checkProgress = nullptr;
    TFVersionStep checkEnd = nullptr;
    TFVersionStep loadStart = nullptr;
    TFVersionStep loadEnd = nullptr;
    TFVersionStep saveStart = nullptr;
    TFVersionStep saveEnd = nullptr;
    TFVersionUnpackStart unpackStart = nullptr;
    TFVersionUnpackProgress unpackProgress = nullptr;
    TFVersionStep unpackEnd = nullptr;
    TFVersionAskNewModule askNewModule = nullptr;
    TFVersionCheckDownload checkDownload = nullptr;
    TFVersionRestart restart = nullptr;
    TFVersionNotify downloadComplete = nullptr;
    TFVersionNotify missingCriticalFiles = nullptr;
    TFVersionModuleAvailable moduleAvailable = nullptr;
    TFVersionMessageBox messageBox = nullptr; // optional
};

// The process's registry (read only; change it through the setters).
const SFVersionCallbacks& FVersion_Callbacks();

void FVersion_SetCallBack_FileExists(TFVersionFileExists callback);
void FVersion_SetCallBack_FileCalcCRC(TFVersionFileCalcCRC callback);
void FVersion_SetCallBack_FileFileSize(TFVersionFileFileSize callback);
void FVersion_SetCallBack_PackFile(TFVersionPackFile callback);
void FVersion_SetCallBack_UnpackFile(TFVersionUnpackFile callback);
void FVersion_SetCallBack_EraseFile(TFVersionEraseFile callback);
void FVersion_SetCallBack_Download(TFVersionDownload callback);
void FVersion_SetCallBack_CopyFile(TFVersionCopyFile callback);
void FVersion_SetCallBack_FileShouldBeEncrypted(TFVersionFileShouldBeEncrypted callback);
void FVersion_SetCallBack_CheckStart(TFVersionCheckStart callback);
void FVersion_SetCallBack_CheckProgress(TFVersionStep callback);
void FVersion_SetCallBack_CheckEnd(TFVersionStep callback);
void FVersion_SetCallBack_LoadStart(TFVersionStep callback);
void FVersion_SetCallBack_LoadEnd(TFVersionStep callback);
void FVersion_SetCallBack_SaveStart(TFVersionStep callback);
void FVersion_SetCallBack_SaveEnd(TFVersionStep callback);
void FVersion_SetCallBack_UnpackStart(TFVersionUnpackStart callback);
void FVersion_SetCallBack_UnpackProgress(TFVersionUnpackProgress callback);
void FVersion_SetCallBack_UnpackEnd(TFVersionStep callback);
void FVersion_SetCallBack_AskNewModule(TFVersionAskNewModule callback);
void FVersion_SetCallBack_CheckDownload(TFVersionCheckDownload callback);
void FVersion_SetCallBack_Restart(TFVersionRestart callback);
void FVersion_SetCallBack_DownloadComplete(TFVersionNotify callback);
void FVersion_SetCallBack_MissingCriticalFiles(TFVersionNotify callback);
void FVersion_SetCallBack_ModuleAvailable(TFVersionModuleAvailable callback);
void FVersion_SetCallback_MessageBox(TFVersionMessageBox callback);

// Registers every default below in its slot (the message box is left alone).
void FVersion_SetDefaultCallbacks();
// Empties every slot, the message box too.
void FVersion_ClearCallbacks();

// Calls the MessageBox callback when one is registered.
void FVersion_ShowMessageBox(const char* title, const char* text);

// The defaults that hosts may register.
long Callback_FileExists(const char* name);
// xCalcFileCrc with the polynomial 0x04C11DB7.
long Callback_FileCalcCRC(const char* name, uint32_t& crc);
long Callback_FileFileSize(const char* name, uint32_t& size);
// By the file's extension: exe, bmp, dll, so, cfg, xbf, mid and wav (any
// case) are LZSS-packed as <name>.zpk, everything else copied as <name>.rpk.
// A packed name that comes in already set is refused.
long Callback_PackFile(const char* sourceFolder, const char* targetFolder, const char* fileName, char*& packedName);
// By the packed name's extension: .zpk is LZSS-expanded, .rpk copied. The
// new file is written under a temporary name and renamed over the target
// only when whole, so a failure leaves an existing target as it was.
long Callback_UnpackFile(const char* sourceFolder, const char* targetFolder, const char* packedName,
                         char*& unpackedName);
long Callback_EraseFile(const char* name);
long Callback_FileShouldBeEncrypted(const char* name); // 0: nothing is scrambled
long CallBack_AskNewModule(const char* name, const char* description, long& wanted); // wanted 1
long Callback_CheckStart(long modules, long normalFiles, long indirectFiles);
long Callback_CheckProgress();
long Callback_CheckEnd();
long Callback_LoadStart();
long Callback_LoadEnd();
long Callback_SaveStart();
long Callback_SaveEnd();
long Callback_UnpackStart(long files);
long Callback_UnpackProgress(const char* packedName);
long Callback_UnpackEnd();
long Callback_Download(CLList* items, CLList* sites, long& aborted); // fetches nothing
long Callback_CopyFile(const char* a, const char* b, const char* c);
long CallBack_CheckDownload(CKCBL* moduleStatus);
long CallBack_ModuleAvailable(const char* name, long available, const char* className, CKCBL* document);
void CallBack_Restart(long fullRestart);
void CallBack_DownloadComplete();
void CallBack_MissingCriticalFiles();

// Extensions of program code: the pass checks such files on disk by CRC, and
// a bad CRC of one may point to a virus (exe, dll and so, any case).
long FVersion_IsCodeExtension(const char* extension);

COMMON_PUBLIC_END
