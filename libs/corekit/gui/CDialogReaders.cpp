// The control readers of dialogs: the type table, the "Create" item of each
// type, nesting, and the look keywords shared by every control.
#include <strings.h>

#include <new>

#include "corekit/SGlobals.h"
#include "corekit/gui/CButton.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CURL.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/xErrorf.h"

namespace {

// Largest text buffer a script may ask a control for.
constexpr long kMaxTextBuffer = 1024 * 1024;

} // namespace

// Types in the order of their codes. A type without a reader is refused as
// unknown until its control class exists.
const CDialog::TType CDialog::kTypes[] = {
    { "Static", kCntrlStatic, "static", &CDialog::ReadStatic },
    { "Button", kCntrlButton, "button", &CDialog::ReadButton },
    { "Progress", kCntrlProgress, "progress", &CDialog::ReadProgress },
    { "Groupbox", kCntrlGroupbox, "groupbox", &CDialog::ReadGroupbox },
    { "Radio", kCntrlRadio, "radio button", &CDialog::ReadRadio },
    { "Slider", kCntrlSlider, "slider", &CDialog::ReadSlider },
    { "Combobox", kCntrlCombobox, "combobox", &CDialog::ReadCombobox },
    { "Edit", kCntrlEdit, "edit", &CDialog::ReadEdit },
    { "Checkbox", kCntrlCheckbox, "checkbox", &CDialog::ReadCheckbox },
    { "Scrolltext", kCntrlScrolltext, "scrolltext", &CDialog::ReadScrolltext },
    { "Timeout", kCntrlTimeout, "timeout", &CDialog::ReadTimeout },
    { "Listbox", kCntrlListbox, "listbox", &CDialog::ReadListbox },
    { "MultiEdit", kCntrlMultiEdit, "multiedit", &CDialog::ReadMultiEdit },
    { "URL", kCntrlURL, "URL", &CDialog::ReadURL },
};
// Taken from the table itself, so a new row is searched by ReadControl without a count to keep in
// step.
const long CDialog::kTypeCount = sizeof(kTypes) / sizeof(kTypes[0]);

// Reads one item of a script, in one of two forms: a single "CreateStatic" line, or a typed item
// with a chunk of its own. A return of 1 with *made still null means the item was no control and
// was passed over, so a caller has to look at both the result and *made. ReadGroupbox and
// ReadEntries call back in here for nested controls, with themselves as the parent.
long CDialog::ReadControl(CResData* script, CControlBase* parent, long parentType, TGuiCtrl** made)
{
    *made = nullptr;
    const char* keyword = script->GetKeyword();
    // The short form has its control name at 0, so text, numbers and flags sit one place later
    // than in the "Create" item of ReadStatic: text at 1, position and size at 2 to 5, flags at 6.
    // It has no chunk, so ReadCommonLook is not run for it. It also returns before the groupbox
    // test further down, which is why ReadGroupbox tests the type of what it gets back.
    if (keyword && ::strcasecmp(keyword, "CreateStatic") == 0) {
        const char* name = script->GetString(0);
        long id = 0;
        if (!name || !script->GetResId(name, &id))
            return xErrorf("Missing control id for : %s", name ? name : "");
        const char* text = script->GetString(1);
        long x = 0, y = 0, w = 0, h = 0, flags = 0;
        if (!text || !script->GetLong(2, &x) || !script->GetLong(3, &y) || !script->GetLong(4, &w)
            || !script->GetLong(5, &h) || !script->GetResFlags(6, &flags))
            return xErrorf("Unable to get the create data for \"%s\"", name);
        auto* label = new (std::nothrow) CStatic();
        if (!label)
            return xError_Func(kErrOutOfMemory, nullptr, 0);
        label->Create(KeepText(text), x, y, w, h, static_cast<unsigned long>(flags));
        *made = Record(kCntrlStatic, id, label);
        // Without a record the control cannot be handed to the caller, so that counts as a
        // failure.
        return *made ? 1 : 0;
    }
    // Other items are not an error: look keywords and "Create" lines in the same chunk reach this
    // point when a container walks its items.
    if (script->ItemType() != 2)
        return 1;
    const char* typeName = script->GetString(0);
    const char* name = script->GetString(1);
    long id = 0;
    // The id goes into the record and the control, while the name is kept for the error messages
    // of the readers.
    if (!name || !script->GetResId(name, &id))
        return xErrorf("Missing control id for : %s, %s", typeName ? typeName : "", name ? name : "");
    const TType* type = nullptr;
    // The loop ends at the first match, because a set type stops the condition. A null type name
    // matches no row and falls into the error below.
    for (long i = 0; i < kTypeCount && !type; ++i)
        if (typeName && ::strcasecmp(kTypes[i].name, typeName) == 0)
            type = &kTypes[i];
    if (!type || !type->read)
        return xErrorf("Unknown window control type (%s)", typeName ? typeName : "");
    // Tested before the reader runs, so there is no object to undo yet. Other containers have no
    // such limit here: a list box or combo box may hold any type the table knows.
    if (parent && parentType == kCntrlGroupbox && type->code != kCntrlRadio)
        return xErrorf("Unable to add a %s to a groupbox", typeName);
    // The last field, made, starts as null and is filled by the reader once its object exists.
    // Without a parent the parent type is -1, whatever the caller passed.
    TRead r { script, name, id, type->word, parent, parent ? parentType : -1, nullptr };
    // The readers return from many places, but they all come back to this call, so the chunk is
    // left again on success and on failure alike. Leaving it out on one path would make the
    // caller's NextItem go on from the wrong level.
    script->EnterChunk();
    const long result = (this->*type->read)(r);
    script->ExitChunk();
    // No object was created, so there is nothing to record or delete and the reader's own result
    // is passed on.
    if (!r.made)
        return result;
    // Recorded even when the reader failed: a control that was created but not finished is then
    // disposed of through DeleteRecord, the same way as a finished one.
    TGuiCtrl* record = Record(type->code, id, r.made);
    if (!record)
        return 0;
    if (!result) {
        DeleteRecord(record);
        return 0;
    }
    *made = record;
    return 1;
}

