#pragma once
// The items of keno's client requests, read from a received section that the
// caller has entered (the table node's packet): each reader checks what it
// reads and refuses what a table could not take, with the table's text for
// it (naming the sender's id) as the current error. The table decides what
// the request may do.

class CKCBL;
class CKenoNumbers;

// QkPlayerNumbers: at most 10 numbers of the board (1 to 80), none twice,
// into picks (allocated here); the sound. The section is not left.
long xQkReadPicks(CKCBL& section, unsigned long playerId, CKenoNumbers* picks, long* sound);
// QkValueIndexChange: a value index of 0 to 2; the sound.
long xQkReadValueIndex(CKCBL& section, unsigned long playerId, long* index, long* sound);
// QkPlay: a play index of 0 to 2; the sound.
long xQkReadPlayIndex(CKCBL& section, unsigned long playerId, long* index, long* sound);
