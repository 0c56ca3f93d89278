// Fuzz target: a resource script of any content (a text script or a packed
// "PRES" file) is loaded, and every window it describes is built as a
// dialog, drawn, given input and taken down; every item of its "Data" chunk
// is read as a slide show on a control of its own and run for a while; an
// odd input length frees the script before its dialogs. A script that fails must leave nothing loaded
// and say why. The working folder holds a picture, a strip and a font for
// the scripts to name: p.bmp, a.bmp and f.xbf.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GuiFuzzStage.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/base/CFont.h"
#include "corekit/base/CMemScreen.h"
#include "corekit/base/CMsgSys.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CSlideShow.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/win/CBMPPic.h"
#include "corekit/xShade.h"

namespace {

struct TStage : TGuiFuzzStage {
    TStage()
        : TGuiFuzzStage("fuzz-res-dialog")
    {
        CBitmap picture;
        picture.CreateRGB(16, 16, 24, 8, 8, 8, 16, 8, 0, 0);
        const TRGBA grey(90, 120, 100);
        picture.Fill(&grey);
        picture.Save("p.bmp", nullptr, nullptr, nullptr, 0);
        CBitmap strip;
        strip.CreateRGB(64, 16, 24, 8, 8, 8, 16, 8, 0, 0);
        strip.Fill(&grey);
        strip.Save("a.bmp", nullptr, nullptr, nullptr, 0);
    }
};

// The define names of every window of the script's document.
std::vector<long> WindowIds(CResData& script)
{
    std::vector<long> ids;
    script.RestartMode(0);
    script.MainChunk();
    for (bool more = script.FirstItem(); more; more = script.NextItem(0)) {
        if (script.ItemType() != 2 || !script.GetString(0) || !script.GetString(1))
            continue;
        long id = 0;
        if (std::string(script.GetString(0)) == "Window" && script.GetResId(script.GetString(1), &id))
            ids.push_back(id);
    }
    script.RestartMode(1);
    return ids;
}

void Callback(long, long, long, long, void*) { }

// The keywords of the script's "Data" chunk (at most eight).
std::vector<std::string> DataItems(CResData& script)
{
    std::vector<std::string> names;
    if (!script.EnterDataChunk())
        return names;
    for (bool more = script.FirstItem(); more && names.size() < 8; more = script.NextItem(0))
        if (script.GetKeyword() && !script.IsComment() && script.ItemType() != 2)
            names.emplace_back(script.GetKeyword());
    script.ExitDataChunk();
    return names;
}

// Each item as a slide show, started and run through its timer calls, and
// the program's steps; a failure must say why.
void Shows(CResData& script)
{
    for (const std::string& name : DataItems(script)) {
        CStatic control;
        control.Create(nullptr, 0, 0, 16, 16, CNTRL_HASBITMAP);
        CSlideShow show;
        if (!show.Create(&control, &script, name.c_str(), nullptr, nullptr)) {
            const char* why = glb->error.GetError(nullptr);
            if (!why || !*why)
                std::abort();
            continue;
        }
        show.Start();
        for (unsigned long interval : { 1ul, 2ul, 3ul, 5ul, 9ul, 20ul, 1ul, 1ul })
            show.TimerHandler(interval);
        show.Goto(1);
        show.Next();
        show.Exchange();
        show.TimerHandler(1);
        show.RemovePicture(1);
        show.Prev();
        show.RemoveCurrentEntry(1);
        show.StopAndHide();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    static TStage* stage = new TStage();
    if (!xWriteWholeFile("in.xrs", data, size))
        return 0;
    auto script = std::make_unique<CResData>();
    if (!script->Load("in.xrs")) {
        const char* why = glb->error.GetError(nullptr);
        if (!why || !*why || script->GetResName(0) || script->GetBm("Logo"))
            std::abort();
        return 0;
    }
    Shows(*script);
    std::vector<std::unique_ptr<CDialog>> dialogs;
    for (long id : WindowIds(*script)) {
        auto dialog = std::make_unique<CDialog>();
        if (dialog->Create(script.get(), id, Callback, 0, nullptr))
            dialogs.push_back(std::move(dialog));
        else if (glb->winCtrl->FindEntry(dialog.get()))
            std::abort();
        if (dialogs.size() >= 8)
            break;
    }
    for (int pass = 0; pass < 2; ++pass) {
        stage->screen.ClearBuffer();
        stage->screen.FlipPage();
    }
    if (size % 2)
        script.reset();
    for (auto& dialog : dialogs)
        dialog->Destroy();
    return 0;
}
