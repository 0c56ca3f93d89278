#pragma once
// The journal of c2user.db (c2user.jnl): each change of a user record is
// made safe by one write that goes straight to the disk, instead of the
// record's own write and the cash log's each waiting for the disk. The
// journal entry that holds the record (and the booking's cash-log record)
// reaches the disk first; then both are written to their files through the
// system's cache. A change whose files cannot be written after its entry
// was made puts them back and spoils its entry's CRC, so that no replay
// makes a change reported failed. When the journal is full, and
// when a holder leaves, the two files are put on disk and the journal starts
// over (a checkpoint).
//
// The file is a header slot and kSlots entry slots of kSlotBytes each, made
// once at its full size: entries are written in place, so that a write
// never changes the file's size and waits for the disk once. The header
// holds the generation, which each checkpoint advances; an entry counts only
// with the header's generation and its own slot number, so the entries of
// earlier generations left in the slots are dead without being cleared.
//
// A holder killed between its entry and its files' writes leaves a change
// half made: the next holder to take the lock writes the last entry of the
// generation again when the cash log ends where the entry's log record goes
// (it is the last change made, so writing it never undoes a later one). After a crash of the
// system the files may lack writes that their journal entries hold: the
// first holder that opens the journal while nobody else
// has it open writes every entry of the generation again, in order, and
// starts the journal over. Every holder writes c2user.db's records only
// through the journal, so writing an entry again never undoes a later
// change (each entry holds the whole record).
//
// Slot (little-endian): "CJNL", generation, slot number, record index,
// cash-log record size (0 when none), its offset in the cash log (8 bytes),
// the 720 bytes of the user record, the cash-log record, and a CRC-32 of
// everything before it. Header: "CJNH", generation, CRC-32 of the eight
// bytes before it. A slot of the generation whose CRC fails is a write that
// failed (its operation never reported success) and is passed over.
//
// Every call is made under the lock of c2user.db, which orders the entries.

#include <cstdint>

#include "corekit/win/CLockedFile.h"

class CUserJournal {
public:
    static constexpr uint32_t kMaxLogRecord = 64;
    static constexpr uint32_t kSlotBytes = 1024;
    static constexpr uint32_t kSlots = 256;

    // Opens the journal on first use, putting back what it holds when this
    // is its only holder. users is c2user.db, open; cashLog the cash log when
    // this holder keeps one (else it is opened when an entry needs it).
    bool Attach(CLockedFile& users, CLockedFile* cashLog);
    bool IsAttached() const { return m_file.IsOpen(); }
    // One entry, on disk when it returns: the record now at index and the
    // cash-log record (logSize bytes, none when 0) now at logOffset. A full
    // journal is started over first.
    bool Commit(CLockedFile& users, CLockedFile* cashLog, uint32_t index, const uint8_t* record,
        const uint8_t* logRecord, uint32_t logSize, uint64_t logOffset);
    // Spoils the CRC of the entry this holder committed last, on disk when
    // it returns: a replay passes it over.
    bool Revoke();
    // Under a new lock of c2user.db: the last entry of the generation
    // written again when the cash log lacks its record (a holder killed
    // after its entry). False when the files cannot be read or written.
    bool Settle(CLockedFile& users, CLockedFile* cashLog);
    // Puts both files on disk and starts the journal over.
    bool Checkpoint(CLockedFile& users, CLockedFile* cashLog);
    void Close() { m_file.Close(); }

private:
    bool Replay(CLockedFile& users, CLockedFile* cashLog);
    // The generation of the header; false when the header is not whole.
    bool ReadGeneration(uint32_t* generation);
    bool WriteGeneration(uint32_t generation);
    // The header's generation read again and m_next moved past the slots
    // others have used since.
    bool Refresh();

    CLockedFile m_file;
    // What this holder last knew: the header's generation and the first slot
    // it has not seen used (others may have used it since).
    uint32_t m_generation = 0;
    uint32_t m_next = 1;
    // Where this holder's last entry's CRC lies (0 when there is none).
    uint64_t m_lastCrcAt = 0;
};
