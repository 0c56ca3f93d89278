// Resource scripts: the file forms, the lookups, and the end of a script.
// The section readers: CResDataSections.cpp.
#include "corekit/gui/CResData.h"

#include <strings.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "corekit/CLzss.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CFile.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/base/CFont.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xDefaultFont.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xErrorf.h"

namespace {

// Turns a resource script, plain or packed, into a document with lookup lists, answers lookups in
// them and empties everything at the end. Load and Import pass the text to CKCBL::Import and then
// run SetupResources, which fills the lists that the lookups search from the front. Lookups that
// take an index first fetch a string from the document's current item, so the caller must have
// placed the cursor there, and then search by that name. Free takes down registered dialogs and
// clears the window manager's defaults before it releases the objects they point at.
constexpr char kTextMark[] = "; script";
constexpr long kTextMarkLength = 8;
// Four bytes of mark and two lengths of four bytes each; the packed data begins right after them.
constexpr long kPresHeader = 12;

// Puts the number together byte by byte, so the result depends neither on the machine's byte order
// nor on the alignment of p: the bytes 10 27 00 00 (hex) give 0x2710, which is 10000.
uint32_t LittleEndian32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16
        | static_cast<uint32_t>(p[3]) << 24;
}

// A null b matches nothing, so a lookup whose item has no such string falls through to its
// not-found path.
bool SameName(const std::string& a, const char* b)
{
    return b && ::strcasecmp(a.c_str(), b) == 0;
}

// The key names as a flag table.
const TResData* KeyNameTable()
{
    // Filled on the first call and kept for the rest of the program, so the returned pointer stays
    // valid.
    static TResData table[kKeyNameCount];
    static bool made = false;
    if (!made) {
        for (int i = 0; i < kKeyNameCount; ++i)
            table[i] = { kKeyNames[i].name, kKeyNames[i].code };
        made = true;
    }
    return table;
}

} // namespace

CResData::CResData() = default;

CResData::~CResData()
{
    // The lists alone would not do: m_anims holds bare pointers that need xFreeCntrlAnim, and
    // dialogs and default slots must let go while the objects still exist.
    Free();
}

// --- loading ----------------------------------------------------------------------------

long CResData::Load(const char* path)
{
    // Failures before CKCBL::Import leave what the object already holds untouched; a failed import
    // empties it, earlier scripts included.
    CFile file;
    if (!path || !file.Open(path, kFileRead))
        return xErrorTxt_Func("CResData::Load: Res file do not exist.", nullptr, 0);
    uint32_t size = 0;
    if (!file.GetSize(&size))
        return xErrorTxt_Func("CResData::Load: Unable to get res filesize.", nullptr, 0);
    // Checked before the buffer is allocated, so the file's size cannot ask for more than 64 MiB
    // and one byte.
    if (size > kResMaxTextBytes)
        return xErrorf("CResData::Load: The res file is larger than %lu bytes.", kResMaxTextBytes);
    // The extra byte becomes a terminating zero below, since the text form is passed on as a C
    // string.
    std::vector<uint8_t> bytes(size + 1ul);
    if (size > 0 && !file.Read(bytes.data(), size)) {
        const bool text = size > static_cast<uint32_t>(kTextMarkLength);
        return xErrorTxt_Func(text ? "CResData::Load: (ASCII RES) Unable to read header."
                                   : "CResData::Load: (PRES RES) Unable to read header.",
            nullptr, 0);
    }
    file.Close();
    bytes[size] = 0;

    // The file must be longer than the mark: one of exactly 8 bytes falls through to the last
    // error.
    if (size > static_cast<uint32_t>(kTextMarkLength)
        && ::strncasecmp(reinterpret_cast<const char*>(bytes.data()), kTextMark, kTextMarkLength) == 0) {
        if (!CKCBL::Import(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(size))) {
            Free();
            return xErrorTxt_Func("CResData::Load: (ASCII RES) Unable to load kcbl packet data.", nullptr, 0);
        }
        return SetupResources();
    }
    // Needs at least 13 bytes, so there is at least one packed byte behind the header.
    if (size >= kPresHeader + 1 && std::memcmp(bytes.data(), "PRES", 4) == 0) {
        const uint32_t packed = LittleEndian32(bytes.data() + 4);
        const uint32_t unpacked = LittleEndian32(bytes.data() + 8);
        // A file of 1012 bytes must announce exactly 1000 packed bytes; a cut or extended file
        // fails here, before anything is unpacked.
        if (packed != size - kPresHeader)
            return xErrorTxt_Func(
                "CResData::Load: (PRES RES) Unable to read file, the packed filesize is not correct.", nullptr, 0);
        // An LZSS stream makes at most 8 bytes of every packed byte: a
        // larger announced text is no script of this file.
        if (unpacked == 0 || unpacked > kResMaxTextBytes || unpacked > 8ull * packed)
            return xErrorf("CResData::Load: (PRES RES) The unpacked size %lu is not possible for %lu packed bytes.",
                static_cast<unsigned long>(unpacked), static_cast<unsigned long>(packed));
        std::vector<char> text;
        try {
            // A failed allocation becomes an ordinary load error instead of an exception for the
            // caller.
            text.assign(unpacked + 1ul, 0);
        } catch (const std::bad_alloc&) {
            return xErrorTxt_Func("CResData::Load: (PRES RES) Unable to allocate memory (unpacked data).", nullptr, 0);
        }
        CLzss lzss;
        // Goes in as the announced size, which the buffer was made for, and must come back the
        // same: a shorter result is refused too.
        unsigned long length = unpacked;
        if (!lzss.ExpandBuffer(reinterpret_cast<const char*>(bytes.data()) + kPresHeader, packed, text.data(), &length)
            || length != unpacked)
            return xErrorTxt_Func("CResData::Load: (PRES RES) Unable to unpack data.", nullptr, 0);
        text[unpacked] = 0;
        if (!CKCBL::Import(text.data(), static_cast<long>(unpacked))) {
            Free();
            return xErrorTxt_Func("CResData::Load: (PRES RES) Unable to import kcbl packet data.", nullptr, 0);
        }
        return SetupResources();
    }
    return xErrorTxt_Func("CResData::Load: The file specified is not a valid res file.", nullptr, 0);
}

