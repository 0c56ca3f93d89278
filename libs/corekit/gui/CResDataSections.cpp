// The section readers of resource scripts, run in order when a script
// loads: Defines, Strings, Values, Palette, Fonts, Bitmaps, Animations,
// Colors, Defaults.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/ansi/xPath.h"
#include "corekit/base/CFont.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/xErrorf.h"

namespace {

// Reads the sections of an imported script into the lists of CResData. SetupResources runs one
// method per section; each hands a reader to ForEachItem, which calls it with the document's
// cursor on one item at a time. The reader takes keyword and values from that item, stores what
// they describe and returns 1, or returns 0, which ends that section. Later sections use what
// earlier ones stored: Defaults looks up fonts, bitmaps and colours. Finally the sections that now
// live in lists are removed from the document.
struct TBuiltInDefine {
    const char* name;
    long id;
};
// The names that end in NONE share id 0, so a lookup by that id finds the first of them.
constexpr TBuiltInDefine kBuiltInDefines[] = {
    { "IDS_NONE", 0 },
    { "IDB_NONE", 0 },
    { "IDP_NONE", 0 },
    { "IDG_NONE", 0 },
    { "IDL_NONE", 0 },
    { "XCNTRL_CLOSE", 1002 },
};

struct TBuiltInColour {
    const char* name;
    uint8_t r, g, b;
};
// Each becomes an entry with a single colour, so it answers at index 0 and is too short to serve
// as a control scheme.
constexpr TBuiltInColour kBuiltInColours[] = {
    { "black", 1, 1, 1 },
    { "white", 255, 255, 255 },
    { "grey", 128, 128, 128 },
    { "red", 255, 0, 0 },
    { "green", 0, 255, 0 },
    { "blue", 0, 0, 255 },
};

// The section chunks whose content lives in the lists once loaded.
constexpr const char* kListSections[] = { "Defines", "Strings", "Values", "Palette", "Bitmaps", "Animations", "Colors" };

// Gives null without globals, without a screen or without an active display mode. The readers then
// skip the screen step and still load the item, so a script can be loaded before a mode is set.
CScreenBase* ActiveScreen()
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    return screen && screen->GetActiveMode() ? screen : nullptr;
}

// A picture file into a bitmap of its own.
std::unique_ptr<CBitmap> LoadPicture(const char* file)
{
    // The caller owns the result; when loading fails the half-made bitmap is released here and
    // null is returned.
    auto picture = std::make_unique<CBitmap>();
    if (!picture->Load(file, 0))
        return nullptr;
    return picture;
}

} // namespace

// Wraps a reason into the text that names section and item, for example: section "Strings", item
// "IDS_X": Unable to get id/string for "IDS_X". The item is the one under the cursor, so this must
// run before the cursor moves on.
long CResData::Fail(const char* section, const char* format, ...)
{
    char reason[kErrorTextSize];
    va_list args;
    va_start(args, format);
    // A reason longer than the buffer is cut, not overrun.
    std::vsnprintf(reason, sizeof(reason), format, args);
    va_end(args);
    return xErrorf("CResData::Load: section \"%s\", item \"%s\": %s", section, ItemName(), reason);
}

const char* CResData::ItemName()
{
    // Gives an empty string when there is no current item or it has no keyword, so the result can
    // be printed with %s.
    const char* keyword = ItemExists() ? GetKeyword() : nullptr;
    return keyword ? keyword : "";
}

long CResData::NameFits(const char* name, const char* tooBig)
{
    // A name of 31 characters fits, one of 32 does not. The name must not be null, since it is
    // measured at once.
    if (std::strlen(name) > static_cast<size_t>(kResNameMax))
        return xErrorf("%s : \"%s\"", tooBig, name);
    return 1;
}

long CResData::CheckPath(const char* path)
{
    // Readers must call this before they hand a script's path to any loader. A null path is
    // refused like a bad one.
    if (!path || !xIsRelativeBelow(path, static_cast<unsigned long>(std::strlen(path))))
        return xErrorf("The path \"%s\" is refused: scripts name files below the working folder only", path ? path : "");
    return 1;
}

