/*
 * Reads and writes nested named chunks by keeping a stack of open levels, m_chunks, over a CFile.
 * Slot 0 stands for the whole file and m_level indexes the innermost open chunk. When reading,
 * ReadHeader checks a header against the end of the current level before FindChunk, EnterChunk or
 * NextChunk act on it. When writing, AddChunk pushes a level with a provisional length, and
 * EndChunk measures the body, patches that length and pops the level. m_writing counts the chunks
 * that still await their EndChunk.
 */
#include "corekit/ansi/CXIFF.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xFileName.h"

namespace {

const char* const s_topChunk = "XIFF";
const char* const s_maxDepth = "You are at the max depth for this XIFF file";

long MaxDepthError()
{
    return xErrorTxt_Func(s_maxDepth, __FILE__, __LINE__);
}

} // namespace

CXIFF::CXIFF()
{
    ResetTable();
}

CXIFF::~CXIFF()
{
    // Runs here, while the CFile part still exists, because ending open chunks writes to the
    // stream.
    CXIFF::Close();
}

void CXIFF::ResetTable()
{
    // The zeroed slot 0 has start 0, so FirstChunk at level 0 goes to the start of the file.
    std::memset(m_chunks, 0, sizeof(m_chunks));
    m_level = 0;
    m_writing = 0;
}

long CXIFF::Open(const char* path, long flags)
{
    // A file that is still open gets its lengths patched before the table is reset for the new
    // one.
    Close();
    if (!(flags & (kFileRead | kFileWrite | kFileReadWrite)) && (flags & kFileAppend))
        return OpenForAppend(path, flags);

    if (!CFile::Open(path, flags))
        return 0;
    ResetTable();
    // The access that CFile chose: the first of read, write, read-and-write.
    const bool reading = (flags & kFileRead) || (!(flags & kFileWrite) && (flags & kFileReadWrite));
    if (reading) {
        // The search runs at level 0, over the whole file; entering the chunk found puts the
        // caller at level 1.
        if (!FindChunk(s_topChunk, nullptr, 0) || !EnterChunk()) {
            Close();
            return glb ? glb->error.SetErrorf("\"%s\" isnt a XIFF file", path) : 0;
        }
        return 1;
    }
    if (!AddChunk(s_topChunk, 0)) {
        Close();
        return 0;
    }
    return 1;
}

// "a+" sends every write to the end of the file, so EndChunk could not patch
// a length: append works on a read-and-write stream placed at the end
// instead, and creates the file when it does not exist.
long CXIFF::OpenForAppend(const char* path, long flags)
{
    const long order = flags & (kFileLittleEndian | kFileBigEndian);
    std::error_code ec;
    const bool exists = path && std::filesystem::exists(xResolveFileName(path), ec);
    // A missing file is created with write access, then closed and opened again for reading and
    // writing.
    bool opened = exists || CFile::Open(path, kFileWrite | order);
    if (opened && !exists)
        CFile::Close();
    opened = opened && CFile::Open(path, kFileReadWrite | order);
    if (!opened)
        return glb ? glb->error.SetErrorf("Unable to open file \"%s\" with append access", path ? path : "") : 0;
    ResetTable();
    uint32_t end = 0;
    // An empty file gets its top chunk, whose length is patched by EndChunk or Close.
    if (!FileEnd(&end) || !SeekAbsolute(end) || (end == 0 && !AddChunk(s_topChunk, 0))) {
        Close();
        return 0;
    }
    return 1;
}

void CXIFF::Close()
{
    // Ends chunks from the innermost outwards. A failing EndChunk stops the loop, so the stream is
    // closed in that case too.
    while (m_writing > 0 && EndChunk()) {
    }
    ResetTable();
    CFile::Close();
}

long CXIFF::SeekAbsolute(uint32_t position)
{
    return Seek(static_cast<long>(position), kSeekStart | kSeekFile);
}

long CXIFF::FileEnd(uint32_t* end)
{
    uint32_t saved = 0;
    // Finding the end moves the position, so it is saved first and restored below.
    if (!GetPos(&saved, kSeekFile) || !Seek(0, kSeekEnd | kSeekFile) || !GetPos(end, kSeekFile))
        return 0;
    return SeekAbsolute(saved);
}

