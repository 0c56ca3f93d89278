// The control readers of dialogs for check boxes, radio buttons, group
// boxes, sliders, progress bars, time-outs and scrolling texts.
#include <strings.h>

#include <new>

#include "corekit/SGlobals.h"
#include "corekit/gui/CButton.h"
#include "corekit/gui/CCheckbox.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CDragbutton.h"
#include "corekit/gui/CGroupbox.h"
#include "corekit/gui/CProgress.h"
#include "corekit/gui/CRadiobutton.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CScrollText.h"
#include "corekit/gui/CSlider.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CTimeout.h"
#include "corekit/xErrorf.h"

// Reads the optional chunk that describes a part of a control, such as the caption of a check box
// or the up button of a slider. A missing part or a missing chunk is success, so scripts name just
// the parts they want to change. flagsError is a format with one place for the control's name, and
// word names the part's type in the messages of ReadCommonLook.
long CDialog::ReadPartLook(TRead& r, CControlBase* part, const char* chunk, const char* flagsError, const char* word)
{
    CResData* s = r.script;
    if (!part || !s->FindItem("{", chunk))
        return 1;
    // From here on errors are kept in result instead of returned, so that ExitChunk runs on every
    // path.
    s->EnterChunk();
    long result = 1;
    if (s->FindItem("Flags")) {
        long flags = 0;
        if (!s->GetResFlags(0, &flags)) {
            result = xErrorf(flagsError, r.name);
        } else {
            // The script's flags replace the low 16 bits instead of adding to them; higher bits
            // are not touched. With 0x10003 set and 0x0004 in the script, 0x10004 remains. This
            // comes before the look, so that flags the look sets, such as CNTRL_HASBITMAP, are not
            // cleared again.
            part->RemoveFlag(0xFFFF);
            part->SetFlag(flags);
        }
    }
    if (result) {
        // A second TRead with the part in the place of the control lets ReadCommonLook work
        // unchanged. The caller's r.made still names the whole control, so a failure in a part
        // gives up the control and not just the part.
        TRead look { s, r.name, r.id, word, r.parent, r.parentType, part };
        result = ReadCommonLook(look);
    }
    s->ExitChunk();
    return result;
}

long CDialog::ReadProgress(TRead& r)
{
    CResData* s = r.script;
    // A progress bar has no text, so its numbers start at 0 and the flags are at 4.
    if (!s->FindItem("Create"))
        return xErrorf("\"Create\" keyword missing for progress cntrl (\"%s\")", r.name);
    long x = 0, y = 0, w = 0, h = 0, flags = 0;
    if (!s->GetLong(0, &x) || !s->GetLong(1, &y) || !s->GetLong(2, &w) || !s->GetLong(3, &h)
        || !s->GetResFlags(4, &flags))
        return xErrorf("Unable to get the cntrl create data for \"%s\"", r.name);
    auto* bar = new (std::nothrow) CProgress();
    if (!bar)
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    r.made = bar;
    bar->Create(r.id, x, y, w, h, flags);
    return ReadCommonLook(r);
}

long CDialog::ReadTimeout(TRead& r)
{
    CResData* s = r.script;
    if (!s->FindItem("Create"))
        return xErrorf("\"Create\" keyword missing for timeout cntrl (\"%s\")", r.name);
    // Seven numbers and then the flags at 7, handed to Create in script order. The array lets one
    // loop check them all, and any missing number ends the reader before an object exists.
    long v[7] = {};
    long flags = 0;
    for (long i = 0; i < 7; ++i)
        if (!s->GetLong(i, &v[i]))
            return xErrorf("Unable to get the cntrl create data for \"%s\"", r.name);
    if (!s->GetResFlags(7, &flags))
        return xErrorf("Unable to get the cntrl create data for \"%s\"", r.name);
    auto* timeout = new (std::nothrow) CTimeout();
    if (!timeout)
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    r.made = timeout;
    if (!timeout->Create(r.id, v[0], v[1], v[2], v[3], v[4], v[5], v[6], flags))
        return 0;
    return ReadCommonLook(r);
}