// --- the types ----------------------------------------------------------------------------

long CDialog::ReadStatic(TRead& r)
{
    CResData* s = r.script;
    if (!s->FindItem("Create"))
        return xErrorf("\"Create\" keyword missing for static cntrl");
    const char* text = s->GetString(0);
    long x = 0, y = 0, w = 0, h = 0, flags = 0;
    if (!text || !s->GetLong(1, &x) || !s->GetLong(2, &y) || !s->GetLong(3, &w) || !s->GetLong(4, &h)
        || !s->GetResFlags(5, &flags))
        return xErrorf("Unable to get the create data for \"%s\"", r.name);
    auto* label = new (std::nothrow) CStatic();
    if (!label)
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    // Set before Create and before the look is read, so that ReadControl finds the object if a
    // later step fails. The other readers keep the same order.
    r.made = label;
    label->Create(KeepText(text), x, y, w, h, static_cast<unsigned long>(flags));
    return ReadCommonLook(r);
}

long CDialog::ReadButton(TRead& r)
{
    CResData* s = r.script;
    if (!s->FindItem("Create"))
        return xErrorf("\"Create\" keyword missing for button cntrl");
    const char* text = s->GetString(0);
    long x = 0, y = 0, w = 0, h = 0, flags = 0;
    short hotkey = 0;
    // The hot key stands between the size and the flags, which moves the flags to 6 instead of the
    // 5 of a static. The chain stops at the first argument that cannot be read, before any object
    // exists.
    if (!text || !s->GetLong(1, &x) || !s->GetLong(2, &y) || !s->GetLong(3, &w) || !s->GetLong(4, &h)
        || !s->GetHotkey(5, &hotkey) || !s->GetResFlags(6, &flags))
        return xErrorf("Unable to get the create data for \"%s\"", r.name);
    auto* button = new (std::nothrow) CButton();
    if (!button)
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    r.made = button;
    button->Create(r.id, KeepText(text), x, y, w, h, hotkey, flags);
    return ReadCommonLook(r);
}

