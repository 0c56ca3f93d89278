/*
 * Stores options in nested chunks and finds them by numeric id. m_resNames turns the id into a
 * keyword, FindOption searches the levels and leaves the hit as the current item, and the getters
 * and setters work on that item before going back to the main chunk. Load has to come first
 * because it supplies the names; without them FindOption fails for every id. Changes stay in
 * memory until Save.
 */
#include "common/options/COptions.h"

#include <cstdio>
#include <filesystem>

#include "common/options/CResNames.h"
#include "corekit/ansi/xFileName.h"
#include "corekit/gui/CDialog.h"
#include "corekit/xErrorf.h"

namespace {

constexpr const char* kUserChunk = "User";
constexpr const char* kGlobalChunk = "Global";
constexpr const char* kTempSuffix = ".tmp";
constexpr const char* kDamagedSuffix = ".bad";

// Null becomes an empty text, and a 120-character name keeps its first 99. Chunks are both created
// and searched with the cut name, so the two agree.
std::string Cut(const char* text)
{
    std::string s(text ? text : "");
    if (s.size() > COptions::kMaxName)
        s.resize(COptions::kMaxName);
    return s;
}

} // namespace

// --- loading and saving -----------------------------------------------------------------

long COptions::ReadFile()
{
    // Emptied first, so that options from an earlier load do not linger when the file is missing.
    Free();
    const std::string path = xResolveFileName(m_fileName.c_str());
    // The overloads taking this report file system errors through it instead of throwing.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        if (glb)
            glb->error.Clear();
        return 1;
    }
    if (!CKCBL::Load(m_fileName.c_str())) {
        // A damaged file: the store starts empty, and the file is kept aside so
        // that the next Save does not destroy what it still holds.
        Free();
        std::filesystem::copy_file(path, path + kDamagedSuffix, std::filesystem::copy_options::overwrite_existing, ec);
    }
    if (glb)
        glb->error.Clear();
    return 1;
}

long COptions::Load(CResNames* resNames, const char* module, const char* user)
{
    if (!resNames)
        return xErrorf("%s", "COptions::Load: no resource data");
    // The order matters: ReadFile frees the store, so chunks and defaults can be added only
    // afterwards, and both steps need the names kept in between.
    ReadFile();
    m_resNames = resNames;
    m_module = Cut(module);
    m_user = Cut(user);
    // Null means no user, which closes the user and module levels; an empty name is still a user
    // with a chunk of its own.
    m_hasUser = user != nullptr;
    if (m_hasUser && !EnsureUserChunks())
        return 0;

    // The results are ignored because 0 also means that the option exists already, in which case
    // the loaded value stays.
    SetDefaultLong(kOptionScreenMode, kOptionWindowed, kLevelMachine);
    SetDefaultBool(kOptionMusicOn, true, kLevelMachine);
    SetDefaultBool(kOptionSoundOn, true, kLevelMachine);
    SetDefaultLong(kOptionMusicSource, kOptionOwnMusic, kLevelMachine);
    SetDefaultString(kOptionMusicFolder, ".\\", kLevelMachine);
    SetDefaultString(kOptionLastUserName, "", kLevelMachine);
    // An id that the script does not name leaves an error text behind in FindOption; here that
    // option is simply not added.
    if (glb)
        glb->error.Clear();
    return 1;
}

long COptions::Save()
{
    // With the default name this is options.cfg.tmp. Both failure paths remove it again.
    const std::string temp = m_fileName + kTempSuffix;
    if (!CKCBL::Save(temp.c_str())) {
        std::remove(xResolveFileName(temp.c_str()).c_str());
        return 0;
    }
    // The rename replaces the old file in one step: a reader sees the old
    // options or the new ones, never half a file.
    if (std::rename(xResolveFileName(temp.c_str()).c_str(), xResolveFileName(m_fileName.c_str()).c_str()) != 0) {
        std::remove(xResolveFileName(temp.c_str()).c_str());
        return xErrorf("COptions::Save: Unable to replace \"%s\"", m_fileName.c_str());
    }
    return 1;
}

