#pragma once
// One latch for every board of the keno room: a press of a mouse button
// picks at most one number, where it lands, however long it is held and
// wherever it is dragged; the latch opens again once no button is down.

#include <cstdint>

class CKenoPickLatch {
public:
    // What a board takes: nothing, any number, or only its picked numbers
    // (its picks are full).
    static constexpr long kPickNone = 0;
    static constexpr long kPickAny = 1;
    static constexpr long kPickPicked = 2;

    // Once a frame, with the board under the mouse (pick mode kPickNone
    // when there is none): `number` the index under the mouse (-1 for
    // none), `state` that number's state on the board (1 picked). The
    // index clicked, or -1.
    long Pass(long pickMode, long number, long state, bool buttonDown);

private:
    bool m_latched = false;
};
