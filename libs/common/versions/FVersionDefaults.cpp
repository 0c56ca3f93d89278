// The checker's default callbacks, which hosts may register.
#include <cstring>
#include <memory>
#include <string>

#include "common/versions/FVersionCallbacks.h"
#include "common/versions/FVersionFiles.h"
#include "common/versions/FVersionNames.h"
#include "corekit/CLzss.h"
#include "corekit/ansi/xString.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/xCrc.h"
#include "corekit/xErrorf.h"

namespace {

// Extensions whose files are LZSS-packed; every other file is stored.
constexpr const char* kPackedExtensions[] = {"exe", "bmp", "dll", "so", "cfg", "xbf", "mid", "wav"};

// The extension comes without its dot and letter case is ignored, so "DLL" and "dll" both select
// packing.
bool IsPackedExtension(const std::string& extension)
{
    for (const char* e : kPackedExtensions)
        if (xStricmp(extension.c_str(), e) == 0)
            return true;
    return false;
}

// The last '.' of the text, or npos.
size_t LastDot(const std::string& text)
{
    return text.rfind('.');
}

} // namespace

// Expects the extension without its dot and answers 0 for null. The validator uses the answer to
// pick files whose CRC it reads from disk.
long FVersion_IsCodeExtension(const char* extension)
{
    if (!extension)
        return 0;
    return (xStricmp(extension, "exe") == 0 || xStricmp(extension, "dll") == 0 || xStricmp(extension, "so") == 0) ? 1
                                                                                                                   : 0;
}

// The result is made exactly 1 or 0 because the validator compares it with 1 instead of testing
// for non-zero. A null name counts as a missing file.
long Callback_FileExists(const char* name)
{
    return name && xFileExists(name) ? 1 : 0;
}

// The validator compares this value directly with the CRCs in the module lists, so both must be
// made with the same polynomial. A null name fails and leaves crc unwritten.
long Callback_FileCalcCRC(const char* name, uint32_t& crc)
{
    return name ? xCalcFileCrc(name, &crc, kCrcPolynomial) : 0;
}

// The size is written only on success; after a failure the caller's variable still holds its old
// value.
long Callback_FileFileSize(const char* name, uint32_t& size)
{
    unsigned long bytes = 0;
    if (!name || !xFileSize(name, &bytes))
        return 0;
    size = static_cast<uint32_t>(bytes);
    return 1;
}

// Checks all its input before it touches the disk. On success packedName receives a text from
// String_Alloc that the caller frees with String_Free; if it came in null, it is still null after
// a failure.
long Callback_PackFile(const char* sourceFolder, const char* targetFolder, const char* fileName, char*& packedName)
{
    // Overwriting a text that is already there would lose the caller's pointer to it.
    if (packedName)
        return xErrorf("Callback_PackFile: The packed name must come in empty (file: %s)",
                       FVersion_PrintableName(fileName).c_str());
    if (!sourceFolder || !targetFolder)
        return xErrorf("Callback_PackFile: No folder given");
    if (!FVersion_CheckSafeName("Callback_PackFile", "File name", fileName))
        return 0;
    std::string extension;
    if (!FVersion_GetExtension(fileName, extension))
        return xErrorf("Callback_PackFile: Unable to find file extension (%s)", FVersion_PrintableName(fileName).c_str());
    // The pack extension is added behind the original one, so unpacking only has to cut it off:
    // "game.dll" becomes "game.dll.zpk", "logo.png" becomes "logo.png.rpk", and "README", with an
    // empty extension, becomes "README.rpk".
    const std::string packedExtension = IsPackedExtension(extension) ? "zpk" : "rpk";
    const std::string source = FVersion_JoinPath(sourceFolder, fileName);
    const std::string target = FVersion_JoinPath(targetFolder, fileName) + "." + packedExtension;
    long ok = 0;
    if (packedExtension == "zpk") {
        auto lzss = std::make_unique<CLzss>();
        ok = lzss->Compress(source.c_str(), target.c_str());
    } else {
        // xCopyFile takes the destination first and the source second.
        ok = xCopyFile(target.c_str(), source.c_str());
    }
    if (!ok)
        return 0;
    packedName = FVersion_NewText(std::string(fileName) + "." + packedExtension);
    if (!packedName)
        return xErrorf("Callback_PackFile: Out of memory");
    return 1;
}

