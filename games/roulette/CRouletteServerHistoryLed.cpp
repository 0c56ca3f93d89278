/*
 * Puts a spin's number into the history first and the entries into the packet second, so the
 * packet includes the new number.
 */
#include "CRouletteServerHistoryLed.h"

#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"

long CRouletteServerHistoryLed::AddWinNoToHistory(unsigned long number, CKCBL& packet)
{
    Push(number);
    if (!packet.NewItem("WinHistoryArray", KULONGARRAY, kWqHistoryLength, m_entries, KEND))
        return xErrorf("%s", "CRouletteServerHistoryLed::AddWinNoToHistory: Can't add number to packet");
    return 1;
}
