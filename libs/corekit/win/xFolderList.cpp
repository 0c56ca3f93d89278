// Listings for a folder browser: the mounted disks standing for drives, and
// the entries of a folder.
#include <dirent.h>
#include <fnmatch.h>
#include <mntent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "corekit/CLList.h"
#include "corekit/ansi/xFileName.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/ansi/xSystem.h"

namespace {

const char* const kSystemMountTable = "/proc/self/mounts";
const char* const kLabelFolder = "/dev/disk/by-label";
constexpr char kFirstDrive = 'c';

std::string s_mountTable; // set by tests only

struct TDrive {
    std::string root;
    const char* kind;
    std::string device;
};

bool OneOf(const std::string& text, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (text == name)
            return true;
    return false;
}

// The kind of disk a mount is; null for everything that is no disk
// (kernel file systems, memory file systems, packed images).
const char* KindOf(const std::string& device, const std::string& type, const std::string& folder)
{
    if (OneOf(type, {"iso9660", "udf"}) || device.starts_with("/dev/sr"))
        return "Compact Disc";
    if (OneOf(type, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "9p", "fuse.sshfs", "afs", "ceph", "glusterfs"}))
        return "Remote Disk";
    if (type == "squashfs" || !(device.starts_with("/dev/") || OneOf(type, {"zfs", "btrfs", "overlay"})))
        return nullptr;
    if (folder.starts_with("/media/") || folder.starts_with("/run/media/"))
        return "Removable Disk";
    return "Fixed Disk";
}

bool IsFolder(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Drive c is the root folder; the other disks follow in the order of the
// mount table, each mount point once.
std::vector<TDrive> Drives()
{
    std::vector<TDrive> drives {{"/", "Unknown Disk", ""}};
    FILE* table = ::setmntent(s_mountTable.empty() ? kSystemMountTable : s_mountTable.c_str(), "r");
    if (!table)
        return drives;
    while (mntent* m = ::getmntent(table)) {
        std::string folder = m->mnt_dir ? m->mnt_dir : "";
        std::string device = m->mnt_fsname ? m->mnt_fsname : "";
        std::string type = m->mnt_type ? m->mnt_type : "";
        const char* kind = KindOf(device, type, folder);
        if (folder == "/") {
            drives[0].kind = kind ? kind : "Unknown Disk";
            drives[0].device = device;
            continue;
        }
        if (!kind || !IsFolder(folder))
            continue;
        auto same = [&](const TDrive& d) { return d.root == folder + "/"; };
        if (std::find_if(drives.begin(), drives.end(), same) == drives.end())
            drives.push_back({folder + "/", kind, device});
    }
    ::endmntent(table);
    return drives;
}

// The label of a disk device, "" when it has none. The label folder writes
// unusual characters as \xNN.
std::string LabelOf(const std::string& device)
{
    if (!device.starts_with("/dev/"))
        return {};
    char* real = ::realpath(device.c_str(), nullptr);
    if (!real)
        return {};
    std::string target(real);
    std::free(real);
    std::string label;
    if (DIR* dir = ::opendir(kLabelFolder)) {
        while (dirent* e = ::readdir(dir)) {
            std::string link = std::string(kLabelFolder) + "/" + e->d_name;
            char* linked = ::realpath(link.c_str(), nullptr);
            if (!linked)
                continue;
            bool match = target == linked;
            std::free(linked);
            if (match) {
                label = e->d_name;
                break;
            }
        }
        ::closedir(dir);
    }
    std::string decoded;
    for (size_t i = 0; i < label.size(); ++i) {
        unsigned value = 0;
        if (label.compare(i, 2, "\\x") == 0 && i + 3 < label.size() && std::sscanf(label.c_str() + i + 2, "%2x", &value) == 1) {
            decoded += static_cast<char>(value);
            i += 3;
        } else {
            decoded += label[i];
        }
    }
    return decoded;
}

// A new string of the framework allocator holding text; null when memory runs out.
char* NewString(const std::string& text)
{
    char* s = static_cast<char*>(xAllocMem(static_cast<unsigned long>(text.size() + 1), nullptr, 0));
    if (s)
        std::memcpy(s, text.c_str(), text.size() + 1);
    return s;
}

bool Append(CLList* list, const std::string& text)
{
    char* s = NewString(text);
    if (!s)
        return false;
    if (!list->InsertLast(s, 0)) {
        xFreeMem(s, nullptr, 0);
        return false;
    }
    return true;
}

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

void xAddDrives(CLList* list, char first, char last)
{
    if (!list)
        return;
    const char from = Lower(first), to = Lower(last);
    std::vector<TDrive> drives = Drives();
    for (size_t i = 0; i < drives.size() && kFirstDrive + i <= 'z'; ++i) {
        const char letter = static_cast<char>(kFirstDrive + i);
        if (letter < from || letter > to)
            continue;
        std::string label = LabelOf(drives[i].device);
        if (!Append(list, drives[i].root + " (" + (label.empty() ? drives[i].kind : label) + ")"))
            return;
    }
}

void xAddFolderContent(CLList* list, const char* folder, const char* pattern, int files, int folders, int withPath)
{
    if (!list || !folder)
        return;
    std::string folderText(folder);
    std::string prefix = folderText;
    if (!prefix.empty() && prefix.back() != '/' && prefix.back() != '\\')
        prefix += '/';
    // The pattern may carry folders of its own; the last part is matched.
    std::string search = prefix + (pattern ? pattern : "*");
    size_t slash = search.find_last_of("/\\");
    std::string where = slash == std::string::npos ? std::string(".") : search.substr(0, slash + 1);
    std::string glob = slash == std::string::npos ? search : search.substr(slash + 1);
    if (glob == "*.*")
        glob = "*"; // as on Windows, names without a dot match too
    std::string resolved = xResolveFileName(where.c_str());
    if (resolved.empty())
        resolved.push_back('.'); // the working folder

    DIR* dir = ::opendir(resolved.c_str());
    if (!dir)
        return;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        // "." is the folder itself; other names with a leading dot are hidden.
        if (name == "." || (name[0] == '.' && name != ".."))
            continue;
        if (::fnmatch(glob.c_str(), name.c_str(), FNM_CASEFOLD) != 0)
            continue;
        struct stat st;
        std::string full = (resolved.back() == '/' ? resolved : resolved + "/") + name;
        if (::stat(full.c_str(), &st) != 0)
            continue;
        const bool isFolder = S_ISDIR(st.st_mode);
        if ((isFolder && folders) || (!isFolder && files))
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) < 0; });
    for (const std::string& name : names)
        if (!Append(list, withPath ? prefix + name : name))
            return;
}

void xSetMountTable(const char* path)
{
    s_mountTable = path ? path : "";
}
