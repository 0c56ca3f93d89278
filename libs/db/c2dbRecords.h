#pragma once
// The records of the play-for-fun database files. In memory they are plain
// records; on disk they are little-endian, field by field (c2dbCodec.h), so
// the files read back the same on any machine.

#include <cstddef>
#include <cstdint>

// One user of c2user.db: 720 bytes.
struct c2dbUser {
    int32_t id;
    int32_t unused1;
    double cash;
    int32_t unused2;
    char userName[21];
    // Stored as a salted digest (see CDBConn); callers put a typed password in clear.
    char password[21];
    char firstName[31];
    char middleName[31];
    char lastName[31];
    char address1[31];
    char address2[31];
    char address3[31];
    char postalCode[11];
    char city[21];
    char state[3];
    char countryCode[51];
    char phone[21];
    char email[61];
    char nick[21];
    char birthDate[11];
    int32_t gender;
    int32_t age;
    int32_t icon;
    char profileText[252];
    int32_t optionFlag;
    int32_t unused3;
};
static_assert(sizeof(c2dbUser) == 720);
static_assert(offsetof(c2dbUser, cash) == 8);
static_assert(offsetof(c2dbUser, userName) == 20);
static_assert(offsetof(c2dbUser, password) == 41);
static_assert(offsetof(c2dbUser, countryCode) == 283);
static_assert(offsetof(c2dbUser, email) == 355);
static_assert(offsetof(c2dbUser, nick) == 416);
static_assert(offsetof(c2dbUser, birthDate) == 437);
static_assert(offsetof(c2dbUser, gender) == 448);
static_assert(offsetof(c2dbUser, profileText) == 460);
static_assert(offsetof(c2dbUser, optionFlag) == 712);

// One private table of c2table.db: 88 bytes. Id -1 marks a free record.
struct c2dbTable {
    int32_t id;
    int32_t owner;
    uint8_t data[80];
};
static_assert(sizeof(c2dbTable) == 88);

// One entry of the database's error queue.
struct TDBError {
    int32_t code;
    char text[1024];
    int32_t length;
};

constexpr uint32_t kUserRecordSize = 720;
constexpr uint32_t kTableRecordSize = 88;
constexpr uint32_t kRawHeaderSize = 40;
constexpr uint32_t kRawIdentifierSize = 20;

// Header of one record of c2dbraw.db (its data follows it).
struct TRawHeader {
    char tag[4]; // "RWDB"
    int32_t used;
    int32_t key;
    int32_t length;
    char identifier[kRawIdentifierSize];
    int32_t key2;
};

// Encoders and decoders of the on-disk forms.
void xEncodeUser(const c2dbUser& user, uint8_t out[kUserRecordSize]);
void xDecodeUser(const uint8_t in[kUserRecordSize], c2dbUser& user);
void xEncodeTable(const c2dbTable& table, uint8_t out[kTableRecordSize]);
void xDecodeTable(const uint8_t in[kTableRecordSize], c2dbTable& table);
void xEncodeRawHeader(const TRawHeader& header, uint8_t out[kRawHeaderSize]);
void xDecodeRawHeader(const uint8_t in[kRawHeaderSize], TRawHeader& header);