long CResData::SetupResources()
{
    RestartMode(0);
    struct TSection {
        const char* name;
        long (CResData::*reader)();
    };
    // The order is a dependency order. Defaults comes last because it looks up fonts, bitmaps and
    // colour schemes by name, and Palette runs before Bitmaps and Animations, which are converted
    // for the active screen.
    const TSection sections[] = {
        { "Defines", &CResData::SetupDefines },
        { "Strings", &CResData::SetupStrings },
        { "Values", &CResData::SetupValues },
        { "Palette", &CResData::SetupPalette },
        { "Fonts", &CResData::LoadFonts },
        { "Bitmaps", &CResData::LoadBitmaps },
        { "Animations", &CResData::LoadAnimations },
        { "Colors", &CResData::SetupColors },
        { "Defaults", &CResData::SetupDefaults },
    };
    // A section stops at its first bad item with the reason recorded; the
    // other sections still load, so that one missing picture costs only
    // what follows it in its section, and what an earlier script loaded stays.
    for (const TSection& s : sections) {
        // The reader's result is dropped on purpose of the rule above: a failed section leaves its
        // error recorded, and the method still returns 1.
        m_section = s.name;
        (this->*s.reader)();
    }
    m_section = nullptr;
    DropSections();
    // Callers get the document back in restart mode 1, with the cursor at the first item of the
    // main chunk, wherever the last reader stopped.
    RestartMode(1);
    MainChunk();
    FirstItem();
    return 1;
}

void CResData::DropSections()
{
    RestartMode(1);
    // Fonts and Defaults are not in this list and so stay in the document, as do window
    // descriptions and "Data".
    for (const char* name : kListSections) {
        MainChunk();
        FirstItem();
        // The same name may occur several times, so the search repeats until it finds none; it
        // ends because each chunk found is killed.
        while (FindSubChunk(name))
            KillItem();
    }
}

long CResData::ForEachItem(const char* section, long (CResData::*reader)(), bool chunkItemsToo)
{
    // Starts from the main chunk each time, which also brings the cursor back when the section
    // before failed inside its chunk.
    MainChunk();
    // An empty document is no error, and neither is a section that does not occur: both give 1.
    if (!FirstItem())
        return 1;
    for (;;) {
        // Item type 2 is a chunk, and its string 0 is the section name, compared without regard to
        // case. Several chunks of one name are read one after the other in document order.
        if (ItemType() == 2 && GetString(0) && ::strcasecmp(GetString(0), section) == 0) {
            EnterChunk();
            for (bool more = FirstItem(); more; more = NextItem(0)) {
                // Comments are passed over, and so are nested chunks unless the section asks for
                // them; Bitmaps does, because its sheets are chunks. A reader that enters such a
                // chunk must leave it again, or NextItem would go on inside it.
                if (IsComment() || (ItemType() == 2 && !chunkItemsToo))
                    continue;
                if (!(this->*reader)()) {
                    // Copied first, because Fail records a new error that is built from this text.
                    // The return leaves the cursor inside the chunk and also gives up later chunks
                    // of the same name.
                    const std::string reason = glb ? glb->error.GetError(nullptr) : "";
                    return Fail(section, "%s", reason.c_str());
                }
            }
            ExitChunk();
        }
        if (!NextItem(0))
            return 1;
    }
}

// --- defines, strings, values -----------------------------------------------------------

long CResData::SetupDefines()
{
    // Added when the list is empty, so loading a second script does not repeat them, while a load
    // after Free brings them back.
    if (m_defines.empty())
        for (const TBuiltInDefine& d : kBuiltInDefines)
            m_defines.push_back({ d.id, d.name });
    return ForEachItem("Defines", &CResData::ReadDefine);
}

long CResData::ReadDefine()
{
    const char* name = GetKeyword();
    if (!NameFits(name, "Define name to big"))
        return 0;
    // Value 0 of the item is the id and the keyword is the name. Duplicates are not refused: a
    // later define with a known name is stored but the name lookup keeps finding the first.
    long id = 0;
    if (!GetLong(0, &id))
        return xErrorf("Unable to get define id for \"%s\"", name);
    m_defines.push_back({ id, name });
    return 1;
}

long CResData::SetupStrings()
{
    return ForEachItem("Strings", &CResData::ReadString);
}

long CResData::ReadString()
{
    const char* name = GetKeyword();
    if (!NameFits(name, "Define name to big"))
        return 0;
    long id = 0;
    // Value 0 is the id and value 1 the text. Both must be there before an entry is made, so the
    // list holds no half-read string.
    const char* text = GetString(1);
    if (!GetLong(0, &id) || !text)
        return xErrorf("Unable to get id/string for \"%s\"", name);
    m_strings.push_back({ id, name, text });
    return 1;
}

long CResData::SetupValues()
{
    return ForEachItem("Values", &CResData::ReadValue);
}

