#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// XIFF chunk files: nested named chunks on top of CFile.
//
// A chunk is its name (text ending with a zero byte), a 32-bit body length in
// the file's byte order and the body, which may itself be a sequence of
// chunks. The file holds one top chunk "XIFF" that holds everything else; no
// alignment or padding. At most kXiffMaxOpen chunks are open inside each
// other, "XIFF" included.
//
// Reading: Open(path, kFileRead) enters "XIFF"; FindChunk + EnterChunk go down
// a level, ExitChunk goes back up to the start of the parent's body.
// Writing: Open(path, kFileWrite) starts "XIFF"; AddChunk starts a chunk at the
// end of the file, EndChunk patches its length; Close ends what is still open.
//
// Chunks read from a file are checked against the level that holds them: a
// name longer than kXiffMaxName characters or a body that runs past its
// parent's end is an error, never a read beyond it.

#include <cstdint>

#include "corekit/ansi/CFile.h"

constexpr int kXiffLevels = 16;
constexpr long kXiffMaxOpen = kXiffLevels - 1;
constexpr unsigned long kXiffMaxName = 255;

class CXIFF : public CFile {
public:
    CXIFF();
    ~CXIFF() override;

    long Open(const char* path, long flags) override;
    void Close() override;

    // Looks for a chunk of exactly that name in the current level (from its
    // start, or from the current position when fromCurrent is non-zero). On
    // success the position is at the chunk's name and length gets its body length.
    long FindChunk(const char* name, long* length, long fromCurrent);
    // Enters the chunk at the current position: its body becomes the level
    // and the bounds window.
    long EnterChunk();
    // Back to the parent level, positioned at the start of its body.
    long ExitChunk();
    long FirstChunk();
    // Skips the chunk at the current position.
    long NextChunk();
    // Starts a chunk at the current position (normally the end of the file);
    // length is a placeholder that EndChunk replaces.
    long AddChunk(const char* name, long length);
    // Patches the length of the innermost chunk being written.
    long EndChunk();

    long GetLevel() const { return m_level; }

private:
    struct TLevel {
        uint32_t start;  // absolute offset of the body
        uint32_t length; // body length (a placeholder while being written)
        bool writing;
    };
    enum class EHeader { Ok, End, Bad };

    long OpenForAppend(const char* path, long flags);
    void ResetTable();
    long FileEnd(uint32_t* end);
    long LevelEnd(uint32_t* end);
    long SeekAbsolute(uint32_t position);
    // The chunk header at the current position, checked against the level's
    // end. At that end: End, or with an endText an error (Bad).
    EHeader ReadHeader(const char* operation, const char* endText, char (&name)[kXiffMaxName + 1],
                       uint32_t* bodyStart, uint32_t* bodyLength);
    void SetLevelBounds();

    TLevel m_chunks[kXiffLevels];
    long m_level;
    long m_writing;
};

COREKIT_PUBLIC_END
