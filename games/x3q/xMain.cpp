// The exports of the four-reel slot plug-in "x3q", and nothing else.
#include "GamePlugin.h"
#include "common/game/xGamePlugin.h"

CASINO_GAME_PLUGIN_EXPORTS(xX3qPlugin)