// Makes the group first and then reads its radio buttons through ReadControl, which enters and
// leaves a chunk for each of them. ReadCommonLook is not called, so look keywords written directly
// in a group box have no effect.
long CDialog::ReadGroupbox(TRead& r)
{
    CResData* s = r.script;
    if (!s->FindItem("Create"))
        return xErrorf("\"Create\" keyword missing for groupbox cntrl");
    const char* text = s->GetString(0);
    long x = 0, y = 0, w = 0, h = 0, flags = 0;
    if (!text || !s->GetLong(1, &x) || !s->GetLong(2, &y) || !s->GetLong(3, &w) || !s->GetLong(4, &h)
        || !s->GetResFlags(5, &flags))
        return xErrorf("Unable to get the create data for \"%s\"", r.name);
    auto* group = new (std::nothrow) CGroupbox();
    if (!group)
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    r.made = group;
    group->Create(r.id, KeepText(text), x, y, w, h, flags);
    // The radio buttons, in the order written.
    for (bool more = s->FirstItem(); more; more = s->NextItem(0)) {
        const char* key = s->GetKeyword();
        // "Create" was already used above and must not be taken for a child. An item without a
        // keyword is not skipped here but left to ReadControl.
        if (s->IsComment() || (key && ::strcasecmp(key, "Create") == 0))
            continue;
        TGuiCtrl* made = nullptr;
        if (!ReadControl(s, group, kCntrlGroupbox, &made))
            return 0;
        // ReadControl succeeded but found no control in this item.
        if (!made)
            continue;
        // ReadControl refuses other typed controls by itself, but a "CreateStatic" line gets past
        // that test and arrives here as a finished static. It is deleted again before the error is
        // reported.
        if (made->type != kCntrlRadio) {
            DeleteRecord(made);
            return xErrorf("Unable to add a %s to a groupbox", key ? key : "");
        }
        // The type test above is what makes this cast valid. The record keeps its control pointer,
        // unlike the entries of a list box in ReadEntries, where it is set to null.
        group->Add(static_cast<CRadiobutton*>(made->control));
    }
    return 1;
}

namespace {

// The values a check box and a radio button are created with.
struct TBoxCreate {
    // Points at the script's own string; the readers pass it through KeepText before a control
    // gets it.
    const char* text;
    long x, y, w, h, boxWidth;
    short hotkey;
    long flags;
};

// Fills the fields in the order of the script and stops at the first one that fails. After false
// the struct is partly filled and must not be used. The hot key is at 6 and the flags at 7, one
// place later than for a button because of the box width at 5.
bool ReadBoxCreate(CResData* s, TBoxCreate& c)
{
    c.text = s->GetString(0);
    return c.text && s->GetLong(1, &c.x) && s->GetLong(2, &c.y) && s->GetLong(3, &c.w) && s->GetLong(4, &c.h)
        && s->GetLong(5, &c.boxWidth) && s->GetHotkey(6, &c.hotkey) && s->GetResFlags(7, &c.flags);
}

} // namespace

long CDialog::ReadCheckbox(TRead& r)
{
    CResData* s = r.script;
    if (!s->FindItem("Create"))
        return xErrorf("\"Create\" keyword missing for checkbox cntrl");
    TBoxCreate c {};
    if (!ReadBoxCreate(s, c))
        return xErrorf("Unable to get the create data for \"%s\"", r.name);
    auto* box = new (std::nothrow) CCheckbox();
    if (!box)
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    r.made = box;
    if (!box->Create(r.id, KeepText(c.text), c.x, c.y, c.w, c.h, c.boxWidth, c.hotkey, c.flags))
        return 0;
    // The control's own look comes first, then the caption's, so the "Caption" chunk has the last
    // word on the label. The second call is not made if the first fails.
    if (!ReadCommonLook(r)
        || !ReadPartLook(r, box->GetLabel(), "Caption", "Unable to get the flags for \"%s\" textfield", "static"))
        return 0;
    // Runs last, when both the box and its caption have their final font, text and flags.
    box->UpdateMouseArea();
    return 1;
}

