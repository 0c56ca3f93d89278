#pragma once
// The player's registration and profile form (window 160 of the process
// script). A new member fills it in once when the account is made; a
// logged-in player opens it to see and change the profile. It asks the user
// process for the stored values ("GetUserInfo"), checks the entries, sends
// them back ("SetUserInfo") and, for real money, asks for the age check
// ("AgeVerification"). For fun the other end is the local user process; the
// personal fields are locked unless the process script sets
// GETUSERINFOFROMFILE, and no identity check, confirmation or age check
// takes place.
//
// Start runs its own loop, one pass per frame, until the form ends. The
// password is held only while the object lives, never shown or logged.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "TIdVer.h"
#include "xPlayerIcons.h"

class CBitmap;
class CCommNode;
class CCommRemoteClient;
class CDialog;
class CKCBL;
class CUPServer;
struct c2dbUser;
struct TDate;

// Window 160 and its controls.
constexpr long kMemberWindow = 160;
constexpr long kMemberFirstName = 161;
constexpr long kMemberMiddleName = 300;
constexpr long kMemberLastName = 301;
constexpr long kMemberAddress1 = 162;
constexpr long kMemberAddress2 = 163;
constexpr long kMemberAddress3 = 164;
constexpr long kMemberPostalCode = 166;
constexpr long kMemberCity = 167;
constexpr long kMemberState = 168;
constexpr long kMemberCountry = 169;
constexpr long kMemberPhone = 170;
constexpr long kMemberEmail = 171;
constexpr long kMemberAccount = 172;
constexpr long kMemberNick = 173;
constexpr long kMemberAge = 174;
constexpr long kMemberProfile = 175;
constexpr long kMemberGender = 176;
constexpr long kMemberMale = 177;
constexpr long kMemberFemale = 178;
constexpr long kMemberIcon = 183;
constexpr long kMemberIconBack = 184;
constexpr long kMemberIconNext = 185;
constexpr long kMemberNamePass = 186;
constexpr long kMemberBirthYear = 302;
constexpr long kMemberBirthMonth = 303;
constexpr long kMemberBirthDay = 304;
constexpr long kMemberStoreAge = 305;
constexpr long kMemberOption = 306;
constexpr long kMemberOk = 101;
constexpr long kMemberCancel = 106;
constexpr long kMemberClose = 1002;
// The confirmation window.
constexpr long kConfirmWindow = 3300;
constexpr long kConfirmText1 = 3301;
constexpr long kConfirmText2 = 3302;
constexpr long kConfirmYes = 3303;
constexpr long kConfirmNo = 3304;

// Strings of the process script.
constexpr long kMemberTitleString = 10500;
constexpr long kAccountPrefixString = 10800;

// What the member forms share: an entry's text cut to its buffer (empty
// without a window or a buffer), and a message shown through the form's hook
// or else in the client's box, waited for.
std::string xMemberFormEntry(CDialog* window, long id);
void xMemberFormShow(const std::function<void(const char* title, const char* text)>& show, const char* title,
    const char* text);
// One pass of a form's wait: 0 when the player wants to quit, else one
// framework pass, then the local user process and the link (either may be null).
long xMemberFormPump(CUPServer* upServer, CCommRemoteClient* link);
// A form's whole wait: its passes until one gives a result (>= 0).
long xMemberFormRun(const std::function<long()>& pass);
// A message whose title and text are strings of the process script; a given
// text stands instead of textId's.
void xMemberFormShowString(const std::function<void(const char* title, const char* text)>& show, long titleId,
    long textId, const char* text);
// The OK (101), cancel (106) and close (1002) buttons of a form's window:
// a release there clicks and sets state to okState or cancelState.
void xMemberFormPress(long type, long windowId, long controlId, long formWindow, long okState, long cancelState,
    const std::function<void()>& click, long& state);
// A form's request to the user process with a user name and a password:
// the window waits disabled for the answer.
void xMemberFormAsk(CDialog* window, CCommNode* node, const char* request, const std::string& userName,
    const std::string& password);
// The answer to request when a packet waits (other packets are let go):
// success on its "Success", else refused with the packet. countries: the
// packet may bring the country list too.
void xMemberFormAnswer(CCommNode* node, const char* request, bool countries, const std::function<void()>& success,
    const std::function<void(CKCBL* packet)>& refused);
// Overwrites a secret before its memory goes back.
void xMemberFormWipe(std::string& secret);

class CMemberInfo {
public:
    enum : long {
        kWait = 0,
        kGetInfo = 1,
        kConfirm = 2,
        kNamePass = 3,
        kCheck = 4,
        kSend = 5,
        kAnswer = 6,
        kStored = 7,
        kFailed = 8,
        kCancelled = 9,
        kFromFile = 10,
        kAgeCheck = 12,
        kAgeAnswer = 13,
    };
    // Shows a message (title, text) and returns when the player closed it;
    // the tests record instead.
    using TShow = std::function<void(const char* title, const char* text)>;

    CMemberInfo();
    ~CMemberInfo();
    CMemberInfo(const CMemberInfo&) = delete;
    CMemberInfo& operator=(const CMemberInfo&) = delete;

