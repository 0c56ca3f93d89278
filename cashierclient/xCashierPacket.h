#pragma once
// The envelope of the cashier's requests and replies on the node
// "CashierCommNode": the chunk "PrivatePlayerData" with the values
// "Cashier", the player id and the request id, the request's or reply's
// items inside it; one request per packet.
//
//   { = PrivatePlayerData, Cashier, 4711, 12
//       ReqLog = 7, 0
//   }
//
// Every request that waits for an answer carries a request id of its own
// (1 and up), and the reply that answers it carries the same id; a request
// that waits for nothing, and a reply that answers nothing, carry 0. A
// reply without the envelope is read at the packet's top level and answers
// nothing.

class CCommNode;
class CKCBL;

// SendInit, then the envelope opened; its items follow. 1, or 0 when
// either step failed.
long BeginCashierRequest(CCommNode* node, long playerId, long requestId = 0);
// Leaves the envelope and sends the packet; 0 when either fails.
long SendCashierRequest(CCommNode* node);
// With receive set, takes the waiting packet (a failure records "CCashierClient
// - Unable to recive pVivu packet" and gives 0); then enters the envelope
// when the packet has one. requestId (may be null) gets the reply's request
// id, 0 without one. 1.
long RecvCashierPacket(CCommNode* node, long receive, long* requestId = nullptr);
// Positions a received reply for its readers: inside the envelope when it
// has one, else at its first item; requestId (may be null) as above.
void EnterCashierReply(CKCBL* reply, long* requestId = nullptr);
// Back to the packet's top level and, with free set, releases it.
void FreeCashierPacket(CCommNode* node, long free);