long CXIFF::LevelEnd(uint32_t* end)
{
    const TLevel& level = m_chunks[m_level];
    // A chunk being written still grows and its stored length is a placeholder, so the end of the
    // file serves as its end.
    if (m_level == 0 || level.writing)
        return FileEnd(end);
    *end = level.start + level.length;
    return 1;
}

void CXIFF::SetLevelBounds()
{
    const TLevel& level = m_chunks[m_level];
    if (m_level == 0)
        SetFileBounds(0, 0);
    else
        SetFileBounds(level.start, level.length);
}

CXIFF::EHeader CXIFF::ReadHeader(const char* operation, const char* endText, char (&name)[kXiffMaxName + 1],
                                 uint32_t* bodyStart, uint32_t* bodyLength)
{
    uint32_t at = 0;
    uint32_t end = 0;
    if (!IsOpen()) {
        xError_Func(kErrRead, __FILE__, __LINE__);
        return EHeader::Bad;
    }
    if (!GetPos(&at, kSeekFile) || !LevelEnd(&end))
        return EHeader::Bad;
    if (at >= end) {
        if (!endText)
            return EHeader::End;
        glb->error.SetErrorf("%s: %s", operation, endText);
        return EHeader::Bad;
    }

    // With the level's end at 100 and the position at 80, room is 20. The name "ABC" uses 4 bytes
    // and the length field 4, so the body starts at 88 and remain is 12: a length of 12 is
    // accepted, 13 is refused.
    uint32_t room = end - at;
    unsigned long used = 0;
    for (;;) {
        signed char c = 0;
        // Tested before each read: name holds 256 bytes, so once used is 256 there is no place for
        // another.
        if (used >= room || used > kXiffMaxName) {
            glb->error.SetErrorf("%s: Chunk name at offset %lu is not terminated within its level", operation,
                                 static_cast<unsigned long>(at));
            return EHeader::Bad;
        }
        if (!ReadByte(&c)) {
            glb->error.SetErrorf("%s: Chunk name at offset %lu is cut short", operation, static_cast<unsigned long>(at));
            return EHeader::Bad;
        }
        name[used++] = static_cast<char>(c);
        if (c == 0)
            break;
    }
    if (room - used < 4) {
        glb->error.SetErrorf("%s: Chunk \"%s\" at offset %lu is cut short", operation, name,
                             static_cast<unsigned long>(at));
        return EHeader::Bad;
    }
    uint32_t length = 0;
    if (!ReadLong(&length))
        return EHeader::Bad;
    // The length is compared with what remains, not added to the offset, because a huge length
    // could wrap a 32-bit sum and pass the check.
    uint32_t remain = room - static_cast<uint32_t>(used) - 4;
    if (length > remain) {
        glb->error.SetErrorf("%s: Chunk \"%s\" at offset %lu claims %lu bytes, but only %lu remain", operation, name,
                             static_cast<unsigned long>(at), static_cast<unsigned long>(length),
                             static_cast<unsigned long>(remain));
        return EHeader::Bad;
    }
    *bodyStart = at + static_cast<uint32_t>(used) + 4;
    *bodyLength = length;
    return EHeader::Ok;
}

long CXIFF::FindChunk(const char* name, long* length, long fromCurrent)
{
    if (!name)
        return xErrorTxt_Func("CXIFF::FindChunk: No chunk name", __FILE__, __LINE__);
    // A search from the current position also matches the chunk standing there; to find a later
    // one of the same name, skip it with NextChunk first.
    if (!fromCurrent && !FirstChunk())
        return 0;
    for (;;) {
        char found[kXiffMaxName + 1];
        uint32_t at = 0;
        uint32_t start = 0;
        uint32_t size = 0;
        if (!GetPos(&at, kSeekFile))
            return 0;
        EHeader header = ReadHeader("CXIFF::FindChunk", nullptr, found, &start, &size);
        if (header == EHeader::Bad)
            return 0;
        if (header == EHeader::End)
            return glb->error.SetErrorf("CXIFF::FindChunk: Chunk \"%s\" not found", name);
        if (std::strcmp(found, name) == 0) {
            // Goes back to the name, since EnterChunk and NextChunk read the header again.
            if (!SeekAbsolute(at))
                return 0;
            if (length)
                *length = size;
            return 1;
        }
        if (!SeekAbsolute(start + size))
            return 0;
    }
}

