#include "CJoinTableSteps.h"

#include "CJoinTable.h"
#include "CMainClient.h"
#include "common/chat/CChatClient.h"
#include "common/options/COptions.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CResData.h"
#include "corekit/win/CMilesMusic.h"
#include "xClientChat.h"
#include "xClientSystem.h"

namespace {

constexpr const char* kInitFailedTitle = "ERROR";
constexpr const char* kInitFailedText = "Couldn't init jointable";
constexpr long kDefaultCreateTicks = 6000;
constexpr long kCurrencyString = 10080;
constexpr const char* kDefaultCurrency = "$%s";

// "BALANCE_CHECK" and "MAXCREATETICKS" of the main script's "Data" chunk.
void ReadMainData(TJoinTableSetup* setup)
{
    CResData* script = ClientScript();
    setup->balanceCheck = 0;
    setup->maxCreateTicks = kDefaultCreateTicks;
    if (!script || !script->EnterDataChunk())
        return;
    bool check = false;
    if (script->GetItem("BALANCE_CHECK", KBOOL, &check, KEND))
        setup->balanceCheck = check ? 1 : 0;
    long ticks = 0;
    if (script->GetItem("MAXCREATETICKS", KLONG, &ticks, KEND) && ticks > 0)
        setup->maxCreateTicks = ticks;
    script->ExitDataChunk();
}

}

CJoinTableSteps::CJoinTableSteps()
{
    m_currency.SetCurrency(kDefaultCurrency);
}

CJoinTableSteps::~CJoinTableSteps()
{
    // The client and its node may be gone already: the join table is only
    // dropped here, never told to leave over the node, and the client's chat
    // is not touched.
    if (m_view)
        m_view->SetChat(nullptr);
    m_view.reset();
    m_table.reset();
}

void CJoinTableSteps::TakeDown(long launching)
{
    if (m_table)
        m_table->Exit(launching);
    if (m_view)
        m_view->Close();
    m_view.reset();
    m_table.reset();
}

unsigned long CJoinTableSteps::Open(CMainClient& client)
{
    TakeDown(1);
    m_table = std::make_unique<CJoinTable>();
    m_view = std::make_unique<CJoinTableWindow>();
    // Real money: the join table shows the chat of the game's channel, with
    // nothing of the lobby's waiting in it.
    CChatClient* chat = client.GetMode() == kModeRealMoney ? client.GetChat() : nullptr;
    if (chat)
        chat->ClearAllData();
    m_view->SetChat(chat);
    // The client's currency pattern, as the lobby shows the cash.
    const char* pattern = ClientScript() ? ClientScript()->GetResString(kCurrencyString) : nullptr;
    if (!pattern || !m_currency.SetCurrency(pattern))
        m_currency.SetCurrency(kDefaultCurrency);
    TJoinTableSetup setup;
    long ok = !m_resPath.empty() && m_view->Open(m_resPath.c_str(), m_table.get(), m_player, &m_currency, &setup);
    if (ok) {
        ReadMainData(&setup);
        setup.online = client.GetMode() == kModeRealMoney ? 1 : 0;
        setup.room = m_room;
        m_view->SetSound(client.GetSoundOn());
        ok = m_table->Init(client.GetInfoNode().GetNode(), m_view.get(), setup);
    }
    if (ok)
        PlayMusic(client);
    if (!ok) {
        ClientMessageBox(kInitFailedTitle, kInitFailedText, 0);
        return kStateJoinTableLeave;
    }
    return kStateJoinTableRun;
}

void CJoinTableSteps::PlayMusic(CMainClient& client)
{
    CMilesMusic* music = client.GetMusic();
    const std::string& file = client.GetJoinTableMusic();
    if (!music || file.empty())
        return;
    music->Load(file.c_str());
    bool on = true;
    if (COptions* options = client.GetOptions())
        options->GetBool(kOptionMusicOn, &on);
    if (on)
        music->Resume();
    else
        music->Pause();
}

unsigned long CJoinTableSteps::Step(CMainClient& client, unsigned long state)
{
    switch (state) {
    case kStateJoinTableOpen:
        return Open(client);
    case kStateJoinTableRun: {
        if (!m_table || !m_view)
            return kStateJoinTableLeave;
        long tableId = 0;
        long room = m_room;
        const unsigned long next = JoinTableStep(*m_table, *m_view, &tableId, &m_created, &room);
        // The join table takes the balance answers while it stands (the one
        // after a game among them): the client's record follows each.
        double cash = 0.0;
        if (m_table && m_table->TakeAnsweredBalance(&cash))
            client.GetLoginRecord().cash = cash;
        if (next == kStateGame) {
            m_room = room;
            client.SetTableId(tableId);
            TakeDown(1);
        } else if (next == kStateQuit) {
            // The client ends: its quit tells the user process.
            TakeDown(1);
        }
        return next;
    }
    case kStateJoinTableLeave:
        m_room = 1;
        TakeDown(0);
        xChatToLobby(client);
        client.SendBalanceCheck();
        return kStateLobby;
    default:
        return state;
    }
}
