#pragma once
// The installer's game module: a server module (name, description, packed
// file, size, CRC, forced flag) with what the installer shows and decides
// about it: its order and default choice from the games files, the name
// shown to the player, the player's removal choice, and two lists of the
// module's indirect files (those missing locally, those the game list page
// would fetch).
//
// The module owns the items of both lists and, unlike a plain download item,
// the texts they point to (AddIndirectItem / SetItemPacked keep copies), so
// the items stay valid after the server list that named them is gone.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TArray.h"
#include "common/versions/CFVModule.h"
#include "common/versions/SFVersionDownloadItem.h"

class GamestxtCFVModule : public CFVModule {
public:
    GamestxtCFVModule() = default;
    // The module's data and display data; both lists start empty.
    GamestxtCFVModule(const GamestxtCFVModule& other);
    GamestxtCFVModule& operator=(const GamestxtCFVModule&) = delete;
    ~GamestxtCFVModule() override;

    long GetOrder() const { return m_order; }
    void SetOrder(long order) { m_order = order; }
    long GetDefaultInstall() const { return m_defaultInstall; }
    void SetDefaultInstall(long flag) { m_defaultInstall = flag; }
    long GetDeleteFlag() const { return m_deleteFlag; }
    void SetDeleteFlag(long flag) { m_deleteFlag = flag; }
    // Null while none is set.
    const char* GetShowName() const { return m_showName ? m_showName->c_str() : nullptr; }
    // Stores a copy; null is refused (0 through the current error).
    long SetShowName(const char* showName);

    TArray<SFVersionDownloadItem>& IndirectFiles() { return m_indirectFiles; }
    const TArray<SFVersionDownloadItem>& IndirectFiles() const { return m_indirectFiles; }
    TArray<SFVersionDownloadItem>& PendingFiles() { return m_pendingFiles; }

    // A new item of the indirect-file list named fileName (copied); the
    // other fields empty.
    SFVersionDownloadItem* AddIndirectItem(const char* fileName);
    // Fills the item's packed name (copied), CRC and size.
    void SetItemPacked(SFVersionDownloadItem& item, const char* packedName, uint32_t packedCrc, uint32_t packedSize);

private:
    const char* KeepText(const char* text);

    TArray<SFVersionDownloadItem> m_indirectFiles;
    TArray<SFVersionDownloadItem> m_pendingFiles;
    long m_order = 0;
    long m_defaultInstall = 0;
    std::optional<std::string> m_showName;
    long m_deleteFlag = 0;
    std::vector<std::unique_ptr<std::string>> m_texts;
};

// The order of the game list: forced modules first, then by ascending order,
// modules without an order (0) last, ties by name (unsigned bytes).
struct GameModuleOrder {
    static bool GoesBefore(const GamestxtCFVModule& a, const GamestxtCFVModule& b);
    static const char* Name(const GamestxtCFVModule& module) { return module.GetModName(); }
};

using TGameModuleArray = TSortedArray<GamestxtCFVModule, GameModuleOrder>;
