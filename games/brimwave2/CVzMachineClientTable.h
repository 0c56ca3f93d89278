#pragma once
// The client table of the pirate slot: the shared machine client table with
// the game's names and scripts, four coins of bet, its own client machines
// (CClientMachine), the mega jackpot's size handed to every machine, and
// the machine buttons of the game's windows.
//
// The view: the window's background is a back buffer made of the script's
// five pictures: the harbour with the middle cabinet (10500) and, in the
// rectangles beside it, the left and right cabinets (10501, 10502) or the
// masts that close the row when the middle machine is the first (10503) or
// the last (10504); the coin-value sign of the coin value and the VIP level
// sits on the middle cabinet. Every file the script names must stay inside
// the working folder.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "CClientMachine.h"
#include "CZw2JackpotScroll.h"
#include "common/game/machine/CMachineClientTable.h"

class CBitmap;
class CMachineScreen;

// How long the bonus notice stays at most.
constexpr unsigned long kZw2BonusNoticeMs = 4000;

// A rectangle of the back buffer: x, y, width, height.
struct TZw2Area {
    long x = -1;
    long y = -1;
    long width = -1;
    long height = -1;
};

// The coin-value sign's picture by coin-value index (0 to 3) and VIP level;
// null for an index outside 0 to 3.
const char* xZw2CoinSignName(long coinIndex, long vipLevel);

class CVzMachineClientTable : public CMachineClientTable {
public:
    CVzMachineClientTable();
    ~CVzMachineClientTable() override;

    const char* GetOptionsFileName() override { return "./xrs/zw2_options.xrs"; }
    const char* GetMainResFileName() override { return "./xrs/zw2_main.xrs"; }

    long GameHandler() override;
    // Credits or a stake in the player's machine keep him at the table.
    long MayLeave() override;
    long Press(long control) override;
    // The shared set-up, then every animation the machines' sequences play
    // must have come from the script: a missing one is named and refused
    // here, before a sequence could wait for it.
    long ClientInit() override;
    long ClientGetParams() override;
    long ClientGuiExit() override;
    long SoundCount() const override { return 15; }
    long ClientLoadBitmaps() override;
    long ClientUnLoadBitmaps() override;
    long AssembleBackBuffer() override;
    long DisableMachineButtons() override;
    long RecvGameSpecData() override;
    long GetSignVipLevel() const { return m_signVip; }
    // Writes the mega jackpot of the machine in the middle, as its text
    // counts, into the window's jackpot text.
    long ShowJackpotText();
    // Shows the mega-jackpot notice while the machine in the middle has one
    // to show (a click on it closes it), else hides it: the script's
    // parchment with the amount, the winner, where he plays from and the
    // date written in.
    long ShowMegaNotice();
    // The parchment as last written; null before the first notice.
    CBitmap* GetNoticePicture() { return m_noticePicture.get(); }
    // How often the mega jackpot's fireworks have gone up.
    long GetFireworksShown() const { return m_fireworksShown; }
    void CountFireworks() { ++m_fireworksShown; }
    // The figures of the machines' shows ("ShowInfo").
    const TZw2ShowFigures& GetShowFigures() const { return m_showFigures; }
    // The pay table's panels of the machine in the middle, as many rows of
    // each as its pay table shows.
    long ShowPanels();
    // Marks each reel of the machine in the middle that holds a bonus item
    // (its flag is set, or the claw has still to take it).
    long ShowBonusMarks();
    // The treasure of a bonus won on the machine in the middle: a notice over
    // its reels naming the bonus item and its coins, closed by a click or
    // after kZw2BonusNoticeMs.
    long ShowBonusNotice();
    long IsBonusNoticeShown() const { return m_bonusNoticeShown; }
    // The parrot of each machine in view: it flies in when a player takes
    // the machine (at once to its perch while a game is replayed), rests on
    // the cabinet bobbing its head while he plays and is gone when he
    // leaves. The flight is a fixed run of frames, so it always ends.
    long UpdateParrots();
    // 0 no parrot, 1 flying in, 2 resting, 3 stretching its wings (the
    // machine's idle timer, every "TimerDelays" base + up to extra ms, sends
    // a resting parrot to it; it rests again after one stretch). A free
    // machine in view gets a visit every "TimerDelays" third value + up to
    // extra ms: 4 flying in, 5 resting for one base delay, 6 stretching its
    // wings before it is off; a player who takes the machine keeps it.
    long GetParrotState(long machine) const { return machine >= 0 && machine < kMachineSeats ? m_parrot[machine] : 0; }
    // A show of the machine takes its parrot (hold 1: it leaves its perch,
    // state 2, and stretches no wings) or gives it back (0: it rests on the
    // cabinet again). A machine held keeps its parrot's state until then.
    void HoldParrot(long machine, long hold);
    long IsParrotHeld(long machine) const
    {
        return machine >= 0 && machine < kMachineSeats ? m_parrotHeld[machine] : 0;
    }
    // How often the machine's parrot has stretched its wings.
    long GetParrotIdles(long machine) const
    {
        return machine >= 0 && machine < kMachineSeats ? m_parrotIdles[machine] : 0;
    }
    // How often a parrot has visited the machine while it was free.
    long GetParrotVisits(long machine) const
    {
        return machine >= 0 && machine < kMachineSeats ? m_parrotVisits[machine] : 0;
    }
    // How often a parrot has flown in to the machine.
    long GetParrotFlights(long machine) const
    {
        return machine >= 0 && machine < kMachineSeats ? m_parrotFlights[machine] : 0;
    }
    // The animation whose absence refused the set-up; 0 for none.
    long GetMissingAnimation() const { return m_missingAnimation; }
    // The jackpot's scroll message, which runs in its own line (321).
    const CZw2JackpotScroll& GetJackpotScroll() const { return m_jackpotScroll; }
    // The jackpot text last written; empty before the first.
    const std::string& GetJackpotText() const { return m_jackpotText; }
    // The back buffer (null before the first build; the table's).
    CBitmap* GetBackBuffer() { return m_backBuffer.get(); }

