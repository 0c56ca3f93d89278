#include "db/CDBConn.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <new>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/win/CLockedFile.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekit/xRandom.h"
#include "db/CUserJournal.h"
#include "db/c2dbPassword.h"

namespace {

const char* const kUserFileName = "c2user.db";
const char* const kTableFileName = "c2table.db";
const char* const kRawFileName = "c2dbraw.db";
const char* const kOfflineLogName = "offline.log";
constexpr unsigned long kOfflineLogLimit = 0x100000;
constexpr uint32_t kRetryMs = 50;
constexpr int kMaxQueuedText = 924;
constexpr char kRawTag[4] = {'R', 'W', 'D', 'B'};
constexpr uint32_t kZeroPiece = 256;
// A scan reads this much of a file at a time.
constexpr uint32_t kAheadBytes = 64 * 1024;

uint32_t s_lockWaitLimit = 10000;
std::deque<TDBError*> s_errors;

// The largest amount a booking takes and the largest balance it leaves:
// anything beyond is a fault of the caller (and beyond 2^53 cents a double
// no longer holds whole cents).
constexpr double kMaxAmount = 1e12;

bool ValidAmount(double amount)
{
    return std::isfinite(amount) && amount >= 0.0 && amount <= kMaxAmount;
}

// Money is kept in whole cents: every amount is rounded before it is
// compared, stored or logged, so that sums of doubles never drift.
double RoundCents(double amount)
{
    return std::round(amount * 100.0) / 100.0;
}

long long ToCents(double amount)
{
    return std::llround(amount * 100.0);
}

// Opens a database file, waiting while another holder has it; the waits are
// counted so that a holder that never lets go ends the operation with an error.
CLockedFile::EOpen OpenWaiting(
    CLockedFile& file, const char* name, CLockedFile::EWrites writes = CLockedFile::EWrites::Through)
{
    uint32_t waited = 0;
    for (;;) {
        CLockedFile::EOpen result = file.TryOpen(name, writes);
        if (result != CLockedFile::EOpen::Busy || waited >= s_lockWaitLimit)
            return result;
        xSleep(kRetryMs);
        waited += kRetryMs;
    }
}

void QueueOpenFailure(const char* operation, CLockedFile::EOpen result)
{
    if (result == CLockedFile::EOpen::Busy)
        xDBHandleError("%s: Failed to open database file (still in use after %u ms)", operation, s_lockWaitLimit);
    else
        xDBHandleError("%s: Failed to open database file", operation);
}

// Writes all of data at the offset, or leaves the file as it was: after a
// failed or short write the old bytes go back and a file that grew is cut
// back to its old size, so that a record is never left half written. False
// after queueing failed (the write itself failed) or shortWrite (it wrote
// less), and a further note when even the old state could not be restored.
// knownOld: the size bytes the file holds at the offset, when the caller has
// just read them under the same lock (the file then cannot grow).
bool WriteWhole(CLockedFile& file, uint64_t at, const void* data, uint32_t size, const char* failed,
                const char* shortWrite, const uint8_t* knownOld = nullptr)
{
    uint64_t oldSize = 0;
    std::vector<uint8_t> read;
    const uint8_t* old = knownOld;
    size_t oldBytes = knownOld ? size : 0;
    if (!knownOld) {
        if (!file.GetSize(&oldSize)) {
            xDBHandleError("%s", failed);
            return false;
        }
        if (at < oldSize) {
            read.resize(static_cast<size_t>(oldSize - at < size ? oldSize - at : size));
            uint32_t got = 0;
            if (!file.ReadAt(at, read.data(), static_cast<uint32_t>(read.size()), &got) || got != read.size()) {
                xDBHandleError("%s", failed);
                return false;
            }
            old = read.data();
            oldBytes = read.size();
        }
    }
    uint32_t done = 0;
    const long written = file.WriteAt(at, data, size, &done);
    if (written && done == size)
        return true;
    xDBHandleError("%s", written ? shortWrite : failed);
    uint32_t back = 0;
    bool restored = oldBytes == 0
        || (file.WriteAt(at, old, static_cast<uint32_t>(oldBytes), &back) && back == oldBytes);
    // Known old bytes cover the whole write, so the file cannot have grown.
    uint64_t now = 0;
    if (restored && !knownOld && (!file.GetSize(&now) || (now > oldSize && !file.SetSize(oldSize))))
        restored = false;
    if (!restored)
        xDBHandleError("%s (the old contents could not be put back)", failed);
    return false;
}

bool SameIdentifier(const char stored[kRawIdentifierSize], const char* identifier)
{
    return std::strncmp(stored, identifier, kRawIdentifierSize) == 0;
}

// Walks the raw-record file one header at a time. A header that cannot be
// read whole, has the wrong tag or announces more data than the file holds
// ends the walk with the operation's error.
class CRawWalk {
public:
    CRawWalk(CLockedFile& file, const char* operation) : m_file(file), m_operation(operation) {}

    // Checks the identifier, opens the raw-record file (waiting while it is
    // busy) and goes to its start; false after queueing the reason.
    bool Open(const char* identifier)
    {
        if (std::strlen(identifier) >= kRawIdentifierSize) {
            xDBHandleError("%s: Type1 identifier is to long", m_operation);
            return false;
        }
        CLockedFile::EOpen opened = OpenWaiting(m_file, kRawFileName);
        if (opened != CLockedFile::EOpen::Ok) {
            QueueOpenFailure(m_operation, opened);
            return false;
        }
        return Start();
    }

    bool Start()
    {
        m_offset = 0;
        if (!m_file.GetSize(&m_size)) {
            xDBHandleError("%s: Unable to read from file", m_operation);
            return false;
        }
        return true;
    }

