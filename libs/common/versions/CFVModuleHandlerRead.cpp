// Reading a module list file into the model.
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "common/versions/CFVIndFile.h"
#include "common/versions/CFVModule.h"
#include "common/versions/CFVModuleHandler.h"
#include "common/versions/CFVNormFile.h"
#include "common/versions/FVersionNames.h"
#include "corekit/ansi/xString.h"
#include "corekit/xErrorf.h"

namespace {

// Stage names in brackets are appended to this prefix to form the op strings of the readers below,
// for example "CFVModuleHandler::ReadModuleList [module]".
constexpr const char* kRead = "CFVModuleHandler::ReadModuleList";

// A null text counts as no match, so callers can pass a GetString or GetKeyword result straight in
// without testing it first.
bool Is(const char* text, const char* word)
{
    return text && xStricmp(text, word) == 0;
}

// A CRC or size of a list: decimal digits only, at most 2^32 - 1.
bool ParseU32(const char* text, uint32_t& value)
{
    // Null and empty text are refused here, so a value absent from an item fails like a malformed
    // one. On failure the caller's value is left as it was.
    if (!text || !*text)
        return false;
    // The sum is 64 bits wide and tested after each digit, so it cannot wrap: before a step it is
    // at most 4294967295, and ten times that plus 9 still fits. For "4294967296" the first nine
    // digits give 429496729, the last makes 4294967296, and the text is refused.
    uint64_t v = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        v = v * 10 + static_cast<uint64_t>(*p - '0');
        if (v > UINT32_MAX)
            return false;
    }
    value = static_cast<uint32_t>(v);
    return true;
}

// "TRUE" or "FALSE" in any case.
bool ParseTrueFalse(const char* text, long& flag)
{
    // The flag is written only on a match, and then as exactly 1 or 0, which lets callers compare
    // it with 1 later.
    if (Is(text, "TRUE"))
        flag = 1;
    else if (Is(text, "FALSE"))
        flag = 0;
    else
        return false;
    return true;
}


std::string ModuleContext(const char* module)
{
    return std::string(" (module: ") + FVersion_PrintableName(module) + ")";
}

// The first value of the next item of that keyword, searched from the
// current item on; null through "<op>: Unable to find <what> (module: <name>)"
// or "<op>: Unable to read <value>".
const char* FindValue(CKCBL& vivu, const char* keyword, const std::string& op, const char* what, const char* value,
                      const std::string& module)
{
    if (!vivu.FindItem(keyword)) {
        xErrorf("%s: Unable to find %s (module: %s)", op.c_str(), what, module.c_str());
        return nullptr;
    }
    // The item found is now the current one, so the next FindValue call continues from it. Callers
    // that do not rewind therefore expect their items in the order in which they ask for them.
    const char* text = vivu.GetString(0);
    if (!text)
        xErrorf("%s: Unable to read %s", op.c_str(), value);
    return text;
}

// "NORMAL" 1, "INDIRECT" 2, anything else 0.
long ModeOf(const char* text)
{
    // 0 can stand for an invalid mode because neither valid mode has that value.
    if (Is(text, "NORMAL"))
        return CFVModule::kModeNormal;
    if (Is(text, "INDIRECT"))
        return CFVModule::kModeIndirect;
    return 0;
}

// The module's "Mode" item, searched from the chunk's first item: its mode,
// or 0 through the current error ("<label> for this module is invalid").
long ReadMode(CKCBL& vivu, const std::string& op, const std::string& module, const char* label)
{
    // The rewind makes the result independent of where an earlier search left the current item. It
    // also means that whatever is searched after this call is searched from the Mode item on.
    vivu.FirstItem();
    const char* text = FindValue(vivu, "Mode", op, "Mode", "module mode", module);
    if (!text)
        return 0;
    const long mode = ModeOf(text);
    if (!mode)
        xErrorf("%s: %s for this module is invalid (module: %s)", op.c_str(), label, module.c_str());
    return mode;
}

// The chunk's own values are its kind and then the module name, as WriteModule creates them, so
// this test must be made before EnterChunk, while the chunk is still the current item.
bool IsModuleChunk(CKCBL& vivu)
{
    return vivu.ItemType() == 2 && Is(vivu.GetString(0), "module");
}

} // namespace