long CResData::ReadValue()
{
    const char* name = GetKeyword();
    if (!NameFits(name, "Define name to big"))
        return 0;
    long id = 0;
    long value = 0;
    if (!GetLong(0, &id) || !GetLong(1, &value))
        return xErrorf("Unable to get id/value for \"%s\"", name);
    // Keeps the low 32 bits as a signed number: where long has 64 bits, 4294967295 is stored as
    // -1.
    m_values.push_back({ id, name, static_cast<long>(static_cast<int32_t>(value)) });
    return 1;
}

// --- palette and fonts --------------------------------------------------------------------

long CResData::SetupPalette()
{
    return ForEachItem("Palette", &CResData::ReadPalette);
}

long CResData::ReadPalette()
{
    const char* file = GetString(0);
    if (!file)
        return xErrorf("Unable to get string for \"%s\"", GetKeyword());
    if (!CheckPath(file))
        return 0;
    std::unique_ptr<CBitmap> picture = LoadPicture(file);
    if (!picture)
        return 0;
    // A picture without a palette is accepted and changes nothing.
    CPalette* palette = picture->palette;
    if (palette) {
        // The palette is named after the file: its last name up to the first dot.
        std::string name(file);
        // For "art/ui.main.bmp" the cut at the slash leaves "ui.main.bmp" and the cut at the first
        // dot leaves "ui". Both kinds of slash count, and a name without a dot is kept whole.
        const size_t slash = name.find_last_of("/\\");
        if (slash != std::string::npos)
            name = name.substr(slash + 1);
        name = name.substr(0, name.find('.'));
        // The name must come from xAllocMem, because fileName is released with xFreeMem, as the
        // old name is just below.
        char* copy = static_cast<char*>(xAllocMem(static_cast<unsigned long>(name.size() + 1), __FILE__, __LINE__));
        if (!copy)
            return xErrorTxt_Func("CResData::SetupPalette: Allocation of memory for palette name failed.", nullptr, 0);
        std::memcpy(copy, name.c_str(), name.size() + 1);
        // The old name goes after the copy exists, so a failed allocation leaves the palette's
        // name as it was.
        if (palette->fileName)
            xFreeMem(palette->fileName, __FILE__, __LINE__);
        palette->fileName = copy;
        // With no active screen the palette is set nowhere, and the item still succeeds.
        if (CScreenBase* screen = ActiveScreen())
            screen->SetPalette(palette);
    }
    return 1;
}

long CResData::LoadFonts()
{
    return ForEachItem("Fonts", &CResData::ReadFont);
}

long CResData::ReadFont()
{
    const char* name = GetKeyword();
    if (!NameFits(name, "Bitmap define name to big"))
        return 0;
    const char* file = GetString(0);
    if (!file)
        return xErrorf("fname is invalid");
    if (!CheckPath(file))
        return 0;
    auto font = std::make_unique<CFont>();
    if (!font->Load(file, 0))
        return 0;
    // Listed after loading succeeded, so GetFont does not hand out an unloaded font. The list owns
    // the font through a pointer, so its address, which m_defaultFont may hold, survives growth of
    // the list.
    m_fonts.push_back({ name, std::move(font) });
    return 1;
}

// --- bitmaps and animations ---------------------------------------------------------------

long CResData::LoadBitmaps()
{
    return ForEachItem("Bitmaps", &CResData::ReadBitmap, true);
}

