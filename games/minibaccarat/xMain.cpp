// The exports of the mini baccarat plug-in "zqt", and nothing else.
#include "GamePlugin.h"
#include "common/game/xGamePlugin.h"

CASINO_GAME_PLUGIN_EXPORTS(xZqtPlugin)