long CResData::Import(char* text)
{
    // A null text counts as a failed import and empties the object as well.
    if (!text || !CKCBL::Import(text, 0)) {
        Free();
        return 0;
    }
    return SetupResources();
}

long CResData::Free()
{
    // Dialogs built from the script point at its objects: they go first.
    const std::vector<CDialog*> users = m_users;
    // The loop walks a copy of m_users, because a dialog that calls RemoveUser while it is
    // destroyed would otherwise change the list under the loop.
    for (CDialog* dialog : users)
        dialog->Destroy();
    m_users.clear();
    // Must run before the lists are cleared: it recognises this script's objects by the addresses
    // still held in them.
    ForgetDefaults();
    CKCBL::Free();
    m_defines.clear();
    m_strings.clear();
    m_bitmaps.clear();
    // The entries hold bare pointers, so clearing the vector would not release the animations.
    for (TAnimRes& a : m_anims)
        xFreeCntrlAnim(a.anim);
    m_anims.clear();
    m_values.clear();
    m_colors.clear();
    m_schemes.clear();
    m_fonts.clear();
    m_defaultFont = nullptr;
    return 1;
}

void CResData::ForgetDefaults()
{
    // Without globals or a window manager there are no default slots to clear.
    CWinCtrl* manager = glb ? glb->winCtrl : nullptr;
    if (!manager)
        return;
    for (const TFontRes& f : m_fonts)
        xForgetDefaultFont(manager, f.font.get());
    // Compares addresses, so defaults that came from elsewhere, such as another script, stay in
    // place.
    auto mine = [&](CBitmap* b) {
        for (const auto& entry : m_bitmaps)
            if (entry->bitmap.get() == b)
                return true;
        return false;
    };
    if (mine(manager->m_defaultCaret))
        manager->m_defaultCaret = nullptr;
    if (mine(manager->m_defaultCheck))
        manager->m_defaultCheck = nullptr;
    // Each of the sixteen slots is judged by itself, since one group may mix bitmaps of several
    // owners.
    for (CBitmap** group : { manager->m_defaultClose, manager->m_defaultDrop, manager->m_defaultArrowUp,
             manager->m_defaultArrowDown })
        for (int i = 0; i < 4; ++i)
            if (mine(group[i]))
                group[i] = nullptr;
    for (const auto& s : m_schemes)
        manager->ForgetScheme(&s->scheme);
}

void CResData::AddUser(CDialog* dialog)
{
    // A dialog is listed once however often it registers, so Free destroys it once.
    for (CDialog* d : m_users)
        if (d == dialog)
            return;
    m_users.push_back(dialog);
}

void CResData::RemoveUser(CDialog* dialog)
{
    // Does nothing for a dialog that is not listed.
    std::erase(m_users, dialog);
}

