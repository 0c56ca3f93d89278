#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A window built from a window description of a resource script: title,
// position, size, flags, title bar and frame look, and every control, found
// afterwards by the define ids the script gave them.
//
// Ownership: the dialog owns the controls it made (deleted by Destroy) and
// copies of the script texts its controls show (titles, texts, animation
// line names), so that it never writes into the script's strings. It uses
// the script's bitmaps, fonts, animations and schemes; when the script is
// freed first, it takes the dialog down (Destroy).
//
// Control types: each type of script chunk has a reader in the dialog's
// type table (CDialogReaders.cpp); a type whose control class is not built
// has none there and is refused as an unknown type.

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

#include "corekit/CLList.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/CWindow.h"

class CBitmap;
class CControlBase;
class CResData;

// The dialog's record of one control it made.
struct TGuiCtrl {
    int32_t type;
    int32_t id;
    CControlBase* control;
};

class CDialog : public CWindow {
public:
    CDialog() = default;
    ~CDialog() override;

    // flags bit 0: the dialog starts hidden. 0 with the current error when
    // the description is missing or broken; the window is then not
    // registered.
    long Create(CResData* script, long windowId, TWinCallback callback, long flags, void* userData);
    // Unregisters, destroys the window and deletes the controls. Returns 1
    // (0 without process globals).
    long Destroy();

    // By define id; -1: the record at the list's current position.
    CControlBase* GetCtrl(long id);
    TGuiCtrl* GetGuiCtrl(long id);
    short First() { return m_records.First(); }
    short Next() { return m_records.Next(); }
    short Exists() const { return m_records.Exists(); }
    // The caller's pointer is used, not a copy.
    long SetText(long id, char* text);
    char* GetTextBuffer(long id, long redraw);
    long GetTextBufferSize(long id);
    // Copies text (null: empty) into the control's own buffer, cut to its
    // size, and has the control redrawn when its text changed (a line
    // written again every second costs no redraw). 0 when there is no such
    // control or it has no buffer of its own (its text is the script's).
    long PutText(long id, const char* text);
    static long PutText(CControlBase* control, const char* text);
    // Progress records only.
    long SetValue(long id, long value);
    // The four bitmaps of the current item "Bitmap" of the script.
    long GetBitmaps(CResData* script, CBitmap*& released, CBitmap*& pressed, CBitmap*& highlight, CBitmap*& disabled);

    // A copy of a script text that lives as long as the dialog's controls.
    char* KeepText(const char* text);
    CResData* GetScript() const { return m_script; }

    // What a control reader works with: the script positioned in the
    // control's chunk, the define name and id, the type word of the error
    // texts, the control it is nested in (null at the window's level) with
    // that control's type code, and the control it made.
    struct TRead {
        CResData* script;
        const char* name;
        long id;
        const char* word;
        CControlBase* parent;
        long parentType;
        CControlBase* made;
    };
    // A type of control chunk: name as scripts write it, type code, type
    // word of the error texts, reader (null while the class is not built).
    struct TType {
        const char* name;
        long code;
        const char* word;
        long (CDialog::*read)(TRead& r);
    };

protected:
    // The control of the current item at this level (a "CreateStatic" item
    // or a control chunk), recorded and returned through made; 1 also when
    // the item makes nothing, 0 on failure (made deleted). parent and
    // parentType: the control it is nested in (group boxes take radio
    // buttons only; list and combo boxes any control), null and -1 at the
    // window's level.
    long ReadControl(CResData* script, CControlBase* parent, long parentType, TGuiCtrl** made);
    long ReadTitlebarLook(CResData* script);
    long ReadFrameLook(CResData* script);
    // The look keywords every control but the group box may carry.
    long ReadCommonLook(TRead& r);
    long ReadStatic(TRead& r);
    long ReadButton(TRead& r);
    long ReadURL(TRead& r);
    // Check boxes, radio buttons, group boxes, sliders, progress bars,
    // time-outs and scrolling texts (CDialogReadersCheck.cpp).
    long ReadProgress(TRead& r);
    long ReadGroupbox(TRead& r);
    long ReadRadio(TRead& r);
    long ReadSlider(TRead& r);
    long ReadCheckbox(TRead& r);
    long ReadScrolltext(TRead& r);
    long ReadTimeout(TRead& r);
    // The optional sub-chunk of a part of a control (a check box's label, a
    // slider's buttons): its "Flags" replace the part's low 16 flag bits,
    // then the common look of the word given. flagsError: the text when the
    // flags are bad, with the define name for %s.
    long ReadPartLook(TRead& r, CControlBase* part, const char* chunk, const char* flagsError, const char* word);
    // The text-entry and selection controls (CDialogReadersEdit.cpp): edit,
    // multi-line edit, list box, combo box; the entries of a list or combo
    // box ("Text" items and nested controls, in order; the box takes the
    // nested controls over, their records keep type and id); the optional
    // state after a "Create" item's values.
    long ReadEdit(TRead& r);
    long ReadMultiEdit(TRead& r);
    template <typename TEdit>
    long ReadEditType(TRead& r, long minLength, long maxLength);
    long ReadListbox(TRead& r);
    long ReadCombobox(TRead& r);
    template <typename TBox>
    long ReadEntries(TRead& r, TBox* box, long type);
    void ReadOptionalState(CResData* script, long index, CControlBase* control);
    // Adds the record of a control just made; the control is deleted when
    // this fails.
    TGuiCtrl* Record(long type, long id, CControlBase* control);
    void DeleteRecord(TGuiCtrl* record);

    static const TType kTypes[];
    static const long kTypeCount;

private:
    long CreateError(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Of TGuiCtrl*, owned, with their controls.
    CLList m_records;
    // The first record of each id, made again after the list changed: a
    // room looks its controls up by id many times in every frame.
    std::unordered_map<long, TGuiCtrl*> m_byId;
    bool m_byIdMade = false;
    CResData* m_script = nullptr;
    std::deque<std::string> m_texts;
};

COREKIT_PUBLIC_END
