// The exports of the pai gow poker plug-in "qv", and nothing else.
#include "GamePlugin.h"
#include "common/game/xGamePlugin.h"

CASINO_GAME_PLUGIN_EXPORTS(xQvPlugin)
