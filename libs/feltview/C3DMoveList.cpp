/*
 * Keeps borrowed move pointers in playing order under two separate marks: m_cursor for walking and
 * deleting, and m_played for how many moves TakeMovesToPlay has handed out. Init resets both.
 */
#include "feltview/C3DMoveList.h"

#include <cstddef>

long C3DMoveList::Init(long replay, long sequence)
{
    m_moves.clear();
    m_cursor = 0;
    m_played = 0;
    m_replay = replay ? 1 : 0;
    m_sequence = sequence ? 1 : 0;
    return 1;
}

long C3DMoveList::AddMove(C3DMove* move)
{
    if (!move)
        return 0;
    m_moves.push_back(move);
    return 1;
}

long C3DMoveList::First()
{
    m_cursor = 0;
    return Exists();
}

long C3DMoveList::Exists() const
{
    return m_cursor >= 0 && m_cursor < static_cast<long>(m_moves.size()) ? 1 : 0;
}

C3DMove* C3DMoveList::Get() const
{
    return Exists() ? m_moves[static_cast<std::size_t>(m_cursor)] : nullptr;
}

long C3DMoveList::Next()
{
    if (m_cursor < static_cast<long>(m_moves.size()))
        ++m_cursor;
    return Exists();
}

long C3DMoveList::Delete()
{
    if (!Exists())
        return 0;
    m_moves.erase(m_moves.begin() + m_cursor);
    // Removing an already played entry shifts the rest down by one. With 3 of 5 played, deleting
    // index 1 leaves 2 played, so the first new move is not skipped.
    if (m_cursor < m_played)
        --m_played;
    return 1;
}

C3DMove* C3DMoveList::GetMove(long index) const
{
    if (index < 0 || index >= static_cast<long>(m_moves.size()))
        return nullptr;
    return m_moves[static_cast<std::size_t>(index)];
}

std::vector<const C3DMove*> C3DMoveList::TakeMovesToPlay()
{
    // A scratch list with nothing added since the last call gives an empty vector.
    const long first = m_replay ? 0 : m_played;
    std::vector<const C3DMove*> out;
    for (long i = first; i < static_cast<long>(m_moves.size()); ++i)
        out.push_back(m_moves[static_cast<std::size_t>(i)]);
    m_played = static_cast<long>(m_moves.size());
    return out;
}
