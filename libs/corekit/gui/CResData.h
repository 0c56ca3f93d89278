#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A loaded resource script: a VIVU document (CKCBL) plus the lookup lists
// built from its sections when it loads: defines, strings, values, palette,
// fonts, bitmaps (plain and sheets), animations, colours and the window
// manager's defaults. Window descriptions and the application's "Data"
// chunk stay in the document (CDialog reads the former, the program the
// latter).
//
// File forms: a text beginning "; script" (any case), or "PRES": "PRES",
// the packed length (file size - 12) and the unpacked length, both unsigned
// 32-bit little-endian, then the LZSS-packed text.
//
// A bad item stops its section with an error that names the section and the
// item; the other sections still load and Load succeeds, adding to what the
// object loaded before (Free empties it). Paths that a
// script names (palette, fonts, bitmaps, animations) must stay below the
// working folder: absolute paths and ".." are refused before anything is
// opened.
//
// Ownership: the script owns every bitmap, font, animation, string and
// colour scheme it hands out; they die with Free or the destructor. Dialogs
// built from the script are taken down (CDialog::Destroy) when the script
// goes first, and the window manager forgets defaults that pointed into it.
//
// Names compare without regard to case, except GetResString by name. Lists
// keep script order and lookups take the first match, so the built-in
// defines and colours come before the script's own.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "corekit/CKCBL.h"
#include "corekit/ansi/TRGBA.h"
#include "corekit/gui/TCntrlColor.h"

class CBitmap;
class CDialog;
class CFont;
struct TCntrlAnim;
struct TResData;

// Names of a script's items are at most this long.
constexpr long kResNameMax = 31;
constexpr long kResFileNameMax = 259;
// Largest packed script text and largest side of a bitmap piece.
constexpr unsigned long kResMaxTextBytes = 64ul * 1024 * 1024;
constexpr long kResMaxSide = 8192;

class CResData : public CKCBL {
public:
    CResData();
    ~CResData() override;

    long Load(const char* path) override;
    // A script text; the lists are built as by Load.
    long Import(char* text);
    using CKCBL::Import;
    // Empties the document and every list.
    long Free();

    long EnterDataChunk();
    long ExitDataChunk();

    char* GetResString(long id);
    char* GetResString(long id, char* fallback);
    // By name, case counting.
    char* GetResString(const char* name, char* fallback);
    long GetResValue(long id);
    char* GetResName(long id);
    long GetResId(const char* name, long* id);
    CBitmap* GetBm(const char* name);
    // Of the current item's value at index.
    CBitmap* GetBitmap(long index);
    CFont* GetFont(const char* name);
    CFont* GetFont(long index);
    // The font the script's "Defaults" name (null when they name none): what
    // its controls without a font of their own draw with, whatever script's
    // defaults are current when they are made.
    CFont* GetDefaultFont() const { return m_defaultFont; }
    TCntrlAnim* GetAnim(long index);
    long GetResFlags(long index, long* flags);
    long GetHotkey(long index, short* key);
    long GetColor(long index, TRGBA* colour, long colourIndex);
    long GetCol(const char* name, TRGBA* colour, long colourIndex);
    TCntrlColor* GetCntrlColor(long index);

    // Dialogs built from this script (CDialog registers and leaves).
    void AddUser(CDialog* dialog);
    void RemoveUser(CDialog* dialog);

    // The flag expression reader: names of the table joined by blanks, tabs
    // or '|'; a text beginning with '0' is 0. 0 with "Unknown flag" for a word
    // that is no name.
    static long GetData(const TResData* table, long count, const char* text, long* bits);

protected:
    struct TDefine {
        long id;
        std::string name;
    };
    struct TString {
        long id;
        std::string name;
        std::string text;
    };
    struct TValue {
        long id;
        std::string name;
        long value;
    };
    struct TBitmapRes {
        std::string name;
        std::string fileName;
        std::unique_ptr<CBitmap> bitmap;
    };
    struct TAnimRes {
        std::string name;
        TCntrlAnim* anim;
    };
    struct TColors {
        std::string name;
        std::vector<TRGBA> colours;
    };
    struct TScheme {
        std::string name;
        TCntrlColor scheme;
    };
    struct TFontRes {
        std::string name;
        std::unique_ptr<CFont> font;
    };

    long SetupResources();
    long SetupDefines();
    long SetupStrings();
    long SetupValues();
    long SetupPalette();
    long LoadFonts();
    long LoadBitmaps();
    // One plain item of "Bitmaps", or one item of a sheet whose picture is
    // already loaded.
    long LoadBitmapA(const char* name, const char* file, CBitmap* sheet, long x, long y, long w, long h);
    long Copybitmap(CBitmap* picture, CBitmap* piece, long x, long y, long w, long h, const char* name);
    long LoadAnimations();
    long SetupColors();
    long SetupDefaults();

private:
    // Runs reader over every non-comment item of every section chunk of that
    // name; the first failure names the section and the item.
    long ForEachItem(const char* section, long (CResData::*reader)(), bool chunkItemsToo = false);
    long Fail(const char* section, const char* format, ...) __attribute__((format(printf, 3, 4)));
    long ReadDefine();
    long ReadString();
    long ReadValue();
    long ReadPalette();
    long ReadFont();
    long ReadBitmap();
    long ReadAnimation();
    long ReadColors();
    long ReadDefault();
    // Whether an item's name fits a list entry; the error says tooBig.
    long NameFits(const char* name, const char* tooBig);
    // Checks a script's path; the error names it.
    long CheckPath(const char* path);
    void DropSections();
    void ForgetDefaults();
    const char* ItemName();

    std::vector<TDefine> m_defines;
    std::vector<TString> m_strings;
    std::vector<std::unique_ptr<TBitmapRes>> m_bitmaps;
    std::vector<TAnimRes> m_anims;
    std::vector<TValue> m_values;
    std::vector<TColors> m_colors;
    std::vector<std::unique_ptr<TScheme>> m_schemes;
    std::vector<TFontRes> m_fonts;
    std::vector<CDialog*> m_users;
    // The section being read, for the error texts.
    const char* m_section = nullptr;
    struct TStagedDefaults;
    // The defaults read so far while "Defaults" is read.
    TStagedDefaults* m_staged = nullptr;
    // One of m_fonts.
    CFont* m_defaultFont = nullptr;
};

COREKIT_PUBLIC_END