    // 1: a header is current; 0: the end of the file; -1: an error was queued.
    int Next()
    {
        if (m_haveHeader)
            m_offset += kRawHeaderSize + static_cast<uint32_t>(header.length);
        m_haveHeader = false;
        uint8_t bytes[kRawHeaderSize];
        uint32_t got = 0;
        if (!m_file.ReadAt(m_offset, bytes, kRawHeaderSize, &got)) {
            xDBHandleError("%s: Unable to read from file", m_operation);
            return -1;
        }
        if (got == 0)
            return 0;
        if (got < kRawHeaderSize) {
            xDBHandleError("%s: Unable to read whole header", m_operation);
            return -1;
        }
        xDecodeRawHeader(bytes, header);
        if (std::memcmp(header.tag, kRawTag, 4) != 0 || header.length < 0
            || m_offset + kRawHeaderSize + static_cast<uint64_t>(header.length) > m_size) {
            xDBHandleError("%s: Corrupt header", m_operation);
            return -1;
        }
        m_haveHeader = true;
        return 1;
    }

    bool Matches(long key, const char* identifier, long key2, bool anyKey2) const
    {
        return header.used == 1 && header.key == key && (anyKey2 || header.key2 == key2)
            && SameIdentifier(header.identifier, identifier);
    }

    // Steps on to the next header that Matches: 1 found, 0 the end, -1 an
    // error was queued.
    int NextMatch(long key, const char* identifier, long key2, bool anyKey2)
    {
        for (;;) {
            int step = Next();
            if (step <= 0 || Matches(key, identifier, key2, anyKey2))
                return step;
        }
    }

    uint64_t Offset() const { return m_offset; }
    uint64_t Size() const { return m_size; }

    TRawHeader header{};

private:
    CLockedFile& m_file;
    const char* m_operation;
    uint64_t m_offset = 0;
    uint64_t m_size = 0;
    bool m_haveHeader = false;
};

} // namespace

void xDBHandleError(const char* format, ...)
{
    auto* entry = new (std::nothrow) TDBError();
    if (!entry) {
        xErrorTxt_Func("HandleError, Unable to allocate memory for error struct", nullptr, 0);
        return;
    }
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(entry->text, sizeof(entry->text), format, args);
    va_end(args);
    if (length < 0 || length > kMaxQueuedText)
        length = std::snprintf(entry->text, sizeof(entry->text), "CRITICAL ERROR: The real error msg is to big.");
    entry->code = 0;
    entry->length = length;
    s_errors.push_back(entry);
}

void xShowVersionInfoDBlib()
{
    xShowVersionInfo("Version Info: DBlib v2.4", "Aug 28 2001, 16:35:26");
}

void CDBConn::SetLockWaitLimit(uint32_t ms)
{
    s_lockWaitLimit = ms;
}

CDBConn::CDBConn()
    : m_initialised(0), m_userFile(new CLockedFile()), m_user{}, m_userIndex(0), m_tableFile(new CLockedFile()),
      m_table{}, m_tableIndex(0), m_cashLog(nullptr), m_journal(new CUserJournal()), m_logRecord{},
      m_logRecordSize(0), m_aheadBytes(0), m_aheadFirst(0), m_aheadFile(EFile::User)
{
}

CDBConn::~CDBConn()
{
    delete m_journal;
    delete m_cashLog;
    delete m_userFile;
    delete m_tableFile;
}

long CDBConn::Init()
{
    m_initialised = 1;
    if (glb && glb->offlineLog && !m_cashLog) {
        // The cash log is made (or closed to others) as the database's own
        // files are; every holder keeps it open.
        m_cashLog = new (std::nothrow) CLockedFile();
        if (!m_cashLog)
            return xErrorTxt_Func("CDBConn::Init: Failed to allocate log object.", nullptr, 0);
        bool alone = false;
        if (m_cashLog->OpenShared(kOfflineLogName, CLockedFile::EWrites::Cached, &alone) != CLockedFile::EOpen::Ok) {
            delete m_cashLog;
            m_cashLog = nullptr;
            return xErrorTxt_Func("CDBConn::Init: Failed to init log.", nullptr, 0);
        }
        m_cashLog->Share();
    }
    return 1;
}

long CDBConn::Exit()
{
    while (!s_errors.empty()) {
        delete s_errors.front();
        s_errors.pop_front();
    }
    // What the journal made safe goes on disk in the files themselves. Nobody
    // asks for the queue after this: what the checkpoint could not do is
    // said through the current error, and the queue is left empty.
    CheckpointJournal();
    if (!s_errors.empty())
        xErrorf("CDBConn::Exit: %s", s_errors.back()->text);
    while (!s_errors.empty()) {
        delete s_errors.front();
        s_errors.pop_front();
    }
    m_journal->Close();
    delete m_cashLog;
    m_cashLog = nullptr;
    Disconnect();
    long wasInitialised = m_initialised ? 1 : 0;
    m_initialised = 0;
    return wasInitialised;
}

long CDBConn::Connect(const char*, const char*, const char*, const char*)
{
    return 1;
}

long CDBConn::Use(const char*)
{
    return 1;
}

long CDBConn::Disconnect()
{
    return 1;
}

TDBError* CDBConn::GetNextError()
{
    if (s_errors.empty())
        return nullptr;
    TDBError* entry = s_errors.front();
    s_errors.pop_front();
    return entry;
}

// --- files ------------------------------------------------------------------------