long CDialog::ReadRadio(TRead& r)
{
    CResData* s = r.script;
    if (!s->FindItem("Create"))
        return xErrorf("\"Create\" keyword missing for button cntrl");
    TBoxCreate c {};
    // The same arguments as a check box, so both share ReadBoxCreate; a change to its order
    // changes both script formats.
    if (!ReadBoxCreate(s, c))
        return xErrorf("Unable to get the create data for \"%s\"", r.name);
    auto* radio = new (std::nothrow) CRadiobutton();
    if (!radio)
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    r.made = radio;
    if (!radio->Create(r.id, KeepText(c.text), c.x, c.y, c.w, c.h, c.boxWidth, c.hotkey, c.flags))
        return 0;
    if (!ReadCommonLook(r)
        || !ReadPartLook(r, radio->GetLabel(), "Caption", "Unable to get the flags for \"%s\" textfield", "static"))
        return 0;
    // As for the check box, this waits until the caption has been read.
    radio->UpdateMouseArea();
    return 1;
}

long CDialog::ReadSlider(TRead& r)
{
    CResData* s = r.script;
    if (!s->FindItem("Create"))
        return xErrorf("\"Create\" keyword missing for slider cntrl (\"%s\")", r.name);
    // Eight numbers at 0 to 7 and the flags at 8. They are passed to Create in this order, so the
    // loop limit, the array size and the index of the flags must change together.
    long v[8] = {};
    long flags = 0;
    for (long i = 0; i < 8; ++i)
        if (!s->GetLong(i, &v[i]))
            return xErrorf("Unable to get the create data for \"%s\"", r.name);
    if (!s->GetResFlags(8, &flags))
        return xErrorf("Unable to get the create data for \"%s\"", r.name);
    auto* slider = new (std::nothrow) CSlider();
    if (!slider)
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    r.made = slider;
    if (!slider->Create(r.id, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], static_cast<unsigned long>(flags)))
        return 0;
    // The chain of && gives 1 or 0 and stops at the first failure. The three part chunks are
    // optional, so a slider with none of them still succeeds.
    return ReadCommonLook(r)
        && ReadPartLook(r, slider->GetUpButton(), "Up", "Unable to get the flags for \"%s\" up button", "button")
        && ReadPartLook(r, slider->GetDownButton(), "Down", "Unable to get the flags for \"%s\" down button", "button")
        && ReadPartLook(r, slider->GetDragButton(), "Drag", "Unable to get the flags for \"%s\" drag button", "button");
}

long CDialog::ReadScrolltext(TRead& r)
{
    CResData* s = r.script;
    if (!s->FindItem("Create"))
        return xErrorf("\"Create\" keyword missing for scrolltext cntrl");
    const char* text = s->GetString(0);
    long x = 0, y = 0, w = 0, h = 0, pixels = 0, flags = 0;
    if (!text || !s->GetLong(1, &x) || !s->GetLong(2, &y) || !s->GetLong(3, &w) || !s->GetLong(4, &h)
        || !s->GetLong(5, &pixels) || !s->GetResFlags(6, &flags))
        return xErrorf("Unable to get the create data for \"%s\"", r.name);
    auto* scroll = new (std::nothrow) CScrollText();
    if (!scroll)
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    r.made = scroll;
    if (!scroll->Create(KeepText(text), x, y, w, h, pixels, flags))
        return 0;
    // The look first: the lead blanks of a text depend on its font.
    if (!ReadCommonLook(r))
        return 0;
    // "Text" and "Delay" are carried out in the order written, so a delay placed before a text
    // starts the scrolling before that text is set.
    for (bool more = s->FirstItem(); more; more = s->NextItem(0)) {
        const char* key = s->GetKeyword();
        if (!key || s->IsComment())
            continue;
        if (::strcasecmp(key, "Text") == 0) {
            const char* line = s->GetString(0);
            if (!line)
                return xErrorf("Unable to get the text of \"%s\"", r.name);
            scroll->SetText(KeepText(line));
        } else if (::strcasecmp(key, "Delay") == 0) {
            unsigned long ms = 0;
            // A delay of 0 is refused like an unreadable one, so Start is not called with it.
            if (!s->GetULong(0, &ms) || ms == 0)
                return xErrorf("Unable to get the delay of \"%s\"", r.name);
            scroll->Start(ms);
        }
    }
    return 1;
}
