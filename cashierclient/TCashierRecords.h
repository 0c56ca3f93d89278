#pragma once
// The records the cashier keeps of the server's replies, owned by the
// cashier's lists. Texts are kept cut to the sizes of the replies' parts
// (the characters below, without the terminator) and are empty when their
// item is missing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CKCBL;

// Positions of the items of a record, and of the log's columns.
constexpr int kCashierCardItems = 20;
constexpr int kCashierBankItems = 11;
constexpr int kCashierLogColumns = 10;
constexpr int kCashierDisabledMax = 20;
constexpr int kCashierHelpTexts = 5;
// The control whose item in a registered wire bank names its country.
constexpr int32_t kCashierBankCountryControl = 1326;

// A text code: its key and its text, in arrival order.
struct TCashierTextCode {
    std::string code;
    std::string text;
};

// A transfer system: the deposit or withdrawal method of one window. Its own
// VIVU list holds the open chunk "ReqTransfer" (first value the window's
// define name) with the window's stored control values as items.
struct TCashierTransfer {
    TCashierTransfer();
    ~TCashierTransfer();
    TCashierTransfer(const TCashierTransfer&) = delete;
    TCashierTransfer& operator=(const TCashierTransfer&) = delete;

    int32_t windowId = 0;
    std::unique_ptr<CKCBL> list;
    int32_t disabled[kCashierDisabledMax] = {};
    int32_t disabledCount = 0;
    // Items "1" to "4" of "TransferInfo", each at most 199 characters.
    std::string amount;
    std::string time;
    std::string charge;
    std::string important;
};

// The help texts of one window: "CtrlID" (kept, not used) and "1" to "5".
struct TCashierHelpText {
    std::string window; // 29 characters
    std::string ctrlId; // 29 characters
    std::string texts[kCashierHelpTexts]; // 254 characters each
};

// The items of a registered card or wire bank, or of a found bank: per
// position the define id of the item's keyword (0 when it is no define)
// and its first value. itemCount is the number of items looked at,
// comments and unknown keywords included.
template <int kItems, size_t kTextMax>
struct TCashierItems {
    int32_t itemCount = 0;
    int32_t ids[kItems] = {};
    std::string texts[kItems];
    static constexpr int kMaxItems = kItems;
    static constexpr size_t kMaxText = kTextMax;
};

// The items a registered card or wire bank fills its windows with.
using TCashierRegistered = TCashierItems<kCashierCardItems, 99>;

struct TCashierCard : TCashierRegistered {
    std::string name; // 30 characters
    int32_t flag = 0;
    std::string year; // 4 characters
    std::string month; // 2 characters
};

struct TCashierWireBank : TCashierRegistered {
    std::string name; // 30 characters
    int32_t flag = 0;
};

// Positions of a found bank's items.
enum ECashierBankItem : int {
    kBankAddress = 0,
    kBankZip = 1,
    kBankCity = 2,
    kBankState = 3,
    kBankFundStatus = 5,
    kBankSwift = 6,
    kBankAba = 7,
    kBankSortingCode = 8,
    kBankCode = 9,
};

struct TCashierFoundBank : TCashierItems<kCashierBankItems, 140> {
    std::string name; // 105 characters
};

struct TCashierBankCountry {
    std::string name; // 70 characters
    int32_t codeType = 0;
};

struct TCashierGcAccount {
    // 3: the country list's codes have three letters, and the account's
    // country is named through them.
    std::string iso; // 3
    std::string bank; // 105
    std::string city; // 35
    std::string account; // 30
    std::string specialId; // 30
    std::string swift; // 25
    std::string currency; // 3
};

// The accounts of one country, by their place in the account list.
struct TCashierGcCountry {
    std::string name; // 51
    std::vector<size_t> accounts;
};

struct TCashierLogRow {
    std::string texts[kCashierLogColumns];
    int32_t count = 0; // texts present
};

struct TCashierBankCodeName {
    int32_t codeType = 0;
    std::string name; // 30
};
