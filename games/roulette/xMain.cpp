// The exports of the roulette plug-in "wq", and nothing else.
#include "GamePlugin.h"
#include "common/game/xGamePlugin.h"

CASINO_GAME_PLUGIN_EXPORTS(xWqPlugin)
