#pragma once
// The version banner of the table framework library, which the programs
// report once at start. It shows nothing to the player.

void xShowVersionInfoCommonlib();