COptions::COptions() = default;

COptions::~COptions()
{
    // The dialog may hold this store as its callback's user data, so it is taken down while the
    // store is still whole.
    ExitWin();
}

long COptions::Reset()
{
    // The user, module and resource names of the last Load stay in force.
    ReadFile();
    if (m_dialog)
        RefreshWin();
    return 1;
}

long COptions::Exit()
{
    ExitWin();
    Free();
    return 1;
}

// --- levels -----------------------------------------------------------------------------

void COptions::GoToEnd()
{
    // Callers run this right before adding a chunk or item, because a search before it may have
    // left the position elsewhere.
    if (FirstItem())
        while (NextItem(0)) { }
}

// Builds what EnterLevel later walks: user "p1" with module "m1" gets a "User" chunk of value "p1"
// holding the chunks "Global" and "m1". A new chunk is current after NewChunk, so the user chunk
// needs no EnterChunk, while "Global" must be left again or the module's chunk would be created
// inside it.
long COptions::EnsureUserChunks()
{
    MainChunk();
    if (!FindSubChunk(kUserChunk, m_user.c_str())) {
        GoToEnd();
        if (!NewChunk(KSTRING, kUserChunk, KSTRING, m_user.c_str(), KEND))
            return xErrorf("%s", "Options - Unable to create a newuser chunk");
    } else if (!EnterChunk()) {
        return xErrorf("%s", "Options - Unable to create a newuser chunk");
    }
    if (!FindSubChunk(kGlobalChunk)) {
        GoToEnd();
        if (!NewChunk(KSTRING, kGlobalChunk, KEND))
            return xErrorf("%s", "Options - Unable to create a new global chunk");
        ExitChunk();
    }
    if (!m_module.empty() && !FindSubChunk(m_module.c_str())) {
        GoToEnd();
        if (!NewChunk(KSTRING, m_module.c_str(), KEND))
            return xErrorf("%s", "Options - Unable to create module chunk");
        ExitChunk();
    }
    MainChunk();
    return 1;
}

// On success the level's chunk is current. On failure the position may be inside the user's chunk,
// so callers return to the main chunk or enter another level, which starts from there.
long COptions::EnterLevel(long level)
{
    MainChunk();
    if (level == kLevelMachine)
        return 1;
    if ((level != kLevelUser && level != kLevelModule) || !m_hasUser)
        return 0;
    if (level == kLevelModule && m_module.empty())
        return 0;
    if (!FindSubChunk(kUserChunk, m_user.c_str()) || !EnterChunk())
        return 0;
    return FindSubChunk(level == kLevelUser ? kGlobalChunk : m_module.c_str()) && EnterChunk();
}

// On 1 the item stays current, and Replace, Read and GetString depend on that: nothing may move
// the position between this call and their access.
long COptions::FindOption(long id, const char** name)
{
    const char* optionName = m_resNames ? m_resNames->GetResName(id) : nullptr;
    if (!optionName) {
        xErrorf("Unable to find the name of option %ld", id);
        return -1;
    }
    if (name)
        *name = optionName;
    for (long level : {kLevelMachine, kLevelUser, kLevelModule})
        if (EnterLevel(level) && FindItem(optionName))
            return 1;
    MainChunk();
    return 0;
}

// --- defaults -----------------------------------------------------------------------------

template <typename... A> long COptions::AddDefault(long id, long level, A&&... args)
{
    const char* name = nullptr;
    const long found = FindOption(id, &name);
    // Refuses both an option that exists at some level (1) and an id without a name (-1).
    if (found != 0)
        return 0;
    if (level >= 0) {
        if (!EnterLevel(level)) {
            MainChunk();
            return 0;
        }
        GoToEnd();
    }
    const long added = NewItem(name, std::forward<A>(args)..., KEND);
    MainChunk();
    return added;
}

long COptions::SetDefaultBool(long id, bool value, long level)
{
    return AddDefault(id, level, KBOOL, value ? 1 : 0);
}

long COptions::SetDefaultLong(long id, long value, long level)
{
    return AddDefault(id, level, KLONG, value);
}

