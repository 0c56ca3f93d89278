#include "db/CUserJournal.h"

#include <cstring>
#include <vector>

#include "corekit/ansi/xSystem.h"
#include "corekit/xCrc.h"
#include "db/c2dbRecords.h"

namespace {

const char* const kJournalName = "c2user.jnl";
const char* const kCashLogName = "offline.log";
constexpr uint8_t kEntryMark[4] = { 'C', 'J', 'N', 'L' };
constexpr uint8_t kHeaderMark[4] = { 'C', 'J', 'N', 'H' };
constexpr uint32_t kHeaderBytes = 12;
constexpr uint32_t kEntryHead = 28;
constexpr uint64_t kFileBytes = static_cast<uint64_t>(CUserJournal::kSlotBytes) * (CUserJournal::kSlots + 1);
static_assert(kEntryHead + kUserRecordSize + CUserJournal::kMaxLogRecord + 4 <= CUserJournal::kSlotBytes);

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

uint64_t SlotAt(uint32_t slot)
{
    return static_cast<uint64_t>(slot) * CUserJournal::kSlotBytes;
}

// An entry of this generation in this slot, by its first bytes (written
// whole by a holder that had the lock before, or cut short by a failure).
bool Claimed(const uint8_t* entry, uint32_t generation, uint32_t slot)
{
    return std::memcmp(entry, kEntryMark, sizeof(kEntryMark)) == 0 && Get32(entry + 4) == generation
        && Get32(entry + 8) == slot;
}

// Where the entry's cash-log record goes in the cash log.
uint64_t LogOffset(const uint8_t* entry)
{
    return static_cast<uint64_t>(Get32(entry + 20)) | (static_cast<uint64_t>(Get32(entry + 24)) << 32);
}

// The whole entry checks: its size fits the slot and its CRC holds.
bool Whole(const uint8_t* entry)
{
    const uint32_t logSize = Get32(entry + 16);
    if (logSize > CUserJournal::kMaxLogRecord)
        return false;
    const uint32_t size = kEntryHead + kUserRecordSize + logSize;
    return Crc(entry, size) == Get32(entry + size);
}

// The cash log, for a holder that keeps none, when it exists.
CLockedFile* CashLog(CLockedFile* kept, CLockedFile& own, bool create)
{
    if (kept || own.IsOpen())
        return kept ? kept : &own;
    if (!create && !xFileExists(kCashLogName))
        return nullptr;
    bool others = false;
    return own.OpenShared(kCashLogName, CLockedFile::EWrites::Cached, &others) == CLockedFile::EOpen::Ok ? &own
                                                                                                          : nullptr;
}

} // namespace

bool CUserJournal::ReadGeneration(uint32_t* generation)
{
    uint8_t header[kHeaderBytes];
    uint32_t got = 0;
    if (!m_file.ReadAt(0, header, kHeaderBytes, &got) || got != kHeaderBytes
        || std::memcmp(header, kHeaderMark, sizeof(kHeaderMark)) != 0 || Crc(header, 8) != Get32(header + 8))
        return false;
    *generation = Get32(header + 4);
    return true;
}

bool CUserJournal::WriteGeneration(uint32_t generation)
{
    uint8_t header[kHeaderBytes];
    std::memcpy(header, kHeaderMark, sizeof(kHeaderMark));
    Put32(header + 4, generation);
    Put32(header + 8, Crc(header, 8));
    if (!WriteAll(m_file, 0, header, kHeaderBytes))
        return false;
    m_generation = generation;
    m_next = 1;
    return true;
}

bool CUserJournal::Attach(CLockedFile& users, CLockedFile* cashLog)
{
    if (m_file.IsOpen())
        return true;
    bool alone = false;
    if (m_file.OpenShared(kJournalName, CLockedFile::EWrites::Through, &alone) != CLockedFile::EOpen::Ok)
        return false;
    // Made at its full size once, so that no entry changes it.
    uint64_t size = 0;
    bool ready = m_file.GetSize(&size) && (size >= kFileBytes || (m_file.SetSize(kFileBytes) && m_file.Sync()));
    // Nobody else holds the store: whatever the journal holds may be missing
    // from the files (the system went down before they reached the disk).
    if (ready && alone)
        ready = Replay(users, cashLog);
    if (alone)
        m_file.Share();
    if (!ready)
        m_file.Close();
    return ready;
}

bool CUserJournal::Replay(CLockedFile& users, CLockedFile* cashLog)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(kFileBytes));
    uint32_t got = 0;
    if (!m_file.ReadAt(0, bytes.data(), static_cast<uint32_t>(kFileBytes), &got) || got != kFileBytes)
        return false;
    uint32_t generation = 0;
    if (!ReadGeneration(&generation)) {
        // A new journal, or a header cut short by a crash, which happens only
        // once the files were on disk: nothing to put back. The generation
        // goes past every one the slots hold.
        for (uint32_t slot = 1; slot <= kSlots; ++slot) {
            const uint8_t* entry = bytes.data() + SlotAt(slot);
            if (std::memcmp(entry, kEntryMark, sizeof(kEntryMark)) == 0 && Get32(entry + 4) >= generation)
                generation = Get32(entry + 4) + 1;
        }
        return WriteGeneration(generation);
    }
    CLockedFile ownLog;
    for (uint32_t slot = 1; slot <= kSlots; ++slot) {
        const uint8_t* entry = bytes.data() + SlotAt(slot);
        if (!Claimed(entry, generation, slot))
            break;
        if (!Whole(entry))
            continue;
        const uint32_t index = Get32(entry + 12);
        const uint32_t logSize = Get32(entry + 16);
        const uint64_t logOffset = LogOffset(entry);
        if (!WriteAll(users, static_cast<uint64_t>(index) * kUserRecordSize, entry + kEntryHead, kUserRecordSize))
            return false;
        if (logSize > 0) {
            CLockedFile* log = CashLog(cashLog, ownLog, true);
            if (!log || !WriteAll(*log, logOffset, entry + kEntryHead + kUserRecordSize, logSize))
                return false;
        }
    }
    m_generation = generation;
    // The cash log opened here for the entries holds the lock of a holder
    // alone until it closes: the checkpoint must use it, not open it again
    // (a second open would wait for this one for ever).
    return Checkpoint(users, cashLog ? cashLog : (ownLog.IsOpen() ? &ownLog : nullptr));
}

