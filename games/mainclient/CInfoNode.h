#pragma once
// The client end of the information node "InfoNode": every request of the
// client to the player's user process and every answer and notice from it
// travel over it as VIVU packets. In real money the casino connection owns
// the node (its id is the user process's port); in play for fun the client
// makes and owns it with the id 1111, and the local user process (CUPServer)
// holds the server end of the same name and id in the same process.
//
// At any moment one reader reads the node: the modal steps (login, member
// dialogs, casino connection) in their own loops, the join table while it
// runs, and at all other times the client's idle receiver, Receive, once a
// ticker pass. Receive reports what arrived; the client acts on it (redraws
// the cash, the infodesk, shows the referral answer).
//
// The node's log (INFONODE.LOG) is written only when the client's log flag
// is on, and records events and sizes, never a packet's contents.

#include <memory>
#include <string>
#include <vector>

class CCommNode;

// The player information of a "PlayerInfo" answer (the infodesk's record).
struct TPlayerInfo {
    long gender = 0;
    long icon = 0;
    long age = 0;
    char nick[31] = {};
    char countryCode[31] = {};
    char profile[257] = {};
};

// One "User" item of a "UserList".
struct TInfoUser {
    char name[31] = {};
    char second[31] = {};
    long place = 0;
};

// What one pass of the idle receiver found, in the order the client acts on it.
struct TInfoNodeNews {
    // A packet waited but could not be received: the client shows
    // kInfoNodeErrorTitle / kInfoNodeErrorText with icon 0.
    bool receiveFailed = false;
    bool haveBalance = false;
    double cash = 0.0;
    bool havePlayerInfo = false;
    TPlayerInfo playerInfo;
    // The list replaces the client's user list (also when empty).
    bool haveUserList = false;
    std::vector<TInfoUser> users;
    bool haveReferral = false;
    bool referralSent = false;
    std::string referralText;
};

constexpr const char* kInfoNodeName = "InfoNode";
constexpr unsigned long kForFunInfoNodeId = 1111;
constexpr const char* kInfoNodeErrorTitle = "Mainclient Communication Error";
constexpr const char* kInfoNodeErrorText = "Unable to recv VIVU Packet on InfoNode";

// Places of "Navigator".
constexpr long kPlaceLobby = 1;
constexpr long kPlaceCashier = 2;
constexpr long kPlaceInfodesk = 3;

class CInfoNode {
public:
    // Longest referral answer text read.
    static constexpr long kMaxReferralText = 1000;

    CInfoNode();
    ~CInfoNode();
    CInfoNode(const CInfoNode&) = delete;
    CInfoNode& operator=(const CInfoNode&) = delete;

    // Makes the client end with that id and owns it; logging as the log flag
    // says. 0 with the reason in the current error.
    long Create(unsigned long id, long logOn);
    // Uses another owner's end (the casino connection's); null lets go.
    void Borrow(CCommNode* node);
    CCommNode* GetNode() const { return m_node; }

    // "BalanceCheck" without values; callers ignore a failed send.
    long SendBalanceCheck();
    // "Navigator" with the place: 1 when sent, 0 when beginning, filling or
    // sending the packet failed.
    long SendNavigator(long place);
    long SendGetPlayerInfo(const char* nick);
    long SendUserQuit();
    long SendReferAFriend(const char* name, const char* email);

    // The idle receiver: reads one waiting packet and reports its
    // "BalanceCheck" answer, "PlayerInfo", "UserList" and "ReferAFriend"
    // answer. Items whose values do not read are passed over.
    void Receive(TInfoNodeNews& news);

private:
    std::unique_ptr<CCommNode> m_owned;
    CCommNode* m_node = nullptr;
};
