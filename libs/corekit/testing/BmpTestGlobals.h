#pragma once
// Test fixture: fresh globals with the BMP picture type registered, for tests
// that load or save pictures.

#include <memory>

#include "corekit/testing/TestGlobals.h"
#include "corekit/win/CBMPPic.h"

class CBmpGlobalsTest : public CGlobalsTest {
protected:
    // The type registers itself, so it is made once the globals exist.
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        m_bmp = std::make_unique<CBMPPic>();
    }
    void TearDown() override
    {
        m_bmp.reset();
        CGlobalsTest::TearDown();
    }
    CBMPPic& bmp() { return *m_bmp; }

private:
    std::unique_ptr<CBMPPic> m_bmp;
};
