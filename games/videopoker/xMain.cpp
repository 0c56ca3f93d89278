// The exports of the video poker plug-in "qf", and nothing else.
#include "GamePlugin.h"
#include "common/game/xGamePlugin.h"

CASINO_GAME_PLUGIN_EXPORTS(xQfPlugin)