// Replaces the whole model by the content of the file. Once the callbacks have been accepted, a
// failure at any stage ends in KillAll and 0, so a caller never sees a half-read list. The failure
// paths here and below rely on xErrorf returning 0.
long CFVModuleHandler::ReadModuleList(const char* fileName, long fullForm)
{
    // This comes before the first KillAll, so a call refused for its callbacks leaves the present
    // model in place.
    if (!ValidateCallbacks())
        return 0;
    KillAll();
    if (!fileName || !m_vivu.Load(fileName)) {
        KillAll();
        return xErrorf("CFVModuleHandler::ReadModuleList: Unable to load from file to vivuPacket (filename: %s)",
                       fileName ? fileName : "(null)");
    }
    // The mode is changed for the parsing stages only. Their result is kept in ok instead of being
    // returned at once, so the mode is set back to 1 after a failure as well.
    m_vivu.RestartMode(0);
    // The chain stops at the first stage that fails. Each reader goes back to the main chunk and
    // its first item by itself, so none depends on where the one before it stopped. The validation
    // is last because it needs the complete model.
    const long ok = ReadRestartFiles() && ReadFtpSites() && ReadModules(fullForm) && ValidateModuleList();
    m_vivu.RestartMode(1);
    if (!ok) {
        KillAll();
        return 0;
    }
    return 1;
}

// Items with other keywords are passed over, so a list without restart files succeeds. An entry
// has three values: file name, unpack name and flag, in the order WriteModuleList writes them.
long CFVModuleHandler::ReadRestartFiles()
{
    const std::string op = std::string(kRead) + " [restartfile]";
    m_vivu.MainChunk();
    for (long more = m_vivu.FirstItem(); more; more = m_vivu.NextItem(0)) {
        if (!Is(m_vivu.GetKeyword(), "restartfile"))
            continue;
        const char* name = m_vivu.GetString(0);
        if (!name)
            return xErrorf("%s: Unable to read filename", op.c_str());
        const char* unpackName = m_vivu.GetString(1);
        if (!unpackName)
            return xErrorf("%s: Unable to read unpackfilename", op.c_str());
        const char* flagText = m_vivu.GetString(2);
        if (!flagText)
            return xErrorf("%s: Unable to read fullrestartflag", op.c_str());
        long flag = 0;
        if (!ParseTrueFalse(flagText, flag))
            return xErrorf("%s: fullrestartflag is invalid (not TRUE or FALSE)", op.c_str());
        // Both names are checked before AddRestartFile, so a refused entry is never added. No
        // further message is given here, unlike after the AddRestartFile call below.
        if (!FVersion_CheckSafeName(op.c_str(), "filename", name)
            || !FVersion_CheckSafeName(op.c_str(), "unpackfilename", unpackName))
            return 0;
        if (!AddRestartFile(name, unpackName, flag))
            return xErrorf("%s: AddRestartFile function returned error", op.c_str());
    }
    return 1;
}

// Sites are taken from each FileFtps chunk in the main chunk. Every return between EnterChunk and
// ExitChunk has to leave the chunk first, so that the parser is back on the outer level whatever
// the result.
long CFVModuleHandler::ReadFtpSites()
{
    const std::string op = std::string(kRead) + " [FileFtps]";
    m_vivu.MainChunk();
    for (long more = m_vivu.FirstItem(); more; more = m_vivu.NextItem(0)) {
        if (m_vivu.ItemType() != 2 || !Is(m_vivu.GetString(0), "FileFtps"))
            continue;
        m_vivu.EnterChunk();
        // The loop starts at the item that is current after EnterChunk, and an empty chunk, such
        // as WriteModuleList creates when there are no sites, gives no rounds.
        for (long inner = m_vivu.ItemExists(); inner; inner = m_vivu.NextItem(0)) {
            if (!Is(m_vivu.GetKeyword(), "ftp"))
                continue;
            // The labels run parallel to the value indexes: if the third value is missing, i is 2
            // and the message names "ftp password". Only the label is reported, not the values
            // already read.
            static constexpr const char* kFields[] = {"ftpsitename", "ftp loginname", "ftp password", "ftp subdir"};
            const char* values[4];
            for (long i = 0; i < 4; ++i) {
                values[i] = m_vivu.GetString(i);
                if (!values[i]) {
                    m_vivu.ExitChunk();
                    return xErrorf("%s: Unable to read %s", op.c_str(), kFields[i]);
                }
            }
            // An empty sub folder puts nothing in front of the names.
            if (values[3][0] && !FVersion_CheckSafeName(op.c_str(), "ftp subdir", values[3])) {
                m_vivu.ExitChunk();
                return 0;
            }
            if (!AddFtpSite(values[0], values[1], values[2], values[3])) {
                m_vivu.ExitChunk();
                return xErrorf("%s: AddFtpSite function returned error", op.c_str());
            }
        }
        // Back on the outer level, NextItem of the outer loop goes on after this chunk.
        m_vivu.ExitChunk();
    }
    return 1;
}

