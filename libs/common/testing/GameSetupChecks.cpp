/*
 * Checks the parts that surround a game's table: the options a player chooses, the script that
 * draws them, and the game's shared library with its entry points. The last function runs a whole
 * game in this process with a client made by the test. The two checks stop at the first fault and
 * name it in their result.
 */
#include "common/testing/GameSetupChecks.h"

#include <dlfcn.h>

#include <algorithm>
#include <vector>

#include "corekit/SGlobals.h"

// The pairs {1, 4} and {2, 7} become "OptionsAnswer" 2, then "Cntrl" 1, 4 and "Cntrl" 2, 7. The
// packet is left at its first item, ready for a parser that also gets count.
TOptionsAnswer::TOptionsAnswer(const std::vector<std::pair<long, long>>& pairs)
{
    packet.NewItem("OptionsAnswer", KLONG, static_cast<long>(pairs.size()), KEND);
    for (const auto& [group, choice] : pairs)
        packet.NewItem("Cntrl", KLONG, group, KLONG, choice, KEND);
    packet.MainChunk();
    packet.FirstItem();
    count = static_cast<long>(pairs.size());
}

::testing::AssertionResult xOptionsScriptDefinesEveryChoice(const char* path, const char* window,
    const TTableOptionRow* rows, size_t count)
{
    CKCBL script;
    if (!script.Load(path))
        return ::testing::AssertionFailure() << path << " does not load";
    script.MainChunk();
    if (!script.FindSubChunk("Window", window))
        return ::testing::AssertionFailure() << path << " has no window " << window;
    // Back to the main chunk, as Defines is looked up beside the windows and not inside the one
    // just found.
    script.MainChunk();
    if (!script.FindSubChunk("Defines") || !script.EnterChunk())
        return ::testing::AssertionFailure() << path << " has no Defines chunk";
    std::vector<long> defined;
    for (bool more = script.FirstItem() != 0; more; more = script.NextItem(0) != 0) {
        long id = 0;
        if (!script.IsComment() && script.GetLong(0, &id))
            defined.push_back(id);
    }
    // Every choice the table reads has its radio button.
    const auto has = [&defined](long id) { return std::find(defined.begin(), defined.end(), id) != defined.end(); };
    for (size_t i = 0; i < count; ++i) {
        if (!has(rows[i].choice) || !has(rows[i].group))
            return ::testing::AssertionFailure()
                << path << " lacks group " << rows[i].group << " or its choice " << rows[i].choice;
    }
    return ::testing::AssertionSuccess();
}

// Closing the library ends the life of inherit and entry too, so neither may be called once this
// object is gone.
TGamePlugIn::~TGamePlugIn()
{
    if (module)
        dlclose(module);
}

::testing::AssertionResult xOpenGamePlugIn(const char* path, const char* gameEntry, TGamePlugIn* plugIn)
{
    // RTLD_NOW makes an unresolved function fail here and not in mid-game; RTLD_LOCAL keeps the
    // game's symbols from serving libraries loaded later. The handle is stored before the checks,
    // so the destructor closes it after a failed one as well.
    plugIn->module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!plugIn->module)
        return ::testing::AssertionFailure() << dlerror();
    plugIn->inherit = reinterpret_cast<TGamePlugIn::TInherit>(dlsym(plugIn->module, "DynamicLibraryInheritCorekit"));
    plugIn->entry = reinterpret_cast<TGamePlugIn::TMain>(dlsym(plugIn->module, "xMain"));
    if (!plugIn->inherit || !plugIn->entry)
        return ::testing::AssertionFailure() << path << " lacks an entry of the set";
    if (dlsym(plugIn->module, gameEntry))
        return ::testing::AssertionFailure() << gameEntry << " is exported: only the entry set may be";
    // Hands over this process's globals, which must happen before the test calls entry.
    if (plugIn->inherit(glb, sglb, nullptr) != 1)
        return ::testing::AssertionFailure() << "the globals were not taken";
    return ::testing::AssertionSuccess();
}

long xRunGameWithClient(TGamePlugin game, const std::function<CClientTableBase*()>& makeClient, unsigned long playerId,
    long tableId, long flags)
{
    // Held by reference, which is enough because the copy of game ends with this call.
    game.makeClient = [&makeClient](long) { return makeClient(); };
    char name[] = "local";
    return xRunGamePlugin(game, static_cast<long>(playerId), tableId, nullptr, nullptr, name, nullptr, nullptr, flags);
}
