#pragma once
// The database of play for fun: users and their play money (c2user.db),
// private tables (c2table.db), raw records of the server tables' stored game
// state (c2dbraw.db) and an optional binary cash log (offline.log), all in
// the working folder.
//
// Every operation opens its file exclusively, works and closes it again, so
// the client's local user process, a game's local server table and the
// installer share the files; a holder that finds a file busy retries every
// 50 ms, up to a limit. Each change of c2user.db (a booking with its
// cash-log record) is made safe by one write of its journal (CUserJournal),
// made before either file is written. A booking (a cash change) is one
// read-modify-write under one open, so that two processes booking at once
// never lose one.
// Amounts are rounded to whole cents before they are compared or stored.
//
// Failures are not kept in the current error but queued, one queue per
// process, read with GetNextError. Operations return 1 or 0; "ok" and
// "found" out-arguments report refusals that still return 1.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "db/c2dbRecords.h"

class CLockedFile;
class CUserJournal;

class CDBConn {
public:
    CDBConn();
    CDBConn(const CDBConn&) = delete;
    CDBConn& operator=(const CDBConn&) = delete;

    virtual ~CDBConn();
    virtual long Init();
    virtual long Exit();
    virtual long Connect(const char* database, const char* user, const char* password, const char* tableType);
    virtual long Use(const char* database);
    virtual long Disconnect();
    // The oldest queued error, which passes to the caller (delete it); null when none.
    virtual TDBError* GetNextError();
    virtual long GetUserName(long userId, char** buffer, long* ok);
    virtual long GetVipLevel(long playerId, long* level, long* ok);
    virtual long UserLogin(const char* userName, const char* password, long, long, long, long* userId, long*, long,
                           long, long* ok);
    virtual long GetUserId(const char* userName, long* id, long* found);
    virtual long GetUserIdNick(const char* nick, long* id, long* found);
    virtual long GetUserInfo(long userId, c2dbUser** buffer, long* ok);
    virtual long UpdateUserInfo(long userId, c2dbUser* record, long* ok);
    virtual long CreateUser(c2dbUser* record, long, long, long, long* ok);
    virtual long ExtOp15(long, long* out, long* ok);
    virtual long ExtOp16(long, long, long* ok);
    virtual long GetUserCash(long userId, double* cash, long* ok);
    virtual long SetUserCash(long userId, double cash, long* ok);
    virtual long IncUserCash(long userId, double amount, long code, long* ok, long);
    virtual long DecUserCash(long userId, double amount, long code, long* ok, long);
    virtual long DecIncUserCash(long userId, double loss, long code, double win, long code2, long* ok);
    virtual long MJIncUserCash(long tableId, long userId, double loss, long code, double win, long code2,
                               double megaJackpot, long, long* ok);
    virtual long ExtOp23(long userId, double, long, long, long* ok);
    virtual long ExtOp24(long userId, double, long, long, long* ok);
    virtual long ExtOp25(long, long* out, long* ok);
    virtual long ExtOp26(long, long* out, long* ok);
    virtual long CreateTable(c2dbTable* record, long owner, long* random, long* ok);
    virtual long UpdateTableInfo(long tableId, c2dbTable* record, long* ok);
    virtual long SetTableOwner(long tableId, long owner, long* ok);
    virtual long UpdateSeat(long tableId, long seat, long playerId);
    virtual long CheckExistingRaw(long key, const char* identifier, long key2, long* exists);
    // Counts the records in use with this key and identifier, whatever their key2.
    virtual long CountRaw(long key, const char* identifier, long* count, long* ok);
    // *data is a new block of xAllocMem that the caller frees with xFreeMem.
    virtual long ReadRaw(long key, const char* identifier, long key2, void** data, long* length, long* ok);
    virtual long WriteRaw(long key, long tableId, const char* identifier, long key2, const void* data, long length,
                          long* ok);
    virtual long DeleteRaw(long key, const char* identifier, long key2, long* ok);
    virtual long DeleteRawAnyKey2(long key, const char* identifier, long* ok);
    virtual long ExtOp37(long, long);

