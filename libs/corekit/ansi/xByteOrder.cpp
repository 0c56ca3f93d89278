/*
 * Reverses the bytes of 2-, 4- and 8-byte values for big-endian files. The exported functions all
 * go through Reverse, which asks Swapping whether glb->byteOrder calls for it.
 */
#include "corekit/ansi/xByteOrder.h"

#include <bit>
#include <cstring>

#include "corekit/SGlobals.h"

static_assert(std::endian::native == std::endian::little, "the framework runs on little-endian processors only");

namespace {

constexpr uint8_t kLittleEndian = 2;

bool Swapping()
{
    // Without glb the values are still swapped, since the assertion above settles that the
    // processor is little-endian.
    if (!glb)
        return true;
    if (glb->byteOrder == 0)
        glb->byteOrder = kLittleEndian;
    return glb->byteOrder == kLittleEndian;
}

template <typename T>
T Reverse(T value)
{
    if (!Swapping())
        return value;
    // Working on a byte copy lets one template serve integers and floating point. Bytes change
    // places from the ends inwards: 0x12345678 becomes 0x78563412.
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (size_t i = 0; i < sizeof(T) / 2; ++i) {
        unsigned char b = bytes[i];
        bytes[i] = bytes[sizeof(T) - 1 - i];
        bytes[sizeof(T) - 1 - i] = b;
    }
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

} // namespace

uint32_t XULONG_FromProcToStd(uint32_t value)
{
    return Reverse(value);
}

uint32_t XULONG_FromStdToProc(uint32_t value)
{
    return Reverse(value);
}

uint16_t XUWORD_FromProcToStd(uint16_t value)
{
    return Reverse(value);
}

uint16_t XUWORD_FromStdToProc(uint16_t value)
{
    return Reverse(value);
}

float XFLOAT_FromProcToStd(float value)
{
    return Reverse(value);
}

float XFLOAT_FromStdToProc(float value)
{
    return Reverse(value);
}

double XDOUBLE_FromProcToStd(double value)
{
    return Reverse(value);
}

double XDOUBLE_FromStdToProc(double value)
{
    return Reverse(value);
}
