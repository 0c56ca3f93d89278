/*
 * Makes sure the campaign file exists before the client goes on. Open settles the matter at once
 * when a code is already there or no marker file asks for one; otherwise it opens the entry
 * window, and Run alternates xHandler with Pass until the code is stored or the player cancels.
 * The window callback only records the button in m_state, and Pass does the reading and writing on
 * later passes, so m_state links the two. Close turns the final state into Run's result.
 */
#include "CCampaign.h"

#include <cstring>
#include <new>
#include <vector>

#include "CMainClient.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekit/xWholeFile.h"
#include "xClientStartup.h"
#include "xClientSystem.h"

namespace {

constexpr long kNotSavedString = 12081;
constexpr const char* kNotSavedText = "Unable to save campaign code.";

} // namespace

// The record starts as zeros and at most 99 characters are copied, so its last byte is always
// zero. A null code writes 100 zero bytes.
long WriteCampaignFile(const char* code)
{
    char record[CCampaign::kRecordSize] = {};
    if (code)
        std::memcpy(record, code, strnlen(code, CCampaign::kRecordSize - 1));
    return xWriteFile(kCampaignFile, record, sizeof(record));
}

CCampaign::~CCampaign()
{
    if (m_window)
        m_window->Destroy();
}

void CCampaign::WinCallback(long type, long, long controlId, long, void* data)
{
    auto* campaign = static_cast<CCampaign*>(data);
    if (!campaign || type != kGuiReleased || (controlId != kCampaignOk && controlId != kCampaignCancel))
        return;
    if (campaign->m_click)
        campaign->m_click();
    campaign->m_state = controlId == kCampaignOk ? kOk : kCancelled;
}

long CCampaign::Run(CResData* script, std::function<void()> click)
{
    const long opened = Open(script, std::move(click));
    if (opened != kAsking)
        return opened;
    while (m_state != kStored && m_state != kCancelled) {
        xHandler();
        Pass(script);
    }
    return Close();
}

long CCampaign::Open(CResData* script, std::function<void()> click)
{
    m_click = std::move(click);
    char code[kCampaignBufferSize];
    // The text up to the line break: empty when the file begins with one.
    if (ReadCampaignFile(code) && code[0] && code[0] != '\n' && code[0] != '\r')
        return 1;
    if (!xFileExists(kCampaignMarkerFile)) {
        // The extra byte holds the literal's terminator; only the first 100 bytes are written.
        const char blanks[kRecordSize + 1] = "                                                                                                    ";
        if (!xWriteFile(kCampaignFile, blanks, kRecordSize))
            return xErrorf("CCampaign::Run: Unable to write %s", kCampaignFile);
        return 1;
    }
    m_window.reset(new (std::nothrow) CDialog());
    if (!m_window || !m_window->Create(script, kCampaignWindow, WinCallback, 0, this)) {
        m_window.reset();
        return xErrorf("%s", "Unable to create Campaign window");
    }
    unsigned long size = 0;
    if (xFileExists(kCampaignTextFile) && xFileSize(kCampaignTextFile, &size) && size > 0) {
        // A text of the setup package: bounded, and cut to the control.
        if (size > kMaxTextFile)
            size = kMaxTextFile;
        // The spare zero byte ends the text even when the file fills the limit: a file of 5000
        // bytes gives size 4096 and a buffer of 4097.
        std::vector<char> text(size + 1, 0);
        if (xReadFile(kCampaignTextFile, text.data(), size))
            m_window->PutText(kCampaignText, text.data());
    }
    return kAsking;
}

long CCampaign::Close()
{
    if (m_window)
        m_window->Destroy();
    m_window.reset();
    // A cancel ends here with an error text too; CampaignStep tells it from a real failure by the
    // state, which outlives the window.
    if (m_state != kStored)
        return xErrorf("%s", "CCampaign::Run: The campaign code was not entered");
    return 1;
}

// Takes one step per call: kOk copies the entry and moves to kStoring, and the next call writes
// the file. A failed write goes back to kWaiting with the window still open, so the player can
// press OK again.
void CCampaign::Pass(CResData* script)
{
    if (m_state == kOk) {
        const char* typed = m_window ? m_window->GetTextBuffer(kCampaignEdit, 0) : nullptr;
        // Up to 100 characters are kept here, but WriteCampaignFile stores 99 of them at most.
        m_code.assign(typed ? typed : "", typed ? strnlen(typed, kRecordSize) : 0);
        m_state = kStoring;
    } else if (m_state == kStoring) {
        if (WriteCampaignFile(m_code.c_str())) {
            m_state = kStored;
        } else {
            const char* text = script ? script->GetResString(kNotSavedString) : nullptr;
            if (ClientMessageBox("Error", text ? text : kNotSavedText, 0))
                while (ClientMessageBoxOpen() && !xDoUserWantToQuit())
                    xHandler();
            m_state = kWaiting;
        }
    }
}

long CampaignStep(CMainClient& client)
{
    CCampaign campaign;
    if (campaign.Run(ClientScript(), [&client] { client.PlaySample(kSampleClick, 0); }))
        return 1;
    if (campaign.GetState() != CCampaign::kCancelled && ClientMessageBox("Error", glb->error.GetError(nullptr), 1))
        while (ClientMessageBoxOpen() && !xDoUserWantToQuit())
            xHandler();
    return 0;
}