bool CDBConn::OpenFile(EFile which)
{
    bool user = which == EFile::User;
    CLockedFile& file = user ? *m_userFile : *m_tableFile;
    if (file.IsOpen()) {
        xDBHandleError(user ? "UsrFileOpenDbFile: File is alreadyopen" : "TblFileOpenDbFile: File is already open");
        return false;
    }
    CLockedFile::EOpen result = OpenWaiting(file, user ? kUserFileName : kTableFileName,
        user ? CLockedFile::EWrites::Cached : CLockedFile::EWrites::Through);
    if (result != CLockedFile::EOpen::Ok) {
        QueueOpenFailure(user ? "UsrFileOpenDbFile" : "TblFileOpenDbFile", result);
        return false;
    }
    // The journal is had under the file's lock: a holder that finds nobody
    // else has it puts back what a crash left in it, and any holder the
    // change of a holder killed half-way, before anything is read.
    if (user && !(m_journal->Attach(file, m_cashLog) && m_journal->Settle(file, m_cashLog))) {
        xDBHandleError("UsrFileOpenDbFile: Unable to open the journal %s", "c2user.jnl");
        file.Close();
        return false;
    }
    if (user)
        m_userIndex = 0;
    else
        m_tableIndex = 0;
    m_aheadBytes = 0;
    Load(which, ERead::One);
    return true;
}

void CDBConn::CloseFile(EFile which)
{
    bool user = which == EFile::User;
    CLockedFile& file = user ? *m_userFile : *m_tableFile;
    m_aheadBytes = 0;
    if (!file.IsOpen()) {
        xDBHandleError(user ? "UsrFileCloseDbFile: File isn't open" : "TblFileCloseDbFile: File isn't open");
        return;
    }
    if (!file.Close())
        xDBHandleError(user ? "UsrFileCloseDbFile: Unable to close file" : "TblFileCloseDbFile: Unable to close file");
}

bool CDBConn::Load(EFile which, ERead how)
{
    bool user = which == EFile::User;
    CLockedFile& file = user ? *m_userFile : *m_tableFile;
    uint32_t size = user ? kUserRecordSize : kTableRecordSize;
    uint32_t index = user ? m_userIndex : m_tableIndex;
    // A zeroed record ends every scan: the end of the file and a failed load
    // both leave one.
    if (user)
        m_user = c2dbUser{};
    else
        m_table = c2dbTable{};
    if (!file.IsOpen()) {
        xDBHandleError(user ? "UsrLoadUserInfo: File is closed" : "TblLoadTable: File is closed");
        return false;
    }
    const uint8_t* bytes = ReadAheadBytes(which, index);
    if (!bytes) {
        if (!m_ahead)
            m_ahead.reset(new uint8_t[kAheadBytes]);
        const uint32_t want = how == ERead::Ahead ? kAheadBytes / size * size : size;
        uint32_t got = 0;
        m_aheadBytes = 0;
        if (!file.ReadAt(static_cast<uint64_t>(index) * size, m_ahead.get(), want, &got)) {
            xDBHandleError(user ? "UsrLoadUserInfo:Unable to read from file (ReadFile failed)"
                                : "TblLoadTable:Unable to read from file (ReadFile failed)");
            return false;
        }
        if (got == 0)
            return true;
        if (got < size) {
            xDBHandleError(user ? "UsrLoadUserInfo:Unable to read from file (whole post couldn't be read)"
                                : "TblLoadTable:Unable to read from file (whole post couldn't be read)");
            return false;
        }
        // A partial record at the end stays out: loading it reads it again
        // and reports it.
        m_aheadBytes = got / size * size;
        m_aheadFirst = index;
        m_aheadFile = which;
        bytes = m_ahead.get();
    }
    if (user) {
        xDecodeUser(bytes, m_user);
        if (m_user.id != 0)
            m_userSlots.try_emplace(m_user.id, index);
    } else {
        xDecodeTable(bytes, m_table);
    }
    return true;
}

const uint8_t* CDBConn::ReadAheadBytes(EFile which, uint32_t index) const
{
    const uint32_t size = which == EFile::User ? kUserRecordSize : kTableRecordSize;
    if (m_aheadBytes == 0 || m_aheadFile != which || index < m_aheadFirst
        || static_cast<uint64_t>(index - m_aheadFirst + 1) * size > m_aheadBytes)
        return nullptr;
    return m_ahead.get() + static_cast<size_t>(index - m_aheadFirst) * size;
}

