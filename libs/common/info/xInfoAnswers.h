#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The answers of the casino's info servers, read from the raw packets of the
// info link (CInfoConnection). Every answer is outside input: it is read only
// up to its terminating zero byte inside the received length, and every
// field is bounded before it is kept.
//
// Forms (a text each, ended by a zero byte):
//   admission  "<word> = Accepted" or "<word> = Refused = <reason>"
//   addresses  "<name> = <host>,<port>;<name> = <host>,<port>;<name> = <host>,<port>"
//              for the casino, chat and cashier servers, optionally followed
//              by "([<proxy configuration>])", one character, and the
//              configuration list "normalconf=<key>=<value>,<key>=<value>..."
//   size       "Filesize = <bytes>" or "Skip"
// The packed file map follows a size answer as one raw packet of exactly
// that many bytes of LZSS.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Longest host or port text of an address answer.
constexpr size_t kInfoFieldMax = 99;
// Longest proxy configuration (the text between "([" and "])").
constexpr size_t kInfoProxyConfigMax = 255;
// A refusal reason and an "lmessage" are cut to these lengths.
constexpr size_t kInfoReasonMax = 511;
constexpr size_t kInfoMessageMax = 1023;
// Largest packed file map announced, and largest file map expanded.
constexpr int64_t kInfoFileMapPackedMax = 64ll << 20;
constexpr size_t kInfoFileMapMax = 64u << 20;

// The text of a raw answer: its bytes up to the first zero byte within
// length. False when no zero byte lies inside the length.
bool xInfoAnswerText(const void* data, long length, std::string_view& text);

enum class EInfoAdmission { None, Accepted, Refused };
// None: the text is no admission answer (it is ignored). Refused: reason
// receives the reason (cut to kInfoReasonMax), or "Refused" when the answer
// names none.
EInfoAdmission xInfoParseAdmission(std::string_view text, std::string& reason);

struct TInfoAddresses {
    std::string casinoHost;
    std::string casinoPort;
    std::string chatHost;
    std::string chatPort;
    std::string cashierHost;
    std::string cashierPort;
    std::string proxyConfig; // empty when the answer holds none
    std::string message; // the "lmessage" of the configuration list, or empty
};
// False when the text is no address answer: a part missing, a field empty,
// longer than kInfoFieldMax or holding a control character, or a field
// whose end lies before its start. out is filled only on success.
bool xInfoParseAddresses(std::string_view text, TInfoAddresses& out);

// The value of key in the configuration list that follows "normalconf"
// (first place only); empty when there is none.
std::string xInfoConfValue(std::string_view list, std::string_view key);

// A size answer: 1 with size (-1 for "Skip" and for "Filesize = -1"), 0 when
// the text is no size answer.
long xInfoParseSize(std::string_view text, int64_t& size);

// Expands a packed file map: the stream must end with its end mark, produce
// at most kInfoFileMapMax bytes and fill exactly what it announces. False
// with the current error otherwise.
bool xInfoExpandFileMap(const char* packed, size_t length, std::string& out);

COMMON_PUBLIC_END
