/*
 * Converts user, table and raw-header records between memory and fixed-size byte buffers. Small
 * helpers build integers and doubles by shifting, so the host's byte order has no effect, and the
 * record functions place them at fixed offsets. Each encoder and its decoder must agree on those
 * offsets, or stored files stop reading back.
 */
#include "db/c2dbRecords.h"

#include <cstring>

namespace {

void PutLong(uint8_t* p, int32_t v)
{
    // Unsigned shifts also suit negatives: -2 is stored as FE FF FF FF.
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t GetLong(const uint8_t* p)
{
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(p[i]) << (8 * i);
    return static_cast<int32_t>(u);
}

void PutDouble(uint8_t* p, double v)
{
    uint64_t u;
    // Copies the bit pattern, where a cast would convert the value and lose the fraction.
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<uint8_t>(u >> (8 * i));
}

double GetDouble(const uint8_t* p)
{
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i)
        u |= static_cast<uint64_t>(p[i]) << (8 * i);
    double v;
    std::memcpy(&v, &u, 8);
    return v;
}


} // namespace

void xEncodeUser(const c2dbUser& u, uint8_t out[kUserRecordSize])
{
    std::memcpy(out, &u, kUserRecordSize);
    // The copy above carries the text fields; a number without its own line here and in
    // xDecodeUser would stay in host order.
    PutLong(out + 0, u.id);
    PutLong(out + 4, u.unused1);
    PutDouble(out + 8, u.cash);
    PutLong(out + 16, u.unused2);
    PutLong(out + 448, u.gender);
    PutLong(out + 452, u.age);
    PutLong(out + 456, u.icon);
    PutLong(out + 712, u.optionFlag);
    PutLong(out + 716, u.unused3);
}

void xDecodeUser(const uint8_t in[kUserRecordSize], c2dbUser& u)
{
    std::memcpy(&u, in, kUserRecordSize);
    u.id = GetLong(in + 0);
    u.unused1 = GetLong(in + 4);
    u.cash = GetDouble(in + 8);
    u.unused2 = GetLong(in + 16);
    u.gender = GetLong(in + 448);
    u.age = GetLong(in + 452);
    u.icon = GetLong(in + 456);
    u.optionFlag = GetLong(in + 712);
    u.unused3 = GetLong(in + 716);
}

void xEncodeTable(const c2dbTable& t, uint8_t out[kTableRecordSize])
{
    PutLong(out, t.id);
    PutLong(out + 4, t.owner);
    std::memcpy(out + 8, t.data, sizeof(t.data));
}

void xDecodeTable(const uint8_t in[kTableRecordSize], c2dbTable& t)
{
    t.id = GetLong(in);
    t.owner = GetLong(in + 4);
    std::memcpy(t.data, in + 8, sizeof(t.data));
}

void xEncodeRawHeader(const TRawHeader& h, uint8_t out[kRawHeaderSize])
{
    std::memcpy(out, h.tag, 4);
    PutLong(out + 4, h.used);
    PutLong(out + 8, h.key);
    PutLong(out + 12, h.length);
    std::memcpy(out + 16, h.identifier, kRawIdentifierSize);
    // The identifier fills bytes 16 to 35, so key2 ends the 40-byte header.
    PutLong(out + 36, h.key2);
}

void xDecodeRawHeader(const uint8_t in[kRawHeaderSize], TRawHeader& h)
{
    // Nothing is checked here: the caller must judge tag and length before using them.
    std::memcpy(h.tag, in, 4);
    h.used = GetLong(in + 4);
    h.key = GetLong(in + 8);
    h.length = GetLong(in + 12);
    std::memcpy(h.identifier, in + 16, kRawIdentifierSize);
    h.key2 = GetLong(in + 36);
}
