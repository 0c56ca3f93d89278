/*
 * Keeps sent packets as text and edits them by parsing each into a CKCBL document, removing items
 * and exporting it again. Store appends and lets Trim drop entries chosen by PickVictim. Edit and
 * PacketForPlayer share the recursive EditChunk, with a TEditRule deciding what goes. m_bytes has
 * to match the summed text sizes, so code that changes m_entries must adjust it too.
 */
#include "common/table/server/CPacketLog.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"
#include "corekit/xKcblText.h"

namespace {

bool Is(const char* keyword, const char* wanted)
{
    return keyword && xKcblEqualNoCase(keyword, wanted);
}

// Selects per-player chunks by kind and by owner; a kind whose flag is false stays, whoever owns
// it.
struct TEditRule {
    uint32_t playerId;
    bool others; // remove the chunks of every other player instead
    bool playerData;
    bool privateData;
};

// Whether the current item (a per-player chunk of a kind the rule names)
// goes.
bool ChunkGoes(CKCBL& doc, const TEditRule& rule)
{
    // Value 0 of a chunk is its kind and value 2 the player id.
    const char* kind = doc.GetString(0);
    const bool publicChunk = Is(kind, kChunkPlayerData);
    const bool privateChunk = Is(kind, kChunkPrivatePlayerData);
    if (!(publicChunk && rule.playerData) && !(privateChunk && rule.privateData))
        return false;
    unsigned long id = 0;
    if (!doc.GetULong(2, &id))
        return true;
    // Both ids are compared as 32-bit values, also where unsigned long is wider.
    const bool his = static_cast<uint32_t>(id) == rule.playerId;
    return rule.others ? !his : his;
}

// Edits the items of the current chunk; true when something went.
bool EditChunk(CKCBL& doc, const TEditRule& rule)
{
    bool changed = false;
    if (!doc.FirstItem())
        return false;
    do {
        const char* keyword = doc.GetKeyword();
        bool goes = false;
        if (doc.ItemType() == 2) {
            goes = ChunkGoes(doc, rule);
            // A chunk that stays is searched too, since player chunks may be nested. ExitChunk
            // returns to this level before the loop moves on. A chunk emptied inside is not itself
            // removed here.
            if (!goes && doc.EnterChunk()) {
                changed |= EditChunk(doc, rule);
                doc.ExitChunk();
            }
        } else if (!rule.others && Is(keyword, kItemHello)) {
            goes = true;
        }
        if (goes) {
            doc.KillItem();
            changed = true;
        }
    } while (doc.NextItem(0));
    return changed;
}

// The document's text; false when it does not export.
bool ExportText(CKCBL& doc, std::string* out)
{
    long size = 0;
    if (!doc.ExportSize(&size) || size < 0)
        return false;
    // The extra byte leaves room for a closing zero; the text is then cut at its first zero. On
    // failure *out keeps its old value, so callers must not take it for a result.
    std::string text(static_cast<size_t>(size) + 1, '\0');
    long written = 0;
    if (!doc.Export(text.data(), size + 1, &written, 0) || written < 0)
        return false;
    text.resize(std::strlen(text.c_str()));
    *out = std::move(text);
    return true;
}

} // namespace

long CPacketLog::Store(const char* text, long length)
{
    if (!text || length < 0)
        return xErrorf("%s", "CServerTableBase::SendPacketCallback: No text for the packet log");
    try {
        TEntry entry;
        // Seven bytes "abc", zero, "xyz" are stored as the three bytes "abc".
        entry.text.assign(text, strnlen(text, static_cast<size_t>(length)));
        m_bytes += entry.text.size();
        m_entries.push_back(std::move(entry));
    } catch (const std::bad_alloc&) {
        return xErrorf("%s", "CServerTableBase::SendPacketCallback: Can't allocate memory for packet in log");
    }
    Trim();
    return 1;
}

void CPacketLog::Erase()
{
    m_entries.clear();
    m_bytes = 0;
}

void CPacketLog::Trim()
{
    // Both bounds must hold before the loop ends, so a single packet above 524288 bytes does not
    // stay either.
    while (!m_entries.empty() && (m_entries.size() > kMaxPackets || m_bytes > kMaxBytes)) {
        const size_t victim = PickVictim();
        m_bytes -= m_entries[victim].text.size();
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(victim));
    }
}

// Scans from the oldest entry and classifies each at most once until it is edited. For round
// state, game, hello, game the victims are index 2, then 1, then 1 again, and last 0. Unreadable
// packets rank with the hello ones.
size_t CPacketLog::PickVictim()
{
    size_t firstGame = m_entries.size();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        TEntry& entry = m_entries[i];
        if (entry.kind == EKind::Unknown)
            entry.kind = Classify(entry.text);
        if (entry.kind == EKind::HelloOnly || entry.kind == EKind::Unreadable)
            return i;
        if (entry.kind == EKind::Game && firstGame == m_entries.size())
            firstGame = i;
    }
    return firstGame < m_entries.size() ? firstGame : 0;
}

