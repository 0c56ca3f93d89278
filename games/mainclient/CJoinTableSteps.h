#pragma once
// The client state machine's join-table states: 21 makes the join table of
// the chosen game, 22 runs it each pass until the player leaves or a seat is
// granted, 23 takes it down on the way back to the lobby. The lobby names
// the game (its lobby script) and the login names the player before the
// machine reaches state 21.

#include <memory>
#include <string>

#include "CJoinTableWindow.h"
#include "common/options/CTranslate.h"

class CJoinTable;
class CMainClient;

class CJoinTableSteps {
public:
    CJoinTableSteps();
    ~CJoinTableSteps();
    CJoinTableSteps(const CJoinTableSteps&) = delete;
    CJoinTableSteps& operator=(const CJoinTableSteps&) = delete;

    // The chosen game's lobby script (its games.txt "respath").
    void SetGame(const std::string& resPath) { m_resPath = resPath; }
    // The player of the login answer, with the latest balance.
    void SetPlayer(const TJoinPlayer& player) { m_player = player; }

    // One pass of main state 21, 22 or 23; the next main state, 0 to end.
    unsigned long Step(CMainClient& client, unsigned long state);

    long GetRoom() const { return m_room; }
    long GetCreated() const { return m_created; }
    bool IsOpen() const { return m_table != nullptr; }
    CJoinTableWindow* GetView() { return m_view.get(); }
    CJoinTable* GetTable() { return m_table.get(); }

private:
    unsigned long Open(CMainClient& client);
    void TakeDown(long launching);
    // The join-table music, when the client gives one, with the music option.
    void PlayMusic(CMainClient& client);

    std::unique_ptr<CJoinTable> m_table;
    std::unique_ptr<CJoinTableWindow> m_view;
    CTranslate m_currency;
    std::string m_resPath;
    TJoinPlayer m_player;
    long m_room = 1;
    long m_created = 0;
};