bool CDBConn::WriteCurrent(EFile which)
{
    bool user = which == EFile::User;
    CLockedFile& file = user ? *m_userFile : *m_tableFile;
    if (!file.IsOpen()) {
        xDBHandleError(user ? "UsrUsrFileCurrUserWriteData: File is closed" : "TblFileCurrTableWriteData: File is closed");
        return false;
    }
    uint8_t bytes[kUserRecordSize];
    uint32_t size = user ? kUserRecordSize : kTableRecordSize;
    uint32_t index = user ? m_userIndex : m_tableIndex;
    if (user)
        xEncodeUser(m_user, bytes);
    else
        xEncodeTable(m_table, bytes);
    const uint64_t at = static_cast<uint64_t>(index) * size;
    // What the file held there, to be put back when the journal entry cannot
    // be written; the record's bytes as they were, when just read, need no
    // second read.
    uint8_t* old = const_cast<uint8_t*>(ReadAheadBytes(which, index));
    uint8_t before[kUserRecordSize];
    uint32_t beforeBytes = 0;
    uint64_t oldSize = 0;
    if (user) {
        if (old) {
            std::memcpy(before, old, size);
            beforeBytes = size;
        } else if (!file.GetSize(&oldSize) || (at < oldSize && !file.ReadAt(at, before, size, &beforeBytes))) {
            xDBHandleError("UsrFileCurrUserWriteData:Unable to write to file (WriteFile failed)");
            return false;
        }
    }
    const char* failed = user ? "UsrFileCurrUserWriteData:Unable to write to file (WriteFile failed)"
                              : "TblFileCurrTableWriteData:Unable to write to file (WriteFile failed)";
    const char* shortWrite = user ? "UsrFileCurrUserWriteData:Unable to write data (whole post couldn't be written)"
                                  : "TblFileCurrTableWriteData:Unable to write data (whole post couldn't be written)";
    if (!user) {
        if (!WriteWhole(file, at, bytes, size, failed, shortWrite, old)) {
            m_aheadBytes = 0;
            return false;
        }
    } else {
        // The journal entry (the record and the booking's cash-log record at
        // the log's end) reaches the disk before either file is written: a
        // kill at any point after it leaves an entry that puts both back,
        // one before it leaves both files untouched.
        uint64_t logOffset = 0;
        const uint32_t logSize = m_logRecordSize && CashLogEnd(&logOffset) ? m_logRecordSize : 0;
        m_logRecordSize = 0;
        if (!m_journal->Commit(file, m_cashLog, index, bytes, m_logRecord, logSize, logOffset)) {
            xDBHandleError("UsrFileCurrUserWriteData:Unable to write to the journal");
            m_aheadBytes = 0;
            return false;
        }
        const bool written = WriteWhole(file, at, bytes, size, failed, shortWrite, old);
        if (!written || (logSize && !WriteLogRecord(logOffset, logSize))) {
            // The entry must die before the change is reported failed, or a
            // later replay would make it anyway. The files go back first: a
            // kill between the two leaves an entry that replays a change
            // nobody was told had failed.
            uint32_t back = 0;
            const bool restored = !written
                || (beforeBytes == size ? file.WriteAt(at, before, size, &back) && back == size
                                        : file.SetSize(oldSize) != 0);
            if (logSize)
                m_cashLog->SetSize(logOffset);
            if (!restored)
                xDBHandleError("UsrFileCurrUserWriteData:Unable to write to file (the old contents could not be put back)");
            // A spoiled entry is passed over; failing that, a checkpoint
            // puts the files as they are now on disk and ends every entry.
            if (!m_journal->Revoke() && !m_journal->Checkpoint(file, m_cashLog))
                xDBHandleError("UsrFileCurrUserWriteData:Unable to write to the journal");
            m_aheadBytes = 0;
            return false;
        }
    }
    if (old)
        std::memcpy(old, bytes, size);
    return true;
}

long CDBConn::StoreUpdate(EFile which, long* ok)
{
    if (!WriteCurrent(which)) {
        xDBHandleError("Update failed");
        return 0;
    }
    if (ok)
        *ok = 1;
    return 1;
}

bool CDBConn::FindUser(long id)
{
    auto known = m_userSlots.find(static_cast<int32_t>(id));
    if (known != m_userSlots.end()) {
        m_userIndex = known->second;
        if (Load(EFile::User, ERead::One) && m_user.id == id)
            return true;
        m_userSlots.clear();
    }
    m_userIndex = 0;
    for (Load(EFile::User); m_user.id != 0; ++m_userIndex, Load(EFile::User))
        if (m_user.id == id)
            return true;
    return false;
}

bool CDBConn::FindUserByName(const char* name, bool nick)
{
    m_userIndex = 0;
    for (Load(EFile::User); m_user.id != 0; ++m_userIndex, Load(EFile::User)) {
        const char* field = nick ? m_user.nick : m_user.userName;
        size_t width = nick ? sizeof(m_user.nick) : sizeof(m_user.userName);
        if (std::strncmp(field, name, width) == 0 && std::strlen(name) < width)
            return true;
    }
    return false;
}

bool CDBConn::ReadUser(long userId, const char* notFound)
{
    if (!OpenFile(EFile::User))
        return false;
    bool found = FindUser(userId);
    CloseFile(EFile::User);
    if (!found)
        xDBHandleError(notFound, userId);
    return found;
}

bool CDBConn::AddUser(const c2dbUser& record)
{
    // The scan that looked for the name ended on the first free place.
    uint64_t size = 0;
    if (!m_userFile->GetSize(&size) || size % kUserRecordSize != 0) {
        // A file that is not a whole number of records is damaged: writing a
        // user into it could split another's record.
        xDBHandleError("UsrFileAddUserData: Corrupt file error");
        return false;
    }
    m_user = record;
    if (!WriteCurrent(EFile::User)) {
        xDBHandleError("UsrFileAddUserData: Unable to write data");
        return false;
    }
    m_userSlots[record.id] = m_userIndex;
    return true;
}

bool CDBConn::FindTable(long id)
{
    m_tableIndex = 0;
    for (Load(EFile::Table); m_table.id != 0; ++m_tableIndex, Load(EFile::Table))
        if (m_table.id == id)
            return true;
    return false;
}

bool CDBConn::AddTable(const c2dbTable& record)
{
    m_tableIndex = 0;
    for (Load(EFile::Table); m_table.id != 0 && m_table.id != -1; ++m_tableIndex, Load(EFile::Table)) {
    }
    if (m_table.id == 0) {
        uint64_t size = 0;
        if (!m_tableFile->GetSize(&size) || size % kTableRecordSize != 0) {
            xDBHandleError("TblFileAddTableData: Corrupt file error");
            return false;
        }
    }
    m_table = record;
    if (!WriteCurrent(EFile::Table)) {
        xDBHandleError("TblFileAddTableData: Unable to write data");
        return false;
    }
    return true;
}

