// Fuzz target: one reply of the cashier server whose scripts the cashier
// runs, headless, over windows of every kind of list and form the cashier
// fills: its lists are read first (so that the commands find cards, banks,
// countries and log rows), then every "CashierScript" chunk runs as the
// cashier runs a reply's scripts, then a few of the cashier's passes carry
// out what the scripts left to them (a foreground window, a named script, a
// log request). Boxes are counted instead of shown, addresses are not
// opened. Nothing may crash; the windows stay in their slots and the state
// stays one the cashier knows.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "CCashierClient.h"
#include "GuiFuzzStage.h"
#include "corekit/CKCBL.h"
#include "corekit/gui/CDialog.h"
#include "corekit/xWholeFile.h"
#include "xCashierPacket.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// An array rather than a pointer, because TStage takes the length with sizeof. The names used by
// the windows, Comboboxes and Scripts come from Defines at the top, so a new control needs an
// entry there too. Each Edit's TextBufferSize is one above the last number ahead of its flags, as
// with 10 and 11 for IDE_AMOUNT; a new edit should keep to that. IDE_SECURITYCODE starts as
// XGUI_DISABLED, so the OverSecuritLimit script has something to enable. Comboboxes also names a
// listbox: IDLB_LOG is tied to LogOverview there.
const char kScript[] = R"(; script
{ = Defines
    IDW_MAIN = 1001
    IDW_DEPOSIT = 1100
    IDW_SEARCH = 1101
    IDW_LOG = 1102
    IDW_CHANGECC = 1103
    IDW_CHANGEWIREBANK = 1104
    IDW_DLOCALBANK = 1105
    IDE_AMOUNT = 1200
    IDE_SECURITYCODE = 1201
    IDB_SEND = 1202
    IDC_CARDS = 1203
    IDC_BANKS = 1204
    IDE_HOLDER = 1205
    IDC_METHODS = 1206
    IDC_ADDWIREBANKCOUNTRIES = 1381
    IDG_ADDWIREBANKSRA = 1382
    IDR_SWIFT = 1383
    IDR_ABA = 1384
    IDR_SORTING = 1385
    IDR_BLZ = 1406
    IDE_ADDWIREBANKSWIFTNO = 1386
    IDE_ADDWIREBANKABAROUTINGNO = 1387
    IDE_ADDWIREBANKSORTINGCODENO = 1388
    IDB_SEARCHBYBANKCODE = 1389
    IDB_SEARCHBYBANKADDRESS = 1390
    IDE_BANKNAME = 1391
    IDE_BANKCITY = 1392
    IDE_BANKADDRESS = 1396
    IDE_BANKZIP = 1397
    IDE_ADDWIREBANKCODE = 1400
    IDB_REGISTERNEWWIREBANK = 1401
    IDLB_BANKNAMES = 1402
    IDS_SELBANKCODETYPE = 1403
    IDE_ADDWIREBANKNAME = 1404
    IDLB_LOG = 1300
    IDC_LOGFRAME = 1301
    IDC_LOGKIND = 1302
    IDC_LOGAMOUNT = 1303
    IDE_CHANGECARDNAME = 1310
    IDE_CARDNAMEOLD = 1311
    IDC_CHANGECARDEXPYEAR = 1312
    IDC_CHANGECARDEXPMONTH = 1313
    IDE_CHANGEWIREREFERNAME = 1314
    IDE_WIREREFERNAMEOLD = 1315
    IDC_GLOBALCOLLECTCOUNTRY = 1320
    IDC_GLOBALCOLLECTBANKS = 1321
    IDE_GC_CITY = 1322
    IDB_LOCALBANKTRANSFER_GETREFNO = 1323
    IDM_DEPOSIT = 1
}
{ = Fonts
    Text = f.xbf
}
{ = Defaults
    Font = Text
}
{ = Colors
    Red = "200 10 20 0"
}
{ = Data
    TimeoutTime = 5
    UrlHosts = pay.example.org
    SecretControls = IDE_SECURITYCODE
    logOverview = IDC_LOGKIND, IDC_LOGAMOUNT
    { = BankCodeNames
        Name = SWIFT, 1
        Name = BLZ, 4
    }
    { = LogTimeFrame
        Frame = "Choose", -1, -1
        Frame = "Week", 7, 0
    }
    { = Comboboxes
        { = IDC_CARDS
            ReggedCreditcards
        }
        { = IDC_BANKS
            ReggedWirebanks
        }
        { = IDC_METHODS
            IDW_DEPOSIT = "Deposit", A
        }
        { = IDC_ADDWIREBANKCOUNTRIES
            WireBankCountries
        }
        { = IDLB_LOG
            LogOverview
        }
        { = IDC_LOGFRAME
            LogTimeFrame
        }
        { = IDC_CHANGECARDEXPYEAR
            ExpireYear
        }
        { = IDC_CHANGECARDEXPMONTH
            ExpireMonth
        }
        { = IDC_GLOBALCOLLECTCOUNTRY
            GlobalCollectCountries
        }
        { = IDC_GLOBALCOLLECTBANKS
            GlobalCollectBanks
        }
    }
    { = Scripts
        { = Init
        }
        { = Start
        }
        { = RequestTimedOut
        }
        { = ReqestLog
        }
        { = IDB_SEND
            SendTransfer
        }
        { = Nested
            Windows = IDW_MAIN
            SetFGWindow = IDW_DEPOSIT
        }
        { = OverSecuritLimit
            Enable = IDE_SECURITYCODE
        }
        { = UnderSecuritLimit
            Disable = IDE_SECURITYCODE
        }
    }
}
{ = Window, IDW_MAIN
    Create = "Main", 0, 0, 200, 100, XWIN_TITLEBAR|XWIN_FRAME
    { = Button, IDB_SEND
        Create = "Send", 10, 10, 60, 20, XKEY_NONE, CNTRL_EXTRUDED
    }
    { = Combobox, IDC_METHODS
        Create = 10, 40, 100, 14, 40, XKEY_NONE, 0
    }
}
{ = Window, IDW_DEPOSIT
    Create = "Deposit", 0, 0, 300, 200, XWIN_TITLEBAR|XWIN_FRAME
    { = Edit, IDE_AMOUNT
        Create = "", 10, 10, 80, 14, 10, CNTRL_EXTRUDED
        TextBufferSize = 11
    }
    { = Edit, IDE_SECURITYCODE
        Create = "", 10, 30, 80, 14, 4, CNTRL_EXTRUDED, XGUI_DISABLED
        TextBufferSize = 5
    }
    { = Edit, IDE_HOLDER
        Create = "%Nick%", 10, 50, 80, 14, 20, CNTRL_EXTRUDED
        TextBufferSize = 21
    }
    { = Button, IDB_SEND
        Create = "Send", 10, 70, 60, 20, XKEY_NONE, CNTRL_EXTRUDED
    }
    { = Combobox, IDC_CARDS
        Create = 100, 10, 100, 14, 40, XKEY_NONE, 0
        Text = "Choose"
    }
    { = Combobox, IDC_BANKS
        Create = 100, 30, 100, 14, 40, XKEY_NONE, 0
    }
}
{ = Window, IDW_SEARCH
    Create = "Search", 0, 0, 300, 220, XWIN_TITLEBAR|XWIN_FRAME
    { = Groupbox, IDG_ADDWIREBANKSRA
        Create = "", 10, 20, 60, 60, 0
        { = Radio, IDR_SWIFT
            Create = "S", 2, 2, 50, 12, 10, XKEY_NONE, 0
        }
        { = Radio, IDR_ABA
            Create = "A", 2, 16, 50, 12, 10, XKEY_NONE, 0
        }
        { = Radio, IDR_SORTING
            Create = "O", 2, 30, 50, 12, 10, XKEY_NONE, 0
        }
        { = Radio, IDR_BLZ
            Create = "B", 2, 44, 50, 12, 10, XKEY_NONE, 0
        }
    }
    { = Edit, IDE_ADDWIREBANKCODE
        Create = "RABO", 80, 20, 60, 14, 20, 0
        TextBufferSize = 21
    }
    { = Edit, IDE_ADDWIREBANKSWIFTNO
        Create = "", 80, 40, 60, 14, 20, 0
        TextBufferSize = 21
    }
    { = Edit, IDE_ADDWIREBANKABAROUTINGNO
        Create = "", 80, 60, 60, 14, 20, 0
        TextBufferSize = 21
    }
    { = Edit, IDE_ADDWIREBANKSORTINGCODENO
        Create = "", 80, 80, 60, 14, 20, 0
        TextBufferSize = 21
    }
    { = Edit, IDE_BANKNAME
        Create = "", 150, 20, 60, 14, 20, 0
        TextBufferSize = 21
    }
    { = Edit, IDE_BANKCITY
        Create = "", 150, 40, 60, 14, 20, 0
        TextBufferSize = 21
    }
    { = Edit, IDE_BANKADDRESS
        Create = "", 150, 60, 60, 14, 20, 0
        TextBufferSize = 21
    }
    { = Edit, IDE_BANKZIP
        Create = "", 150, 80, 60, 14, 20, 0
        TextBufferSize = 21
    }
    { = Edit, IDE_ADDWIREBANKNAME
        Create = "", 220, 20, 60, 14, 20, 0
        TextBufferSize = 21
    }
    { = Static, IDS_SELBANKCODETYPE
        Create = "", 10, 100, 80, 12, CNTRL_TRANSPARENT
    }
    { = Listbox, IDLB_BANKNAMES
        Create = 10, 120, 120, 60, 10, 0, 0
    }
    { = Button, IDB_SEARCHBYBANKCODE
        Create = "Code", 150, 120, 40, 14, XKEY_NONE, 0
    }
    { = Button, IDB_SEARCHBYBANKADDRESS
        Create = "Name", 150, 140, 40, 14, XKEY_NONE, 0
    }
    { = Button, IDB_REGISTERNEWWIREBANK
        Create = "Add", 150, 160, 40, 14, XKEY_NONE, 0
    }
    { = Combobox, IDC_ADDWIREBANKCOUNTRIES
        Create = 10, 2, 120, 14, 40, XKEY_NONE, 0
    }
}
{ = Window, IDW_LOG
    Create = "Log", 0, 0, 300, 200, XWIN_TITLEBAR|XWIN_FRAME
    { = Listbox, IDLB_LOG
        Create = 10, 30, 200, 100, 10, 0, 0
    }
    { = Static, IDC_LOGKIND
        Create = "", 10, 140, 80, 12, CNTRL_TRANSPARENT
    }
    { = Static, IDC_LOGAMOUNT
        Create = "", 100, 140, 80, 12, CNTRL_TRANSPARENT
    }
    { = Combobox, IDC_LOGFRAME
        Create = 10, 10, 100, 14, 40, XKEY_NONE, 0
    }
}
{ = Window, IDW_CHANGECC
    Create = "Card", 0, 0, 200, 100, XWIN_TITLEBAR|XWIN_FRAME
    { = Edit, IDE_CHANGECARDNAME
        Create = "", 10, 10, 80, 14, 30, 0
        TextBufferSize = 31
    }
    { = Edit, IDE_CARDNAMEOLD
        Create = "", 10, 30, 80, 14, 30, 0
        TextBufferSize = 31
    }
    { = Combobox, IDC_CHANGECARDEXPMONTH
        Create = 100, 30, 40, 14, 40, XKEY_NONE, 0
        Text = "01"
        Text = "12"
    }
    { = Combobox, IDC_CHANGECARDEXPYEAR
        Create = 100, 10, 60, 14, 40, XKEY_NONE, 0
    }
}
{ = Window, IDW_CHANGEWIREBANK
    Create = "Bank", 0, 0, 200, 100, XWIN_TITLEBAR|XWIN_FRAME
    { = Edit, IDE_CHANGEWIREREFERNAME
        Create = "", 10, 10, 80, 14, 30, 0
        TextBufferSize = 31
    }
    { = Edit, IDE_WIREREFERNAMEOLD
        Create = "", 10, 30, 80, 14, 30, 0
        TextBufferSize = 31
    }
}
{ = Window, IDW_DLOCALBANK
    Create = "Local", 0, 0, 200, 100, XWIN_TITLEBAR|XWIN_FRAME
    { = Edit, IDE_GC_CITY
        Create = "", 10, 50, 80, 14, 30, 0
        TextBufferSize = 31
    }
    { = Button, IDB_LOCALBANKTRANSFER_GETREFNO
        Create = "Number", 10, 70, 60, 14, XKEY_NONE, 0
    }
    { = Combobox, IDC_GLOBALCOLLECTBANKS
        Create = 10, 30, 100, 14, 40, XKEY_NONE, 0
    }
    { = Combobox, IDC_GLOBALCOLLECTCOUNTRY
        Create = 10, 10, 100, 14, 40, XKEY_NONE, 0
    }
}
)";