    // How long an operation waits for a file another holder keeps open before
    // it gives up (milliseconds; 10 s unless changed).
    static void SetLockWaitLimit(uint32_t ms);

private:
    enum class EFile { User, Table };
    enum class EBooking { Increase = 0, Decrease = 1, Settle = 2 };
    // A load that starts a scan reads the records behind it as well.
    enum class ERead { One, Ahead };

    bool OpenFile(EFile which);
    void CloseFile(EFile which);
    bool Load(EFile which, ERead how = ERead::Ahead);
    // The current record's bytes as the file holds them, when read ahead.
    const uint8_t* ReadAheadBytes(EFile which, uint32_t index) const;
    bool WriteCurrent(EFile which);
    // WriteCurrent for an update operation: 1 with *ok set, else 0 after
    // queueing "Update failed".
    long StoreUpdate(EFile which, long* ok);
    // Scans c2user.db from its start; leaves the matching record current.
    bool FindUser(long id);
    bool FindUserByName(const char* name, bool nick);
    // Opens c2user.db, finds the user and closes it again, leaving the record
    // in m_user; a user not found queues notFound (with the id) and gives false.
    bool ReadUser(long userId, const char* notFound);
    long LookUpUser(const char* name, bool nick, long* id, long* found);
    bool AddUser(const c2dbUser& record);
    bool FindTable(long id);
    bool AddTable(const c2dbTable& record);
    // True, after queueing "<operation>: Another table has the same owner...",
    // when a live table other than tableId belongs to owner; never for owner
    // 0, which is nobody.
    bool OwnerTaken(const char* operation, long tableId, long owner);
    long Book(EBooking kind, long userId, double amount, long code, double win, long code2, long* ok);
    // The booking's cash-log record, which the next write of the user record
    // appends to the cash log and puts in the same journal entry.
    void PrepareLogRecord(EBooking kind, long userId, long long amountCents, long code, long long winCents, long code2);
    // Where the prepared record goes: the cash log's end, or false
    // (reported) when the log refuses it. Nothing is written.
    bool CashLogEnd(uint64_t* offset);
    // Writes the prepared record at offset; false (reported) when it fails.
    bool WriteLogRecord(uint64_t offset, uint32_t size);
    // Empties the journal, with c2user.db opened for it.
    void CheckpointJournal();
    long DeleteRawInternal(long key, const char* identifier, long key2, bool anyKey2);

    int32_t m_initialised;
    CLockedFile* m_userFile;
    c2dbUser m_user;
    uint32_t m_userIndex;
    CLockedFile* m_tableFile;
    c2dbTable m_table;
    uint32_t m_tableIndex;
    // The cash log (offline.log) when this process keeps one, open while
    // the store is; appended to under the lock of c2user.db.
    CLockedFile* m_cashLog;
    CUserJournal* m_journal;
    uint8_t m_logRecord[33];
    uint32_t m_logRecordSize;
    // Records of the open file read in one large read, from record
    // m_aheadFirst on; emptied when a file opens or closes, so that nothing
    // read under another holder's lock is taken for the file's content.
    std::unique_ptr<uint8_t[]> m_ahead;
    uint32_t m_aheadBytes;
    uint32_t m_aheadFirst;
    EFile m_aheadFile;
    // Where each user id was found in c2user.db. Users are never deleted nor
    // moved, so a lookup reads only that record, and scans the file only when
    // the record there no longer holds the id (another file in its place).
    std::unordered_map<int32_t, uint32_t> m_userSlots;
};

// Reports the database library's version through xShowVersionInfo.
void xShowVersionInfoDBlib();

// Queues one error of the database (printf-style); shared by every CDBConn of the process.
void xDBHandleError(const char* format, ...) __attribute__((format(printf, 1, 2)));
