/*
 * Holds the installer's per-module data and decides which of two modules comes first in the game
 * list. Items of the indirect-file list carry bare text pointers, so their names are first copied
 * into the module's own store and the items point there. Those items must therefore not be used
 * once the module is destroyed.
 */
#include "GamestxtCFVModule.h"

#include <cstring>

#include "corekit/xErrorf.h"

// The lists and kept texts are left out because a plain copy would give two modules the same items
// to delete.
GamestxtCFVModule::GamestxtCFVModule(const GamestxtCFVModule& other)
    : CFVModule(other)
    , m_order(other.m_order)
    , m_defaultInstall(other.m_defaultInstall)
    , m_showName(other.m_showName)
    , m_deleteFlag(other.m_deleteFlag)
{
}

GamestxtCFVModule::~GamestxtCFVModule()
{
    m_indirectFiles.RemoveAll(EArrayDelete::Yes);
    m_pendingFiles.RemoveAll(EArrayDelete::Yes);
}

long GamestxtCFVModule::SetShowName(const char* showName)
{
    if (!showName)
        return xErrorf("GamestxtCFVModule::SetShowName: ShowName is NULL");
    m_showName = showName;
    return 1;
}

const char* GamestxtCFVModule::KeepText(const char* text)
{
    if (!text)
        return nullptr;
    // Each string has its own heap allocation, so pointers handed out earlier stay valid when the
    // vector grows.
    m_texts.push_back(std::make_unique<std::string>(text));
    return m_texts.back()->c_str();
}

SFVersionDownloadItem* GamestxtCFVModule::AddIndirectItem(const char* fileName)
{
    auto* item = new SFVersionDownloadItem;
    item->fileName = KeepText(fileName);
    m_indirectFiles.Append(item);
    return item;
}

void GamestxtCFVModule::SetItemPacked(
    SFVersionDownloadItem& item, const char* packedName, uint32_t packedCrc, uint32_t packedSize)
{
    item.packedName = KeepText(packedName);
    item.packedCrc = packedCrc;
    item.packedSize = packedSize;
}

namespace {

// Byte order of the names, unsigned bytes, exact case; a missing name sorts
// as an empty one.
int CompareNames(const char* a, const char* b)
{
    return std::strcmp(a ? a : "", b ? b : "");
}

} // namespace

bool GameModuleOrder::GoesBefore(const GamestxtCFVModule& a, const GamestxtCFVModule& b)
{
    const bool aForced = a.GetModForcedDownload() != 0;
    const bool bForced = b.GetModForcedDownload() != 0;
    if (aForced != bForced)
        return aForced;
    if (a.GetOrder() == b.GetOrder())
        return CompareNames(a.GetModName(), b.GetModName()) <= 0;
    // The orders differ here, so at most one is 0: orders 0, 7 and 3 sort as 3, 7, 0.
    if (b.GetOrder() == 0)
        return true;
    if (a.GetOrder() == 0)
        return false;
    return a.GetOrder() < b.GetOrder();
}
