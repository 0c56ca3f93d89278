#pragma once
// Support of the tests that run the client object: an off-screen 800 x 600
// screen with the window manager, the comm library started, and a working
// folder that holds the staged scripts, pictures and fonts, with the
// process script loaded.

#include <memory>
#include <string>
#include <vector>

#include "InfoNodeTestSupport.h"

class CBMPPic;
class CJPGPic;
class CMemScreen;

class CClientTest : public CInfoNodeTest {
public:
    CClientTest();
    ~CClientTest() override;

protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::unique_ptr<CMemScreen> m_screen;
    std::unique_ptr<CBMPPic> m_bmp;
    std::unique_ptr<CJPGPic> m_jpeg;
};

// The tests of the forms that wait for the network: the wait is cut to 50
// passes while a test runs.
class CFormClientTest : public CClientTest {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    unsigned long m_timeout = 0;
};

// The working folder's "xrs" as a folder of its own: the staged scripts are
// linked in but for file, which holds text.
void OwnScriptFolder(const char* file, const std::string& text);

// The staged text of a script of the "xrs" folder.
std::string StagedScript(const char* file);

// The lines of a text file the client or a stand-in game wrote; none when
// the file is missing.
std::vector<std::string> FileLines(const char* file);