// --- lookups ----------------------------------------------------------------------------

long CResData::EnterDataChunk()
{
    // The search starts at the main chunk wherever the cursor stood. After a success the cursor
    // stays inside the chunk until ExitDataChunk; after a 0 from the search no chunk was entered
    // and none has to be left.
    MainChunk();
    RestartMode(1);
    if (!FindSubChunk("Data"))
        return 0;
    return EnterChunk();
}

long CResData::ExitDataChunk()
{
    return ExitChunk();
}

char* CResData::GetResString(long id)
{
    // Returns the list entry's own text, not a copy; no error is recorded for an unknown id.
    for (TString& s : m_strings)
        if (s.id == id)
            return s.text.data();
    return nullptr;
}

char* CResData::GetResString(long id, char* fallback)
{
    char* text = GetResString(id);
    return text ? text : fallback;
}

char* CResData::GetResString(const char* name, char* fallback)
{
    // Uses an exact comparison, unlike SameName; a null name yields the fallback.
    for (TString& s : m_strings)
        if (name && s.name == name)
            return s.text.data();
    return fallback;
}

long CResData::GetResValue(long id)
{
    for (const TValue& v : m_values)
        if (v.id == id)
            return v.value;
    // A missing id and a stored 0 look alike in the result; the recorded error tells them apart.
    return xErrorTxt_Func("No value associated with this is", nullptr, 0);
}

char* CResData::GetResName(long id)
{
    // Several names may share an id and the first one wins: id 0 gives "IDS_NONE", the first of
    // the built-in defines.
    for (TDefine& d : m_defines)
        if (d.id == id)
            return d.name.data();
    return nullptr;
}

long CResData::GetResId(const char* name, long* id)
{
    for (const TDefine& d : m_defines) {
        if (SameName(d.name, name)) {
            // The id may be null when the caller just wants to know whether the name exists.
            if (id)
                *id = d.id;
            return 1;
        }
    }
    return 0;
}

CBitmap* CResData::GetBm(const char* name)
{
    // Bitmaps are held through pointers, so a returned address stays good while the list grows.
    for (const auto& b : m_bitmaps)
        if (SameName(b->name, name))
            return b->bitmap.get();
    xErrorf("Unable to find the \"%s\" bitmap in the res file", name ? name : "");
    return nullptr;
}

CBitmap* CResData::GetBitmap(long index)
{
    // An item without a string at that index gives null without the not-found error of GetBm.
    const char* name = GetString(index);
    return name ? GetBm(name) : nullptr;
}

CFont* CResData::GetFont(const char* name)
{
    for (const TFontRes& f : m_fonts)
        if (SameName(f.name, name))
            return f.font.get();
    xErrorf("The \"%s\" font hasn't been preloaded in the res file", name ? name : "");
    return nullptr;
}

CFont* CResData::GetFont(long index)
{
    const char* name = GetString(index);
    return name ? GetFont(name) : nullptr;
}

TCntrlAnim* CResData::GetAnim(long index)
{
    const char* name = GetString(index);
    // A missing string needs no check of its own: it matches no entry and ends in the error with
    // an empty name.
    for (const TAnimRes& a : m_anims)
        if (SameName(a.name, name))
            return a.anim;
    xErrorf("Unable to find the \"%s\" anim in the res file", name ? name : "");
    return nullptr;
}

long CResData::GetData(const TResData* table, long count, const char* text, long* bits)
{
    long result = 0;
    // Cleared first, so that the caller reads 0 after any failure, even when some words before the
    // bad one were known.
    if (bits)
        *bits = 0;
    if (!text)
        return 0;
    // Looks at the first character alone, so "0" and "0x10" both succeed with no bits set.
    if (text[0] == '0')
        return 1;
    const char* p = text;
    // Takes one word per round and joins the values with OR. With a table of A = 1 and B = 4, "a |
    // B" first gives 1 and then 1 | 4 = 5.
    while (*p) {
        while (*p == ' ' || *p == '\t' || *p == '|')
            ++p;
        const char* start = p;
        while (*p && *p != ' ' && *p != '\t' && *p != '|')
            ++p;
        const size_t length = static_cast<size_t>(p - start);
        // Trailing separators leave an empty word, which ends the text instead of counting as
        // unknown.
        if (length == 0)
            break;
        bool known = false;
        for (long i = 0; i < count && !known; ++i) {
            // The word is not terminated, so strncasecmp alone would let it match any longer name
            // that begins with it; equal lengths rule that out.
            if (std::strlen(table[i].name) == length && ::strncasecmp(table[i].name, start, length) == 0) {
                result |= table[i].value;
                known = true;
            }
        }
        if (!known)
            return xErrorTxt_Func("Unknown flag", nullptr, 0);
    }
    if (bits)
        *bits = result;
    return 1;
}

