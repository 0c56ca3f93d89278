#pragma once
// Test support of every game's set-up: a private table's "OptionsAnswer"
// packet, the check of a game's options script against its option table,
// and the opening of a game's plug-in with its exports.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "common/game/xGamePlugin.h"
#include "common/game/xTableOptions.h"
#include "common/testing/CScriptedTableClient.h"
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

// A limits script a game's reader refuses, and words its error holds.
struct TBadLimitsScript {
    const char* file;
    const char* reason;
};

// Each script of `folder` is refused by `read` with its reason in the
// current error, and leaves the limits it was given as they were (the field
// holds `mark`, a value every good script overwrites).
template <class TLimits, class TField>
void xExpectLimitsScriptsRefused(const std::string& folder, std::initializer_list<TBadLimitsScript> scripts,
    long (*read)(const char*, TLimits*), TField TLimits::*field, TField mark)
{
    for (const TBadLimitsScript& bad : scripts) {
        TLimits limits;
        limits.*field = mark;
        EXPECT_EQ(read((folder + bad.file).c_str(), &limits), 0) << bad.file;
        EXPECT_NE(xCurrentErrorText().find(bad.reason), std::string::npos) << bad.file << ": " << xCurrentErrorText();
        EXPECT_EQ(limits.*field, mark) << bad.file << " changed the limits";
    }
}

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

// The plug-in's entry on the game described, its client table made by
// `makeClient` instead (a stand-in such as the framework's test game; null
// for none), for the player at the table with the host's flags; no chat,
// link, music or message slot. The entry's result.
long xRunGameWithClient(TGamePlugin game, const std::function<CClientTableBase*()>& makeClient, unsigned long playerId,
    long tableId, long flags);
