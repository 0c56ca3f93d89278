#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The server table's copies of the packets it sent on the table node during
// the running round, in sending order: what a joining client is replayed and
// what a crash store writes. Each entry is the packet's VIVU text.
//
// The log is bounded. A round game empties it at every round start, but a
// table that stays in one round state (the machine games) would keep the
// whole session; past kMaxPackets packets or kMaxBytes bytes the oldest
// entries that a joining client has least use for go first: packets of
// "Hello" items only (clients drop them), then the game's packets, and the
// round's own state packets ("ChangeClientState", "ChangeGameState", the
// "NewRound" command) only when nothing else is left.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

class CPacketLog {
public:
    static constexpr size_t kMaxPackets = 1024;
    static constexpr size_t kMaxBytes = 512u * 1024;

    // Appends a copy of length bytes of text (the text ends early at a zero
    // byte); drops old entries past the bounds. 0 with the current error when
    // no memory is left.
    long Store(const char* text, long length);
    // Frees every entry.
    void Erase();

    // Removes every "Hello" item and, as asked, every "PlayerData" and
    // "PrivatePlayerData" chunk of that player (and any whose id does not
    // read). A packet left without items, and one whose text does not read,
    // goes.
    void ErasePacketsForPlayer(unsigned long playerId, long withPlayerData, long withPrivateData);
    // The same for the chunks of every other player; "Hello" stays.
    void ErasePacketsExceptForPlayer(unsigned long playerId, long withPlayerData, long withPrivateData);

    // Drops every packet that holds an item of that keyword at its top level
    // (a table that sends a new state for everybody keeps only the newest:
    // keno's draws). A packet whose text does not read stays.
    void ErasePacketsWithItem(const char* keyword);

    // What one player may see of a packet: its text without the
    // "PrivatePlayerData" chunks of every other player (nor any whose id does
    // not read). 1 with *out holding that text when something went (empty
    // when nothing is left), 0 when the text stays as it is or does not read.
    static long PacketForPlayer(const char* text, long length, unsigned long playerId, std::string* out);

    size_t GetCount() const { return m_entries.size(); }
    size_t GetBytes() const { return m_bytes; }
    // Entry i's text (zero-terminated; its length is size()).
    const std::string& Get(size_t i) const { return m_entries[i].text; }

private:
    enum class EKind : uint8_t { Unknown, HelloOnly, RoundState, Game, Unreadable };
    struct TEntry {
        std::string text;
        EKind kind = EKind::Unknown;
    };
    enum class EWhose { Player, Others };

    void Edit(unsigned long playerId, EWhose whose, long withPlayerData, long withPrivateData);
    void Trim();
    size_t PickVictim();
    static EKind Classify(const std::string& text);

    std::deque<TEntry> m_entries;
    size_t m_bytes = 0;
};

COMMON_PUBLIC_END