// The pack's extension selects the method: "zpk" is expanded, "rpk" is copied. A non-null
// unpackedName sets the output name; otherwise the packed name without its last extension is used.
// Names and extension are checked before a file is written.
long Callback_UnpackFile(const char* sourceFolder, const char* targetFolder, const char* packedName,
                         char*& unpackedName)
{
    if (!sourceFolder || !targetFolder)
        return xErrorf("Callback_UnpackFile: No folder given");
    if (!FVersion_CheckSafeName("Callback_UnpackFile", "Packed name", packedName))
        return 0;
    // The incoming text stays the caller's: it is read here and not freed, even though
    // unpackedName points to a new text on success.
    const char* wanted = unpackedName;
    if (wanted && !FVersion_CheckSafeName("Callback_UnpackFile", "Unpacked name", wanted))
        return 0;
    std::string extension;
    if (!FVersion_GetExtension(packedName, extension))
        return xErrorf("Callback_UnpackFile: Unable to find file extension (%s)",
                       FVersion_PrintableName(packedName).c_str());
    const std::string source = FVersion_JoinPath(sourceFolder, packedName);
    std::string target;
    if (wanted) {
        target = FVersion_JoinPath(targetFolder, wanted);
    } else {
        target = FVersion_JoinPath(targetFolder, packedName);
        const size_t dot = LastDot(target);
        if (dot == std::string::npos)
            return xErrorf("Callback_UnpackFile: Unable to find file extension (fullname)");
        target.resize(dot);
    }
    std::string result;
    if (wanted) {
        result = wanted;
    } else {
        result = packedName;
        // The bare name is cut separately because the dot found in the full path may belong to the
        // folder: for folder "a.b" and name "pack" the path has a dot, but this search finds none
        // and the call fails.
        const size_t dot = LastDot(result);
        if (dot == std::string::npos)
            return xErrorf("Callback_UnpackFile: Unable to find file extension (filename)");
        result.resize(dot);
        // Cutting can turn an accepted name into an unsafe one: "...zpk" passes the first check
        // but leaves "..", and ".zpk" leaves an empty name.
        if (!FVersion_CheckSafeName("Callback_UnpackFile", "Unpacked name", result.c_str()))
            return 0;
    }
    const bool packed = xStricmp(extension.c_str(), "zpk") == 0;
    if (!packed && xStricmp(extension.c_str(), "rpk") != 0)
        return xErrorf("Callback_UnpackFile: Invalid file extension");

    // The new file is made whole beside the target before it replaces it.
    const std::string temp = FVersion_TempName(target.c_str());
    FVersion_RemoveQuietly(temp.c_str());
    long ok = 0;
    if (packed) {
        auto lzss = std::make_unique<CLzss>();
        ok = lzss->Expand(source.c_str(), temp.c_str());
    } else {
        ok = xCopyFile(temp.c_str(), source.c_str());
    }
    if (ok) {
        // An existing target may be marked read-only, so the mark is cleared before the rename.
        if (xFileExists(target.c_str()))
            xRemoveReadOnly(target.c_str());
        ok = FVersion_ReplaceFile(target.c_str(), temp.c_str());
    }
    if (!ok) {
        FVersion_RemoveQuietly(temp.c_str());
        return 0;
    }
    char* name = FVersion_NewText(result);
    if (!name)
        return xErrorf("Callback_UnpackFile: Out of memory");
    unpackedName = name;
    return 1;
}

long Callback_EraseFile(const char* name)
{
    return name ? xFileDelete(name) : 0;
}

long Callback_FileShouldBeEncrypted(const char*)
{
    return 0;
}

// Answers yes for any module, so the status item the validator then appends holds 1.
long CallBack_AskNewModule(const char*, const char*, long& wanted)
{
    wanted = 1;
    return 1;
}

// The notification callbacks below return 1 because the validator takes 0 from most such steps as
// a failure and ends the pass.
long Callback_CheckStart(long, long, long)
{
    return 1;
}

long Callback_CheckProgress()
{
    return 1;
}

long Callback_CheckEnd()
{
    return 1;
}

long Callback_LoadStart()
{
    return 1;
}

long Callback_LoadEnd()
{
    return 1;
}

long Callback_SaveStart()
{
    return 1;
}

long Callback_SaveEnd()
{
    return 1;
}

long Callback_UnpackStart(long)
{
    return 1;
}

long Callback_UnpackProgress(const char*)
{
    return 1;
}

long Callback_UnpackEnd()
{
    return 1;
}

// Fetches nothing, yet reports success and leaves the abort flag alone. The validator still looks
// for each packed file before unpacking, so an absent one is noticed there.
long Callback_Download(CLList*, CLList*, long&)
{
    return 1;
}

long Callback_CopyFile(const char*, const char*, const char*)
{
    return 1;
}

long CallBack_CheckDownload(CKCBL*)
{
    return 1;
}

long CallBack_ModuleAvailable(const char*, long, const char*, CKCBL*)
{
    return 1;
}

void CallBack_Restart(long)
{
}

void CallBack_DownloadComplete()
{
}

void CallBack_MissingCriticalFiles()
{
}
