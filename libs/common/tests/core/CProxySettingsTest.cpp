/*
 * Runs proxy texts of the form "([Key=use,crypt,host,port;...])" through CProxySettings at three
 * levels: single fields, single numbers and whole settings. ParseProxyText is then called
 * repeatedly on one object to show which parts of a setting an incomplete entry resets and which
 * it leaves. The last test covers the stored text that is handed on, with its length limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/core/CProxySettings.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/testing/TestGlobals.h"

namespace {

class CProxySettingsTest : public CGlobalsTest {};

// The field as a string, "<none>" when GetProxyField refuses it.
std::string Field(const char* text, const char* key, long index)
{
    // The marker address is never dereferenced. It only shows whether a refused call wrote to the
    // result, which a null start value could not tell from a call that set null.
    char* field = reinterpret_cast<char*>(0x1);
    if (!CProxySettings::GetProxyField(text, key, index, &field)) {
        EXPECT_EQ(field, reinterpret_cast<char*>(0x1)) << "a refusal leaves the result alone";
        return "<none>";
    }
    std::string copy(field);
    // The caller owns the returned field and has to free it with xFreeMem, so the characters are
    // copied into the string first.
    EXPECT_EQ(xFreeMem(field, __FILE__, __LINE__), 1) << "the copy comes from the framework allocator";
    return copy;
}

TEST_F(CProxySettingsTest, FieldsAreFoundInsideTheFirstEntryBlockOnly)
{
    struct TCase {
        const char* name;
        const char* text;
        const char* key;
        long index;
        const char* expected;
    };
    // A block runs from "([" to the next "])", entries are parted by ';' and fields by ',', with
    // the index counted from 0. In "x ([UpProxy=1,0,u,9]) y])" the first "])" closes the block, so
    // field 3 is "9" and not "9]) y". An empty field is found and gives "", while a field the
    // entry doesn't have is refused, even when a later entry has enough fields.
    const TCase cases[] = {
        {"host", "([ServerProxy=1,1,px,8080])", "ServerProxy", 2, "px"},
        {"last field runs to the block's end", "([ServerProxy=1,1,px,8080])", "ServerProxy", 3, "8080"},
        {"first field", "([ServerProxy=1,1,px,8080])", "ServerProxy", 0, "1"},
        {"second entry", "([ChatProxy=0,0,,0;ServerProxy=1,0,h,81])", "ServerProxy", 2, "h"},
        {"empty field", "([ChatProxy=0,0,,0;ServerProxy=1,0,h,81])", "ChatProxy", 2, ""},
        {"text around the block", "x ([UpProxy=1,0,u,9]) y])", "UpProxy", 3, "9"},
        {"key must be whole", "([XServerProxy=1,1,px,80;ServerProxy=0,0,,0])", "ServerProxy", 0, "0"},
        {"key is case-sensitive", "([serverproxy=1,1,px,80])", "ServerProxy", 0, "<none>"},
        {"prefix of a key", "([ServerProxyX=1,1,px,80])", "ServerProxy", 0, "<none>"},
        {"plain parentheses", "(ServerProxy=1,1,px,8080)", "ServerProxy", 0, "<none>"},
        {"no closing bracket", "([ServerProxy=1,1,px,8080", "ServerProxy", 0, "<none>"},
        {"closing before opening", "])([ServerProxy=1", "ServerProxy", 0, "<none>"},
        {"block of one character", "([x])", "x", 0, "<none>"},
        {"too few fields", "([ServerProxy=1,1,px])", "ServerProxy", 3, "<none>"},
        {"fields stop at the entry", "([ServerProxy=1,1;ChatProxy=2,2,c,3])", "ServerProxy", 2, "<none>"},
        {"no such key", "([ChatProxy=0,0,,0])", "CpProxy", 0, "<none>"},
        {"key without '='", "([ServerProxy])", "ServerProxy", 0, "<none>"},
        {"'=' beyond the block", "([ServerProxy])=1", "ServerProxy", 0, "<none>"},
        {"empty text", "", "ServerProxy", 0, "<none>"},
        {"null text", nullptr, "ServerProxy", 0, "<none>"},
        {"null key", "([ServerProxy=1,1,px,8080])", nullptr, 0, "<none>"},
        {"negative index", "([ServerProxy=1,1,px,8080])", "ServerProxy", -1, "<none>"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Field(c.text, c.key, c.index), c.expected) << c.name;
}

TEST_F(CProxySettingsTest, NumbersReadAsLongDecimalsOfThirtyTwoBits)
{
    struct TCase {
        const char* field;
        long read;
        long value;
    };
    // Leading blanks and a sign are accepted, and reading stops at the first character that is no
    // digit, so "12ab" gives 12. At least one digit is needed. A number outside -2147483648 to
    // 2147483647 is refused rather than clamped, whatever the width of long on the platform.
    const TCase cases[] = {
        {"8080", 1, 8080},     {" 42", 1, 42},        {"+7", 1, 7},          {"-1", 1, -1},
        {"12ab", 1, 12},       {"2147483647", 1, 2147483647}, {"-2147483648", 1, -2147483648L},
        {"2147483648", 0, 0},  {"99999999999999999999", 0, 0}, {"abc", 0, 0}, {"", 0, 0}, {"-", 0, 0},
    };
    for (const TCase& c : cases) {
        const std::string text = std::string("([K=") + c.field + "])";
        // The start value 555 occurs in no row, so finding it again after a refusal proves that
        // the result was left alone.
        long value = 555;
        EXPECT_EQ(CProxySettings::GetProxyNumber(text.c_str(), "K", 0, &value), c.read) << c.field;
        EXPECT_EQ(value, c.read ? c.value : 555) << c.field;
    }
}

TEST_F(CProxySettingsTest, ParsingSetsEachKeysSettingAsFarAsItsEntryReads)
{
    CProxySettings settings;
    settings.ParseProxyText("([ServerProxy=1,1,px,8080;ChatProxy=1,0,chat.example.org,3128;UpProxy=1,1,up,77;"
                            "CashierProxy=0,1,cash,1;CpProxy=1,0,cp,2])");
    // This is a reference into the settings object, not a copy: the checks after the later
    // ParseProxyText calls see the new values through it.
    const TProxySetting& server = settings.Get(EProxyKey::Server);
    EXPECT_EQ(server.use, 1);
    EXPECT_EQ(server.crypt, 1);
    EXPECT_EQ(server.host, "px");
    EXPECT_EQ(server.port, 8080);
    EXPECT_EQ(settings.Get(EProxyKey::Chat).host, "chat.example.org");
    EXPECT_EQ(settings.Get(EProxyKey::UserProcess).port, 77);
    EXPECT_EQ(settings.Get(EProxyKey::Cashier).use, 0);
    EXPECT_EQ(settings.Get(EProxyKey::Cashier).crypt, 1);
    EXPECT_EQ(settings.Get(EProxyKey::CashierProcess).host, "cp");

    // A second text changes only what its entries read.
    settings.ParseProxyText("([ServerProxy=1,1,px;ChatProxy=1,x,c,1;UpProxy=1,1])");
    // "1,1,px" has fields 0 to 2 but no port at index 3. The two flags had been read as 1, yet an
    // entry that can't be read to its end leaves both at 0, so a half-read proxy is not used. The
    // three broken entries stop at different fields, which is why they differ in what remains of
    // host and port.
    EXPECT_EQ(server.use, 0) << "missing port";
    EXPECT_EQ(server.crypt, 0);
    EXPECT_FALSE(server.host.has_value()) << "the host is dropped with the port missing";
    EXPECT_EQ(server.port, 8080) << "the port stays";
    const TProxySetting& chat = settings.Get(EProxyKey::Chat);
    EXPECT_EQ(chat.use, 0) << "crypt flag not a number";
    EXPECT_EQ(chat.host, "chat.example.org") << "reading stopped before the host";
    const TProxySetting& up = settings.Get(EProxyKey::UserProcess);
    EXPECT_EQ(up.use, 0) << "missing host";
    EXPECT_EQ(up.crypt, 0);
    EXPECT_EQ(up.host, "up");
    EXPECT_EQ(settings.Get(EProxyKey::CashierProcess).use, 1) << "no entry: as it was";

    settings.ParseProxyText("([XServerProxy=1,1,px,80;ServerProxy=0,0,,0])");
    // The entry "0,0,,0" is complete, so its empty host is stored as an empty string. That differs
    // from the missing value left by the entry without a port. The entry before it has a longer
    // key ending in the same name and must not be taken for it.
    EXPECT_EQ(server.use, 0);
    EXPECT_EQ(server.host, "");
    EXPECT_EQ(server.port, 0);
    // A null text changes nothing, so the host is still the empty string from the parse before.
    settings.ParseProxyText(nullptr);
    EXPECT_EQ(server.host, "");
}

TEST_F(CProxySettingsTest, ASettingStaysAtZeroWithoutEntries)
{
    CProxySettings settings;
    // Without the square brackets there is no block, so no key finds an entry and each setting
    // keeps its initial state: not used, and with no host value at all.
    settings.ParseProxyText("(ServerProxy=1,1,px,8080)");
    for (EProxyKey key : {EProxyKey::Server, EProxyKey::Chat, EProxyKey::UserProcess, EProxyKey::Cashier,
                          EProxyKey::CashierProcess}) {
        EXPECT_EQ(settings.Get(key).use, 0);
        EXPECT_FALSE(settings.Get(key).host.has_value());
    }
    // These two keys are spelled differently in the text than in the enumeration, so a parse that
    // used the enumerator's name would miss their entries.
    EXPECT_STREQ(CProxySettings::KeyName(EProxyKey::UserProcess), "UpProxy");
    EXPECT_STREQ(CProxySettings::KeyName(EProxyKey::CashierProcess), "CpProxy");
}

TEST_F(CProxySettingsTest, TheHandedOnTextIsCutTo255Characters)
{
    CProxySettings settings;
    EXPECT_STREQ(settings.GetProxyText(), "");
    settings.SetProxyText("([ServerProxy=1,0,h,1])");
    EXPECT_STREQ(settings.GetProxyText(), "([ServerProxy=1,0,h,1])");
    settings.SetProxyConfiguration("ChatProxy=0,0,,0");
    EXPECT_STREQ(settings.GetProxyText(), "([ChatProxy=0,0,,0])");
    // The added brackets count towards the 255 characters. With 400 letters given, "([" takes 2
    // and 253 letters fit, so the closing "])" falls away.
    const std::string longText(400, 'x');
    settings.SetProxyText(longText.c_str());
    EXPECT_EQ(std::string(settings.GetProxyText()), longText.substr(0, 255));
    settings.SetProxyConfiguration(longText.c_str());
    EXPECT_EQ(std::string(settings.GetProxyText()), "([" + longText.substr(0, 253));
    settings.SetProxyText(nullptr);
    // Null clears the stored text, and the getter still returns an empty string rather than a null
    // pointer.
    EXPECT_STREQ(settings.GetProxyText(), "");
}

} // namespace
