// Fuzz target: a stream of key, mouse, paste, slider, timer and draw events
// of any content is played into a dialog (headless) holding a one-line
// edit, a multi-line edit, a multi-line edit of lines, a list box and a
// combo box. Nothing may crash, and after every event each edit's text
// stays inside its buffer and the lists keep their selection within their
// entries.
//
// Input: records of four bytes (kind, a, b, c); the rest of a paste record's
// bytes follow it.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GuiFuzzStage.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/base/CMemScreen.h"
#include "corekit/gui/CCombobox.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CEdit.h"
#include "corekit/gui/CListbox.h"
#include "corekit/gui/CMultiEdit.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/win/CBMPPic.h"
#include "corekit/xShade.h"
#include "corekit/xWholeFile.h"

namespace {

// One dialog script is written and loaded once per process, and every input gets a new dialog
// built from it, while the script, the screen and the process globals are shared. The input bytes
// are cut into records, turned into messages for the dialog or calls on its controls, and followed
// by Check. Check and the event loop name the controls by plain numbers, so a changed id or
// control type here must be changed there too.
const char kScript[] = "; script\n"
                       "{ = Defines\n  IDW_A = 10\n  IDC_ONE = 20\n  IDC_WRAP = 21\n  IDC_LINES = 22\n"
                       "  IDC_LIST = 23\n  IDC_GAME = 24\n}\n"
                       "{ = Fonts\n  Small = f.xbf\n}\n"
                       "{ = Defaults\n  Font = Small\n}\n"
                       "{ = Window, IDW_A\n  Create = \"A\", 0, 0, 300, 200, XWIN_TITLEBAR|XWIN_FRAME\n"
                       "  { = Edit, IDC_ONE\n    Create = \"\", 10, 10, 80, 14, 12, CNTRL_EXTRUDED\n"
                       "    TextBufferSize = 9\n  }\n"
                       "  { = Edit, IDC_WRAP\n    Create = \"\", 10, 30, 60, 30, 200, CNTRL_MULTILINE\n"
                       "    TextBufferSize = 41\n  }\n"
                       "  { = MultiEdit, IDC_LINES\n    Create = \"one\\ntwo words\\nthree\", 100, 10, 80, 40, 12, "
                       "CNTRL_EDITVSLIDER|CNTRL_EDITHSLIDER\n  }\n"
                       "  { = Listbox, IDC_LIST\n    Create = 10, 70, 80, 40, 10, 0, CNTRL_EXTRUDED\n"
                       "    Text = \"a\"\n    Text = \"b\"\n    Text = \"c\"\n    Text = \"d\"\n    Text = \"e\"\n  }\n"
                       "  { = Combobox, IDC_GAME\n    Create = 100, 70, 80, 14, 40, XKEY_NONE, 0\n"
                       "    Text = \"x\"\n    Text = \"y\"\n    Text = \"z\"\n    Text = \"w\"\n  }\n"
                       "}\n";

// Keys that are not characters.
const uint16_t kKeys[] = { XKEY_BSPACE, XKEY_DELETE, XKEY_HOME, XKEY_END, XKEY_LEFT, XKEY_RIGHT, XKEY_UP, XKEY_DOWN,
    XKEY_ENTER, XKEY_TAB, XKEY_SHIFT, XKEY_INSERT };

// The base is constructed before this body runs, so its set-up is done by the time the script is
// written and read.
struct TStage : TGuiFuzzStage {
    std::unique_ptr<CResData> script;

