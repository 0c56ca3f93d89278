#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// One info server of xrs/filemap.xrs: where it is, the casino name that the
// client announces to it, and how to reach it (directly or through a proxy).
// The texts are copies; the object does not depend on the loaded script.

#include <string>

class IpServerConnection {
public:
    // From the seven texts of the script, in this order: host, casino name,
    // port, proxy flag, proxy host, proxy crypt flag, proxy port. Ports are
    // decimal numbers (anything else reads 0); a flag is 1 for "TRUE" or "1"
    // in any case, else 0.
    IpServerConnection(const char* host, const char* casinoName, const char* port, const char* proxyFlag,
                       const char* proxyHost, const char* proxyCryptFlag, const char* proxyPort);
    virtual ~IpServerConnection();

    const char* GetHost() const { return m_host.c_str(); }
    const char* GetCasinoName() const { return m_casinoName.c_str(); }
    long GetPort() const { return m_port; }
    int GetProxyFlag() const { return m_proxyFlag; }
    const char* GetProxyHost() const { return m_proxyHost.c_str(); }
    int GetProxyCryptFlag() const { return m_proxyCryptFlag; }
    long GetProxyPort() const { return m_proxyPort; }

    // The decimal conversion of the script's numbers: leading blanks, an
    // optional sign and digits; 0 when there are none or the number does not
    // fit 32 bits.
    static long ParseNumber(const char* text);
    static int ParseFlag(const char* text);

private:
    std::string m_host;
    std::string m_casinoName;
    long m_port;
    int m_proxyFlag;
    std::string m_proxyHost;
    int m_proxyCryptFlag;
    long m_proxyPort;
};

COMMON_PUBLIC_END
