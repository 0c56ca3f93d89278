// The exports of the poker reel machine plug-in "q7", and nothing else.
#include "GamePlugin.h"
#include "common/game/xGamePlugin.h"

CASINO_GAME_PLUGIN_EXPORTS(xQ7Plugin)
