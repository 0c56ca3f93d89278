/*
 * Packs files into one archive and unpacks them again. An archive is a plain run of entries, each
 * a little-endian header, the name and the data, with no directory, so reading goes from the
 * front, entry by entry, until the position equals the file size. AddFile appends to the archive
 * held in m_file, while ExtractArchive opens a file of its own and passes each entry through
 * ExtractEntry to WriteTarget. Both directions share the buffer m_data, the packer m_lzss and the
 * progress callback, so one object does one job at a time.
 */
#include "corekit/CArchive.h"

#include <strings.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "corekit/CErrorBase.h"
#include "corekit/ansi/CFile.h"
#include "corekit/ansi/xFileName.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/ansi/xPath.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/xErrorf.h"

namespace {

// Suffix of the name an entry is written under until it is whole.
const char kTempSuffix[] = ".xtmp";

// Puts the value together byte by byte, low byte first, so the result doesn't depend on the
// machine's byte order: 01 02 00 00 gives 513. The casts come before the shifts because a byte
// promoted to int could be shifted into the sign bit.
uint32_t GetLE32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16)
        | (static_cast<uint32_t>(p[3]) << 24);
}

void PutLE32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The header as numbers. It is converted field by field and never written as a block, since the
// compiler may pad the struct beyond the ten bytes that its fields take in the archive.
struct TEntryHeader {
    int32_t packedSize; // -1: stored
    // Length after unpacking; for a stored entry also the length of the data in the archive.
    uint32_t originalSize;
    // Bytes of the name, which has no terminator in the archive.
    int16_t nameLength;
};

// Does no checking: the values are as the archive gives them, and ExtractEntry tests their ranges.
// FF FF FF FF in the first field becomes -1, the mark of a stored entry.
TEntryHeader DecodeHeader(const uint8_t (&bytes)[CArchive::kEntryHeaderSize])
{
    TEntryHeader h;
    h.packedSize = static_cast<int32_t>(GetLE32(bytes));
    h.originalSize = GetLE32(bytes + 4);
    h.nameLength = static_cast<int16_t>(bytes[8] | (bytes[9] << 8));
    return h;
}

void EncodeHeader(const TEntryHeader& h, uint8_t (&bytes)[CArchive::kEntryHeaderSize])
{
    PutLE32(bytes, static_cast<uint32_t>(h.packedSize));
    PutLE32(bytes + 4, h.originalSize);
    bytes[8] = static_cast<uint8_t>(static_cast<uint16_t>(h.nameLength));
    bytes[9] = static_cast<uint8_t>(static_cast<uint16_t>(h.nameLength) >> 8);
}

// Judges by the extension of the source path, letter case ignored; the contents are not looked at.
bool IsStoredType(const std::string& source)
{
    size_t slash = source.find_last_of("/\\");
    size_t dot = source.rfind('.');
    // A dot before the last separator belongs to a folder: "music.d/track" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    const char* ext = source.c_str() + dot + 1;
    return ::strcasecmp(ext, "mp3") == 0 || ::strcasecmp(ext, "jpg") == 0 || ::strcasecmp(ext, "xrs") == 0;
}

// Names come from outside: only relative paths that stay below the
// destination are written.
bool IsSafeName(const std::string& name)
{
    return xIsRelativeBelow(name.data(), static_cast<unsigned long>(name.size()));
}

// The first level of the name, below base, that is a symbolic link (its
// path), or "" when none is: writing through one would put the file
// wherever the link points. The temporary file beside the target counts too.
std::string LinkOnTheWay(const std::string& base, const std::string& name, const std::string& tempSuffix)
{
    // Collects each path from the first folder down to the target. Base "out" and name "a/b.txt"
    // give "out/a" and "out/a/b.txt"; the temporary name "out/a/b.txt.xtmp" is added after the
    // loop.
    std::vector<std::string> levels;
    std::string path = base;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        // Empty pieces, as from a doubled or trailing separator, add no level.
        if (end > start) {
            // An empty base gets no separator, or a relative name would turn into one that starts
            // at the root.
            path += (path.empty() || path.back() == '/' || path.back() == '\\') ? "" : "/";
            path += name.substr(start, end - start);
            levels.push_back(path);
        }
        start = end + 1;
    }
    if (levels.empty())
        return {};
    // The target and its temporary file stand side by side in the last folder.
    levels.push_back(levels.back() + tempSuffix);
    // Number of levels that are folders, 1 in the example above. Only a missing folder ends the
    // search; when the target itself is missing, its temporary name must still be looked at.
    const size_t folders = levels.size() - 2;
    for (size_t i = 0; i < levels.size(); ++i) {
        std::error_code ec;
        const std::string resolved = xResolveFileName(levels[i].c_str());
        // symlink_status reports on the link itself, where status would follow it and hide it.
        const std::filesystem::file_type type = std::filesystem::symlink_status(resolved, ec).type();
        if (type == std::filesystem::file_type::symlink)
            return resolved;
        // Below a folder that does not exist nothing can be in the way.
        if (i < folders && type == std::filesystem::file_type::not_found)
            break;
    }
    return {};
}

