// The exports of the caribbean stud plug-in "vq", and nothing else.
#include "GamePlugin.h"
#include "common/game/xGamePlugin.h"

CASINO_GAME_PLUGIN_EXPORTS(xVqPlugin)