long CDialog::ReadURL(TRead& r)
{
    CResData* s = r.script;
    if (!s->FindItem("Create"))
        return xErrorf("\"Create\" keyword missing for button cntrl");
    const char* text = s->GetString(0);
    const char* address = s->GetString(1);
    long x = 0, y = 0, w = 0, h = 0, flags = 0;
    short hotkey = 0;
    // Two strings come first here, the text and the address, so every number is one place later
    // than for a button: position and size at 2 to 5, hot key at 6, flags at 7.
    if (!text || !address || !s->GetLong(2, &x) || !s->GetLong(3, &y) || !s->GetLong(4, &w) || !s->GetLong(5, &h)
        || !s->GetHotkey(6, &hotkey) || !s->GetResFlags(7, &flags))
        return xErrorf("Unable to get the create data for \"%s\"", r.name);
    auto* link = new (std::nothrow) CURL();
    if (!link)
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    r.made = link;
    // A failed Create returns 0 with r.made already set, and ReadControl then deletes the link
    // through its record.
    if (!link->Create(r.id, KeepText(text), KeepText(address), x, y, w, h, hotkey, flags))
        return 0;
    return ReadCommonLook(r);
}

// --- the common look ----------------------------------------------------------------------

long CDialog::ReadCommonLook(TRead& r)
{
    // Works on r.made, which is the control itself or, when called from ReadPartLook, one of its
    // parts. Each keyword is optional, and a missing one leaves what Create has set, except for
    // the default font below. An error may come after some settings were already applied; that
    // does no harm because the caller gives up the whole control.
    CResData* s = r.script;
    CControlBase* c = r.made;
    if (s->FindItem("Bitmap")) {
        CBitmap* b[4];
        // All four bitmaps are fetched before the flag or the control is touched. Three valid ones
        // and a missing fourth are an error, not a partial set.
        for (long i = 0; i < 4; ++i)
            if (!(b[i] = s->GetBitmap(i)))
                return xErrorf("Unable to get the Bitmap's in the \"%s\" %s ctrl", r.name, r.word);
        c->SetFlag(CNTRL_HASBITMAP);
        c->SetBitmap(b[0], b[1], b[2], b[3]);
    }
    // The animations in the order written.
    for (bool more = s->FirstItem(); more; more = s->NextItem(0)) {
        // Keywords other than the two animation ones fall through without a message, since this
        // walk also passes "Create", nested controls and the keywords read elsewhere in this
        // method.
        const char* key = s->GetKeyword();
        if (!key || s->IsComment())
            continue;
        if (::strcasecmp(key, "AnimBitmap") == 0) {
            TCntrlAnim* anim = s->GetAnim(0);
            long state = 0, mode = 0;
            if (!anim || !s->GetResFlags(1, &state) || !s->GetResFlags(2, &mode)) {
                // Errors in an animation are reported twice: first the detail, then the line that
                // names the control with its type word.
                xErrorf("Unable to get one of the anim bitmaps in the \"%s\" button", r.name);
                return xErrorf("Unable to get the AnimBitmap's in the \"%s\" %s ctrl", r.name, r.word);
            }
            c->SetFlag(CNTRL_HASBITMAP);
            c->SetAnimBitmap(anim, state, mode);
        } else if (::strcasecmp(key, "AnimLine") == 0) {
            long state = 0;
            unsigned long delays[4] = {};
            if (!s->GetResFlags(0, &state)) {
                xErrorf("Unable to get the bitmap type from animLine in the \"%s\" button", r.name);
                return xErrorf("Unable to get the AnimLines in the \"%s\" %s ctrl", r.name, r.word);
            }
            // The arguments are state at 0, line name at 1, two delays at 2 and 3, animation at 4,
            // two more delays at 5 and 6, and up to five names from 7 on. The animation is settled
            // before the delays are read.
            const char* animName = s->GetString(4);
            if (!animName) {
                xErrorf("animationname is invalid in the \"%s\" button", r.name);
                return xErrorf("Unable to get the AnimLines in the \"%s\" %s ctrl", r.name, r.word);
            }
            TCntrlAnim* anim = nullptr;
            // "None" is a valid choice and leaves anim null, while a name that GetAnim cannot
            // resolve is an error. The two must not be merged, or a line without an animation
            // would be refused.
            if (::strcasecmp(animName, "None") != 0 && !(anim = s->GetAnim(4))) {
                xErrorf("animation is invalid in the \"%s\" button", r.name);
                return xErrorf("Unable to get the AnimLines in the \"%s\" %s ctrl", r.name, r.word);
            }
            const char* lineName = s->GetString(1);
            // Index 4 is left out because it holds the animation: script arguments 2, 3, 5 and 6
            // become delays 0, 1, 2 and 3.
            if (!lineName || !s->GetULong(2, &delays[0]) || !s->GetULong(3, &delays[1]) || !s->GetULong(5, &delays[2])
                || !s->GetULong(6, &delays[3])) {
                xErrorf("Unable to get one of the animLine bitmaps in the \"%s\" button", r.name);
                return xErrorf("Unable to get the AnimLines in the \"%s\" %s ctrl", r.name, r.word);
            }
            // Of the five names at 7 to 11 just the first is required; the others are passed on as
            // GetString gives them.
            if (!s->GetString(7)) {
                xErrorf("Unable to get one of the animLine new object in the \"%s\" button", r.name);
                return xErrorf("Unable to get the AnimLines in the \"%s\" %s ctrl", r.name, r.word);
            }
            char* next[5] = {};
            for (long i = 0; i < 5; ++i)
                next[i] = KeepText(s->GetString(7 + i));
            c->SetFlag(CNTRL_HASBITMAP);
            if (!c->SetAnimLine(state, KeepText(lineName), delays[0], delays[1], anim, delays[2], delays[3], next[0],
                    next[1], next[2], next[3], next[4])) {
                xErrorf("ctrl->SetAnimLine failed for the \"%s\" button", r.name);
                return xErrorf("Unable to get the AnimLines in the \"%s\" %s ctrl", r.name, r.word);
            }
        }
    }
    if (s->FindItem("TextBufferSize")) {
        long size = 0;
        // Accepts 1 to 1048576 bytes. The test comes before AllocBuffer, so a script cannot ask
        // for a zero, negative or huge buffer.
        if (!s->GetLong(0, &size) || size <= 0 || size > kMaxTextBuffer)
            return xErrorf("Unable to get the buffer size in the \"%s\" %s ctrl", r.name, r.word);
        if (!c->AllocBuffer(size))
            return 0;
    }
    // A font named by the script wins. Without one, the script's default font replaces the current
    // font only if that is still the window control's default, so a font that Create took from
    // elsewhere stays.
    if (s->FindItem("Font")) {
        CFont* font = s->GetFont(0L);
        if (!font)
            return xErrorf("Unable to get the font in the \"%s\" %s ctrl", r.name, r.word);
        c->SetFont(font, nullptr);
    } else if (CFont* own = s->GetDefaultFont(); own && glb && glb->winCtrl && c->GetLook().font == glb->winCtrl->m_defaultFont) {
        // The current default may be another script's, or none since a
        // script went that held it: the script's own default lives as long
        // as the window's script.
        c->SetFont(own, nullptr);
    }
    if (s->FindItem("TextColor")) {
        TRGBA colour(0, 0, 0, 0);
        if (!s->GetColor(0, &colour, 0))
            return xErrorf("Unable to get the text color in the \"%s\" %s ctrl", r.name, r.word);
        c->SetTextColor(colour);
    }
    if (s->FindItem("Colors")) {
        TCntrlColor* k[4];
        // As with the bitmaps, all four schemes must be there before SetColors is called, and the
        // message gives the index that failed, from 0 to 3.
        for (long i = 0; i < 4; ++i)
            if (!(k[i] = s->GetCntrlColor(i)))
                return xErrorf("Unable to get color nr %ld in the \"%s\" %s ctrl", i, r.name, r.word);
        c->SetColors(k[0], k[1], k[2], k[3]);
    }
    if (s->FindItem("Alpha")) {
        long alpha = 0;
        if (!s->GetLong(0, &alpha))
            return xErrorf("Unable to get the alpha value for \"%s\" %s ctrl", r.name, r.word);
        c->SetAlpha(alpha);
        // The flag goes with the value: a control whose script has no "Alpha" gets neither.
        c->SetFlag(CNTRL_ALPHA);
    }
    return 1;
}
