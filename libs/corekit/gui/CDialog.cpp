// Dialogs: building the window from its description, the lookups, and the
// end of a dialog. The control readers: CDialogReaders.cpp.
#include "corekit/gui/CDialog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "corekit/SGlobals.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CFrame.h"
#include "corekit/gui/CProgress.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CTitlebar.h"
#include "corekit/xErrorf.h"

CDialog::~CDialog()
{
    Destroy();
}

// Formats into a fixed buffer, where a longer text is cut, and hands it on through "%s" so that a
// percent sign in the finished text is not read as a format again. Callers return the result as
// their own failure value.
long CDialog::CreateError(const char* format, ...)
{
    char text[kErrorTextSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return xErrorf("%s", text);
}

// The returned pointer stays good while more texts are added, because a deque does not move its
// elements when it grows at the end; a vector would move short strings together with their
// characters. It ends when Destroy clears m_texts. Null stays null.
char* CDialog::KeepText(const char* text)
{
    if (!text)
        return nullptr;
    m_texts.emplace_back(text);
    return m_texts.back().data();
}

// Starts with Destroy, so a dialog can be created again over an earlier one. A failure before
// CWindow::Create leaves no window behind; a later one takes the window down at once, while
// records, kept texts and the script link stay until the next Destroy, which both this method and
// the destructor call.
long CDialog::Create(CResData* script, long windowId, TWinCallback callback, long flags, void* userData)
{
    Destroy();
    if (!script)
        return CreateError("Unknown id");
    const char* name = script->GetResName(windowId);
    if (!name)
        return CreateError("Unknown id");
    // A failed Create returns from inside the window's chunk without ExitChunk, so the search
    // begins from the main chunk each time and does not depend on where the script was left.
    script->RestartMode(1);
    script->MainChunk();
    script->FirstItem();
    if (!script->FindItem("{", "Window", name))
        return CreateError("Unable to find specified window in the resource data");
    script->EnterChunk();
    if (!script->FindItem("Create"))
        return CreateError("\"Create\" keyword missing for window");
    long x = 0, y = 0, w = 0, h = 0, windowFlags = 0;
    const char* title = script->GetString(0);
    if (!title || !script->GetLong(1, &x) || !script->GetLong(2, &y) || !script->GetLong(3, &w)
        || !script->GetLong(4, &h) || !script->GetResFlags(5, &windowFlags))
        return CreateError("Unable to get the windows create data");
    if (!CWindow::Create(windowId, KeepText(title), x, y, w, h, windowFlags))
        return 0;
    // Set before any reader runs, so that Destroy can sign the dialog off from the script even
    // when reading fails halfway.
    m_script = script;
    script->AddUser(this);
    if (!ReadTitlebarLook(script) || !ReadFrameLook(script)) {
        CWindow::Destroy();
        return 0;
    }
    // The look readers have moved the script about in this same chunk with FindItem, so the walk
    // goes back to its first item.
    for (bool more = script->FirstItem(); more; more = script->NextItem(0)) {
        if (script->IsComment())
            continue;
        TGuiCtrl* made = nullptr;
        if (!ReadControl(script, nullptr, -1, &made)) {
            CWindow::Destroy();
            return 0;
        }
        // Items that make no control leave made null and are passed over without an error.
        if (made)
            AddCntrl(made->control);
    }
    script->ExitChunk();
    // Registered last, so a description that fails in any control never reaches the window list or
    // its callback.
    if (!glb || !glb->winCtrl || !glb->winCtrl->AddWindow(this, callback, userData)) {
        CWindow::Destroy();
        return 0;
    }
    if (flags & 1)
        HideWindow();
    else
        ShowWindow();
    return 1;
}

// The order matters: first the window is unregistered and taken down, then the controls go, and
// only then the texts, since controls may still point into them. Called again, it finds no records
// and a null script.
long CDialog::Destroy()
{
    if (!glb)
        return 0;
    if (glb->winCtrl)
        glb->winCtrl->RemoveWindowObject(this);
    CWindow::Destroy();
    // The loop frees what the list points to; KillAll then drops the entries, which dangle until
    // that moment.
    for (m_records.First(); m_records.Exists(); m_records.Next()) {
        auto* record = static_cast<TGuiCtrl*>(m_records.Get());
        delete record->control;
        delete record;
    }
    m_records.KillAll();
    m_byId.clear();
    m_byIdMade = false;
    m_texts.clear();
    if (m_script)
        m_script->RemoveUser(this);
    m_script = nullptr;
    return 1;
}

// Takes the control over from the moment of the call: after a null return it is already deleted
// and the caller must not touch it.
TGuiCtrl* CDialog::Record(long type, long id, CControlBase* control)
{
    auto* record = new (std::nothrow) TGuiCtrl { static_cast<int32_t>(type), static_cast<int32_t>(id), control };
    // One branch serves a failed allocation and a failed insert, as deleting a null record does
    // nothing.
    if (!record || !m_records.InsertLast(record)) {
        delete record;
        delete control;
        xError_Func(kErrOutOfMemory, nullptr, 0);
        return nullptr;
    }
    // Only marks the id index as stale; the next lookup builds it once, however many records were
    // added in between.
    m_byIdMade = false;
    return record;
}

void CDialog::DeleteRecord(TGuiCtrl* record)
{
    if (!record)
        return;
    // The window has to let go of the control before it is deleted below.
    RemoveCntrl(record->control);
    // Delete(1) relies on IsItemInList having left the list standing at this record.
    if (m_records.IsItemInList(record))
        m_records.Delete(1);
    // The index holds plain pointers, so it must not be used again once this record is gone.
    m_byIdMade = false;
    delete record->control;
    delete record;
}

// --- lookups ----------------------------------------------------------------------------

TGuiCtrl* CDialog::GetGuiCtrl(long id)
{
    // Serves loops with First, Next and Exists; it also means that a control whose id is -1 cannot
    // be looked up by id.
    if (id == -1)
        return static_cast<TGuiCtrl*>(m_records.Get());
    if (!m_byIdMade) {
        m_byId.clear();
        // Keeps the caller's position, so looking up an id inside a First/Next loop does not
        // disturb that loop.
        m_records.Push();
        for (m_records.First(); m_records.Exists(); m_records.Next()) {
            auto* record = static_cast<TGuiCtrl*>(m_records.Get());
            // emplace does not replace an existing key: of records with ids 7, 9, 7 the index
            // keeps the first 7.
            m_byId.emplace(record->id, record);
        }
        m_records.Pop();
        m_byIdMade = true;
    }
    const auto found = m_byId.find(id);
    return found == m_byId.end() ? nullptr : found->second;
}

CControlBase* CDialog::GetCtrl(long id)
{
    TGuiCtrl* record = GetGuiCtrl(id);
    return record ? record->control : nullptr;
}

long CDialog::SetText(long id, char* text)
{
    CControlBase* control = GetCtrl(id);
    return control ? control->SetText(text) : 0;
}

char* CDialog::GetTextBuffer(long id, long redraw)
{
    CControlBase* control = GetCtrl(id);
    return control ? control->GetTextBuffer(redraw) : nullptr;
}

long CDialog::GetTextBufferSize(long id)
{
    CControlBase* control = GetCtrl(id);
    return control ? control->GetTextBufferSize() : 0;
}

long CDialog::PutText(long id, const char* text)
{
    return PutText(GetCtrl(id), text);
}

long CDialog::PutText(CControlBase* control, const char* text)
{
    // GetTextBuffer(0) only fetches the buffer; the call with 1 at the end asks for the redraw.
    char* buffer = control ? control->GetTextBuffer(0) : nullptr;
    const long size = control ? control->GetTextBufferSize() : 0;
    if (!buffer || size <= 0)
        return 0;
    if (!text)
        text = "";
    // Leaves room for the terminator: with a size of 8, "overflowing" gives length 7 and is stored
    // as "overflo".
    const size_t length = strnlen(text, static_cast<size_t>(size - 1));
    // The terminator test catches a shorter new text: "Time 1" matches the first 6 characters of
    // "Time 12", but buffer[6] is '2', so it is written. A text that was cut is compared in its
    // cut form and also counts as unchanged.
    if (std::strncmp(buffer, text, length) == 0 && buffer[length] == '\0')
        return 1;
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    control->GetTextBuffer(1);
    return 1;
}

long CDialog::SetValue(long id, long value)
{
    TGuiCtrl* record = GetGuiCtrl(id);
    // The type test is what makes the cast to CProgress valid.
    if (!record || record->type != kCntrlProgress)
        return 0;
    return static_cast<CProgress*>(record->control)->SetValue(value);
}

long CDialog::GetBitmaps(CResData* script, CBitmap*& released, CBitmap*& pressed, CBitmap*& highlight, CBitmap*& disabled)
{
    // Without the keyword the four references stay untouched; with it all are assigned, even when
    // one is null and the result is 0.
    if (!script || !script->FindItem("Bitmap"))
        return 0;
    released = script->GetBitmap(0);
    pressed = script->GetBitmap(1);
    highlight = script->GetBitmap(2);
    disabled = script->GetBitmap(3);
    return released && pressed && highlight && disabled ? 1 : 0;
}

// --- the window's own look ----------------------------------------------------------------

long CDialog::ReadTitlebarLook(CResData* script)
{
    // The keyword is optional, but without it the other title bar keywords are not read either.
    if (!script->FindItem("TitlebarFlags"))
        return 1;
    long flags = 0;
    if (!script->GetResFlags(0, &flags))
        return CreateError("Unable to get the titlebar flags");
    if (!m_titlebar)
        return 1;
    m_titlebar->SetFlag(flags);
    // The bar may wear the window's own colours, and its caption the
    // window's own ink and font instead of the framework's white text.
    if (script->FindItem("TitlebarColors")) {
        TCntrlColor* k[4];
        // All four are fetched before SetColors, so a missing one leaves the bar's colours as they
        // were.
        for (long i = 0; i < 4; ++i)
            if (!(k[i] = script->GetCntrlColor(i)))
                return CreateError("Unable to get color nr %ld of the titlebar", i);
        m_titlebar->SetColors(k[0], k[1], k[2], k[3]);
    }
    if (CStatic* caption = m_titlebar->GetCaption()) {
        if (script->FindItem("TitlebarFont")) {
            CFont* font = script->GetFont(0L);
            if (!font)
                return CreateError("Unable to get the titlebar font");
            caption->SetFont(font, nullptr);
        }
        // The ink is made in the caption's font, so it follows the font.
        TRGBA colour = caption->GetLook().textColor;
        // Without the keyword, colour holds the present ink and is still set again below, so that
        // a change of font alone takes effect.
        if (script->FindItem("TitlebarTextColor") && !script->GetColor(0, &colour, 0))
            return CreateError("Unable to get the titlebar text color");
        caption->SetTextColor(colour);
    }
    // Bitmaps are asked for only when the flags announce them; then the keyword and all four
    // bitmaps are required.
    if (!(flags & CNTRL_HASBITMAP))
        return 1;
    if (!script->FindItem("TitlebarBitmap"))
        return CreateError("Unable to find the titlebar bitmap keyword");
    CBitmap* b[4];
    for (long i = 0; i < 4; ++i)
        if (!(b[i] = script->GetBitmap(i)))
            return CreateError("Unable to get all the titlebar bitmaps");
    m_titlebar->SetBitmap(b[0], b[1], b[2], b[3]);
    return 1;
}

long CDialog::ReadFrameLook(CResData* script)
{
    if (!script->FindItem("FrameFlags"))
        return 1;
    long flags = 0;
    if (!script->GetResFlags(0, &flags))
        return CreateError("Unable to get the frame flags");
    // A window without a frame still has its whole frame description read, so errors in it are
    // reported all the same; the title bar reader stops after the flags instead.
    if (m_frame)
        m_frame->SetFlag(flags);
    if (flags & CNTRL_HASBITMAP) {
        if (!script->FindItem("FrameBitmap"))
            return CreateError("Unable to find the frame bitmap keyword");
        CBitmap* b[4];
        for (long i = 0; i < 4; ++i)
            if (!(b[i] = script->GetBitmap(i)))
                return CreateError("Unable to get all the frame bitmaps");
        if (m_frame)
            m_frame->SetBitmap(b[0], b[1], b[2], b[3]);
    }
    // Optional, but reached only when "FrameFlags" is present; once given, it must hold all four
    // colours.
    if (!script->FindItem("Colors"))
        return 1;
    TCntrlColor* c[4];
    for (long i = 0; i < 4; ++i)
        if (!(c[i] = script->GetCntrlColor(i)))
            return CreateError("Unable to get color nr %ld in the frame", i);
    if (m_frame)
        m_frame->SetColors(c[0], c[1], c[2], c[3]);
    return 1;
}