long CResData::ReadBitmap()
{
    // A plain item holds the file at value 0 and x, y, w, h at values 1 to 4. In a sheet the chunk
    // names the file, so the rectangle of a piece starts at value 0.
    if (ItemType() != 2) {
        const char* name = GetKeyword();
        if (!NameFits(name, "Bitmap define name to big"))
            return 0;
        const char* file = GetString(0);
        if (!file)
            return xErrorf("fname is invalid");
        if (std::strlen(file) > static_cast<size_t>(kResFileNameMax))
            return xErrorf("Bitmap filename to big : \"%s\"", file);
        long x = 0, y = 0, w = 0, h = 0;
        if (!GetLong(1, &x) || !GetLong(2, &y) || !GetLong(3, &w) || !GetLong(4, &h))
            return xErrorf("Failed to read in the x,y,w,h data fields for bitmap \"%s\"", name);
        // The path is checked in LoadBitmapA, before the file is opened; the sheet form below
        // loads its picture here and so has to check first.
        return LoadBitmapA(name, file, nullptr, x, y, w, h);
    }
    // A sheet: the chunk's name is the picture, its items the pieces.
    const char* file = GetString(0);
    if (!file)
        return xErrorf("fname is invalid");
    if (!CheckPath(file))
        return 0;
    // Loaded once and shared by all pieces; it is released when the reader returns, after each
    // piece has been copied out.
    std::unique_ptr<CBitmap> sheet = LoadPicture(file);
    if (!sheet)
        return xErrorf("Couldn't load bitmap");
    EnterChunk();
    long result = 1;
    // Stops at the first bad piece; the pieces before it stay in the list. Comments and chunks
    // nested in the sheet are skipped.
    for (bool more = FirstItem(); more && result; more = NextItem(0)) {
        if (IsComment() || ItemType() == 2)
            continue;
        const char* name = GetKeyword();
        long x = 0, y = 0, w = 0, h = 0;
        if (!NameFits(name, "Bitmap define name to big"))
            result = 0;
        else if (!GetLong(0, &x) || !GetLong(1, &y) || !GetLong(2, &w) || !GetLong(3, &h))
            result = xErrorf("Failed to read in the x,y,w,h data fields for bitmap");
        else
            result = LoadBitmapA(name, file, sheet.get(), x, y, w, h);
    }
    // Reached after a failed piece too, so that ForEachItem finds the cursor back at the level of
    // the section.
    ExitChunk();
    return result;
}

long CResData::LoadBitmapA(const char* name, const char* file, CBitmap* sheet, long x, long y, long w, long h)
{
    if (!CheckPath(file))
        return 0;
    auto entry = std::make_unique<TBitmapRes>();
    entry->name = name;
    entry->fileName = file;
    entry->bitmap = std::make_unique<CBitmap>();
    // Declared out here so that the temporary picture lives until the piece has been copied from
    // it.
    std::unique_ptr<CBitmap> loaded;
    CBitmap* picture = sheet;
    if (!picture) {
        // A width or height of -1 asks for the whole picture. For a plain item the file is then
        // loaded straight into the entry, picture stays null and the copying below is skipped.
        if (w == -1 || h == -1) {
            if (!entry->bitmap->Load(file, 0))
                return 0;
        } else {
            loaded = LoadPicture(file);
            if (!loaded)
                return 0;
            picture = loaded.get();
        }
    }
    // Applies to a sheet: one -1 is enough to take all of it and drop the given position. On a 64
    // x 32 sheet, (5, 5, -1, 20) becomes (0, 0, 64, 32).
    if (picture && (w == -1 || h == -1)) {
        w = picture->width;
        h = picture->height;
        x = 0;
        y = 0;
    }
    if (picture && !Copybitmap(picture, entry->bitmap.get(), x, y, w, h, name))
        return 0;
    if (CScreenBase* screen = ActiveScreen()) {
        // A failed conversion is recorded but does not cost the item: the bitmap is listed anyway
        // and the section goes on. ReadAnimation is stricter and gives up its item.
        if (!screen->MakeScreenBitmap(entry->bitmap.get(), 1))
            xErrorTxt_Func("Can't convert bitmap to screen mode", nullptr, 0);
    }
    // The single place where an entry joins the list; the failure returns above release the
    // unfinished one.
    m_bitmaps.push_back(std::move(entry));
    return 1;
}

long CResData::Copybitmap(CBitmap* picture, CBitmap* piece, long x, long y, long w, long h, const char* name)
{
    // The piece must lie within the picture; its size is bounded before
    // anything is allocated.
    if (w <= 0 || h <= 0 || w > kResMaxSide || h > kResMaxSide || x < 0 || y < 0
        || x + w > static_cast<long>(picture->width) || y + h > static_cast<long>(picture->height))
        return xErrorf("The piece (%ld, %ld, %ld, %ld) of bitmap \"%s\" lies outside its picture of %u x %u", x, y, w,
            h, name, picture->width, picture->height);
    // On a picture of 64 x 32, the piece (48, 0, 16, 32) ends exactly at 64 and gets here, while
    // (49, 0, 16, 32) would end at 65 and was refused.
    if (!piece->CreateRGB(w, h, 24, 8, 8, 8, 16, 8, 0, 1))
        return 0;
    piece->Blt(picture, x, y, 0, 0, w, h, 0, 1, 0);
    return 1;
}

long CResData::LoadAnimations()
{
    return ForEachItem("Animations", &CResData::ReadAnimation);
}

