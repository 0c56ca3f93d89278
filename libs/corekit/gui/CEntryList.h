#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The entries of a list box or combo box: controls numbered from 1, owned by
// the list (deleted by DeleteFirst, DeleteAll and the destructor).

#include <vector>

#include "corekit/gui/CStatic.h"

class CControlBase;
class CWindowBase;

class CEntryList {
public:
    CEntryList() = default;
    ~CEntryList();
    CEntryList(const CEntryList&) = delete;
    CEntryList& operator=(const CEntryList&) = delete;

    // Takes the entry; false when it cannot be kept (it stays the caller's).
    bool Add(CControlBase* entry);
    // Null outside 1..Count.
    CControlBase* At(long index) const;
    long Count() const { return static_cast<long>(m_entries.size()); }
    void DeleteFirst();
    void DeleteAll();
    void SetParent(long windowId, CWindowBase* window);

    // A static showing the caller's text (not copied), w by h at (0, 0);
    // null when out of memory. The caller adds it.
    static CStatic* NewText(char* text, long w, long h, long flags);

private:
    std::vector<CControlBase*> m_entries;
};

// Adds to box (through its Add) a see-through static of w by h that shows
// the caller's text centred down its row. 0 when it cannot be made or kept.
template <typename TBox>
long xAddTextEntry(TBox& box, char* text, long w, long h)
{
    CStatic* entry = CEntryList::NewText(text, w, h, CNTRL_TRANSPARENT | CNTRL_CENTERV | CNTRL_NOWORDWRAP);
    if (!entry)
        return 0;
    if (!box.Add(entry)) {
        delete entry;
        return 0;
    }
    return 1;
}

COREKIT_PUBLIC_END
