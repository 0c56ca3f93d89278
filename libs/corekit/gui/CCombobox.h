#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A box that shows the selected entry and a drop button; the button opens a
// list of the entries below the box (the box is then XGUI_PRESSED), with a
// slider when they do not fit. A click in the open list selects the row
// under the pointer, closes the list and raises event 15 with the combo
// box's messaging id. Entries count from 1.
//
// The open list reaches below the box: the combo box asks for the redraw of
// box and list together, and a window should hold it after the controls the
// list may cover, so that it draws over them and takes the mouse first.
//
// Ownership: the combo box owns its entry controls, the drop button and the
// slider. A text given to Add is the caller's: the entry points at it, so
// it must stay alive while the entry exists, and it is never freed here.

#include <memory>

#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CEntryList.h"

class CButton;
class CScrollSlider;

// Width of the drop button and of the list's slider; the drop button's id
// is the combo box's id plus kComboDropOffset.
constexpr long kComboButtonWidth = 14;
constexpr long kComboDropOffset = 10003;

class CCombobox : public CControlBase {
public:
    CCombobox();
    ~CCombobox() override;

    // The class's own Create stands beside the base's, not instead of it.
    using CControlBase::Create;
    long Create(long id, long x, long y, long w, long h, long dropHeight, short hotkey, long flags);
    // The combo box takes the entry (and deletes it). 0 when it cannot be
    // kept (the entry is then the caller's again).
    long Add(CControlBase* entry);
    long Add(char* text);
    long DeleteFirst();
    long GetSelected() override { return m_selected; }
    // 0 (and the first entry selected) when index is above the entry count.
    long SetSelected(long index) override;
    CControlBase* GetSelectedControl() const { return m_selectedControl; }
    long GetNumEntries() const { return m_entries.Count(); }
    long IsOpen() const { return m_open; }
    long GetFirstVisible() const { return m_firstVisible; }
    long GetHighlightedRow() const { return m_highlightRow; }
    CScrollSlider* GetSlider() const { return m_slider.get(); }
    CButton* GetDropButton() const { return m_dropButton.get(); }
    bool SliderNeeded() const { return m_sliderNeeded != 0; }
    // Opens or closes the list as the drop button does.
    long Toggle();

    long Destroy() override;
    long SetPos(long x, long y) override;
    long SetSize(long w, long h) override;
    long SetParent(long windowId, CWindowBase* window) override;
    long GuiMsgHandler(long type, long a, long b, long value, void* data) override;
    long Draw(long x, long y, long page) override;
    long Validate() override;
    long Validate(CRect* area, long index) override;
    long ClearClipListIndex() override;

private:
    void UpdateNeed();
    // Height of the open list as drawn.
    long ListHeight() const;
    // Box and open list on the screen.
    CRect OpenArea() const;
    void Close();

    int32_t m_dropHeight = 0;
    int32_t m_buttonWidth = kComboButtonWidth;
    int32_t m_selected = 1;
    int32_t m_open = 0;
    int32_t m_firstVisible = 1;
    CRect m_listRect;
    CControlBase* m_selectedControl = nullptr;
    int32_t m_sliderNeeded = 0;
    int32_t m_highlightRow = 1;
    int32_t m_hoverRow = 1;
    int32_t m_pressedInList = 0;
    CEntryList m_entries;
    // Owned.
    std::unique_ptr<CScrollSlider> m_slider;
    std::unique_ptr<CButton> m_dropButton;
};

COREKIT_PUBLIC_END
