#include <gtest/gtest.h>

#include <string>

#include "CAlertMessage.h"
#include "LobbyTestSupport.h"
#include "corekit/gui/xGuiFlags.h"

namespace {

TEST_F(CLobbyServicesTest, AlertTypesItsTextThenBlinks)
{
    Make("ALERTDATA = 300, 200, 40, \"Default text\"");
    CAlertMessage alert;
    char text[] = "Hello";
    alert.Setup(m_script.get(), m_window.get(), text);
    xUpdateObjTimers();
    // The first character at once, then one every 40 ms.
    EXPECT_EQ(Alert(), "H");
    EXPECT_EQ(alert.IsTyping(), 1);
    for (const char* typed : { "He", "Hel", "Hell" }) {
        Pass(39);
        Pass(1);
        EXPECT_EQ(Alert(), typed);
    }
    Pass(40);
    // The last character shows the whole text, disabled, and the blinking
    // begins: shown 300 ms, hidden 200 ms.
    EXPECT_EQ(Alert(), "Hello");
    EXPECT_EQ(alert.IsTyping(), 0);
    EXPECT_EQ(alert.IsShown(), 1);
    EXPECT_EQ(State(kAlertControl), XGUI_DISABLED);
    xUpdateObjTimers();
    Pass(299);
    EXPECT_EQ(alert.IsShown(), 1);
    Pass(1);
    EXPECT_EQ(alert.IsShown(), 0);
    EXPECT_EQ(Alert(), "");
    xUpdateObjTimers();
    Pass(200);
    EXPECT_EQ(alert.IsShown(), 1);
    EXPECT_EQ(Alert(), "Hello");
    // Coming back from a table types the text again from its start.
    alert.Restart();
    EXPECT_EQ(Alert(), "H");
    EXPECT_EQ(alert.IsTyping(), 1);
}

TEST_F(CLobbyServicesTest, AlertTextChoices)
{
    struct TCase {
        const char* data;
        const char* text;
        std::string shown;
        long typing;
        long shownFlag;
    };
    const std::string longText(300, 'x');
    const TCase cases[] = {
        { "ALERTDATA = 300, 200, 40, \"Default text\"", "NO_WINDOW", "D", 1, 0 },
        { "ALERTDATA = 300, 200, 40, \"Default text\"", "no_window", "D", 1, 0 },
        { "ALERTDATA = 300, 200, 40, \"Default text\"", "", "D", 1, 0 },
        // Without typing interval the whole text shows at once.
        { "ALERTDATA = 300, 0, 0, \"Default text\"", "Now", "Now", 0, 1 },
        { "ALERTDATA = 300, 0, 40, \"\"", "", "", 0, 1 },
    };
    for (const TCase& c : cases) {
        Make(c.data);
        CAlertMessage alert;
        alert.Setup(m_script.get(), m_window.get(), c.text);
        EXPECT_EQ(Alert(), c.shown) << c.data << " / " << c.text;
        EXPECT_EQ(alert.IsTyping(), c.typing) << c.data << " / " << c.text;
        EXPECT_EQ(alert.IsShown(), c.shownFlag) << c.data << " / " << c.text;
        // With a hide time of 0 the text stays.
        xUpdateObjTimers();
        Pass(1000);
        if (!c.typing) {
            EXPECT_EQ(alert.IsShown(), 1) << c.data;
        }
    }
    // A long text: 199 characters one by one, then the whole text.
    Make("ALERTDATA = 0, 0, 10, \"\"");
    CAlertMessage alert;
    alert.Setup(m_script.get(), m_window.get(), longText.c_str());
    xUpdateObjTimers();
    for (int i = 1; i < 198; ++i)
        Pass(10);
    EXPECT_EQ(Alert().size(), 198u);
    EXPECT_EQ(alert.IsTyping(), 1);
    Pass(10);
    EXPECT_EQ(alert.IsTyping(), 0);
    EXPECT_EQ(alert.IsShown(), 1);
    EXPECT_EQ(alert.GetText(), longText);
    // Without the control the alert stays silent.
    Make("ALERTDATA = 0, 0, 10, \"x\"");
    CAlertMessage none;
    none.Setup(m_script.get(), nullptr, "Hello");
    EXPECT_EQ(none.IsTyping(), 0);
    EXPECT_EQ(none.IsShown(), 0);
}

}
