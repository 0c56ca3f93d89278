#pragma once
// The pai gow table in its window: the table's resource script with the
// table window (join buttons, seat icons, names, cash, rebet, exit, the time
// meter), the bank question and the boxes of the banker's round and of a
// dead hand, the hand-setting and idle windows that slide in over the
// panel, the samples, and the view that draws the cloth, the cards and the
// chips. The table keeps what is to be shown; once a frame the window
// follows it: it changes the view when the player's seat changes, redraws
// the table picture when anything on the felt changed, and shows or hides
// the boxes the table asks for. A click on one of the player's cards while
// he sets his hand, or on its button in the row above the table, is that
// card's action.

#include <memory>
#include <vector>

#include "CPaigowClientData.h"

class CDialog;
class COptions;
class CPaigowClientTable;
class CPaigowClientView;
class CResData;
class CSampleContainer;
class CSeatIcons;

class CPaigowClientWindow {
public:
    explicit CPaigowClientWindow(CPaigowClientTable& table);
    ~CPaigowClientWindow();
    CPaigowClientWindow(const CPaigowClientWindow&) = delete;
    CPaigowClientWindow& operator=(const CPaigowClientWindow&) = delete;

    // The script, its windows, the panel, the pictures, the view and the
    // samples; 0 with the current error.
    long Init();
    void Exit();
    // One frame: follows the table.
    long Pass();
    // The table's window shown or hidden with the table: nothing of the
    // table shows before the table does.
    void Show(bool shown);
    // The bet circle under a screen point (seat + 1), 0 where none is or a
    // window of the program stands in front of the table.
    long AreaAt(long x, long y) const;
    void PlaySample(long sample);
    // The samples on or off as the player's options say.
    void EnableSound(COptions* options);

    CPaigowClientView* View() const { return m_view.get(); }
    const TQvTableData& Data() const { return m_data; }
    CDialog* Dialog(long id) const;
    // The table-information pop-up on show (window 300, 301 or 302 by the
    // limits sign), null when none is.
    CDialog* Popup() const { return m_popup; }
    // Where a control of a window lies on the screen (its top left and
    // size), the choose buttons of the table window among them; 0 when the
    // window or control is not there.
    long ControlRect(long window, long control, long* x, long* y, long* w, long* h) const;
    // The table window's picture of the near rail of a view that has one
    // (views 0 and 1) shown over the cards, every other view's hidden.
    static void ShowViewOverlay(CDialog* table, long view);

private:
    long SetView(long view);
    void PlaceControls();
    void UpdateTexts();
    void UpdateBoxes();
    void FollowClicks();
    // Serves the pop-up's request: shown while the pointer rests on the
    // table-information button, never during the player's hand setting.
    void ServePopup();
    // What the table picture shows; a change redraws it.
    std::vector<double> FeltState() const;
    static void Callback(long event, long window, long control, long value, void* self);

    CPaigowClientTable& m_table;
    TQvTableData m_data;
    std::unique_ptr<CResData> m_script;
    CDialog* m_tableDialog = nullptr;
    CDialog* m_settingDialog = nullptr; // 138, the panel's game dialog
    CDialog* m_idleDialog = nullptr; // 200, the panel's game dialog
    CDialog* m_boxes[4] = {}; // 203, 226, 227, 228
    CDialog* m_popup = nullptr;
    long m_popupRequest = 0; // 0 none, 1 show, 2 hide
    std::unique_ptr<CPaigowClientView> m_view;
    std::unique_ptr<CSampleContainer> m_samples;
    std::unique_ptr<CSeatIcons> m_icons;
    std::vector<double> m_felt;
    long m_settingY = 490;
    long m_idleY = 490;
    bool m_settingUp = false;
    bool m_idleUp = false;
    bool m_boxShown[4] = {};
    bool m_mouseDown = false;
    bool m_ready = false;
};
