#pragma once
// Test support of every game's set-up: a private table's "OptionsAnswer"
// packet, the check of a game's options script against its option table,
// and the opening of a game's plug-in with its exports.

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

#include "common/game/xTableOptions.h"
#include "corekit/CKCBL.h"

struct SGlobals;
struct SSysGlobals;

// An "OptionsAnswer" packet with one "Cntrl" item a (group, choice) pair,
// positioned on its first item, as a table's parse function reads it.
struct TOptionsAnswer {
    explicit TOptionsAnswer(const std::vector<std::pair<long, long>>& pairs);
    CKCBL packet;
    long count = 0;
};

// The options script names the window and defines every group and choice of
// the game's option table (`count` rows).
::testing::AssertionResult xOptionsScriptDefinesEveryChoice(const char* path, const char* window,
    const TTableOptionRow* rows, size_t count);

// A game's plug-in, opened; closed with the object.
struct TGamePlugIn {
    using TInherit = long (*)(SGlobals*, SSysGlobals*, void*);
    using TMain = long (*)(long, long, void*, void*, char*, void*, void*, long);
    TGamePlugIn() = default;
    TGamePlugIn(const TGamePlugIn&) = delete;
    TGamePlugIn& operator=(const TGamePlugIn&) = delete;
    ~TGamePlugIn();
    void* module = nullptr;
    TInherit inherit = nullptr;
    TMain entry = nullptr;
};

// Opens the plug-in at `path`: it exports "DynamicLibraryInheritCorekit" and
// "xMain" but not the game's own entry `gameEntry`, and takes this
// process's globals (1).
::testing::AssertionResult xOpenGamePlugIn(const char* path, const char* gameEntry, TGamePlugIn* plugIn);
