// The exports of the pirate slot plug-in "zw2", and nothing else.
#include "GamePlugin.h"
#include "common/game/xGamePlugin.h"

CASINO_GAME_PLUGIN_EXPORTS(xZw2Plugin)
