#pragma once
// A loopback FTP site with explicit TLS for the tests and benchmarks: the
// program ftp_site.py (pyftpdlib) started on 127.0.0.1 with the caller's
// certificate, serving a folder to the given users. It ends when the object
// is destroyed (its standard input closes), or by itself after maxSeconds.
//
//   CFtpSite site;
//   site.Start({.root = "site", .certFile = "c.pem", .keyFile = "k.pem",
//               .users = {{"anna", "secret"}}});
//   client->Connect(site.Address().c_str());

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

struct TTestPki;

struct TFtpSiteOptions {
    std::string root; // the users' folder
    std::string certFile; // PEM certificate chain and key of the site
    std::string keyFile;
    std::vector<std::pair<std::string, std::string>> users; // name, password
    // The first retrieval of a name (relative to the root) stops after that
    // many bytes, as a line that breaks.
    std::vector<std::pair<std::string, long>> cuts;
    // Every retrieval paced to about this many bytes a second (0: at once).
    long rate = 0;
    std::string logFile; // one line per command received, when set
    long maxSeconds = 600;
};

class CFtpSite {
public:
    CFtpSite() = default;
    ~CFtpSite();
    CFtpSite(const CFtpSite&) = delete;
    CFtpSite& operator=(const CFtpSite&) = delete;

    // Starts the site and waits for its port; false with a reason in Error().
    bool Start(const TFtpSiteOptions& options);
    // Ends the site and waits for it.
    void Stop();
    long Port() const { return m_port; }
    // "127.0.0.1:<port>", as a site name of a module list.
    std::string Address() const;
    const std::string& Error() const { return m_error; }
    // The commands the site received so far (the log file's lines).
    std::vector<std::string> Commands() const;

    // Writes the PKI's server certificate and key as PEM files in folder;
    // their names in certFile and keyFile.
    static bool WriteServerFiles(const TTestPki& pki, const std::string& folder, std::string& certFile,
                                 std::string& keyFile);

private:
    pid_t m_pid = -1;
    int m_stdin = -1;
    long m_port = 0;
    std::string m_logFile;
    std::string m_error;
};