long CXIFF::EnterChunk()
{
    // The limit is 15, the last index of the 16 slots, so the increment below stays inside the
    // table.
    if (m_level >= kXiffMaxOpen)
        return MaxDepthError();
    char name[kXiffMaxName + 1];
    uint32_t start = 0;
    uint32_t size = 0;
    if (ReadHeader("CXIFF::EnterChunk", "No chunk to enter", name, &start, &size) != EHeader::Ok)
        return 0;
    ++m_level;
    m_chunks[m_level] = {start, size, false};
    SetLevelBounds();
    return 1;
}

long CXIFF::ExitChunk()
{
    if (m_level == 0)
        return xErrorTxt_Func("CXIFF::ExitChunk: No chunk to exit", __FILE__, __LINE__);
    // Leaving a chunk being written would leave its length unpatched.
    if (m_chunks[m_level].writing)
        return xErrorTxt_Func("CXIFF::ExitChunk: The chunk is being written; end it with EndChunk", __FILE__,
                              __LINE__);
    --m_level;
    SetLevelBounds();
    // The position returns to the parent's first chunk, not to the one after the chunk just left.
    return FirstChunk();
}

long CXIFF::FirstChunk()
{
    return SeekAbsolute(m_chunks[m_level].start);
}

long CXIFF::NextChunk()
{
    char name[kXiffMaxName + 1];
    uint32_t start = 0;
    uint32_t size = 0;
    if (ReadHeader("CXIFF::NextChunk", "No more chunks", name, &start, &size) != EHeader::Ok)
        return 0;
    return SeekAbsolute(start + size);
}

long CXIFF::AddChunk(const char* name, long length)
{
    if (m_level >= kXiffMaxOpen)
        return MaxDepthError();
    if (!name)
        return xErrorTxt_Func("CXIFF::AddChunk: No chunk name", __FILE__, __LINE__);
    // Checked before anything is written, so a refused name leaves no partial header in the file.
    const unsigned long nameLength = std::strlen(name);
    if (nameLength > kXiffMaxName)
        return glb->error.SetErrorf("CXIFF::AddChunk: Chunk name of %lu characters is longer than %lu", nameLength,
                                    kXiffMaxName);
    uint32_t start = 0;
    // The position is taken right after the length field, which therefore lies at start - 4, where
    // EndChunk patches it.
    if (!Write(name, nameLength + 1) || !WriteLong(static_cast<int32_t>(length)) || !GetPos(&start, kSeekFile))
        return 0;
    ++m_level;
    m_chunks[m_level] = {start, static_cast<uint32_t>(length), true};
    ++m_writing;
    SetLevelBounds();
    return 1;
}

long CXIFF::EndChunk()
{
    // With nothing being written this succeeds without touching the file, so a surplus call does
    // no harm.
    if (m_writing <= 0)
        return 1;
    TLevel& level = m_chunks[m_level];
    if (m_level == 0 || !level.writing)
        return xErrorTxt_Func("CXIFF::EndChunk: The current chunk is not being written", __FILE__, __LINE__);
    uint32_t saved = 0;
    uint32_t end = 0;
    // The body is measured to the end of the file, not to the current position, so a writer may
    // have moved back inside it.
    if (!GetPos(&saved, kSeekFile) || !FileEnd(&end))
        return 0;
    const uint32_t length = end - level.start;
    // For "XIFF" at offset 0 the name takes 5 bytes and the length 4, so start is 9; with the file
    // ending at 29, the length 20 is written at offset 5.
    if (!SeekAbsolute(level.start - 4) || !WriteLong(static_cast<int32_t>(length)) || !SeekAbsolute(saved))
        return 0;
    level = {};
    --m_level;
    --m_writing;
    SetLevelBounds();
    return 1;
}
