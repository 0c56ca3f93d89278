#pragma once
// Support of the join table's tests: a scripted user process on the server
// end of an information node and the client end for the join table.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CInfoNode.h"
#include "CJoinTable.h"
#include "InfoNodeTestSupport.h"

class CCommNode;

class CJoinTableNodeTest : public CInfoNodeTest {
protected:
    static constexpr unsigned long kNodeId = 4343;
    void SetUp() override;
    void TearDown() override;

    // The user process sends one packet written as VIVU text, one item a
    // line: `Table = 5003, 1`.
    void Send(const std::string& text);
    // What reached the user process, packet by packet.
    std::vector<TPacket> Sent() { return ReceiveAll(*server); }
    CCommNode* ClientNode();

    std::unique_ptr<CCommNode> server;
    std::unique_ptr<CInfoNode> client;
};

// What the join table showed, in order.
class CRecordingJoinView : public IJoinTableView {
public:
    const char* GetString(long id, const char* fallback) override
    {
        auto found = strings.find(id);
        return found != strings.end() ? found->second.c_str() : fallback;
    }
    void OpenWait(const char* text) override
    {
        waitOpen = true;
        waitText = text ? text : "";
        events.push_back("wait " + waitText);
    }
    void SetWaitText(const char* text) override
    {
        waitText = text;
        events.push_back("wait text " + waitText);
    }
    void CloseWait() override
    {
        if (waitOpen)
            events.push_back("wait closed");
        waitOpen = false;
    }
    bool OpenNotice(long window) override
    {
        events.push_back("notice " + std::to_string(window));
        notice = canOpenNotice ? window : 0;
        return canOpenNotice;
    }
    bool NoticeAnswered() override { return noticeAnswered; }
    ERequestWindow PollRequestWindow(std::string* text) override
    {
        ++requestPolls;
        if (request == ERequestWindow::Sent)
            *text = requestText;
        return request;
    }
    void ShowMessage(const char* title, const char* text, long icon) override
    {
        events.push_back("message " + std::string(title) + "/" + text + "/" + std::to_string(icon));
    }
    void ShowMessageAndWait(const char* title, const char* text, long icon) override
    {
        events.push_back("modal " + std::string(title) + "/" + text + "/" + std::to_string(icon));
    }
    void ShowRoom(long room) override { events.push_back("room " + std::to_string(room)); }
    void ListsChanged() override { ++listChanges; }
    void ShowBalance(double balance) override { shownBalance = balance; }
    bool WantsExit() override { return exit; }
    bool QuitRequested() override { return quit; }

    std::map<long, std::string> strings { { 12000, "Creating table..." }, { 12001, "Joining table..." },
                                          { 12002, "Placing request..." } };
    std::vector<std::string> events;
    bool waitOpen = false;
    std::string waitText;
    bool canOpenNotice = true;
    long notice = 0;
    bool noticeAnswered = false;
    ERequestWindow request = ERequestWindow::Open;
    std::string requestText;
    long requestPolls = 0;
    long listChanges = 0;
    double shownBalance = -1.0;
    bool exit = false;
    bool quit = false;
};


// One pass of the join table's handler.
struct TPassResult {
    long result = 0;
    long done = 0;
    long tableId = 0;
    long created = 0;
};