// Walks the module chunks twice: pass 0 creates the modules from their headers, pass 1 fills in
// their files. With chunks A and B the order is header A, header B, files A, files B, so a bad
// header in B is reported before any file entry of A is looked at.
long CFVModuleHandler::ReadModules(long fullForm)
{
    // Modules by folded name: the reader finds the module of each chunk and
    // refuses a second one of a name without a walk over the lists.
    std::unordered_map<std::string, CFVModule*> byName;
    for (int pass = 0; pass < 2; ++pass) {
        m_vivu.MainChunk();
        for (long more = m_vivu.FirstItem(); more; more = m_vivu.NextItem(0)) {
            if (!IsModuleChunk(m_vivu))
                continue;
            const char* nameValue = m_vivu.GetString(1);
            if (!nameValue)
                return xErrorf("%s [%s]: Unable to read modulename", kRead, pass == 0 ? "module" : "adding files");
            // The name is copied because it is needed after EnterChunk and through many further
            // parser calls. ReadModuleHeader copies the description and class name for the same
            // reason.
            const std::string name = nameValue;
            m_vivu.EnterChunk();
            const long ok = pass == 0 ? ReadModuleHeader(name, fullForm, byName) : ReadModuleFiles(name, fullForm, byName);
            // The chunk is left before the result is tested, so the helpers can return from
            // anywhere without calling ExitChunk themselves.
            m_vivu.ExitChunk();
            if (!ok)
                return 0;
        }
    }
    return 1;
}

// Reads the header items of the current chunk and creates the module as the last step, so a
// refused header adds nothing to the lists. Classname is searched from Description on, and
// MustDownload from Mode on, so their order in the chunk matters.
long CFVModuleHandler::ReadModuleHeader(const std::string& name, long fullForm, TModuleIndex& byName)
{
    const std::string op = std::string(kRead) + " [module]";

    m_vivu.FirstItem();
    const char* description = FindValue(m_vivu, "Description", op, "Description", "moduledescription", name);
    if (!description)
        return 0;
    const std::string desc = description;
    const char* className = FindValue(m_vivu, "Classname", op, "classname", "module classname", name);
    if (!className)
        return 0;
    const std::string cls = className;

    // The packed file: its name, and in the full form its CRC and size.
    std::string packedName;
    bool havePacked = false;
    // -1 means that no packed size is known. WriteModule tests for it and then leaves out the
    // PackedFile item.
    long packedSize = -1;
    uint32_t packedCRC = 0;
    if (fullForm) {
        // The item is optional in the full form: without it the module gets a null packed name and
        // the size -1. Values 1, 3 and 5 are the name, CRC and size, each behind a flag, as
        // WriteModule lays them out.
        if (m_vivu.FindItem("PackedFile")) {
            const char* nameText = m_vivu.GetString(1);
            if (!nameText)
                return xErrorf("CFVModuleHandler::ReadModuleList [reading PackedFile]: PackedFileName string is invalid "
                               "(module: %s)",
                               name.c_str());
            if (!ParseU32(m_vivu.GetString(3), packedCRC))
                return xErrorf("CFVModuleHandler::ReadModuleList [reading PackedFile]: NormCRC string is invalid "
                               "(module: %s)",
                               name.c_str());
            uint32_t size = 0;
            // The size ends up in a long, which has 32 bits on Windows, and -1 is taken for
            // "unknown". 2147483647 is the largest size accepted; 4294967295 would pass ParseU32
            // but turn into -1 in the cast.
            if (!ParseU32(m_vivu.GetString(5), size) || size > INT32_MAX)
                return xErrorf("CFVModuleHandler::ReadModuleList [reading PackedFile]: NormFileSize string is invalid "
                               "(module: %s)",
                               name.c_str());
            packedName = nameText;
            havePacked = true;
            packedSize = static_cast<long>(size);
        }
    } else if (m_vivu.FindItem("PackedFileName")) {
        const char* nameText = m_vivu.GetString(0);
        if (!nameText)
            return xErrorf("%s: PackedFileName string is invalid (module: %s)", op.c_str(), name.c_str());
        packedName = nameText;
        havePacked = true;
    } else {
        // Without a PackedFileName the name is derived from the module name: "Base Files" gives
        // "modules/Base_Files.zpk". Spaces are replaced only here; a name given in the list is
        // kept as written.
        packedName = "modules/" + name + ".zpk";
        for (char& c : packedName)
            if (c == ' ')
                c = '_';
        havePacked = true;
    }
    // One check serves all three sources of the name. The derived one needs it too, since it
    // contains the module name from the file.
    if (havePacked
        && !FVersion_CheckSafeName(op.c_str(), "PackedFileName", packedName.c_str(), ModuleContext(name.c_str()).c_str()))
        return 0;

    const long mode = ReadMode(m_vivu, op, name, "Mode");
    if (!mode)
        return 0;
    const char* flagText = FindValue(m_vivu, "MustDownload", op, "MustDownload", "module download flag", name);
    if (!flagText)
        return 0;
    long mustDownload = 0;
    // Besides the words that WriteModule writes, 1 and 0 are accepted. Any other text is an error
    // and is not taken as FALSE.
    if (Is(flagText, "TRUE") || Is(flagText, "1"))
        mustDownload = 1;
    else if (!Is(flagText, "FALSE") && !Is(flagText, "0"))
        return xErrorf("%s: MustDownload for this module is invalid (module: %s)", op.c_str(), name.c_str());

    CFVModule* module = nullptr;
    // Names that fold to the same text count as one module. Testing before CreateModule keeps the
    // second one out of the lists.
    if (byName.count(FVersion_FoldName(name.c_str())))
        return xErrorf("CFVModuleHandler::AddModule:Unable to add module, modulename already exists (moduleName:%s "
                       "moduleMode:%ld forcedFlag:%ld)",
                       name.c_str(), mode, mustDownload);
    if (!CreateModule(name.c_str(), desc.c_str(), cls.c_str(), havePacked ? packedName.c_str() : nullptr, packedSize,
                      packedCRC, mode, mustDownload, &module))
        return 0;
    // The index only borrows the pointer; the handler's lists own the module through smart
    // pointers, so it stays valid while they grow. The index ends with the ReadModules call.
    byName[FVersion_FoldName(name.c_str())] = module;
    return 1;
}

