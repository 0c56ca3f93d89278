/*
 * Runs an install job as a state machine. Each Ticker call performs one Step: archives are copied
 * from the folder of the logged install source or else downloaded, then unpacked, and finally the
 * modules marked for removal are deleted. The pipeline, late and delete lists own copies of the
 * modules handed in, and a module added once unpacking has begun waits in the late list for the
 * next round. Each archive goes through a CStagedModule, whose Unpack must succeed before Swap may
 * touch the working folder. Outcomes go to modstatus.lst, and a removal also rewrites filemap.lst.
 */
#include "KInstaller.h"

#include <cstring>
#include <filesystem>
#include <set>

#include "InstallerSettings.h"
#include "KDownLoad.h"
#include "KException.h"
#include "common/versions/CFVModule.h"
#include "common/versions/CFVModuleHandler.h"
#include "common/versions/CFVNormFile.h"
#include "common/versions/FVersionNames.h"
#include "corekit/CArchive.h"
#include "corekit/CKCBL.h"
#include "corekit/CLzss.h"
#include "corekit/ansi/CFile.h"
#include "corekit/ansi/xFileName.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/xCrc.h"
#include "corekit/xHandler.h"
#include "functions.h"
#include "modstatus.h"

namespace {

// Set only at the end of the constructor and cleared by the destructor, so a second KInstaller can
// be made only after the first is gone.
KInstaller* s_instance = nullptr;
// The pipeline that is unpacking: the archive's progress callback counts its
// bytes there.
KInstaller* s_unpacking = nullptr;

// Throws KException with the caller's text when there is no module. The result stays in a
// unique_ptr until a list takes it over, so an exception in between does not leak it.
std::unique_ptr<GamestxtCFVModule> Copy(const GamestxtCFVModule* module, const char* failure)
{
    if (!module)
        throw KException(failure);
    return std::make_unique<GamestxtCFVModule>(*module);
}

bool FileExists(const std::string& path)
{
    return xFileExists(path.c_str()) != 0;
}

// The module's status as modstatus.lst has it, without adding an item: -1
// when the list does not name the module.
long ReadStatus(CKCBL& vivu, const char* name)
{
    // Goes back to the main chunk first, because the search moves the list's current item and an
    // earlier search may have left it anywhere.
    vivu.MainChunk();
    for (long more = vivu.FirstItem(); more; more = vivu.NextItem(0)) {
        const char* keyword = vivu.GetKeyword();
        const char* itemName = vivu.GetString(0);
        long status = 0;
        // A matching item whose second value cannot be read as a number is passed over, so it ends
        // as -1 just like a missing one. DeleteModuleFiles depends on -1 and 0 being different.
        if (keyword && std::strcmp(keyword, "modstatus") == 0 && itemName && name && std::strcmp(itemName, name) == 0
            && vivu.GetLong(1, &status))
            return status;
    }
    return -1;
}

namespace fs = std::filesystem;

// Where a module's archive is unpacked before any of it goes in place, and
// where the files it replaces wait until all of it is in place.
constexpr const char* kStageFolder = "install.stage";

// A file name as the module list and the archive may spell it: '/' for '\\'
// and the letters folded (the folder's names are found without regard to
// case).
std::string FoldName(std::string name)
{
    // "Maps\A.DAT" becomes "maps/a.dat". Only the ASCII letters A to Z are folded; other bytes
    // stay as they are, so both sides of a comparison must pass through here.
    for (char& c : name) {
        if (c == '\\')
            c = '/';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

// A staged module: every file of its archive unpacked apart, checked against
// the module's list, then moved in place as a whole; the files it replaced
// are kept aside until all of it is in place, and put back when a move
// fails, so that the working folder holds the old set or the new one.
class CStagedModule {
public:
    // For folder "games" and module "chess" the two paths are "games/install.stage/chess.new" and
    // "games/install.stage/chess.old". Both lie under the working folder, so Swap can move files
    // by renaming them. Whatever an interrupted run left there is removed first, or its files
    // would be taken for part of this archive.
    CStagedModule(const std::string& folder, const std::string& module)
        : m_folder(folder)
        , m_stage(fs::path(folder) / kStageFolder / (module + ".new"))
        , m_old(fs::path(folder) / kStageFolder / (module + ".old"))
        , m_module(module)
    {
        std::error_code ec;
        fs::remove_all(m_stage, ec);
        fs::remove_all(m_old, ec);
    }
    // Runs after success and failure alike: the old files set aside by a completed Swap are
    // dropped here, as is anything still staged. The error codes are ignored because a destructor
    // must not throw.
    ~CStagedModule()
    {
        std::error_code ec;
        fs::remove_all(m_stage, ec);
        fs::remove_all(m_old, ec);
        // The stage folder goes when no other module is in it.
        fs::remove(m_stage.parent_path(), ec);
    }

    // Unpacks the archive into the stage; every file must be one of `listed`
    // (folded names). False with the reason in `why`.
    bool Unpack(CArchive& archive, const std::string& packed, const std::set<std::string>& listed, std::string* why)
    {
        // Up to the end of this method only the stage folder is written to, so every return of
        // false leaves the installed files as they were.
        if (!archive.ExtractArchive(packed.c_str(), m_stage.string().c_str(), 0)) {
            *why = "its archive could not be unpacked";
            return false;
        }
        std::error_code ec;
        for (fs::recursive_directory_iterator it(m_stage, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->is_directory(ec))
                continue;
            // The path relative to the stage, with '/' as separator, is the form in which Swap
            // later joins it to the working folder. Its spelling is kept; folding serves only the
            // lookup.
            const std::string name = it->path().lexically_relative(m_stage).generic_string();
            if (!listed.count(FoldName(name))) {
                *why = "its archive holds \"" + name + "\", which is no file of " + m_module
                    + "; nothing of it was installed";
                return false;
            }
            m_files.push_back(name);
        }
        // An error also ends the loop above, so it has to be told apart from a normal end;
        // otherwise a partly read stage would be installed as if complete.
        if (ec) {
            *why = "its unpacked files could not be read";
            return false;
        }
        // Tries to open each existing target for writing before anything is moved, so a file that
        // cannot be written stops the module here and Swap has nothing to undo. A target that does
        // not exist yet passes.
        for (const std::string& name : m_files) {
            const std::string target = xResolveFileName((m_folder + "/" + name).c_str());
            std::error_code exists;
            CFile probe;
            if (fs::exists(target, exists) && !probe.Open(target.c_str(), kFileReadWrite)) {
                *why = "\"" + name + "\" cannot be written; nothing of it was installed";
                return false;
            }
        }
        return true;
    }

    // Moves every staged file in place; on a failure puts the old files
    // back. False with the reason in `why`.
    bool Swap(std::string* why)
    {
        // An empty second path means the target did not exist before, so undoing it is a plain
        // removal.
        std::vector<std::pair<fs::path, fs::path>> done; // (target, its old file or empty)
        for (const std::string& name : m_files) {
            const fs::path target = xResolveFileName((m_folder + "/" + name).c_str());
            std::error_code ec;
            fs::path kept;
            if (fs::exists(target, ec)) {
                kept = m_old / name;
                fs::create_directories(kept.parent_path(), ec);
                // If this rename fails the target is still where it was and is not yet in `done`,
                // so Undo handles only the files before it.
                fs::rename(target, kept, ec);
                if (ec) {
                    Undo(done);
                    *why = "\"" + name + "\" could not be replaced; nothing of it was installed";
                    return false;
                }
            }
            // Recorded before the new file is moved in. By now the old file is already set aside,
            // and if the next rename fails Undo must bring this one back too.
            done.emplace_back(target, kept);
            fs::create_directories(target.parent_path(), ec);
            fs::rename(m_stage / name, target, ec);
            if (ec) {
                Undo(done);
                *why = "\"" + name + "\" could not be put in place; nothing of it was installed";
                return false;
            }
        }
        return true;
    }

private:
    static void Undo(const std::vector<std::pair<fs::path, fs::path>>& done)
    {
        // Goes backwards over the moves. If the second of files a and b fails to go in place, b's
        // old file returns first, then a's new file is removed and its old one returns. Removing a
        // target that was never filled does nothing, and the ignored error lets the remaining
        // entries be handled.
        for (auto it = done.rbegin(); it != done.rend(); ++it) {
            std::error_code ec;
            fs::remove(it->first, ec);
            if (!it->second.empty())
                fs::rename(it->second, it->first, ec);
        }
    }

    std::string m_folder;
    fs::path m_stage;
    fs::path m_old;
    std::string m_module;
    std::vector<std::string> m_files;
};

// The files the module's list names for it, folded.
std::set<std::string> ListedFiles(const CFVModule* module)
{
    // A null module gives an empty set, which makes CStagedModule::Unpack refuse every file of the
    // archive.
    std::set<std::string> names;
    for (long f = 0; module && f < module->GetNumNormFiles(); ++f) {
        const CFVNormFile* file = module->GetNormFile(f);
        if (file && file->HaveNormName() && file->GetNormName())
            names.insert(FoldName(file->GetNormName()));
    }
    return names;
}

} // namespace

// Turns a KDownLoad result code into the text Step throws. Several codes share one text, and a
// code without a text gives null, on which Step ends the round with 0 instead of an exception.
const char* InstallerDownloadFailure(long code)
{
    switch (code) {
    case 1:
        return "Wrong internal state";
    case 2:
    case 4:
    case 7:
        return "Unable to connect to ftp server";
    case 3:
        return "Unable to logon to ftp server";
    case 5:
        return "Unable to set login on ftp server";
    case 6:
        return "Unable to set password on ftp server";
    case 8:
        return "Unable to get file.Downloading was aborted!";
    case 9:
        return "Error when downloading";
    case 10:
        return "Incorrect checksum when downloading";
    default:
        return nullptr;
    }
}

KInstaller::KInstaller(CFVModuleHandler* modules, uint32_t settings)
    : m_modules(modules)
    , m_settings(settings)
{
    if (s_instance)
        throw KException("KInstaller::KInstaller Only one instance of this class is allowed!");
    // Created before the instance is registered: if this throws, the destructor does not run, and
    // s_instance would otherwise stay set and block later attempts.
    m_download = std::make_unique<KDownLoad>(modules);
    s_instance = this;
}

KInstaller::~KInstaller()
{
    ClearLists();
    m_download.reset();
    // Unpack normally resets this pointer itself; it can still be set here if an exception left
    // Unpack early.
    if (s_unpacking == this)
        s_unpacking = nullptr;
    s_instance = nullptr;
}

void KInstaller::ClearLists()
{
    // The lists own their modules, so Yes frees the copies along with the entries.
    m_late.RemoveAll(EArrayDelete::Yes);
    m_pipeline.RemoveAll(EArrayDelete::Yes);
    m_delete.RemoveAll(EArrayDelete::Yes);
}

long KInstaller::AddDownloadItem(const SFVersionDownloadItem* entry)
{
    if (!entry)
        throw KException("KInstaller::AddDownloadItem Not enough memory to add item");
    // Items are expanded at the start of unpacking, so one that arrives after the download state
    // is refused with 0 rather than queued.
    if (m_state > kDownload)
        return 0;
    // The copy keeps texts of its own: the caller's item may go first.
    SFVersionDownloadItem copy = *entry;
    auto keep = [this](const char* text) -> const char* {
        if (!text)
            return nullptr;
        // Each text is a string on the heap of its own, so the pointer from c_str() stays valid
        // when m_entryTexts grows. Strings held directly in the vector could move their characters
        // on growth.
        m_entryTexts.push_back(std::make_unique<std::string>(text));
        return m_entryTexts.back()->c_str();
    };
    copy.fileName = keep(entry->fileName);
    copy.packedName = keep(entry->packedName);
    if (!(m_settings & kSettingDisableDownload) && m_download)
        m_download->AddDownloadItem(&copy);
    m_entries.push_back(copy);
    return 1;
}

void KInstaller::QueueModuleFile(const GamestxtCFVModule& module)
{
    if (!(m_settings & kSettingDisableDownload) && m_download)
        m_download->AddDownloadItem(module.GetModName());
}

void KInstaller::AddDownloadModule(const GamestxtCFVModule* module)
{
    auto copy = Copy(module, "KInstaller::AddDownloadModule Not enough memory to add item");
    // Until unpacking starts the module can still join the running round. After that Unpack is
    // emptying the pipeline, so the module waits in m_late until Step is idle again.
    if (m_state < kUnpack) {
        QueueModuleFile(*copy);
        m_pipeline.Append(copy.release());
    } else {
        m_late.Append(copy.release());
    }
}

long KInstaller::AddDeleteModule(const GamestxtCFVModule* module)
{
    m_delete.Append(Copy(module, "KInstaller::AddDeleteModule Not enough memory to add item").release());
    return 1;
}

void KInstaller::AbortAll()
{
    if (m_download)
        m_download->Abort();
    ClearLists();
}

uint64_t KInstaller::GetTotalBytes() const
{
    return m_download ? m_download->GetTotalBytes() : 0;
}

uint64_t KInstaller::GetBytesDone() const
{
    // While unpacking, the progress comes from the bytes UnpackProgress has counted; in the other
    // states it is the download's figure.
    if (m_state == kUnpack)
        return m_bytesUnpacked;
    return m_download ? m_download->GetBytesDone() : 0;
}

uint64_t KInstaller::GetSpeed() const
{
    return m_download ? m_download->GetSpeed() : 0;
}

long KInstaller::Ticker()
{
    // An exception ends the whole round: the lists are emptied and the state returns to idle
    // before it is passed on, so the next call does not run into the same failed step.
    try {
        return Step();
    } catch (...) {
        ClearLists();
        m_entries.clear();
        m_state = kIdle;
        throw;
    }
}

// Returns 1 while there is more to do and 0 when idle with empty lists, when the user quits during
// unpacking, or when a download ends with a code that has no text. A round with modules passes
// through the states in order; one with removals alone goes straight from idle to kDelete.
long KInstaller::Step()
{
    switch (m_state) {
    case kIdle:
        for (GamestxtCFVModule* late : m_late)
            m_pipeline.Append(late);
        // The pointers now belong to the pipeline, so they are dropped here without being freed;
        // Yes would leave the pipeline with dangling pointers.
        m_late.RemoveAll(EArrayDelete::No);
        if (!m_pipeline.IsEmpty())
            m_state = kFromCd;
        else if (!m_delete.IsEmpty())
            m_state = kDelete;
        else
            return 0;
        return 1;
    case kFromCd:
        // Copying counts only if it covered the whole pipeline. With three modules a result of 3
        // goes on to unpacking, and anything else sends all three to the download queue.
        if (!(m_settings & kSettingDisableInstallFromCd) && !m_pipeline.IsEmpty()
            && GetModulesFromCD() == static_cast<long>(m_pipeline.GetCount()))
            m_state = kUnpack;
        else
            m_state = kQueue;
        return 1;
    case kQueue:
        if ((m_settings & kSettingDisableDownload) || !m_download) {
            m_state = kDownload;
            return 1;
        }
        if (m_pipeline.IsEmpty())
            return 1;
        // Modules taken over from m_late were not queued when they were added, so this is where
        // they reach the downloader.
        for (GamestxtCFVModule* module : m_pipeline)
            QueueModuleFile(*module);
        m_state = kDownload;
        return 1;
    case kDownload: {
        if (!m_download)
            throw KException("Wrong internal state");
        m_download->Ticker();
        m_download->Ticker();
        const long state = m_download->GetState();
        if (state != KDownLoad::kStopped && state != KDownLoad::kDone)
            return 1;
        // The downloader has stopped, but only kResultNone means success. Any other result drops
        // the whole round, removals included, before the error is raised.
        const long code = m_download->GetResult();
        if (code == KDownLoad::kResultNone) {
            m_state = kUnpack;
            return 1;
        }
        ClearLists();
        m_entries.clear();
        m_state = kIdle;
        if (const char* text = InstallerDownloadFailure(code))
            throw KException(text);
        return 0;
    }
    case kUnpack:
        {
            CLzss lzss;
            // Single download items are expanded straight to their final names, outside the
            // staging used for modules. The packed file is deleted only once Expand has succeeded,
            // and an entry with a missing or refused name is skipped.
            for (const SFVersionDownloadItem& entry : m_entries) {
                if (!entry.packedName || !entry.fileName || !FVersion_IsSafeName(entry.packedName)
                    || !FVersion_IsSafeName(entry.fileName))
                    continue;
                const std::string packed = InstallerPath(entry.packedName);
                if (lzss.Expand(packed.c_str(), InstallerPath(entry.fileName).c_str()))
                    xFileDelete(packed.c_str());
            }
            m_entries.clear();
        }
        Unpack();
        // Unpack moves the state to kDelete when it finishes, so an unchanged state means it
        // returned early. The modules not yet handled stay in the pipeline and the next Ticker
        // call goes on with them.
        if (m_state == kUnpack)
            return 0; // the player quit while unpacking
        [[fallthrough]];
    case kDelete: {
        if (!m_delete.IsEmpty())
            DeleteModuleFiles();
        m_pipeline.RemoveAll(EArrayDelete::Yes);
        m_delete.RemoveAll(EArrayDelete::Yes);
        m_state = kIdle;
        // Unpacking failures are reported only now, so one bad archive does not hold up the other
        // modules or the removals. The names are cleared before the throw so that a later round
        // does not report them again.
        if (!m_unpackFailures.empty()) {
            std::string text = "These games could not be unpacked:";
            for (const std::string& name : m_unpackFailures)
                text += " " + name;
            m_unpackFailures.clear();
            throw KException(text);
        }
        return 1;
    }
    default:
        throw KException("Wrong internal state");
    }
}

// A static function, so it reaches the installer through s_unpacking. The size of the entry header
// is added to each positive count, so headers are part of the progress too; xHandler runs on each
// call, even when nothing is counted.
void KInstaller::UnpackProgress(long done, long, long)
{
    if (s_unpacking && done > 0)
        s_unpacking->m_bytesUnpacked += static_cast<uint64_t>(done) + CArchive::kEntryHeaderSize;
    xHandler();
}

void KInstaller::Unpack()
{
    m_bytesUnpacked = 0;
    CKCBL status;
    const bool haveStatus = LoadModStatus(&status) != 0;
    while (!m_pipeline.IsEmpty()) {
        if (xDoUserWantToQuit())
            return;
        // Always takes the first module and removes it at the end of the turn, whether it
        // succeeded or not, so the loop ends and a quit leaves exactly the untouched modules.
        GamestxtCFVModule* module = m_pipeline.GetAt(0);
        const char* name = module->GetModName();
        const char* packedName = nullptr;
        const CFVModule* listed = nullptr;
        // FindModule makes the module current in the handler, and the two calls below read from
        // that current module, so no other search may come between them.
        if (m_modules && name && m_modules->FindModule(name)) {
            packedName = m_modules->CurrModule_GetPackedFileName();
            listed = m_modules->GetCurrModule();
        }
        // A module's archive may write only the files its list names, and
        // the module is replaced whole or not at all: unpacked apart first,
        // then moved in place.
        bool extracted = false;
        std::string why;
        if (packedName && FVersion_IsSafeName(packedName)) {
            CArchive archive;
            archive.SetCallback(UnpackProgress, 0);
            s_unpacking = this;
            const std::string packed = InstallerPath(packedName);
            CStagedModule staged(InstallerFolder(), name);
            // Swap runs only if Unpack returned true; `why` holds the reason of whichever of the
            // two failed. The packed archive is deleted only after both have succeeded.
            extracted = staged.Unpack(archive, packed, ListedFiles(listed), &why) && staged.Swap(&why);
            s_unpacking = nullptr;
            if (extracted)
                xFileDelete(packed.c_str());
        }
        if (extracted && haveStatus) {
            GetModStatus(&status, name);
            if (!SetModStatus(&status, name, 1))
                m_unpackFailures.push_back(std::string(name) + " (modstatus.lst could not be saved)");
        } else if (!extracted) {
            // Unpack's reason is put in brackets, so Step's text can read "These games could not
            // be unpacked: chess (its archive could not be unpacked)". Without a usable packed
            // name no reason was set and the name stands alone.
            m_unpackFailures.push_back(std::string(name ? name : "?") + (why.empty() ? "" : " (" + why + ")"));
        }
        // Comes last because `name` was obtained from this module, which is freed here.
        m_pipeline.Remove(module, EArrayDelete::Yes);
    }
    m_state = kDelete;
}

// Copies the packed archives from the folder of the source named in the install log. Returns the
// number copied, or 0 as soon as one module cannot be supplied, even if earlier ones were already
// copied; Step then downloads the whole pipeline.
long KInstaller::GetModulesFromCD()
{
    InstalLog log;
    if (!log.Open(InstallerPath(kInstallLogFile).c_str()))
        return 0;
    const std::string& text = log.GetText();
    const size_t at = text.find(kLogKeySource);
    if (at == std::string::npos)
        return 0;
    size_t end = text.find('\n', at);
    if (end == std::string::npos)
        end = text.size();
    // Takes the rest of the line after the key. A '\r' left by a Windows line ending is cut off,
    // since it would otherwise become part of the path.
    std::string source = text.substr(at + std::strlen(kLogKeySource), end - at - std::strlen(kLogKeySource));
    if (!source.empty() && source.back() == '\r')
        source.pop_back();
    if (source.empty() || !FileExists(source))
        return 0;
    const size_t slash = source.find_last_of("/\\");
    // A source of "D:/setup/install.exe" gives the folder "D:/setup", and a packed name
    // "chess.pak" is then looked for as "D:/setup/chess.pak".
    const std::string folder = slash == std::string::npos || slash == 0 ? std::string() : source.substr(0, slash);
    long copied = 0;
    for (GamestxtCFVModule* module : m_pipeline) {
        if (xDoUserWantToQuit())
            return 0;
        if (!m_modules || !m_modules->FindModule(module->GetModName()))
            throw KException("KInstaller::GetModulesFromCD() We could not find the module in the filemap\n");
        const char* packedName = m_modules->CurrModule_GetPackedFileName();
        const uint32_t wanted = m_modules->CurrModule_GetPackedFileCRC();
        if (!packedName || !FVersion_IsSafeName(packedName))
            return 0;
        const std::string from = folder + "/" + packedName;
        xHandler();
        uint32_t crc = 0;
        // The checksum of the source file must match the one in the module list before anything is
        // copied, so an outdated or damaged archive on the medium leads to a download instead.
        if (!FileExists(from) || !xCalcFileCrc(from.c_str(), &crc, kCrcPolynomial) || crc != wanted)
            return 0;
        xHandler();
        if (!xCopyFile(InstallerPath(packedName).c_str(), from.c_str()))
            return 0;
        ++copied;
    }
    return copied;
}

long KInstaller::DeleteModuleFiles()
{
    const std::string mapFile = InstallerPath("filemap.lst");
    if (!FileExists(mapFile))
        return 0;
    // The map is written back to this same file at the end, which a read-only attribute would
    // prevent.
    xRemoveReadOnly(mapFile.c_str());
    CFVModuleHandler map;
    if (!map.ReadModuleList(mapFile.c_str(), 1))
        return 0;
    CKCBL status;
    const bool haveStatus = LoadModStatus(&status) != 0;

    // The files that stay: every file of a module that is not being removed
    // and not known as uninstalled.
    std::set<std::string> removed;
    for (GamestxtCFVModule* module : m_delete)
        if (module->GetModName())
            removed.insert(module->GetModName());
    std::set<std::string> kept;
    for (long i = 0; i < map.GetNumNormalModules(); ++i) {
        const CFVModule* module = map.GetNormalModule(i);
        const char* name = module ? module->GetModName() : nullptr;
        // Only a recorded status of 0 counts as uninstalled. A module that modstatus.lst does not
        // name gives -1, so its files are kept, as are those of all modules when the list could
        // not be loaded.
        if (!name || removed.count(name) || (haveStatus && ReadStatus(status, name) == 0))
            continue;
        for (long f = 0; f < module->GetNumNormFiles(); ++f) {
            const CFVNormFile* file = module->GetNormFile(f);
            if (file && file->HaveNormName() && file->GetNormName())
                kept.insert(file->GetNormName());
        }
    }

    for (GamestxtCFVModule* module : m_delete) {
        xHandler();
        if (xDoUserWantToQuit())
            return 0;
        const char* name = module->GetModName();
        // A module the map does not know has no file list to work from, so only its status is set
        // to 0.
        if (!name || !map.FindModule(name)) {
            if (haveStatus && name) {
                GetModStatus(&status, name);
                SetModStatus(&status, name, 0);
            }
            continue;
        }
        // The names are copied first because RemoveNormalFile below changes the very list they
        // come from.
        std::vector<std::string> names;
        const CFVModule* entry = map.GetCurrModule();
        for (long f = 0; f < entry->GetNumNormFiles(); ++f) {
            const CFVNormFile* file = entry->GetNormFile(f);
            if (file && file->HaveNormName() && file->GetNormName())
                names.push_back(file->GetNormName());
        }
        for (const std::string& file : names) {
            // A file leaves the disk only if the module's delete flag is set and no remaining
            // module lists it. If two modules share "cards.dll" and one is removed, the file
            // stays, but the map entry under the removed module still goes.
            if (module->GetDeleteFlag() && !kept.count(file) && FVersion_IsSafeName(file.c_str())) {
                const std::string path = InstallerPath(file.c_str());
                if (FileExists(path)) {
                    xRemoveReadOnly(path.c_str());
                    xFileDelete(path.c_str());
                }
            }
            map.RemoveNormalFile(name, 1, file.c_str(), 0, nullptr);
        }
    }
    if (!map.WriteModuleList(mapFile.c_str(), 1))
        throw KException("KInstaller::DeleteModuleFiles() Error when saving filemap\n");
    // The statuses are set only after the map has been saved; if saving throws, the modules found
    // in the map keep their previous status.
    if (haveStatus) {
        for (GamestxtCFVModule* module : m_delete) {
            if (!module->GetModName())
                continue;
            GetModStatus(&status, module->GetModName());
            SetModStatus(&status, module->GetModName(), 0);
        }
    }
    return 1;
}