bool CDBConn::OwnerTaken(const char* operation, long tableId, long owner)
{
    // Owner 0 is nobody: any number of tables are unowned.
    if (owner == 0)
        return false;
    m_tableIndex = 0;
    for (Load(EFile::Table); m_table.id != 0; ++m_tableIndex, Load(EFile::Table)) {
        if (m_table.id != tableId && m_table.id != -1 && m_table.owner == owner) {
            xDBHandleError("%s: Another table has the same owner as this one: updateTableId=%ld "
                           "updateTableOwner=%ld collisionTableId=%ld collisionTableOwner=%ld",
                           operation, tableId, owner, static_cast<long>(m_table.id), static_cast<long>(m_table.owner));
            return true;
        }
    }
    return false;
}

// --- users --------------------------------------------------------------------------

long CDBConn::GetUserName(long userId, char** buffer, long* ok)
{
    if (!m_initialised)
        return 0;
    if (!buffer || !*buffer) {
        xDBHandleError("GetUserName:NULL memory pointer passed to function");
        return 0;
    }
    if (!ReadUser(userId, "GetUserName:Unable to find user: id=%ld"))
        return 0;
    std::memcpy(*buffer, m_user.userName, sizeof(m_user.userName));
    (*buffer)[sizeof(m_user.userName) - 1] = '\0';
    if (ok)
        *ok = 1;
    return 1;
}

long CDBConn::GetVipLevel(long, long* level, long* ok)
{
    if (!m_initialised)
        return 0;
    if (level)
        *level = 0;
    if (ok)
        *ok = 1;
    return 1;
}

long CDBConn::UserLogin(const char* userName, const char* password, long, long, long, long* userId, long*, long, long,
                        long* ok)
{
    if (!m_initialised)
        return 0;
    if (!userName || !password) {
        xDBHandleError("UserLogin:username or password is invalid (NULL)");
        return 0;
    }
    if (!OpenFile(EFile::User))
        return 0;
    if (ok)
        *ok = 0;
    if (!FindUserByName(userName, false)) {
        xDBHandleError("Unable to find user");
    } else if (!xCheckPassword(m_user.password, password)) {
        xDBHandleError("Incorrect password specified");
    } else {
        if (userId)
            *userId = m_user.id;
        if (ok)
            *ok = 1;
        // A password still stored in clear moves to the digest form with the
        // first login that proves it.
        if (!xIsPasswordDigest(m_user.password) && xDigestPasswordField(m_user.password))
            WriteCurrent(EFile::User);
    }
    CloseFile(EFile::User);
    return 1;
}

long CDBConn::GetUserId(const char* userName, long* id, long* found)
{
    return LookUpUser(userName, false, id, found);
}

long CDBConn::GetUserIdNick(const char* nick, long* id, long* found)
{
    return LookUpUser(nick, true, id, found);
}

long CDBConn::LookUpUser(const char* name, bool nick, long* id, long* found)
{
    if (!m_initialised)
        return 0;
    if (found)
        *found = 0;
    if (!name) {
        xDBHandleError(nick ? "GetUserIdNick: No user name specified" : "GetUserId: No user name specified");
        return 0;
    }
    if (!OpenFile(EFile::User))
        return 0;
    if (FindUserByName(name, nick)) {
        if (id)
            *id = m_user.id;
        if (found)
            *found = 1;
    } else {
        xDBHandleError("User not found");
    }
    CloseFile(EFile::User);
    return 1;
}

long CDBConn::GetUserInfo(long userId, c2dbUser** buffer, long* ok)
{
    if (!m_initialised)
        return 0;
    if (!buffer || !*buffer) {
        xDBHandleError("GetUserInfo: NULL memory pointer passed to function");
        return 0;
    }
    if (!ReadUser(userId, "GetUserInfo:Unable to find the user specified id=%ld"))
        return 0;
    **buffer = m_user;
    if (ok)
        *ok = 1;
    return 1;
}

long CDBConn::UpdateUserInfo(long userId, c2dbUser* record, long* ok)
{
    if (!m_initialised)
        return 0;
    if (ok)
        *ok = 0;
    if (!record || record->id != userId) {
        xDBHandleError("UpdateUserInfo:The userid in the structure is not the same specified to the function");
        return 0;
    }
    c2dbUser update = *record;
    update.userName[sizeof(update.userName) - 1] = '\0';
    if (!OpenFile(EFile::User))
        return 0;
    long result = 0;
    m_userIndex = 0;
    bool nameTaken = false;
    for (Load(EFile::User); m_user.id != 0; ++m_userIndex, Load(EFile::User)) {
        if (m_user.id != update.id && std::strncmp(m_user.userName, update.userName, sizeof(m_user.userName)) == 0) {
            nameTaken = true;
            break;
        }
    }
    if (nameTaken) {
        xDBHandleError("Username is already used by another user");
        result = 1;
    } else if (!FindUser(userId)) {
        xDBHandleError("UpdateUserInfo:Unable to find the user specified id=%ld", userId);
    } else if (RoundCents(m_user.cash) != RoundCents(update.cash)) {
        // Cash changes only through the bookings.
        xDBHandleError("UpdateUserInfo:Cash amount do not match existing database value, userid =%ld", userId);
    } else if (!xDigestPasswordField(update.password)) {
        xDBHandleError("Update failed");
    } else {
        m_user = update;
        result = StoreUpdate(EFile::User, ok);
    }
    CloseFile(EFile::User);
    return result;
}

