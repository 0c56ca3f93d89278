#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The client's proxy settings for its five kinds of link, read from one
// proxy text, and the text itself, which the client passes on unchanged to
// the cashier plug-in and the updater.
//
// Proxy text: everything between the first "([" and the first "])" behind
// it is the entry block; text outside it is ignored. Entries are separated
// by ';', each a key, '=' and four comma-separated fields: use flag (1 =
// connect through the proxy), crypt flag, proxy host, proxy port, e.g.
//   ([ServerProxy=1,0,proxy.example.org,3128;ChatProxy=0,0,,0])
// A link uses its proxy only when its use flag is 1.

#include <optional>
#include <string>

enum class EProxyKey { Server, Chat, UserProcess, Cashier, CashierProcess };

struct TProxySetting {
    long use = 0;
    long crypt = 0;
    std::optional<std::string> host; // none until an entry gave one
    long port = 0;
};

class CProxySettings {
public:
    static constexpr int kKeyCount = 5;
    // Longest proxy text kept (characters, the terminator not counted).
    static constexpr size_t kMaxProxyText = 255;

    // The key of the entry that configures the link ("ServerProxy", ...).
    static const char* KeyName(EProxyKey key);

    // Fills the five settings from the text, key by key in the order of
    // EProxyKey. For each key: a use flag that does not read leaves the
    // setting as it was; a crypt flag that does not read sets the use flag to
    // 0; a missing host sets both flags to 0; a missing port sets both flags
    // to 0 and drops the host. A null text does nothing.
    void ParseProxyText(const char* text);

    // Field index (from 0) of the entry of that key: 1 and a new
    // zero-terminated copy of the field (possibly empty) in *result, which
    // the caller frees with xFreeMem; 0 when the text has no entry block, no
    // such entry or too few fields (*result untouched).
    static long GetProxyField(const char* text, const char* key, long index, char** result);
    // The field read as a decimal number the way "%ld" reads it (leading
    // blanks and a sign allowed, anything after the digits ignored): 1 and the
    // number in *result, or 0 with *result untouched. Numbers beyond 32 bits
    // do not read.
    static long GetProxyNumber(const char* text, const char* key, long index, long* result);

    const TProxySetting& Get(EProxyKey key) const { return m_settings[static_cast<int>(key)]; }

    // The text handed on to the cashier and the updater: a command line's
    // proxy word as it is, or the info server's proxy configuration put
    // between "([" and "])"; both cut to kMaxProxyText characters.
    void SetProxyText(const char* text);
    void SetProxyConfiguration(const char* configuration);
    const char* GetProxyText() const { return m_text.c_str(); }

private:
    TProxySetting m_settings[kKeyCount];
    std::string m_text;
};

COMMON_PUBLIC_END