long CResData::GetResFlags(long index, long* flags)
{
    return GetData(kGuiFlagNames, kGuiFlagNameCount, GetString(index), flags);
}

long CResData::GetHotkey(long index, short* key)
{
    long bits = 0;
    // On failure the caller's key stays as it was. Names joined by '|' are combined into one code,
    // of which the low 16 bits are kept.
    if (!GetData(KeyNameTable(), kKeyNameCount, GetString(index), &bits))
        return 0;
    if (key)
        *key = static_cast<short>(bits & 0xFFFF);
    return 1;
}

long CResData::GetColor(long index, TRGBA* colour, long colourIndex)
{
    const char* text = GetString(index);
    if (!text)
        return 0;
    while (*text == ' ' || *text == ',' || *text == '\t')
        ++text;
    if (!*text)
        return 0;
    // A text that does not start with a digit is a colour name, and colourIndex picks one of its
    // colours; the numeric form ignores colourIndex. The cast keeps isdigit defined for characters
    // with a negative value.
    if (!std::isdigit(static_cast<unsigned char>(*text)))
        return GetCol(text, colour, colourIndex);
    long channel[4] = {};
    // All four channels are required: "255, 128 0,16" gives 255, 128, 0 and 16, while "10,20,30"
    // fails at the fourth. Text after the fourth number is not looked at.
    for (long i = 0; i < 4; ++i) {
        while (*text == ' ' || *text == ',' || *text == '\t')
            ++text;
        if (!std::isdigit(static_cast<unsigned char>(*text)))
            return 0;
        long value = 0;
        while (std::isdigit(static_cast<unsigned char>(*text))) {
            value = value * 10 + (*text - '0');
            // Tested after each digit, so a long run of digits cannot overflow: "1234" passes with
            // 123 and stops at 1234.
            if (value > 255)
                return 0;
            ++text;
        }
        channel[i] = value;
    }
    // Written once all four channels are read, so a bad text leaves the caller's colour unchanged.
    if (colour)
        colour->Set(static_cast<uint8_t>(channel[0]), static_cast<uint8_t>(channel[1]), static_cast<uint8_t>(channel[2]),
            static_cast<uint8_t>(channel[3]));
    return 1;
}

long CResData::GetCol(const char* name, TRGBA* colour, long colourIndex)
{
    for (const TColors& c : m_colors) {
        // The index is part of the match: an entry with too few colours is passed over, and a
        // later one of the same name may still answer.
        if (SameName(c.name, name) && colourIndex >= 0 && static_cast<long>(c.colours.size()) > colourIndex) {
            if (colour)
                *colour = c.colours[static_cast<size_t>(colourIndex)];
            return 1;
        }
    }
    return xErrorf("Unable to find the specified color (\"%s\")", name ? name : "");
}

TCntrlColor* CResData::GetCntrlColor(long index)
{
    const char* name = GetString(index);
    if (!name)
        return nullptr;
    // A scheme is built on first request and then shared: asking for the name again returns the
    // same address.
    for (const auto& s : m_schemes)
        if (SameName(s->name, name))
            return &s->scheme;
    for (const TColors& c : m_colors) {
        // A control scheme needs eight colours; the first eight count and further ones are
        // ignored.
        if (!SameName(c.name, name) || c.colours.size() < 8)
            continue;
        auto scheme = std::make_unique<TScheme>();
        scheme->name = c.name;
        TRGBA k[8];
        for (int i = 0; i < 8; ++i)
            k[i] = c.colours[static_cast<size_t>(i)];
        // The window manager fills the scheme when there is one; otherwise the eight colours are
        // stored as they are.
        if (glb && glb->winCtrl)
            glb->winCtrl->SetupColors(&scheme->scheme, &k[0], &k[1], &k[2], &k[3], &k[4], &k[5], &k[6], &k[7]);
        else
            for (int i = 0; i < 8; ++i)
                scheme->scheme.color[i] = k[i];
        // Moving the entry into the list moves its pointer, not the scheme, so the address handed
        // out stays valid as the list grows.
        m_schemes.push_back(std::move(scheme));
        return &m_schemes.back()->scheme;
    }
    return nullptr;
}