// Second pass for one chunk: adds its File and IndFile entries to the module that ReadModuleHeader
// registered under the same folded name.
long CFVModuleHandler::ReadModuleFiles(const std::string& name, long fullForm, TModuleIndex& byName)
{
    const std::string op = std::string(kRead) + " [adding files]";

    const long mode = ReadMode(m_vivu, op, name, "Type");
    if (!mode)
        return 0;
    const bool indirect = mode == CFVModule::kModeIndirect;

    const auto found = byName.find(FVersion_FoldName(name.c_str()));
    if (found == byName.end())
        return xErrorf("CFVModuleHandler::AddNormalFile:No module with the name %s was found (filename: %s)",
                       name.c_str(), "");
    CFVModule* module = found->second;
    // The names this module already holds, folded: the duplicate checks of
    // AddNormalFile and AddIndirectFile without a walk per entry.
    std::unordered_set<std::string> normNames;
    std::unordered_set<std::string> packedNames;
    std::unordered_set<std::string> indNames;
    const std::string context = ModuleContext(name.c_str());

    // ReadMode has left the Mode item current, so the walk has to start again from the first item.
    // Header items match neither keyword and are skipped.
    for (long more = m_vivu.FirstItem(); more; more = m_vivu.NextItem(0)) {
        const char* keyword = m_vivu.GetKeyword();
        if (Is(keyword, "File")) {
            // These defaults describe a short form entry: a normal name and nothing else. In the
            // full form all six flags are overwritten from the item.
            long haveNorm = 1, haveNormCRC = 0, haveNormSize = 0, havePacked = 0, havePackedCRC = 0,
                 havePackedSize = 0;
            uint32_t normCRC = 0, normSize = 0, packedCRC = 0, packedSize = 0;
            const char* normName = nullptr;
            const char* packedName = nullptr;
            if (fullForm) {
                const char* fileOp = "CFVModuleHandler::ReadModuleList [adding files:File]";
                // A full entry holds six pairs, the flag at the even index and its value after it:
                // 0/1 normal name, 2/3 its CRC, 4/5 its size, 6/7 packed name, 8/9 its CRC, 10/11
                // its size. The four numbers must parse even where their flag is FALSE, so such an
                // entry carries 0.
                if (!ParseU32(m_vivu.GetString(3), normCRC))
                    return xErrorf("%s: NormCRC string is invalid (module: %s)", fileOp, name.c_str());
                if (!ParseU32(m_vivu.GetString(5), normSize))
                    return xErrorf("%s: NormFileSize string is invalid (module: %s)", fileOp, name.c_str());
                if (!ParseU32(m_vivu.GetString(9), packedCRC))
                    return xErrorf("%s: PackedCRC string is invalid (module: %s)", fileOp, name.c_str());
                if (!ParseU32(m_vivu.GetString(11), packedSize))
                    return xErrorf("%s: PackedFileSize string is invalid (module: %s)", fileOp, name.c_str());
                // Tests only that the values exist; the order decides which one is reported first.
                // If values 1 and 4 are both missing, the message names HaveNormFileSize.
                static constexpr struct {
                    long index;
                    const char* field;
                } kPresent[] = {{0, "HaveNormName"},   {4, "HaveNormFileSize"},   {1, "NormName"},
                                {2, "HaveNormCRC"},    {6, "HavePackedName"},     {10, "HavePackedFileSize"},
                                {7, "PackedName"},     {8, "HavePackedCRC"}};
                for (const auto& p : kPresent)
                    if (!m_vivu.GetString(p.index))
                        return xErrorf("%s: %s string is invalid (module: %s)", fileOp, p.field, name.c_str());
                struct {
                    long index;
                    const char* field;
                    long* flag;
                } flags[] = {{0, "HaveNormName", &haveNorm},          {2, "HaveNormCRC", &haveNormCRC},
                             {4, "HaveNormFileSize", &haveNormSize},  {6, "HavePackedName", &havePacked},
                             {8, "HavePackedCRC", &havePackedCRC},    {10, "HavePackedFileSize", &havePackedSize}};
                for (const auto& f : flags)
                    if (!ParseTrueFalse(m_vivu.GetString(f.index), *f.flag))
                        return xErrorf("%s: %s string is invalid (module: %s)", fileOp, f.field, name.c_str());
                normName = m_vivu.GetString(1);
                packedName = m_vivu.GetString(7);
                if (haveNorm != 1 && havePacked != 1)
                    return xErrorf("CFVModuleHandler::AddNormalFile:Must specify normalname or packedname "
                                   "(moduleName: %s)",
                                   name.c_str());
                // A name is checked only when its flag is TRUE, because WriteModule writes an
                // empty string for an absent one.
                if (haveNorm == 1 && !FVersion_CheckSafeName(fileOp, "NormName", normName, context.c_str()))
                    return 0;
                if (havePacked == 1 && !FVersion_CheckSafeName(fileOp, "PackedName", packedName, context.c_str()))
                    return 0;
            } else {
                normName = m_vivu.GetString(0);
                if (!normName)
                    return xErrorf("CFVModuleHandler::ReadModuleList [adding files:File]: FileName string is invalid "
                                   "(module: %s)",
                                   name.c_str());
                if (!FVersion_CheckSafeName("CFVModuleHandler::ReadModuleList [adding files:File]", "FileName",
                                            normName, context.c_str()))
                    return 0;
            }
            // The insert both tests and records the name; second is false when the folded name is
            // already there. Normal and packed names have separate sets, so one text may occur
            // once in each.
            if (haveNorm == 1 && !normNames.insert(FVersion_FoldName(normName)).second)
                return xErrorf("CFVModuleHandler::AddNormalFile:File already exists (>normalname< filename: %s "
                               "modulename: %s)",
                               normName, name.c_str());
            if (havePacked == 1 && !packedNames.insert(FVersion_FoldName(packedName)).second)
                return xErrorf("CFVModuleHandler::AddNormalFile:File already exists (>packedname< filename: %s "
                               "modulename: %s)",
                               packedName, name.c_str());
            if (!AppendNormalFile(module, haveNorm, normName, haveNormCRC, normCRC, haveNormSize, normSize, havePacked,
                                  packedName, havePackedCRC, packedCRC, havePackedSize, packedSize))
                return 0;
        } else if (Is(keyword, "IndFile")) {
            const char* indOp = "CFVModuleHandler::ReadModuleList [adding files:IndFile]";
            if (indirect)
                return xErrorf("%s: A module marked as a indirect module contains indirect files, and this is not "
                               "permitted (module: %s)",
                               indOp, name.c_str());
            const char* fileName = m_vivu.GetString(0);
            if (!fileName)
                return xErrorf("%s: FileName string is invalid (module: %s)", indOp, name.c_str());
            if (!FVersion_CheckSafeName(indOp, "FileName", fileName, context.c_str()))
                return 0;
            if (!indNames.insert(FVersion_FoldName(fileName)).second)
                return xErrorf("CFVModuleHandler::AddIndirectFile:File already exists (modulename: %s filename: %s)",
                               name.c_str(), fileName);
            // The entry is handed over to the module, which owns it from here on.
            auto indFile = std::make_unique<CFVIndFile>();
            indFile->SetFileName(fileName);
            module->m_indFiles.push_back(std::move(indFile));
        }
    }
    return 1;
}
