#pragma once
// The cashier's argument list as the host builds it: the cashier host, the
// cashier port, the proxy text (only when the word begins '('), then
// "-u:" with the user name and "-p:" with the password.
//
//   cashier.example 7100 ([CashierProxy=1,0,proxy,3128]) -u:ann -p:s3cret
//
// The user name is the text after "-u:", joined with one blank to each
// following word up to the word that begins "-p:" (a name the list carries
// as several words arrives whole). The password is the text after "-p:" of
// its own word only: the host hands it over as one word, so a password with
// blanks is never rebuilt from pieces, and words behind it are not part of
// it. Both are cut to kCashierNameMax characters. Auto-login is on when both
// are non-empty.

#include <string>

constexpr size_t kCashierHostMax = 49;
constexpr size_t kCashierNameMax = 254;

struct TCashierArguments {
    // Both stay unset with fewer than two words.
    std::string host;
    long port = 0;
    std::string proxyText;
    std::string userName;
    std::string password;
    bool autoLogin = false;
};

// 1 and the arguments; 0 when the first or second of two or more words is
// empty ("Invalid command-line arguments.").
long xReadCashierArguments(long count, char** list, TCashierArguments& out);
