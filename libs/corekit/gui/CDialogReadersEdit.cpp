// The control readers of dialogs for the text-entry and selection controls:
// edits, multi-line edits, list boxes and combo boxes.
#include <strings.h>

#include <limits>
#include <new>

#include "corekit/SGlobals.h"
#include "corekit/gui/CCombobox.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CEdit.h"
#include "corekit/gui/CListbox.h"
#include "corekit/gui/CMultiEdit.h"
#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"

namespace {

// Largest line buffer a script may ask a multi-line edit for: every line
// of the control takes this many bytes.
constexpr long kMaxLineBuffer = 4096;

} // namespace

// Sets a state that the script may leave out. A missing or unreadable value is no error and leaves
// the state Create gave the control. The string is asked for first, so that a missing argument
// does not reach GetResFlags.
void CDialog::ReadOptionalState(CResData* script, long index, CControlBase* control)
{
    long state = 0;
    if (script->GetString(index) && script->GetResFlags(index, &state))
        control->SetState(state);
}

// Shared by the two edit types, whose Create calls take the same arguments. Both length limits are
// inclusive, and a length outside them is reported in the same way as an argument that cannot be
// read.
template <typename TEdit>
long CDialog::ReadEditType(TRead& r, long minLength, long maxLength)
{
    CResData* s = r.script;
    if (!s->FindItem("Create"))
        return xErrorf("\"Create\" keyword missing for edit cntrl (\"%s\")", r.name);
    const char* text = s->GetString(0);
    long x = 0, y = 0, w = 0, h = 0, length = 0, flags = 0;
    if (!text || !s->GetLong(1, &x) || !s->GetLong(2, &y) || !s->GetLong(3, &w) || !s->GetLong(4, &h)
        || !s->GetLong(5, &length) || !s->GetResFlags(6, &flags) || length < minLength || length > maxLength)
        return xErrorf("Unable to get the cntrl create data for \"%s\"", r.name);
    auto* edit = new (std::nothrow) TEdit();
    if (!edit)
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    r.made = edit;
    if (!edit->Create(r.id, KeepText(text), x, y, w, h, length, flags))
        return 0;
    // The state is optional at 7, after the last required argument, so a script that ends with the
    // flags at 6 still works.
    ReadOptionalState(s, 7, edit);
    return ReadCommonLook(r);
}

long CDialog::ReadEdit(TRead& r)
{
    // The full range of long means that no length is refused here. CEdit::Create turns a negative
    // one into 0, which then allows no typing.
    return ReadEditType<CEdit>(r, std::numeric_limits<long>::min(), std::numeric_limits<long>::max());
}

long CDialog::ReadMultiEdit(TRead& r)
{
    // Lengths from 1 to 4096 pass; 0 and 4097 are refused before the control is made.
    return ReadEditType<CMultiEdit>(r, 1, kMaxLineBuffer);
}

// Fills a list box or combo box from the items of its chunk, in the order written. "Text" items
// become entries directly; the rest go through ReadControl with the box as the parent, so an entry
// can be a whole control. The box must have been created before this is called.
template <typename TBox>
long CDialog::ReadEntries(TRead& r, TBox* box, long type)
{
    CResData* s = r.script;
    for (bool more = s->FirstItem(); more; more = s->NextItem(0)) {
        const char* key = s->GetKeyword();
        if (s->IsComment() || (key && ::strcasecmp(key, "Create") == 0))
            continue;
        if (key && ::strcasecmp(key, "Text") == 0) {
            const char* text = s->GetString(0);
            if (!text)
                return xErrorf("Unable to get the create data for \"%s\"", r.name);
            if (!box->Add(KeepText(text)))
                return xError_Func(kErrOutOfMemory, nullptr, 0);
            continue;
        }
        // Stays null for an item that is no control, such as a look keyword. If the box does not
        // take the entry, the record keeps the pointer and so remains responsible for it.
        TGuiCtrl* made = nullptr;
        if (!ReadControl(s, box, type, &made))
            return 0;
        // The box owns its entries from here; the record keeps type and id
        // so that the dialog does not delete the entry a second time.
        if (made && box->Add(made->control))
            made->control = nullptr;
    }
    return 1;
}

long CDialog::ReadListbox(TRead& r)
{
    CResData* s = r.script;
    if (!s->FindItem("Create"))
        return xErrorf("\"Create\" keyword missing for listbox cntrl");
    long x = 0, y = 0, w = 0, h = 0, row = 0, flags = 0;
    // The flags are at 6, and argument 5 is not read. A row value below 1 is refused together with
    // the unreadable arguments.
    if (!s->GetLong(0, &x) || !s->GetLong(1, &y) || !s->GetLong(2, &w) || !s->GetLong(3, &h) || !s->GetLong(4, &row)
        || !s->GetResFlags(6, &flags) || row < 1)
        return xErrorf("Unable to get the create data for \"%s\"", r.name);
    auto* box = new (std::nothrow) CListbox();
    if (!box)
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    r.made = box;
    // The entries are added after Create has succeeded and before the common look is applied to
    // the box. If either step fails, ReadControl deletes the box through its record.
    if (!box->Create(r.id, x, y, w, h, row, flags) || !ReadEntries(r, box, kCntrlListbox))
        return 0;
    return ReadCommonLook(r);
}

long CDialog::ReadCombobox(TRead& r)
{
    CResData* s = r.script;
    if (!s->FindItem("Create"))
        return xErrorf("\"Create\" keyword missing for combobox cntrl");
    long x = 0, y = 0, w = 0, h = 0, drop = 0, flags = 0;
    short hotkey = 0;
    if (!s->GetLong(0, &x) || !s->GetLong(1, &y) || !s->GetLong(2, &w) || !s->GetLong(3, &h) || !s->GetLong(4, &drop)
        || !s->GetHotkey(5, &hotkey) || !s->GetResFlags(6, &flags))
        return xErrorf("Unable to get the create data for \"%s\"", r.name);
    auto* box = new (std::nothrow) CCombobox();
    if (!box)
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    r.made = box;
    if (!box->Create(r.id, x, y, w, h, drop, hotkey, flags))
        return 0;
    // Read before the entries, because ReadEntries moves on through the other items of the chunk
    // while this argument belongs to "Create".
    ReadOptionalState(s, 7, box);
    if (!ReadEntries(r, box, kCntrlCombobox))
        return 0;
    return ReadCommonLook(r);
}