    // One packet of the table node: the jackpot's size for every machine,
    // else the message of the machine it names.
    long ProcessZw2Packet();
    CClientMachine* Zw2Machine(long index);
    // Where a machine's screen stands in the view: 0 hidden, 1 left, 2
    // right, 3 middle (the player's own machine, else the shown one).
    long ScreenPlace(long machine);
    // The mega jackpot's size last received; -1 before the first.
    double GetJackpotSize() const { return m_jackpotSize; }

protected:
    std::unique_ptr<CMachineClientMachine> NewMachine(long index) override;

private:
    long ReadJackpotSize();
    void UpdateParrotVisit(long machine, CMachineScreen* screen);
    // Cosmetic chance below `bound` (0 for a bound of 0).
    uint32_t Cosmetic(uint32_t bound);

    double m_jackpotSize = -1.0;
    // The background, left and right cabinets, left and right masts.
    std::array<std::unique_ptr<CBitmap>, 5> m_viewPictures;
    TZw2Area m_middleArea;
    TZw2Area m_leftArea;
    TZw2Area m_rightArea;
    long m_signX = -1;
    long m_signY = -1;
    long m_signVip = 0;
    long m_idleDelays[3] = { -1, -1, -1 };
    // The jackpot text's counting: steps over the server's update interval.
    long m_jackpotSteps = 0;
    long m_jackpotUpdateMs = 0;
    std::string m_jackpotText;
    long m_scrollInterval = 0;
    std::string m_scrollFormat;
    CZw2JackpotScroll m_jackpotScroll;
    // The amount of the notice on the window; 0 while none is shown, -1
    // before the first pass.
    double m_noticeShown = -1.0;
    // The notice's parchment with its lines written in (the button 165
    // draws it while it shows); "MegaJackpotTextPos": amount, date, name,
    // location, x and y each.
    std::unique_ptr<CBitmap> m_noticePicture;
    long m_noticeText[8] = {};
    // The reels' marks on the window as bits (reel 1 the lowest); -1 before
    // the first pass.
    long m_marksShown = -1;
    long m_parrot[kMachineSeats] = {};
    long m_parrotHeld[kMachineSeats] = {};
    // "ParrotWalkInfo": left, top, right, bottom of where the walking
    // parrot shows (as the animations' own places), its step a frame.
    long m_parrotWalk[5] = {};
    long m_parrotFlights[kMachineSeats] = {};
    long m_fireworksShown = 0;
    TZw2ShowFigures m_showFigures;
    TZw2PaytableFigures m_paytableFigures;
    // The rows of the panels on the window; -1 before the first pass.
    long m_panelRows[kZw2Panels] = { -1, -1, -1 };
    long m_parrotIdles[kMachineSeats] = {};
    // Each machine's idle timer has a role of its own; a tick only marks
    // the parrot's stretch as due for the next pass.
    std::array<CRoleTimer, kMachineSeats> m_idleTimers;
    long m_idleDue[kMachineSeats] = {};
    std::array<CRoleTimer, kMachineSeats> m_visitTimers;
    long m_visitDue[kMachineSeats] = {};
    long m_parrotVisits[kMachineSeats] = {};
    // Cosmetic chance (the idle timers' extra), apart from the outcomes'.
    uint32_t m_cosmetic = 0x2545F491u;
    long m_missingAnimation = 0;
    // The machine and the count of its results the bonus notice last looked
    // at (-1: none yet).
    long m_bonusMachine = -1;
    long m_bonusResults = -1;
    long m_bonusNoticeShown = 0;
    CRoleTimer m_bonusNoticeTimer;
};