long CDBConn::CreateUser(c2dbUser* record, long, long, long, long* ok)
{
    if (!m_initialised)
        return 0;
    if (ok)
        *ok = 0;
    if (!record)
        return 0;
    c2dbUser user = *record;
    user.userName[sizeof(user.userName) - 1] = '\0';
    if (!OpenFile(EFile::User))
        return 0;
    if (FindUserByName(user.userName, false)) {
        xDBHandleError("Username is already used by another user");
        CloseFile(EFile::User);
        return 1;
    }
    // Ids are random so that they say nothing about how many players there
    // are; a taken candidate moves on to the next number.
    int32_t candidate = static_cast<int32_t>(xRand(65535)) + 1;
    while (FindUser(candidate))
        ++candidate;
    user.id = candidate;
    user.cash = 0.0;
    bool added = xDigestPasswordField(user.password) && AddUser(user);
    CloseFile(EFile::User);
    if (!added) {
        xDBHandleError("Unable to create user");
        return 0;
    }
    record->id = user.id;
    record->cash = 0.0;
    if (ok)
        *ok = 1;
    return 1;
}

long CDBConn::ExtOp15(long, long*, long*)
{
    return 0;
}

long CDBConn::ExtOp16(long, long, long*)
{
    return 0;
}

// --- cash -------------------------------------------------------------------------------

long CDBConn::GetUserCash(long userId, double* cash, long* ok)
{
    if (!m_initialised)
        return 0;
    if (!ReadUser(userId, "GetUserCash:Unable to find user: id=%ld"))
        return 0;
    if (cash)
        *cash = RoundCents(m_user.cash);
    if (ok)
        *ok = 1;
    return 1;
}

long CDBConn::SetUserCash(long userId, double cash, long* ok)
{
    if (!m_initialised)
        return 0;
    if (!ValidAmount(cash)) {
        xDBHandleError("SetUserCash:Invalid cash amount");
        return 0;
    }
    if (!OpenFile(EFile::User))
        return 0;
    long result = 0;
    if (!FindUser(userId)) {
        xDBHandleError("SetUserCash:Unable to find user: id=%ld", userId);
    } else {
        m_user.cash = RoundCents(cash);
        result = WriteCurrent(EFile::User) ? 1 : 0;
        if (result && ok)
            *ok = 1;
    }
    CloseFile(EFile::User);
    return result;
}

long CDBConn::Book(EBooking kind, long userId, double amount, long code, double win, long code2, long* ok)
{
    if (!m_initialised)
        return 0;
    if (ok)
        *ok = 0;
    const char* operation = kind == EBooking::Increase ? "IncUserCash"
        : kind == EBooking::Decrease                   ? "DecUserCash"
                                                       : "DecIncUserCash";
    // Amounts are what is booked, never the direction: a negative one would
    // turn an increase into a decrease past every check.
    if (!ValidAmount(amount) || !ValidAmount(win)) {
        xDBHandleError("%s:Invalid amount", operation);
        return 0;
    }
    amount = RoundCents(amount);
    win = RoundCents(win);
    // Read, check and write under one open: nobody can book between them.
    if (!OpenFile(EFile::User))
        return 0;
    long result = 0;
    if (!FindUser(userId)) {
        xDBHandleError("GetUserCash:Unable to find user: id=%ld", userId);
    } else {
        // A stored balance that is no number is damaged: money added books
        // onto nothing (and is logged as every booking is), money taken is
        // refused below.
        double cash = RoundCents(m_user.cash);
        if (!std::isfinite(cash) && kind == EBooking::Increase)
            cash = 0.0;
        double updated = cash;
        switch (kind) {
        case EBooking::Increase: updated = RoundCents(cash + amount); break;
        case EBooking::Decrease: updated = RoundCents(cash - amount); break;
        case EBooking::Settle: updated = RoundCents(cash - amount + win); break;
        }
        if (kind != EBooking::Increase && !(updated >= 0.0)) {
            xDBHandleError("DecUserCash:Not enough money to decrease cashamount");
        } else if (!(updated <= kMaxAmount)) {
            xDBHandleError("%s:The cash amount would pass the limit", operation);
        } else {
            m_user.cash = updated;
            PrepareLogRecord(kind, userId, ToCents(amount), code, ToCents(win), code2);
            result = WriteCurrent(EFile::User) ? 1 : 0;
        }
    }
    CloseFile(EFile::User);
    if (result && ok)
        *ok = 1;
    return result;
}

