#pragma once
// A loopback table process seen from the casino that started it: the
// program (table_process) runs one table's server table and writes the port
// it listens on; the casino waits for that line, and ends the process when
// the table closes or the casino ends.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// What every table process of a casino is started with.
struct TTableProcessSetup {
    std::string programFolder; // where the games' table_process_<code> programs are
    std::string certFile; // its listening certificate and key (PEM)
    std::string keyFile;
    std::string dataFolder; // the games' scripts (Xrs/...)
    std::string dbFolder; // the casino's file database (its working folder)
    std::string ticketKeyFile; // the key the user processes issue tickets with
    long idleSeconds = 60; // it ends after that long without a player's link
    long managerPort = 0; // the process manager on 127.0.0.1 (0: none)
    std::string trustFile; // the authority of the manager's certificate
    // The cards its table deals, in this order and again ("Ts 6h ..."; a
    // card once), for tests that need a known deal; empty: the game's own
    // shuffled shoe.
    std::string shoe;
    // Every draw of its table (dice, wheel, balls, reels, shuffles) from a
    // repeatable sequence started at this seed; 0: the system's generator.
    long drawSeed = 0;
};

class CTableProcess {
public:
    CTableProcess() = default;
    // Ends the process.
    ~CTableProcess();
    CTableProcess(const CTableProcess&) = delete;
    CTableProcess& operator=(const CTableProcess&) = delete;

    // Starts the table of the game with that table-type code, reserved for
    // the player (0: for nobody; the creator of a table, or the player whose
    // stored round it restores when restore is set), and waits up to waitMs
    // for its port, calling `waiting` all the while (the process manager it
    // connects to first must answer). False with the reason in Error().
    bool Start(const TTableProcessSetup& setup, long game, const std::string& code, long tableId,
        unsigned long reserveId, bool restore = false, const std::function<void()>& waiting = {},
        long waitMs = 20000);
    // The player gave up the round stored for him at the table: the game's
    // program settles it by the game's rule (a stake booked at the play goes
    // back) and deletes its records, then ends. Waits up to waitMs, calling
    // `waiting`; false with the reason in Error() when it did not settle.
    bool Settle(const TTableProcessSetup& setup, long game, const std::string& code, long tableId,
        unsigned long playerId, const std::function<void()>& waiting = {}, long waitMs = 20000);
    long Port() const { return m_port; }
    pid_t Pid() const { return m_pid; }
    // The table it was started for.
    long TableId() const { return m_tableId; }
    // False once the process has ended (it is then reaped).
    bool Running();
    // SIGTERM, then SIGKILL after graceMs; reaped.
    void Stop(long graceMs = 3000);
    const std::string& Error() const { return m_error; }

private:
    pid_t m_pid = -1;
    long m_port = 0;
    long m_tableId = 0;
    std::string m_error;
};
