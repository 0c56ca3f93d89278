/*
 * Keeps one table id with its ticket in a function-local static shared by the whole process;
 * holding overwrites both, and taking moves the text out and resets them.
 */
#include "common/table/xHeldTicket.h"

#include <cstring>

#include "common/table/CTableTicket.h"

namespace {

struct THeldTicket {
    long tableId = 0;
    std::string ticket;
};

THeldTicket& Held()
{
    static THeldTicket held;
    return held;
}

} // namespace

void xHoldTableTicket(long tableId, const char* ticket)
{
    THeldTicket& held = Held();
    held.tableId = tableId;
    // One character past the limit is copied, so that an overlong ticket shows as too long below
    // instead of passing as a cut one.
    held.ticket.assign(ticket ? ticket : "", ticket ? strnlen(ticket, CTableTicket::kMaxTicketLength + 1) : 0);
    // What cannot be a ticket is not kept: the table would refuse it anyway.
    if (held.ticket.size() > CTableTicket::kMaxTicketLength)
        held.ticket.clear();
}

std::string xTakeTableTicket(long tableId)
{
    THeldTicket& held = Held();
    std::string ticket;
    if (held.tableId == tableId)
        ticket.swap(held.ticket);
    held = THeldTicket();
    return ticket;
}
