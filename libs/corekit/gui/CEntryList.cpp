/*
 * Owns controls through raw pointers, reached by an index that starts at 1 and deleted at the
 * latest with the list.
 */
#include "corekit/gui/CEntryList.h"

#include <cstddef>
#include <new>

#include "corekit/gui/CStatic.h"

CEntryList::~CEntryList()
{
    DeleteAll();
}

// On false, for a null entry or failed allocation, the list has not taken the entry and the caller
// still owns it.
bool CEntryList::Add(CControlBase* entry)
{
    if (!entry)
        return false;
    try {
        m_entries.push_back(entry);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

CControlBase* CEntryList::At(long index) const
{
    // With three entries, 1 to 3 are valid; 0 and 4 give null.
    if (index < 1 || index > Count())
        return nullptr;
    return m_entries[static_cast<size_t>(index - 1)];
}

void CEntryList::DeleteFirst()
{
    if (m_entries.empty())
        return;
    CControlBase* first = m_entries.front();
    m_entries.erase(m_entries.begin());
    delete first;
}

void CEntryList::DeleteAll()
{
    // Taken out first: an entry's destructor must not find itself listed.
    std::vector<CControlBase*> entries;
    entries.swap(m_entries);
    for (CControlBase* entry : entries)
        delete entry;
}

void CEntryList::SetParent(long windowId, CWindowBase* window)
{
    for (CControlBase* entry : m_entries)
        entry->SetParent(windowId, window);
}

// The new control is not put in the list; null means memory ran out.
CStatic* CEntryList::NewText(char* text, long w, long h, long flags)
{
    auto* entry = new (std::nothrow) CStatic();
    if (entry)
        entry->Create(text, 0, 0, w, h, static_cast<unsigned long>(flags));
    return entry;
}