bool CUserJournal::Commit(CLockedFile& users, CLockedFile* cashLog, uint32_t index, const uint8_t* record,
    const uint8_t* logRecord, uint32_t logSize, uint64_t logOffset)
{
    if (!m_file.IsOpen() || logSize > kMaxLogRecord)
        return false;
    for (;;) {
        if (!Refresh())
            return false;
        if (m_next <= kSlots)
            break;
        if (!Checkpoint(users, cashLog))
            return false;
    }
    uint8_t entry[kSlotBytes] = {};
    const uint32_t size = kEntryHead + kUserRecordSize + logSize;
    std::memcpy(entry, kEntryMark, sizeof(kEntryMark));
    Put32(entry + 4, m_generation);
    Put32(entry + 8, m_next);
    Put32(entry + 12, index);
    Put32(entry + 16, logSize);
    Put32(entry + 20, static_cast<uint32_t>(logOffset));
    Put32(entry + 24, static_cast<uint32_t>(logOffset >> 32));
    std::memcpy(entry + kEntryHead, record, kUserRecordSize);
    if (logSize > 0)
        std::memcpy(entry + kEntryHead + kUserRecordSize, logRecord, logSize);
    Put32(entry + size, Crc(entry, size));
    // A slot written in part that shows its number keeps its place (its CRC
    // fails, the entries behind it still count); one that does not is
    // written over by the next entry.
    m_lastCrcAt = 0;
    if (!WriteAll(m_file, SlotAt(m_next), entry, size + 4))
        return false;
    m_lastCrcAt = SlotAt(m_next) + size;
    ++m_next;
    return true;
}

bool CUserJournal::Refresh()
{
    // Another holder may have started the journal over or used slots since.
    uint32_t generation = 0;
    if (!ReadGeneration(&generation))
        return false;
    if (generation != m_generation) {
        m_generation = generation;
        m_next = 1;
    }
    for (; m_next <= kSlots; ++m_next) {
        uint8_t head[kEntryHead];
        uint32_t got = 0;
        if (!m_file.ReadAt(SlotAt(m_next), head, kEntryHead, &got) || got != kEntryHead)
            return false;
        if (!Claimed(head, m_generation, m_next))
            break;
    }
    return true;
}

bool CUserJournal::Revoke()
{
    if (!m_file.IsOpen() || m_lastCrcAt == 0)
        return false;
    uint8_t crc[4];
    uint32_t got = 0;
    if (!m_file.ReadAt(m_lastCrcAt, crc, sizeof(crc), &got) || got != sizeof(crc))
        return false;
    for (uint8_t& byte : crc)
        byte = static_cast<uint8_t>(~byte);
    if (!WriteAll(m_file, m_lastCrcAt, crc, sizeof(crc)))
        return false;
    m_lastCrcAt = 0;
    return true;
}

bool CUserJournal::Settle(CLockedFile& users, CLockedFile* cashLog)
{
    if (!m_file.IsOpen() || !Refresh())
        return false;
    if (m_next == 1)
        return true;
    uint8_t entry[kSlotBytes];
    uint32_t got = 0;
    if (!m_file.ReadAt(SlotAt(m_next - 1), entry, kSlotBytes, &got) || got != kSlotBytes)
        return false;
    // A spoiled or cut-short last entry made no change that stands. The
    // cash-log record is written last, so a log that ends where the entry's
    // record goes tells a change cut short; any other state of the files
    // (their writer finished, or another program changed them since) is
    // left as it is.
    if (!Whole(entry))
        return true;
    const uint32_t logSize = Get32(entry + 16);
    if (logSize == 0)
        return true;
    CLockedFile ownLog;
    CLockedFile* log = CashLog(cashLog, ownLog, false);
    uint64_t logEnd = 0;
    if (!log || !log->GetSize(&logEnd))
        return false;
    if (logEnd != LogOffset(entry))
        return true;
    const uint64_t at = static_cast<uint64_t>(Get32(entry + 12)) * kUserRecordSize;
    uint8_t held[kUserRecordSize];
    if (!users.ReadAt(at, held, kUserRecordSize, &got))
        return false;
    // The record must still be its user's (or not written yet).
    if (got == kUserRecordSize && std::memcmp(held, entry + kEntryHead, 4) != 0)
        return true;
    return WriteAll(users, at, entry + kEntryHead, kUserRecordSize)
        && WriteAll(*log, logEnd, entry + kEntryHead + kUserRecordSize, logSize);
}

bool CUserJournal::Checkpoint(CLockedFile& users, CLockedFile* cashLog)
{
    if (!m_file.IsOpen())
        return false;
    // Another holder's entries may have put cash-log records in the system's
    // cache even where this one keeps no cash log.
    CLockedFile ownLog;
    CLockedFile* log = CashLog(cashLog, ownLog, false);
    uint32_t generation = m_generation;
    ReadGeneration(&generation);
    // The entries may die only once the files hold them on disk.
    return users.Sync() && (!log || log->Sync()) && WriteGeneration(generation + 1);
}
