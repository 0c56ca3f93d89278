#pragma once
// The journal of c2user.db (c2user.jnl): each change of a user record is
// made safe by one write that goes straight to the disk, instead of the
// record's own write and the cash log's each waiting for the disk. The
// record (and the booking's cash-log record) are written to their files
// through the system's cache; the journal entry that holds both reaches the
// disk before the operation reports success. Once the journal has grown past
// a limit, and when a holder leaves, the two files are put on disk and the
// journal is emptied (a checkpoint).
//
// After a crash of the system the files may lack writes that their journal
// entries hold: the first holder that opens the journal while nobody else
// has it open writes every whole entry again, in order, and empties it.
// Every holder writes c2user.db's records only through the journal, so
// writing an entry again never undoes a later change.
//
// Entry (little-endian): "CJNL", entry size, record index, cash-log record
// size (0 when none), its offset in the cash log (8 bytes), the 720 bytes of
// the user record, the cash-log record, and a CRC-32 of everything before
// it. An entry cut short or damaged ends the journal: its operation never
// reported success.
//
// Every call is made under the lock of c2user.db, which orders the entries.

#include <cstdint>

#include "corekit/win/CLockedFile.h"

class CUserJournal {
public:
    static constexpr uint32_t kMaxLogRecord = 64;
    // The journal is emptied once it holds more than this many bytes.
    static constexpr uint64_t kCheckpointBytes = 256 * 1024;

    // Opens the journal on first use, putting back what it holds when this
    // is its only holder. users is c2user.db, open; cashLog the cash log when
    // this holder keeps one (else it is opened when an entry needs it).
    bool Attach(CLockedFile& users, CLockedFile* cashLog);
    bool IsAttached() const { return m_file.IsOpen(); }
    // One entry, on disk when it returns: the record now at index and the
    // cash-log record (logSize bytes, none when 0) now at logOffset.
    bool Commit(uint32_t index, const uint8_t* record, const uint8_t* logRecord, uint32_t logSize, uint64_t logOffset);
    // Puts both files on disk and empties the journal, when it is past its
    // limit or always.
    enum class EWhen { PastLimit, Always };
    bool Checkpoint(CLockedFile& users, CLockedFile* cashLog, EWhen when);
    void Close() { m_file.Close(); }

private:
    bool Replay(CLockedFile& users, CLockedFile* cashLog);

    CLockedFile m_file;
};