    // link null: play for fun. click plays the click sound (may be empty).
    // 1 when the profile was stored (online: and the age check answered); 0
    // when cancelled, on a time-out, a quit request, a form that cannot be
    // built or no node.
    long Start(CCommRemoteClient* link, CCommNode* node, CUPServer* upServer, std::function<void()> click,
               const char* userName, const char* password, bool newMember);

    // Start in two halves for the tests: Open builds the form and sets the
    // first state (0 on failure); Pass runs one loop pass and returns -1
    // while the form goes on, else the result of Start.
    long Open(CCommRemoteClient* link, CCommNode* node, CUPServer* upServer, std::function<void()> click,
              const char* userName, const char* password, bool newMember);
    long Pass();

    // Builds and sends "SetUserInfo" (28 values for a new member, 25 for a
    // profile change): the result of the send.
    long SendInformation();

    // Results.
    long GetGender() const { return m_gender; }
    long GetIcon() const { return m_icon; }
    const char* GetCountryCode() const { return m_countryCode.c_str(); }
    const char* GetUserName() const { return m_userName.c_str(); }
    const char* GetPassword() const { return m_password.c_str(); }
    const char* GetNick() const { return m_nick.c_str(); }
    long GetCountryChanged() const { return m_countryChanged; }
    long GetNickChanged() const { return m_nickChanged; }
    bool GetAgeAllowed() const { return m_ageAllowed; }
    bool GetAgeChecked() const { return m_ageChecked; }
    long GetAge() const { return m_age; }
    const char* GetBirthDate() const { return m_birthDate; }

    // For the tests and the callers.
    long GetState() const { return m_state; }
    void SetState(long state) { m_state = state; }
    CDialog* GetWindow() const { return m_window.get(); }
    void SetShow(TShow show) { m_show = std::move(show); }
    void SetCampaignCode(const char* code);
    TIdVer& GetIdVer() { return m_idVer; }
    // NICKMAYNOTBENNUMERIC of the script, read by Open.
    void SetNickMayNotBeNumeric(bool on) { m_nickMayNotBeNumeric = on; }
    // GETUSERINFOFROMFILE of the script, read by Open for a new member.
    void SetFromFile(bool on) { m_fromFile = on; }

    // The entry check of state 4 against a given today: 1 when the entries
    // pass (they are then taken), else 0 with the refusal shown.
    long CheckEntries(const TDate& today);

private:
    static void WinCallback(long type, long windowId, long controlId, long value, void* data);
    long Build();
    void ApplyLocks();
    void DrawIcon(bool random);
    void Decide();
    long OpenConfirmation();
    void FillForm();
    void FillFromFile();
    void ReadPacket();
    void ReadUserInfo(CKCBL* packet);
    void Refuse(long stringId, bool frameworkBox = false);
    void Show(const char* title, const char* text);
    const char* ResString(long id, const char* fallback = "");
    std::string Entry(long id) const;
    void PutEntry(long id, const std::string& text);
    void SelectBirthDate();
    void SetChecked(long id, bool on);
    bool IsChecked(long id) const;
    void SetEnabled(long id, bool on);
    bool ProfileUnchanged() const;
    long Waited(const char* title, const char* text);
    void FillRecord(c2dbUser& record);
    void WriteLocalFile();

    bool m_ageAllowed = false;
    bool m_ageChecked = false;
    CCommNode* m_node = nullptr;
    std::unique_ptr<CDialog> m_window;
    std::unique_ptr<c2dbUser> m_record;
    std::string m_userName;
    std::string m_password;
    // The entered values.
    std::string m_firstName, m_middleName, m_lastName, m_address1, m_address2, m_address3, m_postalCode, m_city,
        m_stateName, m_countryCode, m_phone, m_email, m_nick, m_profile;
    long m_gender = 0;
    long m_icon = 0;
    long m_age = 0;
    long m_birthYear = 0;
    long m_birthMonth = 0;
    long m_birthDay = 0;
    long m_option = 1;
    char m_birthDate[9] = {};
    std::string m_empty;
    std::string m_campaign;
    // The values that came with "UserInfo" (or from the local file).
    std::string m_oldNick, m_oldCountryCode, m_oldFirstName, m_oldMiddleName, m_oldLastName, m_oldAddress1,
        m_oldAddress2, m_oldAddress3, m_oldPostalCode, m_oldCity, m_oldState;
    long m_countryChanged = 0;
    long m_nickChanged = 0;
    bool m_nickMayNotBeNumeric = false;
    bool m_randomNewUserIcon = true;
    long m_confirmation = 0;
    std::unique_ptr<CBitmap> m_strip;
    std::unique_ptr<CBitmap> m_iconBitmap;
    TPlayerIconStrip m_icons;
    long m_state = kWait;
    long m_counter = 0;
    std::function<void()> m_click;
    CCommRemoteClient* m_link = nullptr;
    CUPServer* m_upServer = nullptr;
    bool m_fromFile = false;
    bool m_newMember = false;
    std::unique_ptr<CDialog> m_confirmWindow;
    TIdVer m_idVer;
    TShow m_show;
    bool m_campaignSet = false;
};