CPacketLog::EKind CPacketLog::Classify(const std::string& text)
{
    CKCBL doc;
    if (!doc.Import(text.c_str(), static_cast<long>(text.size())) || !doc.FirstItem())
        return EKind::Unreadable;
    const char* first = doc.GetKeyword();
    // Only the first item can make a packet round state; a state item further back leaves it a
    // game packet.
    if (Is(first, kItemChangeClientState) || Is(first, kItemChangeGameState)
        || (Is(first, kItemCommand) && Is(doc.GetString(0), kCommandNewRound)))
        return EKind::RoundState;
    do {
        if (!Is(doc.GetKeyword(), kItemHello))
            return EKind::Game;
    } while (doc.NextItem(0));
    return EKind::HelloOnly;
}

long CPacketLog::PacketForPlayer(const char* text, long length, unsigned long playerId, std::string* out)
{
    if (!text || length <= 0 || !out)
        return 0;
    const size_t size = strnlen(text, static_cast<size_t>(length));
    // Most packets hold no private chunk: they pass without being read.
    static const std::string kMark = kChunkPrivatePlayerData;
    const char* end = text + size;
    // Keywords are compared without regard to case, so this quick search must be too, or a chunk
    // spelled in other letters would skip the filter.
    const auto sameLetter = [](char a, char b) { return std::tolower(static_cast<unsigned char>(a))
                                                     == std::tolower(static_cast<unsigned char>(b)); };
    if (std::search(text, end, kMark.begin(), kMark.end(), sameLetter) == end)
        return 0;
    CKCBL doc;
    if (!doc.Import(text, static_cast<long>(size)))
        return 0;
    // For player 7 this removes the private chunks of player 9 but keeps his own, and all public
    // ones.
    const TEditRule rule { static_cast<uint32_t>(playerId), true, false, true };
    doc.MainChunk();
    if (!EditChunk(doc, rule))
        return 0;
    out->clear();
    // Editing moved the position in the document, so the check for remaining items starts again
    // from the top level.
    doc.MainChunk();
    if (!doc.FirstItem())
        return 1;
    // A text that does not export reaches nobody rather than everybody.
    ExportText(doc, out);
    return 1;
}

void CPacketLog::ErasePacketsForPlayer(unsigned long playerId, long withPlayerData, long withPrivateData)
{
    Edit(playerId, EWhose::Player, withPlayerData, withPrivateData);
}

void CPacketLog::ErasePacketsExceptForPlayer(unsigned long playerId, long withPlayerData, long withPrivateData)
{
    Edit(playerId, EWhose::Others, withPlayerData, withPrivateData);
}

void CPacketLog::ErasePacketsWithItem(const char* keyword)
{
    std::deque<TEntry> kept;
    size_t bytes = 0;
    for (TEntry& entry : m_entries) {
        CKCBL doc;
        if (doc.Import(entry.text.c_str(), static_cast<long>(entry.text.size()))) {
            doc.MainChunk();
            bool holds = false;
            for (long more = doc.FirstItem(); more && !holds; more = doc.NextItem(0))
                holds = Is(doc.GetKeyword(), keyword);
            if (holds)
                continue;
        }
        // The size is taken before the move, which may leave the text empty.
        bytes += entry.text.size();
        kept.push_back(std::move(entry));
    }
    m_entries = std::move(kept);
    m_bytes = bytes;
}

void CPacketLog::Edit(unsigned long playerId, EWhose whose, long withPlayerData, long withPrivateData)
{
    const TEditRule rule { static_cast<uint32_t>(playerId), whose == EWhose::Others, withPlayerData != 0,
        withPrivateData != 0 };
    std::deque<TEntry> kept;
    size_t bytes = 0;
    for (TEntry& entry : m_entries) {
        CKCBL doc;
        // Unlike ErasePacketsWithItem, this drops a text that does not read, as its chunks can't
        // be checked.
        if (!doc.Import(entry.text.c_str(), static_cast<long>(entry.text.size())))
            continue;
        if (EditChunk(doc, rule)) {
            doc.MainChunk();
            if (!doc.FirstItem())
                continue;
            std::string text;
            if (!ExportText(doc, &text))
                continue;
            entry.text = std::move(text);
            // The edit can change the class: "Hello" plus another player's chunk counts as a game
            // packet, but as hello only once that chunk is gone.
            entry.kind = EKind::Unknown;
        }
        bytes += entry.text.size();
        kept.push_back(std::move(entry));
    }
    // Entries and byte count are replaced together, so Trim's next check sees matching values.
    m_entries = std::move(kept);
    m_bytes = bytes;
}
