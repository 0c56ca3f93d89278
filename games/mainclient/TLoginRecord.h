#pragma once
// What the client keeps of the player's login: the account as the user
// process answered it. The password stays in memory only (the cashier's
// start needs it) and never reaches a file or a log.

#include <string>

struct TLoginRecord {
    std::string userName;
    std::string password;
    std::string nick;
    std::string countryCode;
    long userId = -1;
    double cash = 0.0;
    long gender = 0;
    long icon = 0;
    long vipLevel = 0;
    long unfinishedGame = 0;
    std::string message;
    std::string alertMessage;
};
