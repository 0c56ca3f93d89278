// The machine table's money: the seats' virtual money, the bookings of the
// plays, the creator's options with the coin value, the table data for a
// player and the game store.
#include <cmath>
#include <cstdint>

#include "common/core/xMessagesLog.h"
#include "common/core/xMoney.h"
#include "common/game/machine/CMachineServerBase.h"
#include "common/game/machine/CMachineServerTable.h"
#include "common/table/server/xCashBooking.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"
#include "db/CDBConn.h"

namespace {

// The most credits a machine may hold (a stored count above it is damage).
constexpr long kMaxCredits = 100000000;

// Book hands this text to xBookPlayer whenever the booking carries a stake; a booking that holds
// only a win gets kRefusedWin.
const char* const kRefusedPlay = "Your play could not be booked to your account: it neither cost nor paid. Please "
                                 "contact support.";
const char* const kRefusedWin = "Your win could not be booked to your account yet. Please contact support.";

// Writes the low 32 bits of value, lowest byte first whatever the host's byte order, so 5 becomes
// 05 00 00 00. Four bytes must be writable at the target.
void PutLe32(uint8_t* at, long value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

} // namespace

// --- virtual money -------------------------------------------------------------------------

long CMachineServerTable::UpDateVirtualMoney(long seat)
{
    // An empty seat keeps its virtual money as it is, and that counts as success.
    const unsigned long player = SeatPlayer(seat);
    if (!player)
        return 1;
    char who[96];
    std::snprintf(who, sizeof(who), "%s::UpDateVirtualMoney:", m_spec.className);
    double cash = 0;
    // When the cash cannot be read, the seat keeps its former amount and the result is still 1, so
    // a caller cannot tell from it whether the amount is fresh.
    if (!ReadUserCash(player, &cash, who))
        return 1;
    // What the player has left outside this machine: with 20.00 in cash, a coin of 0.25 and 12
    // coins in, the seat shows 17.00.
    virtualMoney[seat] = xCents(xCents(cash) - xCents(CoinValue() * static_cast<double>(CoinsIn(seat))));
    return 1;
}

// Counts the coins the machine reports as unstaked on top of the seat's credits. Virtual money and
// MoneyInMachines both use this count, so the two agree on what a machine holds.
long CMachineServerTable::CoinsIn(long seat) const
{
    const CMachineServerBase* machine = Machine(seat);
    return credits[seat] + (machine ? machine->UnstakedCoins() : 0);
}

// Adds up what the player's machines at this table hold, leaving out the seat given as except.
// Each seat is brought to cents before it is added, as in UpDateVirtualMoney. Player 0 yields 0;
// without that test the empty seats would match him.
double CMachineServerTable::MoneyInMachines(unsigned long playerId, long except) const
{
    double sum = 0;
    for (long seat = 0; seat < kMachineSeats; ++seat)
        if (seat != except && playerId && SeatPlayer(seat) == playerId)
            sum += xCents(CoinValue() * static_cast<double>(CoinsIn(seat)));
    return xCents(sum);
}

// --- bookings ------------------------------------------------------------------------------

long CMachineServerTable::Book(long seat, double stake, double win, bool settle, const char* who, long winLogId)
{
    // A caller's own log id, such as a jackpot's, takes the place of a fresh one; 0 asks for the
    // fresh one.
    const long winCode = winLogId ? winLogId : GetWinLogID();
    const unsigned long player = SeatPlayer(seat);
    stake = xCents(stake);
    win = xCents(win);
    // Tested after the rounding, so amounts that come down to zero book nothing and count as
    // success.
    if (stake <= 0 && win <= 0)
        return 1;
    // A settled play stays one booking even when it lost: stake 1.25 and win 0 with settle set is
    // Settle, not Stake. Only without settle does the amount decide between Stake and Win.
    const ECashBooking kind = settle ? ECashBooking::Settle : stake > 0 ? ECashBooking::Stake : ECashBooking::Win;
    const char* tag = kind == ECashBooking::Settle ? "[decincusercash]"
        : kind == ECashBooking::Stake              ? "[decusercash]"
                                                   : "[incusercash]";
    if (xBookPlayer(*this, player, seat, { stake, GetBetLogID(), win, winCode, kind }, who,
            stake > 0 ? kRefusedPlay : kRefusedWin))
        return 1;
    return xErrorf("%s %s (pId=%lu;userGain=%.2f;userLoose=%.2f) refused", who, tag, player, win, stake);
}

// Works from a player id and an amount of money, not from a seat and coins, and so goes straight
// to the database instead of through Book.
long CMachineServerTable::RefundStoredStake(unsigned long playerId, double cash)
{
    const double stake = xCents(cash);
    if (!playerId || stake <= 0)
        return 1;
    long ok = 0;
    // The call itself and the ok it fills in must both succeed before the refund counts as made.
    if (db && db->IncUserCash(static_cast<long>(playerId), stake, GetWinLogID(), &ok, 0) && ok)
        return 1;
    if (db)
        LogDbErrors("CMachineServerTable::RefundStoredStake:");
    xMessagesLog(m_spec.tableType,
        "Table %ld player %lu: the stake of %.2f of a play that cannot be restored was not refunded", tableId, playerId,
        stake);
    return xErrorf(
        "CMachineServerTable::RefundStoredStake: the refund of %.2f to player %lu was refused", stake, playerId);
}

// Books stake and win together in one step: at a coin of 0.25, 4 coins bet and 10 won give a stake
// of 1.00 and a win of 2.50.
long CMachineServerTable::BookPlay(long seat, long betCoins, long wonCoins, const char* who)
{
    const double coin = CoinValue();
    return Book(seat, coin * static_cast<double>(betCoins), coin * static_cast<double>(wonCoins), true, who);
}

// The jackpot comes as money while the bet and the win come as coins. At a coin of 0.25, 10 coins
// won and a jackpot of 120.50 are booked as one win of 123.00.
long CMachineServerTable::BookPlayWithJackpot(
    long seat, long betCoins, long wonCoins, double jackpot, long jackpotLogId, const char* who)
{
    const double coin = CoinValue();
    const double won = xCents(coin * static_cast<double>(wonCoins)) + xCents(jackpot);
    return Book(seat, coin * static_cast<double>(betCoins), won, true, who, jackpot > 0 ? jackpotLogId : 0);
}

// Books the stake alone, for a play whose outcome comes later; BookWin books the win of such a
// play.
long CMachineServerTable::BookStake(long seat, long coins, const char* who)
{
    return Book(seat, CoinValue() * static_cast<double>(coins), 0.0, false, who);
}

long CMachineServerTable::BookWin(long seat, long coins, const char* who)
{
    return Book(seat, 0.0, CoinValue() * static_cast<double>(coins), false, who);
}

// --- the creator's options and the table data ------------------------------------------------

long CMachineServerTable::ParseTableOptions(CKCBL* packet, long count, long* rejected, void* data)
{
    // The table arrives through the untyped data pointer, which must point to a
    // CMachineServerTable because the cast checks nothing.
    auto* table = static_cast<CMachineServerTable*>(data);
    *rejected = 0;
    const TMachineTableSpec& spec = table->m_spec;
    if (spec.asksVipLevel) {
        long level = 0;
        if (table->GetMode())
            table->GetCreateVip(&level);
        // Only the standard level is played at these tables.
        if (level != 0)
            xErrorf("ParseTableOptions: Vip level not supported by game:%ld", level);
        // Any other level is only reported above; the table goes on with level 0.
        table->SetTableVipLevel(0);
    }
    for (long i = 0; i < count; ++i) {
        long control = 0;
        long value = 0;
        const bool read = packet && packet->GetItem("Cntrl", KLONG, &control, KLONG, &value, KEND);
        // Moves on even when the item did not read, so that one bad item does not hold up those
        // after it.
        if (packet)
            packet->NextItem(0);
        // Turns the control's value into an index: if the first choice is 10, a value of 12 gives
        // index 2. Values out of range leave the index alone, and of several valid ones the last
        // counts.
        if (read && control == spec.coinControl && value >= spec.firstCoinChoice
            && value < spec.firstCoinChoice + kMachineCoinValues)
            table->coinIndex = value - spec.firstCoinChoice;
    }
    if (table->GetMode()) {
        c2dbTable stored {};
        stored.id = static_cast<int32_t>(table->tableId);
        stored.owner = 0;
        // Stored one higher than the index, so that an index of -1 becomes 0 and index 2 becomes
        // 3.
        const long coinField = table->coinIndex + 1;
        const long values[] = { coinField, 0, 1, 1, coinField };
        // The five values fill the first 20 bytes of the data; the rest stays zero from the
        // initialisation of stored.
        for (size_t i = 0; i < std::size(values); ++i)
            PutLe32(stored.data + 4 * i, values[i]);
        long ok = 0;
        const long called = table->db ? table->db->UpdateTableInfo(table->tableId, &stored, &ok) : 0;
        if (!called || !ok) {
            table->LogDbErrors("ParseTableOptions:");
            return xErrorf("%s::ParseTableOptions(), db call %s!", spec.className, called ? "return error" : "failed");
        }
    }
    table->SetTableOwner(0);
    return 1;
}

long CMachineServerTable::SendGameSpecData()
{
    CCommNode* node = playerNode;
    char upper[64];
    xUpperName(m_spec.specCoinIndex, upper, sizeof(upper));
    // The upper-case name serves only the error text; the item itself goes out under the name as
    // the spec gives it.
    if (!node || !node->NewItem(m_spec.specCoinIndex, KLONG, coinIndex, KEND))
        return xErrorf("Unable to create VIVU item '%s'!", upper);
    if (m_spec.specVip && !node->NewItem(m_spec.specVip, KLONG, GetTableVipLevel(), KEND)) {
        xUpperName(m_spec.specVip, upper, sizeof(upper));
        return xErrorf("Unable to create VIVU item '%s'!", upper);
    }
    long added = 0;
    if (m_spec.limitsAsDoubles) {
        added = node->NewItem(m_spec.specLimits, KDOUBLE, coinValues[0], KDOUBLE, coinValues[1], KDOUBLE, coinValues[2],
            KDOUBLE, coinValues[3], KEND);
    } else {
        // The clients read single-precision values: every cent amount a
        // limits script may give reads back to the same cents.
        const float values[kMachineCoinValues] = { static_cast<float>(coinValues[0]), static_cast<float>(coinValues[1]),
            static_cast<float>(coinValues[2]), static_cast<float>(coinValues[3]) };
        added = node->NewItem(m_spec.specLimits, KFLOATARRAY, kMachineCoinValues, values, KEND);
    }
    if (!added) {
        xUpperName(m_spec.specLimits, upper, sizeof(upper));
        return xErrorf("Unable to create VIVU item '%s'!", upper);
    }
    return SendGameSpecExtra(*node);
}

// --- the game store --------------------------------------------------------------------------

long CMachineServerTable::StoreGameData()
{
    // The order written here, machines first, then the coin index, then credits and money seat by
    // seat, is the order RestoreGameData reads, so a change to one needs the same change in the
    // other. A failure does not stop the later writes. The bitwise and takes only a result with
    // its lowest bit set as success.
    long ok = 1;
    for (const auto& machine : m_machines)
        ok &= machine ? machine->StoreState() : 0;
    ok &= SSAddLong(coinIndex);
    for (long seat = 0; seat < kMachineSeats; ++seat) {
        ok &= SSAddLong(credits[seat]);
        ok &= SSAddDouble(virtualMoney[seat]);
    }
    return ok ? 1 : 0;
}

long CMachineServerTable::RestoreGameData()
{
    // Everything is read and checked before the table takes any of it.
    for (const auto& machine : m_machines)
        if (!machine || !machine->ReadState())
            return xErrorf("%s::RestoreGameData(), the stored machines do not read back", m_spec.className);
    long index = 0;
    long readCredits[kMachineSeats] = {};
    double readMoney[kMachineSeats] = {};
    // An index of -1 is valid here: it stands for a table without a chosen coin.
    bool whole = SSGetLong(&index) && index >= -1 && index < kMachineCoinValues;
    // Reading stops at the first value that fails. The finite test keeps a stored NaN or infinity
    // out of the seat's money.
    for (long seat = 0; whole && seat < kMachineSeats; ++seat)
        whole = SSGetLong(&readCredits[seat]) && SSGetDouble(&readMoney[seat]) && readCredits[seat] >= 0
            && readCredits[seat] <= kMaxCredits && std::isfinite(readMoney[seat]);
    if (!whole)
        return xErrorf("%s::RestoreGameData(), the stored table values are damaged", m_spec.className);
    // The first loop has already made sure that each machine exists and has read its state, so
    // nothing is left to check while the state is taken over.
    for (const auto& machine : m_machines)
        machine->TakeState();
    coinIndex = index;
    for (long seat = 0; seat < kMachineSeats; ++seat) {
        credits[seat] = readCredits[seat];
        virtualMoney[seat] = xCents(readMoney[seat]);
    }
    return 1;
}
