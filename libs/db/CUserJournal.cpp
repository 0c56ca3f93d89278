#include "db/CUserJournal.h"

#include <cstring>
#include <vector>

#include "corekit/ansi/xSystem.h"
#include "corekit/xCrc.h"
#include "db/c2dbRecords.h"

namespace {

const char* const kJournalName = "c2user.jnl";
const char* const kCashLogName = "offline.log";
constexpr uint8_t kMark[4] = { 'C', 'J', 'N', 'L' };
constexpr uint32_t kHeadBytes = 24;
constexpr uint32_t kFixedBytes = kHeadBytes + kUserRecordSize + 4;
// A journal larger than this is not read whole: what lies beyond cannot be
// entries of a working store (the journal is emptied at a quarter of a MB).
constexpr uint64_t kMaxReplayBytes = 64u << 20;

void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t Get32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16)
        | (static_cast<uint32_t>(p[3]) << 24);
}

uint32_t Crc(const uint8_t* data, uint32_t size)
{
    uint32_t crc = 0;
    xCalcCrc(data, size, &crc, kCrcPolynomial);
    return crc;
}

bool WriteAll(CLockedFile& file, uint64_t at, const uint8_t* data, uint32_t size)
{
    uint32_t done = 0;
    return file.WriteAt(at, data, size, &done) && done == size;
}

} // namespace

bool CUserJournal::Attach(CLockedFile& users, CLockedFile* cashLog)
{
    if (m_file.IsOpen())
        return true;
    bool alone = false;
    if (m_file.OpenShared(kJournalName, CLockedFile::EWrites::Through, &alone) != CLockedFile::EOpen::Ok)
        return false;
    if (!alone)
        return true;
    // Nobody else holds the store: whatever the journal holds may be missing
    // from the files (the system went down before they reached the disk).
    const bool replayed = Replay(users, cashLog);
    m_file.Share();
    if (!replayed)
        m_file.Close();
    return replayed;
}

bool CUserJournal::Replay(CLockedFile& users, CLockedFile* cashLog)
{
    uint64_t size = 0;
    if (!m_file.GetSize(&size))
        return false;
    if (size == 0)
        return true;
    if (size > kMaxReplayBytes)
        size = kMaxReplayBytes;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    uint32_t got = 0;
    if (!m_file.ReadAt(0, bytes.data(), static_cast<uint32_t>(size), &got))
        return false;
    CLockedFile ownLog;
    uint64_t at = 0;
    while (at + kFixedBytes <= got) {
        const uint8_t* entry = bytes.data() + at;
        const uint32_t entrySize = Get32(entry + 4);
        const uint32_t logSize = Get32(entry + 12);
        if (std::memcmp(entry, kMark, sizeof(kMark)) != 0 || logSize > kMaxLogRecord
            || entrySize != kFixedBytes + logSize || at + entrySize > got
            || Crc(entry, entrySize - 4) != Get32(entry + entrySize - 4))
            break;
        const uint32_t index = Get32(entry + 8);
        const uint64_t logOffset = static_cast<uint64_t>(Get32(entry + 16)) | (static_cast<uint64_t>(Get32(entry + 20)) << 32);
        if (!WriteAll(users, static_cast<uint64_t>(index) * kUserRecordSize, entry + kHeadBytes, kUserRecordSize))
            return false;
        if (logSize > 0) {
            if (!cashLog) {
                bool others = false;
                if (!ownLog.IsOpen()
                    && ownLog.OpenShared(kCashLogName, CLockedFile::EWrites::Cached, &others) != CLockedFile::EOpen::Ok)
                    return false;
                cashLog = &ownLog;
            }
            if (!WriteAll(*cashLog, logOffset, entry + kHeadBytes + kUserRecordSize, logSize))
                return false;
        }
        at += entrySize;
    }
    return Checkpoint(users, cashLog, EWhen::Always);
}

bool CUserJournal::Commit(
    uint32_t index, const uint8_t* record, const uint8_t* logRecord, uint32_t logSize, uint64_t logOffset)
{
    if (!m_file.IsOpen() || logSize > kMaxLogRecord)
        return false;
    uint8_t entry[kFixedBytes + kMaxLogRecord];
    const uint32_t entrySize = kFixedBytes + logSize;
    std::memcpy(entry, kMark, sizeof(kMark));
    Put32(entry + 4, entrySize);
    Put32(entry + 8, index);
    Put32(entry + 12, logSize);
    Put32(entry + 16, static_cast<uint32_t>(logOffset));
    Put32(entry + 20, static_cast<uint32_t>(logOffset >> 32));
    std::memcpy(entry + kHeadBytes, record, kUserRecordSize);
    if (logSize > 0)
        std::memcpy(entry + kHeadBytes + kUserRecordSize, logRecord, logSize);
    Put32(entry + entrySize - 4, Crc(entry, entrySize - 4));
    uint64_t end = 0;
    if (!m_file.GetSize(&end))
        return false;
    if (WriteAll(m_file, end, entry, entrySize))
        return true;
    // A part of the entry would end the journal for the next reader, and
    // entries behind it would be lost: it goes.
    m_file.SetSize(end);
    return false;
}

bool CUserJournal::Checkpoint(CLockedFile& users, CLockedFile* cashLog, EWhen when)
{
    uint64_t size = 0;
    if (!m_file.IsOpen() || !m_file.GetSize(&size))
        return false;
    if (size == 0 || (when == EWhen::PastLimit && size <= kCheckpointBytes))
        return true;
    // Another holder's entries may have put cash-log records in the system's
    // cache even where this one keeps no cash log.
    CLockedFile ownLog;
    bool others = false;
    if (!cashLog && xFileExists(kCashLogName)) {
        if (ownLog.OpenShared(kCashLogName, CLockedFile::EWrites::Cached, &others) != CLockedFile::EOpen::Ok)
            return false;
        cashLog = &ownLog;
    }
    // The entries may go only once the files hold them on disk; the journal
    // must be empty on disk before anything is written past it.
    return users.Sync() && (!cashLog || cashLog->Sync()) && m_file.SetSize(0) && m_file.Sync();
}
