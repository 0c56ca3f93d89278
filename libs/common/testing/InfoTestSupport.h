#pragma once
// Support of the tests of the info connection, the file download and the
// real-money start: fresh globals, the communication library trusting a
// test authority made for the test, loopback info servers served inside the
// main loop's passes (the loop's wait step runs them and moves the fake
// clock), a recording of the screen steps, and xrs/filemap.xrs written for
// the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CFtpSite.h"
#include "CInfoPeer.h"
#include "common/info/CUpdate.h"
#include "corekit/testing/TestGlobals.h"
#include "corekitcomm/testing/TestPki.h"

// The window as the tests see it: every text per control, the progress and
// the log.
class CRecordingUpdateView : public IUpdateView {
public:
    bool Open(CUpdate& update, CMilesSample*) override
    {
        ++opened;
        owner = &update;
        return canOpen;
    }
    void Close() override { ++closed; }
    void Disable() override { ++disabled; }
    void SetProgress(long value) override { progress.push_back(value); }
    void SetText(long control, const char* text) override { texts[control].push_back(text); }
    void SetLog(const std::deque<std::string>& lines) override { log = lines; }
    const char* GetString(long id, const char* fallback) override
    {
        return id == 12034 ? "Some files are missing. Try again later." : fallback;
    }

    bool Saw(long control, const std::string& text) const
    {
        auto found = texts.find(control);
        return found != texts.end() && std::find(found->second.begin(), found->second.end(), text)
            != found->second.end();
    }

    bool canOpen = true;
    long opened = 0;
    long closed = 0;
    long disabled = 0;
    CUpdate* owner = nullptr;
    std::vector<long> progress;
    std::map<long, std::vector<std::string>> texts;
    std::deque<std::string> log;
};

// One info server line of the script: host, casino name, port, proxy flag,
// proxy host, proxy crypt flag, proxy port.
using TInfoServerLine = std::vector<std::string>;

class CInfoTest : public CGlobalsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A started loopback info server (kept until the test ends).
    CInfoPeer& AddPeer();
    // A server line for the peer (or a port where nothing listens).
    static TInfoServerLine Line(long port, const char* casino = "PrimaryCasino");
    // A port on 127.0.0.1 where nothing listens.
    static long DeadPort();
    // Writes xrs/filemap.xrs: the first server as strings 10000 to 10006
    // (when given), the others as "server" items, small time-outs, and the
    // failure messages 10007 to 10010.
    void WriteScript(const std::vector<TInfoServerLine>& servers, bool firstAsStrings = true,
                     const std::string& extraData = "");

    const TTestPki& Pki() const { return m_pki; }

    // The install set of the casino in miniature (FVersionTestSupport's
    // build folder of that version) made by the install builder: "site"
    // holds the packed files and the full-form list filemap.lst.
    void BuildInstallSet(int version);
    // A loopback FTP site whose user ("player", kFtpPassword) finds the
    // install set under "casino/"; adjust may change that folder first.
    // options.root, the certificate and the log are filled in.
    CFtpSite& AddFtpSite(const std::function<void(const std::string& casinoFolder)>& adjust = nullptr,
                         TFtpSiteOptions options = TFtpSiteOptions());
    static constexpr const char* kFtpLogin = "player";
    static constexpr const char* kFtpPassword = "ftp-Secret-42";
    // The current error text ("" for none).
    static std::string Error();

    // The screen steps seen: progress ranges and values, status texts and
    // message boxes ("title: text").
    std::vector<std::pair<long, long>> ranges;
    std::vector<long> values;
    std::vector<std::string> statusTexts;
    std::vector<std::string> boxes;
    // Runs in every pass of the main loop, after the peers (null: nothing).
    std::function<void(long pass)> onPass;
    long passes = 0;

private:
    static void Pump(unsigned long ms);
    TTestPki m_pki;
    std::vector<std::unique_ptr<CInfoPeer>> m_peers;
    std::vector<std::unique_ptr<CFtpSite>> m_ftpSites;
};
