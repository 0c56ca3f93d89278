#pragma once
// An ordered list of moves that a scene plays on an object
// (CSceneHandler::StartAnim) or puts at its end at once (DrawLastFrame).
// The list holds the moves but does not own them: whoever made a move
// deletes it, after taking it out of every list (walk the list with First,
// Exists, Get, then delete the move and Delete the entry).
//
// Init (replay, sequence):
//  - replay 1: every play starts again at the first move (the numbered
//    lists of a pocket, played on card after card);
//    replay 0: a play takes only the moves added since the list was last
//    played (a scratch list that the caller keeps adding to; after Init
//    nothing has been played). Walking the list (First, Next) does not
//    change what has been played.
//  - sequence 1: the moves play one after the other on the object given
//    to StartAnim; sequence 0: they all start together, each on the object
//    its C3DMove::Init named (the object given to StartAnim for a move that
//    named none).
// The scene copies what it plays, so a list may change or go away while
// its moves run.

#include <vector>

class C3DMove;

class C3DMoveList {
public:
    C3DMoveList() = default;
    virtual ~C3DMoveList() = default;
    C3DMoveList(const C3DMoveList&) = delete;
    C3DMoveList& operator=(const C3DMoveList&) = delete;

    // Empties the list (the moves stay their owners').
    long Init(long replay, long sequence);
    long AddMove(C3DMove* move);
    long First();
    long Exists() const;
    // The move at the cursor, null past the end.
    C3DMove* Get() const;
    long Next();
    // Takes the entry at the cursor out of the list; the cursor then stands
    // on the entry that followed. 0 past the end.
    long Delete();
    long GetNumMoves() const { return static_cast<long>(m_moves.size()); }
    C3DMove* GetMove(long index) const;

    long IsReplay() const { return m_replay; }
    long IsSequence() const { return m_sequence; }
    // The moves a play takes now, marking them played.
    std::vector<const C3DMove*> TakeMovesToPlay();

private:
    std::vector<C3DMove*> m_moves;
    long m_cursor = 0;
    // Moves at the front that a scratch list has played already.
    long m_played = 0;
    long m_replay = 1;
    long m_sequence = 1;
};
