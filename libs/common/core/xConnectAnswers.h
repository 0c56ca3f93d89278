#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The answers of a server that admits a client and names the next server
// (the casino server and the user process of the casino's connection, the
// cashier server and the cashier process of the cashier's), read from raw
// packets, and the raw link steps both connections take. Every answer is
// outside input: it is read only up to its terminating zero byte inside the
// received length, and every field is bounded before it is kept. A
// connection passes over an answer without that zero byte.
//
//   "MayEnter"              "Yes..." admits; any other text refuses
//   "RequestUserProcess"    "UserProcess...=<host>:<port>" (last '=', last ':')
//   "RequestCashierServer"  "CashierServer...=<host>:<port>"
//   "PingPong"              "PingPong..."

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class CCommRemoteClient;

// A refusal text is cut to this length; a user-process host longer than
// kConnectHostMax is no address.
constexpr size_t kConnectRefusalMax = 511;
constexpr size_t kConnectHostMax = 255;
// Texts longer than this are no answer of either server.
constexpr size_t kConnectAnswerMax = 4096;

// The text of a raw answer: its bytes up to the first zero byte, or all
// length bytes when none lies inside.
std::string_view xConnectAnswerText(const void* data, long length);

// 1 when host and port can name a server: a host of 1 to kConnectHostMax
// characters without a control character, a port of 1 to 65535.
long xConnectServerAddress(std::string_view host, long port);

// 1 when the answer admits the player; 0 when it refuses, with refusal
// receiving the answer's text (cut to kConnectRefusalMax).
long xConnectParseAdmission(std::string_view text, std::string& refusal);

// 1 with host and port when the text is a server address beginning with the
// word ("UserProcess", "CashierServer"): it holds '=' and ':' with the last
// ':' behind the last '=', at least 2 characters behind the '=' and at least
// 1 behind the ':'. The host is everything between them (a blank written
// after the '=' belongs to it); it must not be empty, hold a control
// character or pass kConnectHostMax. The port is the decimal number behind
// the ':', digits only, 1 to 65535. 0 for anything else (the answer is
// passed over).
long xConnectParseServerAddress(std::string_view text, std::string_view word, std::string& host, long& port);
// The same for the user process's address.
long xConnectParseUserProcess(std::string_view text, std::string& host, long& port);

// 1 when the text answers the ping.
long xConnectParsePing(std::string_view text);

// 1 when host names the casino server's own host (letters compared without
// case) or one of the trusted hosts (a list separated by ',' or ';' with
// blanks around names ignored): only then may the login go there.
long xConnectTrustedHost(std::string_view host, std::string_view casinoHost, std::string_view trusted);

// --- the raw link's steps ------------------------------------------------------------------

// 1 connected, 2 still connecting, 0 failed.
long xConnectLinkState(CCommRemoteClient& link);
// One pass of the link and one raw answer (its text, cut to
// kConnectAnswerMax), the packet freed; false when none is there or the
// text does not end inside its packet.
bool xConnectPollAnswer(CCommRemoteClient& link, std::string& text);
// The text with its zero byte as one raw packet; the send's result.
long xConnectSendText(CCommRemoteClient& link, const char* text);
// Gives what waits to be sent its chance (what still arrives is dropped),
// disconnects and deletes the link; nothing without one.
void xConnectCloseLink(std::unique_ptr<CCommRemoteClient>& link);

COMMON_PUBLIC_END
