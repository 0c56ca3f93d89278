#pragma once
// The join table's three table requests to the player's user process, sent
// on the InfoNode, and the reading of their answers:
//   create       "CreateTable", "TableId" id          -> "ProcessCreated"
//   join         "JoinTable", "TableId" id            -> "RequestAnswer"
//   ask to join  "RequestJoin", "TableId" id text     -> "RequestPending",
//                                                        then "RequestAnswer"
// Each answer carries "Answer" (non-zero: granted) and on refusal may carry
// "Message". The table id on the wire is the table number plus the game's
// table type. The join table decides which request goes out and polls the
// matching wait once a pass.

class CCommNode;

class CCreator {
public:
    // Longest request text and refusal message.
    static constexpr long kMaxRequestText = 100;
    static constexpr long kMaxMessage = 255;

    // node: borrowed until Exit. 1.
    long Init(CCommNode* node, long tableType);
    long Exit();

    // Send the request and remember the table id; 1 (a packet that cannot be
    // sent is left to the join table's pass limit).
    long CreateTable(long table);
    long JoinTable(long table);
    // text: cut to kMaxRequestText characters.
    long RequestJoin(long table, const char* text);

    // Each takes at most one packet; *found is 1 when its answer was in it.
    // 0 on a receive failure or an answer without "Answer".
    long WaitCreated(long* found);
    long WaitPending(long* found);
    long WaitAnswer(long* found);

    long GetTableId() const { return m_tableId; }
    long GetAnswer() const { return m_answer; }
    // The refusal message of the last answer ("" when none).
    const char* GetMessage() const { return m_message; }

private:
    long Send(const char* request, long table, const char* text);
    // grantsSeat: the answer grants a seat, whose table ticket is held for the game.
    long Wait(const char* answer, long* found, bool showMessage, bool grantsSeat);

    long m_tableId = 0;
    long m_answer = 0;
    long m_tableType = 0;
    CCommNode* m_node = nullptr;
    char m_message[kMaxMessage + 1] = {};
};
