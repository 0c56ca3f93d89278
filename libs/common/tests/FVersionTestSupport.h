#pragma once
// Test support of the file-version checker: a fixture with fresh globals, a
// scratch working folder and the default callbacks registered, and small
// helpers for list files.

#include <gtest/gtest.h>

#include <string>

#include "corekit/testing/TestGlobals.h"

class CFVersionTest : public CGlobalsTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The current error text ("" for none); shared with the table tests
// (TableTestSupport.cpp).
std::string CurrentError();
// A fixture file of tests/data/modulelist.
std::string ModuleListFixture(const char* name);
