#pragma once
// The one place of the sound kit that includes SDL.
#include <SDL.h>
