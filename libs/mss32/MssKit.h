#pragma once
// Inside the sound kit: last error, allocator, preferences and the test
// device, shared by every unit of the kit. Main thread only, unless noted.
#include <cstdint>
#include <vector>

#include "mss32/Mss32.h"

namespace mss {

// Stores the text for AIL_last_error (printf-style); returns 0.
int32_t Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Blocks handed to the caller: the registered allocator, malloc before one is
// registered. Null for a size of 0 or when memory runs out.
void* AllocImage(uint32_t bytes);
void FreeImage(void* block);
// A new image holding a copy of the bytes; null when out of memory.
void* CopyImage(const std::vector<uint8_t>& bytes);

int32_t Pref(uint32_t number);
const char* RedistDirectory();
// The active test device, or null for ordinary behaviour.
const TMssTestDevice* TestDevice();
bool Started();

// Reads a whole regular file of at most AIL_MAX_FILE_SIZE bytes.
bool ReadWholeFile(const char* name, std::vector<uint8_t>& out);

// Little- and big-endian reads from a byte buffer the caller has bounded.
inline uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
inline uint32_t Be32(const uint8_t* p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}
inline void PutLe16(std::vector<uint8_t>& v, uint32_t x)
{
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
inline void PutLe32(std::vector<uint8_t>& v, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
inline void PutBe32(std::vector<uint8_t>& v, uint32_t x)
{
    for (int i = 3; i >= 0; --i)
        v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
// A chunk's four-character code ("RIFF", "FORM"), its four letters only.
inline void PutTag(std::vector<uint8_t>& v, const char (&tag)[5])
{
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<uint8_t>(tag[i]));
}

// Closes every driver (AIL_shutdown).
void CloseAllDrivers();
// Lets every driver's device rest that has been silent long enough.
void RestAllDrivers();

} // namespace mss
