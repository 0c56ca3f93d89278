// The exports of the three-reel slot plug-in "vz", and nothing else.
#include "GamePlugin.h"
#include "common/game/xGamePlugin.h"

CASINO_GAME_PLUGIN_EXPORTS(xVzPlugin)
