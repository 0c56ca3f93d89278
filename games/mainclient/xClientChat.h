#pragma once
// The client's chat on the real-money road: the chat client made and started
// with the chat server the real-money start named (main state 9), its login
// and the lobby channel (main state 10), and its way back to the lobby
// channel after a join table or a restored game. Play for fun has no chat.
//
// The client owns the chat client (CMainClient::SetChat); these steps only
// make it, hand it over and use it. Failures are shown to the player in the
// client's message window and never stop the road: the lobby then opens
// without chat.

class CMainClient;

// Strings of the process script.
constexpr long kChatCasinoString = 10801;
constexpr long kChatIgnoredString = 10900;
constexpr long kChatUnignoredString = 10901;
constexpr long kChatLobbyString = 10902;

constexpr const char* kChatErrorTitle = "MainClient Error!";
constexpr const char* kChatCreateFailedText = "Unable to create chatclient";
constexpr const char* kChatStartFailedText = "Unable to start chatclient";

// Main state 9: makes the chat client with the ignore texts of the script and
// starts it with the client's chat host, port and chat proxy. A host or port
// that cannot name a server counts as a failed start. On success the client
// owns it; on failure the box is shown and the client has no chat.
void xStartClientChat(CMainClient& client);

// Main state 10, one pass: the login with the player's id, nick, country
// code and casino name (string 10801, empty when missing), joining the lobby
// channel. kChatWaiting, kChatLoggedIn, kChatFailed, or kChatNone without a
// chat client (CClientSteps.h).
long xConnectClientChat(CMainClient& client);

// The lobby's channel (string 10902, "Lobby" when missing).
const char* xChatLobbyChannel();

// Moves the client's chat (when it has one) to the lobby's channel; 1, or 0
// without a chat client or when the channel cannot be joined.
long xChatToLobby(CMainClient& client);

// A new login of the client's chat after the player's nick or country
// changed (no join, no wait, the lobby channel; string 10801 with
// "PrimaryCasino" when missing). 0 without a chat client or when it fails.
long xChatLoginAgain(CMainClient& client);