// Entries are held whole in memory; a block that cannot be had is error 14.
long Reserve(std::vector<uint8_t>& buffer, size_t size)
{
    buffer.clear();
    try {
        buffer.resize(size);
    } catch (const std::bad_alloc&) {
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    }
    return 1;
}

// Opens the file anew after the writer has closed it, so bytes lost as late as the closing show up
// as a wrong size. Only the length is compared, not the contents.
long CheckClosedSize(const std::string& path, uint32_t expected)
{
    CFile check;
    uint32_t size = 0;
    if (!check.Open(path.c_str(), kFileRead) || !check.GetSize(&size))
        return 0;
    if (size != expected)
        return xError_Func(kErrWrite, nullptr, 0);
    return 1;
}

} // namespace

CArchive::CArchive()
    : m_size(0)
    , m_callback(nullptr)
    , m_interval(0)
{
}

CArchive::~CArchive()
{
    Close();
}

// The callback is kept here as well as in the packer because ExtractEntry takes it away from the
// packer for a while and then has to put it back.
long CArchive::SetCallback(TLzssCallback callback, long interval)
{
    m_callback = callback;
    m_interval = static_cast<int32_t>(interval);
    m_lzss.SetCallback(callback, interval);
    return 1;
}

// The file moves into m_file only once it is open, so a failure leaves the object closed and ready
// for another try.
long CArchive::OpenNew(const char* path)
{
    if (m_file)
        return xErrorf("CArchive::OpenNew: An archive is already open");
    auto file = std::make_unique<CFile>();
    if (!file->Open(path, kFileWrite))
        return 0;
    m_file = std::move(file);
    m_size = 0;
    return 1;
}

// Opens an existing archive for adding. m_size starts at the file's present length, so GetSize
// counts the old entries too.
long CArchive::Open(const char* path)
{
    if (m_file)
        return xErrorf("CArchive::Open: An archive is already open");
    auto file = std::make_unique<CFile>();
    uint32_t size = 0;
    if (!file->Open(path, kFileReadWrite) || !file->GetSize(&size))
        return 0;
    m_file = std::move(file);
    m_size = size;
    return 1;
}

long CArchive::IsOpen()
{
    return m_file ? 1 : 0;
}

// A running total that AddFile keeps up, not a question to the disk; 0 while no archive is open.
unsigned long CArchive::GetSize()
{
    return m_size;
}

// May be called repeatedly, and the destructor relies on that. The callback setting outlives it.
void CArchive::Close()
{
    if (m_file) {
        m_file->Close();
        m_file.reset();
    }
    m_size = 0;
}

