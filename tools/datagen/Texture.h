#pragma once
// Procedural textures where a vector drawing does not fit: table felt and
// wood grain. Both tile seamlessly (their noise wraps at the picture's edge)
// unless a vignette darkens the edges, and both are the same for the same
// seed on every machine.

#include <cstdint>

#include "Image.h"

namespace datagen {

// Felt: the colour with a soft mottle and a fine woollen grain; vignette
// 0..1 darkens toward the corners (0: none, the texture tiles).
TImage MakeFelt(long width, long height, TColour colour, uint32_t seed, double vignette);
// Polished wood: grain running along x around the given mid colour.
TImage MakeWood(long width, long height, TColour colour, uint32_t seed);

} // namespace datagen
