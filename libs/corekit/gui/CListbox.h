#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A list of entries shown in rows of a fixed height, with a vertical slider
// at the right edge once they do not fit; a press on a row selects it (once
// per press) and raises event 15 with the list box's messaging id. Entries
// are controls, usually statics made from a text; they count from 1 and
// selected index 0 selects nothing.
//
// Ownership: the list box owns its entry controls and deletes them
// (RemoveAll, destructor). A text given to Add is the caller's: the entry
// points at it, so it must stay alive while the entry exists, and it is
// never freed here. The selected row shows the bitmap 2 of the list box,
// or, without bitmaps, the highlight scheme's face colour.

#include <memory>

#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CEntryList.h"

class CScrollSlider;

// Width of a list box's slider.
constexpr long kListboxSliderWidth = 14;

class CListbox : public CControlBase {
public:
    CListbox();
    ~CListbox() override;

    // The class's own Create stands beside the base's, not instead of it.
    using CControlBase::Create;
    long Create(long id, long x, long y, long w, long h, long rowHeight, long flags);
    // The list box takes the entry (and deletes it). 0 when it cannot be
    // kept (the entry is then the caller's again).
    long Add(CControlBase* entry);
    long Add(char* text);
    long RemoveAll();
    long GetSelected() override { return m_selected; }
    // 0 when index is above the entry count (or negative).
    long SetSelected(long index) override;
    // Null while nothing is selected.
    CControlBase* GetSelectedControl() const { return m_selectedControl; }
    long GetFieldHeight(long& height) const;
    long GetNumEntries() const { return m_entries.Count(); }
    long GetFirstVisible() const { return m_firstVisible; }
    CScrollSlider* GetSlider() const { return m_slider.get(); }
    // Whether the slider shows: the entries are taller than the box.
    bool SliderShown() const;

    long SetPos(long x, long y) override;
    long SetSize(long w, long h) override;
    long SetParent(long windowId, CWindowBase* window) override;
    long GuiMsgHandler(long type, long a, long b, long value, void* data) override;
    long Draw(long x, long y, long page) override;
    long Validate() override;
    using CControlBase::Validate;
    long ClearClipListIndex() override;

private:
    int32_t m_rowHeight = 1;
    int32_t m_sliderWidth = kListboxSliderWidth;
    int32_t m_selected = 1;
    int32_t m_selectionTaken = 0;
    int32_t m_firstVisible = 1;
    CControlBase* m_selectedControl = nullptr;
    CEntryList m_entries;
    // Owned.
    std::unique_ptr<CScrollSlider> m_slider;
};

COREKIT_PUBLIC_END
