#pragma once
// The craps table in its window: the script xrs/jz_main.xrs with its
// numbers, the table window (each seat's name, cash, shooter mark and join
// button, the time meter, the name of the position under the mouse), the
// panel with the shooter's question, the throw and the removed window, and
// the view that draws the layout. Once a frame it follows the table: the
// view of the player's seat, the layout drawn again when a bet, the point
// or the dice changed, the texts and the shooter's windows.

#include <memory>
#include <string>
#include <vector>

#include "CCrapsClientView.h"
#include "xCrapsClientData.h"

class CCrapsClientTable;
class CDialog;
class COptions;
class CSeatIcons;
class CResData;
class CSampleContainer;

class CCrapsClientWindow {
public:
    explicit CCrapsClientWindow(CCrapsClientTable& table);
    ~CCrapsClientWindow();
    CCrapsClientWindow(const CCrapsClientWindow&) = delete;
    CCrapsClientWindow& operator=(const CCrapsClientWindow&) = delete;

    // 0 with the current error.
    long Init();
    void Exit();
    // One frame.
    long Pass();
    // The table's window and the panel shown or hidden with the table; the
    // table is drawn only while it shows.
    void Show(bool shown);
    // The area code under the mouse and its buttons (1 left, 2 right, 0
    // none); 0 where a window of the program stands over the layout.
    long AreaUnderMouse(long* button) const;
    // The dice of the new throw leave their rest places for the hand.
    void BeginThrow();
    // One pass of the throw: 1 when both dice rest.
    long ThrowStep();

    // The layout drawn again now (a settlement step changed a bet).
    void RedrawLayout();
    // One pass of the puck's move (mode 1), or the puck at rest drawn
    // (mode 0); 1 when it rests.
    long PuckStep(long mode);

    // The table's samples (only with the host's music object: a table
    // without one is silent); a sequence plays its samples one after the
    // other.
    void PlaySample(long sample);
    // The samples follow the store's sound switch.
    void EnableSound(COptions* store);
    void StartSequence(const std::vector<long>& samples);

    // A text of the script, or the fallback.
    const char* Text(long id, const char* fallback) const;
    // The leave question and the status window come up (false: go down);
    // false when the window cannot be made.
    bool ShowLeaveQuestion(bool shown);
    bool ShowStatus(bool shown);
    // The popup of the table's bet level (false: away); false when it
    // cannot be made.
    bool ShowPopup(bool shown);
    // The mouse stands on the table information button.
    bool MouseOnTableInfo() const;
    // The status window shows the player's bets, his last win and the
    // last throw.
    void FillStatus();

    CCrapsClientView* View() const { return m_view.get(); }
    const TJzClientData& Data() const { return m_data; }
    CDialog* TableDialog() const { return m_tableDialog; }
    CDialog* ShooterDialog() const { return m_shooterDialog; }
    CDialog* StyleDialog() const { return m_styleDialog; }
    CDialog* RemovedDialog() const { return m_removedDialog; }
    CDialog* InfoDialog() const { return m_infoDialog; }
    CDialog* TestDialog() const { return m_testDialog; }
    CDialog* LeaveDialog() const { return m_leaveDialog; }
    CDialog* StatusDialog() const { return m_statusDialog; }
    CDialog* PopupDialog() const { return m_popupDialog; }

private:
    static void Callback(long event, long window, long control, long value, void* user);
    void OnEvent(long event, long control);
    void PlaceControls();
    void UpdateTexts();
    // Makes one of the table's windows of the script, in front; null when
    // it cannot be made.
    CDialog* MakeDialog(long id);
    static void DropDialog(CDialog** dialog);
    // What the layout shows; a change redraws it.
    std::string LayoutKey() const;

    CCrapsClientTable& m_table;
    TJzClientData m_data;
    std::unique_ptr<CResData> m_script;
    std::unique_ptr<CCrapsClientView> m_view;
    std::unique_ptr<CSampleContainer> m_samples;
    std::unique_ptr<CSeatIcons> m_icons;
    std::vector<long> m_sequence; // ended by -1
    CDialog* m_tableDialog = nullptr;
    CDialog* m_shooterDialog = nullptr;
    CDialog* m_styleDialog = nullptr;
    CDialog* m_removedDialog = nullptr;
    CDialog* m_infoDialog = nullptr;
    CDialog* m_leaveDialog = nullptr;
    CDialog* m_statusDialog = nullptr;
    CDialog* m_popupDialog = nullptr;
    // The test window: the amounts of the position under the mouse.
    CDialog* m_testDialog = nullptr;
    // The panel buttons' states before the status window disabled them.
    long m_panelStates[3] = {};
    bool m_shooterUp = false;
    bool m_styleUp = false;
    bool m_removedUp = false;
    bool m_throwing = false;
    double m_shownTotal = -1;
    std::string m_shownKey;
};