void CDBConn::PrepareLogRecord(
    EBooking kind, long userId, long long amountCents, long code, long long winCents, long code2)
{
    m_logRecordSize = 0;
    if (!m_cashLog)
        return;
    uint8_t* record = m_logRecord;
    auto put = [record](size_t at, uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            record[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    record[0] = static_cast<uint8_t>(kind);
    put(1, static_cast<uint32_t>(std::time(nullptr)), 4);
    put(5, static_cast<uint32_t>(userId), 4);
    put(9, static_cast<uint64_t>(amountCents), 8);
    put(17, static_cast<uint32_t>(code), 4);
    if (kind == EBooking::Settle) {
        put(21, static_cast<uint64_t>(winCents), 8);
        put(29, static_cast<uint32_t>(code2), 4);
    }
    m_logRecordSize = kind == EBooking::Settle ? 33 : 21;
}

bool CDBConn::CashLogEnd(uint64_t* offset)
{
    // The booking stands; a log that refuses the record (full, or its size
    // unreadable) is reported, never passed over in silence. The limit is
    // tested on the size before the append.
    uint64_t size = 0;
    if (!m_cashLog->GetSize(&size)) {
        xDBHandleError("CDBConn: Unable to write the cash log record: %s", "the size of offline.log cannot be read");
        return false;
    }
    if (size >= kOfflineLogLimit) {
        xDBHandleError("CDBConn: Unable to write the cash log record: \"offline.log\" has reached its size limit of "
                       "%lu bytes",
            kOfflineLogLimit);
        return false;
    }
    *offset = size;
    return true;
}

bool CDBConn::WriteLogRecord(uint64_t offset, uint32_t size)
{
    uint32_t done = 0;
    if (m_cashLog->WriteAt(offset, m_logRecord, size, &done) && done == size)
        return true;
    xDBHandleError("CDBConn: Unable to write the cash log record: %s", "the write to offline.log failed");
    return false;
}

void CDBConn::CheckpointJournal()
{
    if (!m_journal->IsAttached() || !OpenFile(EFile::User))
        return;
    if (!m_journal->Checkpoint(*m_userFile, m_cashLog))
        xDBHandleError("UsrFileCloseDbFile: Unable to put the files on disk");
    CloseFile(EFile::User);
}

long CDBConn::IncUserCash(long userId, double amount, long code, long* ok, long)
{
    return Book(EBooking::Increase, userId, amount, code, 0.0, 0, ok);
}

long CDBConn::DecUserCash(long userId, double amount, long code, long* ok, long)
{
    return Book(EBooking::Decrease, userId, amount, code, 0.0, 0, ok);
}

long CDBConn::DecIncUserCash(long userId, double loss, long code, double win, long code2, long* ok)
{
    return Book(EBooking::Settle, userId, loss, code, win, code2, ok);
}

long CDBConn::MJIncUserCash(long, long userId, double loss, long code, double win, long code2, double, long, long* ok)
{
    return DecIncUserCash(userId, loss, code, win, code2, ok);
}

long CDBConn::ExtOp23(long, double, long, long, long*)
{
    return 0;
}

long CDBConn::ExtOp24(long, double, long, long, long*)
{
    return 0;
}

long CDBConn::ExtOp25(long, long*, long*)
{
    return 0;
}

long CDBConn::ExtOp26(long, long*, long*)
{
    return 0;
}

// --- tables -----------------------------------------------------------------------------

long CDBConn::CreateTable(c2dbTable* record, long owner, long* random, long* ok)
{
    if (!m_initialised)
        return 0;
    if (ok)
        *ok = 0;
    if (!record || record->owner != owner) {
        xDBHandleError("CreateTable:Owner in structure not the same specified to function");
        return 0;
    }
    if (record->id == 0)
        return xErrorTxt_Func("CreateTable:Tableid is set to zero", nullptr, 0);
    if (!OpenFile(EFile::Table))
        return 0;
    if (FindTable(record->id)) {
        xDBHandleError("Tableid already exists");
        CloseFile(EFile::Table);
        return 1;
    }
    bool added = AddTable(*record);
    CloseFile(EFile::Table);
    if (!added) {
        xDBHandleError("Unable to create table");
        return 0;
    }
    if (random)
        *random = static_cast<long>(xRand(10000000));
    if (ok)
        *ok = 1;
    return 1;
}

long CDBConn::UpdateTableInfo(long tableId, c2dbTable* record, long* ok)
{
    if (!m_initialised)
        return 0;
    if (ok)
        *ok = 0;
    if (!record || record->id != tableId) {
        xDBHandleError("UpdateTableInfo:The tableid in the structure is not the same specified to the function");
        return 0;
    }
    if (!OpenFile(EFile::Table))
        return 0;
    long result = 0;
    if (FindTable(tableId) && m_table.owner != record->owner) {
        xDBHandleError("The structures owner do not mach the existing owner");
        xDBHandleError("UpdateTableInfo:The structures owner do not mach the existing owner");
        CloseFile(EFile::Table);
        return 0;
    }
    if (OwnerTaken("UpdateTableInfo", tableId, record->owner)) {
        CloseFile(EFile::Table);
        return 0;
    }
    if (!FindTable(tableId)) {
        xDBHandleError("UpdateTableInfo:Unable to find the table specified id=%ld", tableId);
    } else {
        m_table = *record;
        result = StoreUpdate(EFile::Table, ok);
    }
    CloseFile(EFile::Table);
    return result;
}

long CDBConn::SetTableOwner(long tableId, long owner, long* ok)
{
    if (!m_initialised)
        return 0;
    if (ok)
        *ok = 0;
    if (!OpenFile(EFile::Table))
        return 0;
    if (OwnerTaken("SetTableOwner", tableId, owner)) {
        CloseFile(EFile::Table);
        return 0;
    }
    long result = 0;
    if (!FindTable(tableId)) {
        xDBHandleError("SetTableOwner: Unable to find the table specified");
    } else {
        m_table.owner = static_cast<int32_t>(owner);
        result = WriteCurrent(EFile::Table) ? 1 : 0;
        if (result && ok)
            *ok = 1;
    }
    CloseFile(EFile::Table);
    return result;
}

long CDBConn::UpdateSeat(long, long, long)
{
    return 1;
}

// --- raw records ------------------------------------------------------------------------

long CDBConn::CheckExistingRaw(long key, const char* identifier, long key2, long* exists)
{
    if (!identifier)
        identifier = "";
    if (exists)
        *exists = 0;
    CLockedFile file;
    CRawWalk walk(file, "CheckExistingRaw");
    if (!walk.Open(identifier))
        return 0;
    int step = walk.NextMatch(key, identifier, key2, false);
    if (step < 0)
        return 0;
    if (step > 0 && exists)
        *exists = 1;
    return 1;
}

long CDBConn::CountRaw(long key, const char* identifier, long* count, long* ok)
{
    if (!identifier)
        identifier = "";
    if (count)
        *count = 0;
    CLockedFile file;
    CRawWalk walk(file, "CountRaw");
    if (!walk.Open(identifier))
        return 0;
    long found = 0;
    int step;
    while ((step = walk.NextMatch(key, identifier, 0, true)) > 0)
        ++found;
    if (step < 0)
        return 0;
    if (count)
        *count = found;
    if (ok)
        *ok = 1;
    return 1;
}

long CDBConn::ReadRaw(long key, const char* identifier, long key2, void** data, long* length, long* ok)
{
    if (!identifier)
        identifier = "";
    CLockedFile file;
    CRawWalk walk(file, "ReadRaw");
    if (!walk.Open(identifier))
        return 0;
    int step = walk.NextMatch(key, identifier, key2, false);
    if (step < 0)
        return 0;
    if (step == 0) {
        xDBHandleError("ReadRaw: Unable to find identifier");
        return 0;
    }
    uint32_t size = static_cast<uint32_t>(walk.header.length);
    void* buffer = xAllocMem(size, __FILE__, __LINE__);
    if (!buffer) {
        xDBHandleError("ReadRaw: Unable to allocate memory");
        return 0;
    }
    uint32_t got = 0;
    if (!file.ReadAt(walk.Offset() + kRawHeaderSize, buffer, size, &got)) {
        xDBHandleError("ReadRaw: Unable to read from file");
        xFreeMem(buffer, __FILE__, __LINE__);
        return 0;
    }
    if (got != size) {
        xDBHandleError("ReadRaw: Unable to read all data required");
        xFreeMem(buffer, __FILE__, __LINE__);
        return 0;
    }
    if (data)
        *data = buffer;
    else
        xFreeMem(buffer, __FILE__, __LINE__);
    if (length)
        *length = static_cast<long>(size);
    if (ok)
        *ok = 1;
    return 1;
}

long CDBConn::WriteRaw(long key, long, const char* identifier, long key2, const void* data, long length, long* ok)
{
    if (!identifier)
        identifier = "";
    if (length < 0 || length > INT32_MAX - static_cast<long>(kRawHeaderSize) || (length > 0 && !data)) {
        xDBHandleError("WriteRaw: Invalid data length %ld", length);
        return 0;
    }
    // The check and the append happen under one open, so two writers cannot
    // both add the same identifier.
    CLockedFile file;
    CRawWalk walk(file, "WriteRaw");
    if (!walk.Open(identifier))
        return 0;
    int step = walk.NextMatch(key, identifier, key2, false);
    if (step < 0)
        return 0;
    if (step > 0) {
        xDBHandleError("WriteRaw: Identifier already exists");
        return 0;
    }
    TRawHeader header{};
    std::memcpy(header.tag, kRawTag, 4);
    header.used = 1;
    header.key = static_cast<int32_t>(key);
    header.length = static_cast<int32_t>(length);
    std::strncpy(header.identifier, identifier, kRawIdentifierSize);
    header.key2 = static_cast<int32_t>(key2);
    // Header and data go in one write: a record that cannot be written whole
    // is not appended at all (a header without its data would end every
    // later walk of the file).
    std::vector<uint8_t> bytes(kRawHeaderSize + static_cast<size_t>(length));
    xEncodeRawHeader(header, bytes.data());
    if (length > 0)
        std::memcpy(bytes.data() + kRawHeaderSize, data, static_cast<size_t>(length));
    if (!WriteWhole(file, walk.Size(), bytes.data(), static_cast<uint32_t>(bytes.size()),
                    "WriteRaw: Unable to write to file", "WriteRaw: Unable to write all data"))
        return 0;
    if (ok)
        *ok = 1;
    return 1;
}

long CDBConn::DeleteRawInternal(long key, const char* identifier, long key2, bool anyKey2)
{
    if (!identifier)
        identifier = "";
    CLockedFile file;
    CRawWalk walk(file, "DeleteRawInternal");
    if (!walk.Open(identifier))
        return 0;
    for (;;) {
        int step = walk.NextMatch(key, identifier, key2, anyKey2);
        if (step <= 0)
            return step == 0 ? 1 : 0;
        TRawHeader cleared = walk.header;
        cleared.used = 0;
        cleared.key = 0;
        std::memset(cleared.identifier, 0, sizeof(cleared.identifier));
        cleared.key2 = 0;
        uint8_t bytes[kRawHeaderSize];
        xEncodeRawHeader(cleared, bytes);
        if (!WriteWhole(file, walk.Offset(), bytes, kRawHeaderSize, "DeleteRawInternal: Unable to write write to file",
                        "DeleteRawInternal: Unable to write updated header"))
            return 0;
        static const uint8_t zeros[kZeroPiece] = {};
        uint32_t total = 0;
        uint32_t length = static_cast<uint32_t>(cleared.length);
        while (total < length) {
            uint32_t piece = length - total < kZeroPiece ? length - total : kZeroPiece;
            if (!WriteWhole(file, walk.Offset() + kRawHeaderSize + total, zeros, piece,
                            "DeleteRawInternal: Unable to write empty data to deleted space (WriteFile function failed)",
                            "DeleteRawInternal: Unable to write empty data to deleted space (to little data got written)"))
                return 0;
            total += piece;
        }
        walk.header = cleared;
    }
}

long CDBConn::DeleteRaw(long key, const char* identifier, long key2, long* ok)
{
    long result = DeleteRawInternal(key, identifier, key2, false);
    if (result && ok)
        *ok = 1;
    return result;
}

long CDBConn::DeleteRawAnyKey2(long key, const char* identifier, long* ok)
{
    long result = DeleteRawInternal(key, identifier, 0, true);
    if (result && ok)
        *ok = 1;
    return result;
}

long CDBConn::ExtOp37(long, long)
{
    return 0;
}