// Reads the whole source into m_data, packs it if that is worthwhile, and appends header, name and
// data. Without a name the source path itself becomes the entry's name.
long CArchive::AddFile(const char* source, const char* name)
{
    if (!m_file)
        return xErrorf("CArchive::AddFile: No archive is open");
    if (!source)
        return xErrorf("CArchive::AddFile: No source file");
    std::string entryName = name ? name : source;
    // The header keeps the name length in 16 signed bits, so 32767 is the longest that fits.
    if (entryName.empty() || entryName.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
        return xErrorf("CArchive::AddFile: Invalid entry name of %zu characters", entryName.size());

    CFile input;
    uint32_t size = 0;
    if (!input.Open(source, kFileRead) || !input.GetSize(&size))
        return 0;
    if (!Reserve(m_data, size))
        return 0;
    if (size > 0 && !input.Read(m_data.data(), size))
        return 0;
    input.Close();

    // Set up as a stored entry: packed size -1 and the data taken straight from m_data. The
    // packing branch must change the header, the pointer and the length together.
    TEntryHeader header { -1, size, static_cast<int16_t>(entryName.size()) };
    char* packed = nullptr;
    const uint8_t* data = m_data.data();
    uint32_t dataLength = size;
    // A file of exactly kStoreLimit bytes is still stored. The type is judged by the source path,
    // not by the entry name.
    if (size > kStoreLimit && !IsStoredType(source)) {
        // Goes in as the source length and comes back as the length of the packed block.
        unsigned long packedLength = size;
        packed = m_lzss.CompressBuffer(reinterpret_cast<const char*>(m_data.data()), &packedLength);
        if (!packed)
            return 0;
        // Packed sizes are signed in the header, so anything above 2147483647 would read back as
        // negative.
        if (packedLength > static_cast<unsigned long>(std::numeric_limits<int32_t>::max())) {
            xFreeMem(packed, __FILE__, __LINE__);
            return xErrorf("CArchive::AddFile: Packed size %lu of \"%s\" is too large", packedLength, source);
        }
        header.packedSize = static_cast<int32_t>(packedLength);
        data = reinterpret_cast<const uint8_t*>(packed);
        dataLength = static_cast<uint32_t>(packedLength);
    }

    uint8_t bytes[kEntryHeaderSize];
    EncodeHeader(header, bytes);
    // An archive opened with Open is added to, never overwritten.
    long ok = m_file->Seek(0, kSeekEnd) && m_file->Write(bytes, kEntryHeaderSize)
        && m_file->Write(entryName.data(), entryName.size()) && (dataLength == 0 || m_file->Write(data, dataLength));
    // The packed block is ours to free, and this comes before the result is tested so that a
    // failed write frees it too.
    if (packed)
        xFreeMem(packed, __FILE__, __LINE__);
    m_data.clear();
    m_data.shrink_to_fit();
    if (!ok)
        return 0;
    // Counted only after every part was written.
    m_size += static_cast<uint32_t>(kEntryHeaderSize + entryName.size() + dataLength);
    return 1;
}

// Unpacks entry after entry and stops at the first that fails; files written before it stay in
// place. The end is tested only after an entry, so at least one is expected.
long CArchive::ExtractArchive(const char* archive, const char* destination, long deleteAfter)
{
    CFile file;
    uint32_t size = 0;
    if (!file.Open(archive, kFileRead) || !file.GetSize(&size))
        return 0;

    // Holds the first target that could not be written. Such a file doesn't stop the run; the
    // entries behind it are still unpacked.
    std::string skipped;
    long result = 0;
    for (;;) {
        if (!ExtractEntry(file, size, destination, &skipped)) {
            result = 0;
            break;
        }
        uint32_t position = 0;
        if (!file.GetPos(&position, kSeekStart)) {
            result = 0;
            break;
        }
        // ExtractEntry has read exactly one entry, so the position is either the start of the next
        // or the end of the archive.
        if (position == size) {
            result = 1;
            break;
        }
    }
    file.Close();
    m_data.clear();
    m_data.shrink_to_fit();
    m_packed.clear();
    m_packed.shrink_to_fit();

    // A skipped file makes the whole call fail, which also keeps the archive from being deleted
    // below.
    if (result && !skipped.empty())
        result = xErrorf("CArchive::ExtractArchive: Unable to write \"%s\"; it was left as it was", skipped.c_str());
    if (result && deleteAfter)
        result = xFileDelete(archive);
    return result;
}

// Expects the archive to stand at the start of an entry and leaves it just behind that entry's
// data. This holds for a skipped file too, because the data is read before WriteTarget decides.
long CArchive::ExtractEntry(CFile& archive, uint32_t archiveSize, const char* destination, std::string* skipped)
{
    uint32_t position = 0;
    if (!archive.GetPos(&position, kSeekStart))
        return 0;
    uint8_t bytes[kEntryHeaderSize];
    if (!archive.Read(bytes, kEntryHeaderSize))
        return 0;
    TEntryHeader header = DecodeHeader(bytes);
    uint64_t left = static_cast<uint64_t>(archiveSize) - position - kEntryHeaderSize;

    // Every size is checked against what the archive can hold before anything
    // is allocated.
    if (header.nameLength <= 0 || header.nameLength > kMaxNameLength || static_cast<uint64_t>(header.nameLength) > left)
        return xErrorf("CArchive::ExtractArchive: Invalid name length %d at offset %lu", header.nameLength,
            static_cast<unsigned long>(position));
    left -= static_cast<uint64_t>(header.nameLength);
    // Only -1 means stored; other negative sizes are refused.
    bool stored = header.packedSize == -1;
    if (!stored && header.packedSize < 0)
        return xErrorf("CArchive::ExtractArchive: Invalid packed size %ld at offset %lu",
            static_cast<long>(header.packedSize), static_cast<unsigned long>(position));
    // Held in 64 bits so that the test against eight times the length cannot wrap: 2147483647
    // packed bytes allow 17179869176. Three packed bytes may claim 24 bytes at most.
    uint64_t dataLength = stored ? header.originalSize : static_cast<uint64_t>(header.packedSize);
    if (dataLength > left)
        return xErrorf("CArchive::ExtractArchive: Entry at offset %lu needs %lu bytes, the archive holds %lu",
            static_cast<unsigned long>(position), static_cast<unsigned long>(dataLength),
            static_cast<unsigned long>(left));
    // A packed bit expands to at most one byte.
    if (!stored && static_cast<uint64_t>(header.originalSize) > dataLength * 8)
        return xErrorf("CArchive::ExtractArchive: Entry at offset %lu claims %lu bytes from %lu packed bytes",
            static_cast<unsigned long>(position), static_cast<unsigned long>(header.originalSize),
            static_cast<unsigned long>(dataLength));

    std::string name(static_cast<size_t>(header.nameLength), '\0');
    if (!archive.Read(name.data(), name.size()))
        return 0;
    if (!IsSafeName(name))
        return xErrorf("CArchive::ExtractArchive: Refused entry name \"%s\"", name.c_str());
    // Without a destination the name is used as it is. "out" and "out/" both turn "a.txt" into
    // "out/a.txt".
    std::string target = name;
    if (destination && *destination) {
        std::string folder = destination;
        target = (folder.back() == '/' || folder.back() == '\\') ? folder + name : folder + "/" + name;
    }
    // Must come before WriteTarget, which creates missing folders and the temporary file.
    const std::string link = LinkOnTheWay(destination ? destination : "", name, kTempSuffix);
    if (!link.empty())
        return xErrorf("CArchive::ExtractArchive: Refused to write \"%s\" through the link \"%s\"", name.c_str(),
            link.c_str());

    if (!Reserve(m_data, static_cast<size_t>(header.originalSize)))
        return 0;
    if (stored) {
        if (header.originalSize > 0 && !archive.Read(m_data.data(), header.originalSize))
            return 0;
    } else {
        if (!Reserve(m_packed, static_cast<size_t>(dataLength)))
            return 0;
        if (dataLength > 0 && !archive.Read(m_packed.data(), static_cast<unsigned long>(dataLength)))
            return 0;
        // The packer's progress belongs to AddFile; extraction reports per entry.
        m_lzss.SetCallback(nullptr, 0);
        // Goes in as the size the header claims and comes back as the bytes really unpacked; a
        // difference means a damaged entry.
        unsigned long produced = header.originalSize;
        long ok = m_lzss.ExpandBuffer(reinterpret_cast<const char*>(m_packed.data()),
            static_cast<unsigned long>(dataLength), reinterpret_cast<char*>(m_data.data()), &produced);
        // Put back before the result is tested, so that a failed entry doesn't leave a later
        // AddFile without progress.
        m_lzss.SetCallback(m_callback, m_interval);
        if (!ok)
            return 0;
        if (produced != header.originalSize)
            return xErrorf("CArchive::ExtractArchive: \"%s\" unpacks to %lu bytes instead of %lu", name.c_str(),
                produced, static_cast<unsigned long>(header.originalSize));
    }
    if (m_callback) {
        // Counts header and name as well as data, so the reports of a complete run add up to the
        // archive's size.
        long entryBytes = static_cast<long>(kEntryHeaderSize + static_cast<uint64_t>(header.nameLength) + dataLength);
        m_callback(entryBytes, entryBytes, 1);
    }
    return WriteTarget(target, m_data.data(), header.originalSize, skipped);
}

// Writes the data beside the target, closes it, checks its length and renames it into place, so a
// failure on the way leaves an old file untouched. Also returns 1 when the target is skipped, and
// the caller learns of that only through skipped, which must not be null.
long CArchive::WriteTarget(const std::string& target, const uint8_t* data, uint32_t length, std::string* skipped)
{
    std::error_code ec;
    if (std::filesystem::exists(xResolveFileName(target.c_str()), ec)) {
        // An existing file that cannot be written keeps its contents.
        CFile probe;
        // Renaming replaces a directory entry and, on POSIX systems, doesn't ask whether the old
        // file is writable. Without this test a read-only file would be replaced.
        if (!probe.Open(target.c_str(), kFileReadWrite)) {
            if (skipped->empty())
                *skipped = target;
            return 1;
        }
    }
    // In the same folder as the target, so that the rename stays within one file system.
    std::string temp = target + kTempSuffix;
    CFile out;
    if (!out.Open(temp.c_str(), kFileWrite | kFileMakeDirs))
        return 0;
    long ok = length == 0 || out.Write(data, length);
    // Closed before the check, which has to see the final length, and before the rename.
    out.Close();
    if (ok)
        ok = CheckClosedSize(temp, length);
    // std::rename knows nothing of the framework's file name rules, so both names are resolved
    // first.
    if (ok && std::rename(xResolveFileName(temp.c_str()).c_str(), xResolveFileName(target.c_str()).c_str()) != 0)
        ok = xErrorf("CArchive::ExtractArchive: Unable to rename \"%s\" to \"%s\"", temp.c_str(), target.c_str());
    // Removed quietly: the current error keeps the reason of the failure.
    if (!ok)
        std::remove(xResolveFileName(temp.c_str()).c_str());
    return ok;
}
