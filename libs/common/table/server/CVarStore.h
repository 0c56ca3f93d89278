#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The variable store of a server table: the values of a crashed game, written
// in one order and read back in the same order. A long takes 4 bytes, a double
// 8 (both little-endian), a text its characters and a zero byte.
//
// The store grows as values are appended, up to kMaxBytes. Every read is
// checked against what was stored: a read beyond the end, or a text without
// its zero byte, fails, gives 0 (an empty text) and marks the store as
// failed, so that a restore can tell a damaged store from a good one even
// when a game does not look at each read's result.

#include <cstddef>
#include <cstdint>
#include <vector>

class CVarStore {
public:
    static constexpr size_t kMaxBytes = 1u << 20;

    // An empty store with room for `bytes` (more is taken as needed). 0 with
    // the current error when no memory is left or bytes is beyond the bound.
    long Init(long bytes);
    // Takes a copy of stored bytes to read back from the start.
    long Load(const void* data, long length);
    void Free();
    bool IsAllocated() const { return m_allocated; }

    long AddLong(long value);
    long AddDouble(double value);
    long AddString(const char* text);

    long GetLong(long* value);
    long GetDouble(double* value);
    // Copies the next text, cut to size − 1 characters, into buffer.
    long GetString(char* buffer, long size);

    // Back to the first value.
    void Rewind() { m_cursor = 0; }
    // A read failed since the last Init or Load.
    bool Failed() const { return m_failed; }
    const uint8_t* Data() const { return m_data.data(); }
    long Length() const { return static_cast<long>(m_data.size()); }
    long Cursor() const { return static_cast<long>(m_cursor); }

private:
    long Append(const uint8_t* bytes, size_t count, const char* who);
    long Take(uint8_t* bytes, size_t count, const char* who);

    std::vector<uint8_t> m_data;
    size_t m_cursor = 0;
    bool m_allocated = false;
    bool m_failed = false;
};

COMMON_PUBLIC_END