// The base class is built before the body runs, so the relative name cashier.xrs is resolved in
// the folder that is current once TGuiFuzzStage is ready. The client's Init is given the same
// relative name for each input, so the working folder must not change in between.
struct TStage : TGuiFuzzStage {
    TStage()
        : TGuiFuzzStage("fuzz-cashier-scripts")
    {
        // The 1 taken off is the closing zero of the string literal, which is not part of the
        // script text.
        xWriteWholeFile("cashier.xrs", reinterpret_cast<const uint8_t*>(kScript), sizeof(kScript) - 1);
    }
};

long s_boxes = 0;
long s_opened = 0;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    // Built with the first input only, once the process globals exist, and kept for all later
    // ones. It is never deleted, so its destructor does not run at exit; the static pointer still
    // refers to it, so a leak checker does not report it.
    static TStage* stage = new TStage();
    (void)stage;
    if (size > (1u << 16))
        return 0;
    CCashierClient::SetBox([](const char*, const char*) { ++s_boxes; });
    // The comma operator counts the call and then yields 1, so the result stays 1 however many
    // addresses were opened. The return type is spelt out because the lambda would otherwise
    // return int.
    CCashierClient::SetBrowser([](const char*) -> long { return ++s_opened, 1; });
    {
        CCashierClient client;
        Check(client.Init("cashier.xrs", nullptr, 4711, "C-") == 1);
        // Set by hand after Init, so every input starts its scripts from kIdle, the lowest state
        // the check at the end accepts.
        client.SetState(CCashierClient::kIdle);
        const std::string text(reinterpret_cast<const char*>(data), size);
        CKCBL reply;
        reply.Import(text.c_str(), static_cast<long>(text.size()));
        EnterCashierReply(&reply);
        // The lists the commands work on, then the scripts in packet order.
        client.ReadTextCodes(&reply);
        client.ReadTransferInfo(&reply);
        client.ReadReggedCreditcards(&reply);
        client.ReadReggedWirebanks(&reply);
        client.ReadFoundBankCountries(&reply);
        client.ReadGlobalCollectAccounts(&reply);
        client.ReadCashierLog(&reply);
        reply.RestartMode(0);
        // The readers above leave the read position wherever they stopped, so the walk goes back
        // to the first item to miss no script.
        reply.FirstItem();
        long scripts = 0;
        // The count is tested before the search, so at most 64 chunks are handled and a 65th is
        // not even looked for. This bounds the work for an input made of many tiny chunks.
        while (scripts++ < 64 && reply.FindSubChunk("CashierScript")) {
            // Only a chunk that was entered is run and left again; ExitChunk has to match
            // EnterChunk, or the walk would go on at the wrong level.
            if (reply.EnterChunk()) {
                reply.FirstItem();
                client.RunScript(nullptr, &reply);
                reply.ExitChunk();
            }
            // Steps past the chunk just handled, also when it could not be entered; otherwise the
            // next search could find the same one again until the 64 are used up.
            if (!reply.NextItem(0))
                break;
        }
        reply.RestartMode(1);
        // Found banks are read after the scripts, so this reader meets the windows the scripts
        // have opened, the one with IDLB_BANKNAMES perhaps among them.
        client.ReadFoundBanks(&reply);
        // The body is empty because Ticker does the work. Three passes are the limit, and a zero
        // result ends them sooner, so work that keeps renewing itself cannot hold the input up.
        for (int pass = 0; pass < 3 && client.Ticker(); ++pass) {
        }

        // Depends on the order of the states: kIdle has to stay the lowest and kFinish the highest
        // of those the client may be in here.
        Check(client.GetState() >= CCashierClient::kIdle && client.GetState() <= CCashierClient::kFinish);
        int open = 0;
        for (int slot = 0; slot < kCashierSlots; ++slot)
            open += client.GetSlot(slot) ? 1 : 0;
        Check(open <= kCashierSlots);
        // -1 is also the lowest value the script itself gives, in the Choose row of LogTimeFrame
        // with -1, -1; the Week row gives 7 and 0.
        for (int i = 0; i < 2; ++i)
            Check(client.GetTimeFrame()[i] >= -1);
        // Called while the client still exists, so the slots can be looked at afterwards. A window
        // left in one aborts here rather than going unnoticed into the next input, which shares
        // the process globals.
        client.Exit();
        for (int slot = 0; slot < kCashierSlots; ++slot)
            Check(client.GetSlot(slot) == nullptr);
    }
    // Both callbacks are set on the class and outlive the client, so they are cleared after its
    // block has ended and its destructor has run.
    CCashierClient::SetBox(nullptr);
    CCashierClient::SetBrowser(nullptr);
    return 0;
}
