#include "corekit/ansi/xFileName.h"

#include <dirent.h>
#include <strings.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Not stat: reading a file's times costs the stores a disk write (see
// CLockedFile), and a name is resolved at every open.
bool Exists(const std::string& path)
{
    return ::faccessat(AT_FDCWD, path.c_str(), F_OK, AT_EACCESS) == 0;
}

// The entry of folder `dir` whose name equals `part` regardless of case;
// empty when there is none.
std::string FindNoCase(const std::string& dir, const std::string& part)
{
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return {};
    std::string found;
    while (dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, part.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

} // namespace

std::string xResolveFileName(const char* name)
{
    if (!name)
        return {};
    std::string path(name);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    if (path.empty() || Exists(path))
        return path;

    std::string resolved;
    size_t pos = 0;
    if (path[0] == '/') {
        resolved = "/";
        pos = 1;
    }
    bool missing = false;
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        pos = slash == std::string::npos ? path.size() + 1 : slash + 1;
        if (part.empty())
            continue;
        std::string dir = resolved;
        std::string candidate = (dir.empty() || dir.back() == '/') ? dir + part : dir + "/" + part;
        if (!missing && !Exists(candidate) && part != "." && part != "..") {
            std::string match = FindNoCase(dir, part);
            if (!match.empty())
                candidate = (dir.empty() || dir.back() == '/') ? dir + match : dir + "/" + match;
            else
                missing = true;
        }
        resolved = candidate;
    }
    if (!path.empty() && path.back() == '/' && (resolved.empty() || resolved.back() != '/'))
        resolved += '/';
    return resolved;
}