    TStage()
        : TGuiFuzzStage("fuzz-gui-events")
    {
        xWriteWholeFile("in.xrs", reinterpret_cast<const uint8_t*>(kScript), sizeof(kScript) - 1);
        script = std::make_unique<CResData>();
        if (!script->Load("in.xrs"))
            std::abort();
    }
};

void Callback(long, long, long, long, void*) { }

// The invariants after each event.
void Check(CDialog& dialog)
{
    for (long id : { 20L, 21L }) {
        auto* edit = static_cast<CEdit*>(dialog.GetCtrl(id));
        const char* text = edit->GetTextBuffer(0);
        const long size = edit->GetTextBufferSize();
        // strnlen stops at the buffer's end and returns size if no zero is found, so a missing
        // terminator is caught without reading further. With a size of 9, eight characters pass
        // and nine abort.
        if (!text || size <= 0 || static_cast<long>(strnlen(text, static_cast<size_t>(size))) >= size)
            std::abort();
        // The plain strlen relies on the terminator proved above. A caret equal to the length
        // passes, as it stands after the last character.
        if (edit->GetCaret() < 0 || edit->GetCaret() > static_cast<long>(std::strlen(text)))
            std::abort();
    }
    auto* lines = static_cast<CMultiEdit*>(dialog.GetCtrl(22));
    for (long line = 1; line <= lines->GetNumRows(); ++line)
        if (std::strlen(lines->GetTextOnLine(line)) >= 12)
            std::abort();
    auto* list = static_cast<CListbox*>(dialog.GetCtrl(23));
    // Zero and the entry count itself both pass: five entries allow 0 to 5.
    if (list->GetSelected() < 0 || list->GetSelected() > list->GetNumEntries())
        std::abort();
    auto* game = static_cast<CCombobox*>(dialog.GetCtrl(24));
    if (game->GetSelected() < 0 || game->GetSelected() > game->GetNumEntries())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    // Built on the first call and not deleted, so its script outlives the dialogs made from it.
    static TStage* stage = new TStage();
    CDialog dialog;
    if (!dialog.Create(stage->script.get(), 10, Callback, 0, nullptr))
        std::abort();
    long wx = 0, wy = 0;
    dialog.GetPos(wx, wy);
    size_t at = 0;
    long events = 0;
    // A tail of fewer than four bytes is ignored, and the cap of 2000 bounds the time one input
    // can take.
    while (at + 4 <= size && events++ < 2000) {
        const uint8_t kind = data[at] % 8;
        const uint8_t a = data[at + 1];
        const uint8_t b = data[at + 2];
        const uint8_t c = data[at + 3];
        at += 4;
        switch (kind) {
        case 0:
        case 1: {
            // An a below 64 picks from the twelve keys of the table, so 14 gives index 2,
            // XKEY_HOME; from 64 up, b itself is the code.
            const uint16_t code = a < 64 ? kKeys[a % (sizeof(kKeys) / sizeof(kKeys[0]))] : b;
            TQueueChar key { code, (c & 1) ? kKeyFlagDown : 0u };
            dialog.GuiMsgHandler(kGuiKey, 0, 0, reinterpret_cast<long>(&key), nullptr);
            break;
        }
        case 2:
        case 3:
            dialog.GuiMsgHandler(kGuiMouse, wx + a, wy + b, c % 4, nullptr);
            break;
        case 4: {
            // Here at is at most size, so the subtraction cannot wrap, and a length beyond the
            // input is cut to what is left.
            const size_t n = a < size - at ? a : size - at;
            std::string text(reinterpret_cast<const char*>(data + at), n);
            at += n;
            dialog.GuiMsgHandler(kGuiPaste, 10, 0, 0, text.data());
            break;
        }
        case 5: {
            // A slider of one of the controls moved, or a focus change.
            const long ids[] = { 21, 22, 23, 24 };
            const long id = ids[a % 4];
            // An odd b moves the focus to the control chosen by c. An even b sends the slider
            // message straight to the one chosen by a, with its own id unless c divides by 3: then
            // c = 6 gives 100 and c = 3 gives 200.
            if (b % 2)
                dialog.SetFocus(dialog.GetCtrl(ids[c % 4]));
            else
                dialog.GetCtrl(id)->GuiMsgHandler(kGuiSliderChanged, 10, (c % 3) ? id : 100 + 100 * (c % 2), id, nullptr);
            break;
        }
        case 6:
            for (long id : { 20L, 21L, 22L })
                dialog.GetCtrl(id)->TimerHandler(200);
            break;
        default:
            dialog.Validate();
            stage->screen.ClearBuffer();
            stage->screen.FlipPage();
            break;
        }
        Check(dialog);
    }
    dialog.Destroy();
    return 0;
}