long COptions::SetDefaultFloat(long id, float value, long level)
{
    // The value must match its type tag, so the float is widened for KDOUBLE.
    return AddDefault(id, level, KDOUBLE, static_cast<double>(value));
}

long COptions::SetDefaultString(long id, const char* value, long level)
{
    if (!value)
        return xErrorf("COptions::SetDefaultString: no text for option %ld", id);
    return AddDefault(id, level, KSTRING, value);
}

long COptions::SetDefaultResId(long id, long resId, long level)
{
    // The name is stored instead of the number, so a saved choice still resolves through GetResId
    // after the script renumbers its ids.
    const char* resName = m_resNames ? m_resNames->GetResName(resId) : nullptr;
    if (!resName)
        return xErrorf("%s", "SetDefaultResId - Unable to get the resource name");
    return AddDefault(id, level, KSTRING, resName);
}

// --- setting ----------------------------------------------------------------------------

template <typename... A> long COptions::Replace(long id, const char* who, A&&... args)
{
    const long found = FindOption(id);
    // FindOption has already set the error text for -1 but not for 0, hence the separate message
    // below with the caller's prefix.
    if (found < 0)
        return 0;
    if (found == 0)
        return xErrorf("%sUnable to find the option", who);
    // The null stands where NewItem takes the keyword; the item meant is the one FindOption left
    // current.
    const long replaced = ReplaceItem(nullptr, std::forward<A>(args)..., KEND);
    MainChunk();
    return replaced ? 1 : xErrorf("%s", "unable to replace option");
}

long COptions::SetBool(long id, bool value)
{
    return Replace(id, "", KBOOL, value ? 1 : 0);
}

long COptions::SetLong(long id, long value)
{
    return Replace(id, "", KLONG, value);
}

long COptions::SetFloat(long id, float value)
{
    return Replace(id, "", KDOUBLE, static_cast<double>(value));
}

long COptions::SetString(long id, const char* value)
{
    if (!value)
        return xErrorf("COptions::SetString: no text for option %ld", id);
    return Replace(id, "", KSTRING, value);
}

long COptions::SetResId(long id, long resId)
{
    const char* resName = m_resNames ? m_resNames->GetResName(resId) : nullptr;
    if (!resName)
        return xErrorf("%s", "SetResId - Unable to get the resource name");
    return Replace(id, "SetResId - ", KSTRING, resName);
}

// --- getting ----------------------------------------------------------------------------

template <typename T> long COptions::Read(long id, unsigned long type, T* out, const char* what)
{
    const long found = FindOption(id);
    if (found <= 0)
        return found < 0 ? 0 : xErrorf("%s", "Unable to find the option");
    // A null out skips GetItem and ends in the same error as a value of the wrong type.
    const long read = out && GetItem(nullptr, type, out, KEND);
    MainChunk();
    return read ? 1 : xErrorf("COptions: option %ld holds no %s", id, what);
}

long COptions::GetBool(long id, bool* out)
{
    return Read(id, KBOOL, out, "bool");
}

long COptions::GetLong(long id, long* out)
{
    return Read(id, KLONG, out, "number");
}

long COptions::GetFloat(long id, float* out)
{
    // KDOUBLE fills a double, so the value is read into a local and then narrowed; on failure the
    // caller's float is untouched.
    double value = 0;
    if (!out || !Read(id, KDOUBLE, &value, "number"))
        return 0;
    *out = static_cast<float>(value);
    return 1;
}

const char* COptions::GetString(long id)
{
    const long found = FindOption(id);
    // The qualifier is needed: a plain GetString(0) would call this method again with option id 0.
    // The text is fetched before MainChunk moves the position away from the item.
    const char* text = found > 0 ? CKCBL::GetString(0) : nullptr;
    MainChunk();
    return text;
}

long COptions::GetResId(long id, long* out)
{
    const char* name = GetString(id);
    if (!name || !out || !m_resNames || !m_resNames->GetResId(name, out))
        return xErrorf("%s", "Unable to get the resource id");
    return 1;
}