long CResData::ReadAnimation()
{
    const char* name = GetKeyword();
    if (!NameFits(name, "Bitmap define name to big"))
        return 0;
    const char* file = GetString(0);
    if (!file)
        return xErrorf("fname is invalid");
    // Indexed by the position of the value in the item: v[1] is the delay and v[8] the last flag.
    // v[0] stays 0, because value 0 is the file name. All eight numbers must be present.
    long v[9] = {};
    for (long i = 1; i <= 8; ++i)
        if (!GetLong(i, &v[i]))
            return xErrorf("Failed to read in the frame delay,x,y,w,h,col,row,transFlag data fields for animation "
                           "\"%s\"",
                name);
    if (!CheckPath(file))
        return 0;
    std::unique_ptr<CBitmap> picture = LoadPicture(file);
    if (!picture)
        return xErrorf("Failed to load temporary bitmap for anim\n");
    // With an active screen the picture has to take the screen's format before the animation is
    // made from it; if that fails, the item fails.
    if (CScreenBase* screen = ActiveScreen()) {
        if (!screen->MakeScreenFormat(picture.get(), 1))
            return xErrorf("Failed to make screen bitmap for anim\n");
    }
    // A bare pointer from here on: once it is in m_anims the list owns it, and Free gives it back
    // with xFreeCntrlAnim.
    TCntrlAnim* anim = xCreateCntrlAnim(picture.get(), v[4], v[5], v[6], v[7], 0, 1, v[8]);
    if (!anim)
        return xErrorf("Failed to create the \"%s\" animation", name);
    // The delay is no argument of the creating call, so it is set afterwards.
    anim->delay = static_cast<int32_t>(v[1]);
    m_anims.push_back({ name, anim });
    return 1;
}

// --- colours and defaults -----------------------------------------------------------------

long CResData::SetupColors()
{
    // Added to an empty list and ahead of the script's own colours, so a script's colours can
    // refer to them by name. The fourth channel is 0.
    if (m_colors.empty())
        for (const TBuiltInColour& c : kBuiltInColours)
            m_colors.push_back({ c.name, { TRGBA(c.r, c.g, c.b, 0) } });
    return ForEachItem("Colors", &CResData::ReadColors);
}

long CResData::ReadColors()
{
    const char* name = GetKeyword();
    if (!NameFits(name, "Color define name to big"))
        return 0;
    TColors entry { name, {} };
    // Each value is either four numbers or the name of a colour already listed, of which colour 0
    // is taken: "red" adds 255, 0, 0, 0. The entry itself is not listed yet, so it cannot refer to
    // itself. An item without values gives an empty entry, which GetCol passes over at any index.
    for (long i = 0; i < GetNumStrings(); ++i) {
        TRGBA colour(0, 0, 0, 0);
        if (!GetColor(i, &colour, 0))
            return xErrorf("The colour %ld of \"%s\" is not a colour", i, name);
        entry.colours.push_back(colour);
    }
    // Added whole or not at all: a bad colour returns before this and drops the ones read so far.
    // An entry of eight or more colours can later serve GetCntrlColor as a scheme.
    m_colors.push_back(std::move(entry));
    return 1;
}

// What a "Defaults" section asks for, read whole before any default changes:
// a broken section leaves the window manager as it was.
struct CResData::TStagedDefaults {
    // The flags say which defaults the script mentions; those left false keep their present
    // setting in the window manager.
    bool font = false, caret = false, check = false;
    CFont* fontValue = nullptr;
    CBitmap* caretValue = nullptr;
    CBitmap* checkValue = nullptr;
    // Close, drop, arrow up, arrow down.
    bool bitmapsSet[4] = {};
    // The first index is the kind, in the order of kBitmapKeys and of bitmapGroups in
    // SetupDefaults; the three orders must stay the same. The second is the slot within the group.
    CBitmap* bitmaps[4][4] = {};
    // Title bar, frame, button, static.
    bool schemesSet[4] = {};
    // Here too the first index follows kSchemeKeys and schemeGroups.
    TCntrlColor* schemes[4][4] = {};
};

long CResData::SetupDefaults()
{
    TStagedDefaults staged;
    // Points at a local object, so it is set just for the walk and cleared right after it.
    // ReadDefault depends on it.
    m_staged = &staged;
    // All "Defaults" chunks fill the same staged object: a key given twice keeps the later value,
    // and one bad item discards everything staged. Without such a section the result is 1 with no
    // flag set, and nothing changes.
    const long read = ForEachItem("Defaults", &CResData::ReadDefault);
    m_staged = nullptr;
    // The script remembers its own default font even when there is no window manager to tell.
    if (read && staged.font)
        m_defaultFont = staged.fontValue;
    CWinCtrl* manager = glb ? glb->winCtrl : nullptr;
    if (!read || !manager)
        return read;
    if (staged.font)
        manager->SetDefaultFont(staged.fontValue);
    if (staged.caret)
        manager->SetDefaultCaret(staged.caretValue);
    if (staged.check)
        manager->SetDefaultCheck(staged.checkValue);
    // The addresses of the manager's own arrays, so the loop below writes straight into its slots.
    CBitmap** bitmapGroups[4] = { manager->m_defaultClose, manager->m_defaultDrop, manager->m_defaultArrowUp,
        manager->m_defaultArrowDown };
    // A group is replaced as a whole; ReadDefault has made sure that all four of its bitmaps were
    // found.
    for (int k = 0; k < 4; ++k)
        if (staged.bitmapsSet[k])
            for (int i = 0; i < 4; ++i)
                bitmapGroups[k][i] = staged.bitmaps[k][i];
    TCntrlColor** schemeGroups[4] = { manager->m_defaultTitlebar, manager->m_defaultFrame, manager->m_defaultButton,
        manager->m_defaultStatic };
    for (int k = 0; k < 4; ++k)
        if (staged.schemesSet[k])
            for (int i = 0; i < 4; ++i)
                schemeGroups[k][i] = staged.schemes[k][i];
    // Needed after a change of caret, check mark or bitmap group; a script that sets just a font
    // or colour schemes does not cause it.
    if (staged.caret || staged.check || staged.bitmapsSet[0] || staged.bitmapsSet[1] || staged.bitmapsSet[2]
        || staged.bitmapsSet[3])
        manager->RemapDefaults();
    return 1;
}

long CResData::ReadDefault()
{
    static constexpr const char* kBitmapKeys[4] = { "Close", "Drop", "ArrowUp", "ArrowDown" };
    static constexpr const char* kBitmapErrors[4] = { "Unable to get the default close bitmaps",
        "Unable to get the default drop bitmaps", "Unable to get the default arrow up bitmaps",
        "Unable to get the default arrow down bitmaps" };
    static constexpr const char* kSchemeKeys[4] = { "Titlebar", "Frame", "Button", "Static" };
    // Valid while SetupDefaults runs the walk; m_staged is null at other times, so this reader
    // must not be used elsewhere.
    TStagedDefaults& staged = *m_staged;
    const char* key = GetKeyword();
    if (::strcasecmp(key, "Font") == 0) {
        staged.font = true;
        // The L picks the overload that takes an index: a plain 0 converts equally well to a null
        // name, and the call would be ambiguous.
        staged.fontValue = GetFont(0L);
        return staged.fontValue ? 1 : xErrorf("Unable to get the default font");
    }
    if (::strcasecmp(key, "Caret") == 0 || ::strcasecmp(key, "Check") == 0) {
        const bool caret = ::strcasecmp(key, "Caret") == 0;
        // Value 0 names a bitmap of the "Bitmaps" section, or one that an earlier load left in the
        // list.
        CBitmap* bitmap = GetBitmap(0);
        (caret ? staged.caret : staged.check) = true;
        (caret ? staged.caretValue : staged.checkValue) = bitmap;
        if (!bitmap)
            return xErrorf(caret ? "Unable to get the default caret bitmap" : "Unable to get the default check bitmap");
        return 1;
    }
    for (int k = 0; k < 4; ++k) {
        if (::strcasecmp(key, kBitmapKeys[k]) != 0)
            continue;
        staged.bitmapsSet[k] = true;
        // Values 0 to 3 must all name known bitmaps; an item with three names fails at the fourth.
        for (long i = 0; i < 4; ++i)
            if (!(staged.bitmaps[k][i] = GetBitmap(i)))
                return xErrorf("%s", kBitmapErrors[k]);
        return 1;
    }
    for (int k = 0; k < 4; ++k) {
        if (::strcasecmp(key, kSchemeKeys[k]) != 0)
            continue;
        staged.schemesSet[k] = true;
        // Each of the four values names a colour entry with at least eight colours. Repeating a
        // name is fine: GetCntrlColor then returns the same scheme for those slots.
        for (long i = 0; i < 4; ++i)
            if (!(staged.schemes[k][i] = GetCntrlColor(i)))
                return xErrorf("Unable to get the default %s color scheme nr %ld", kSchemeKeys[k], i);
        return 1;
    }
    // Other keywords are not the framework's.
    return 1;
}
