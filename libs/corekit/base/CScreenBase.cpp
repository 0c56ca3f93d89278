// The screen base: construction, modes, layers, clipping, activation,
// palettes and the grey picture behind modal dialogs.
#include "corekit/base/CScreenBase.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/base/xScreenGui.h"
#include "corekit/base/xScreenPixel.h"

// The loop writes only the alpha of each entry; the colours are those the CPalette constructor
// left. The screen palette starts as a copy of this ramp, so indexed layers have a palette to be
// created with before SetPalette has run.
CScreenBase::CScreenBase()
{
    // A grey ramp that is opaque everywhere: the alpha buffer's brightness
    // is the index itself.
    for (int i = 0; i < 256; ++i)
        m_alphaPalette.entries[i].a = 255;
    m_alphaPalette.firstIndex = 0;
    m_alphaPalette.lastIndex = 255;
    m_screenPalette.Clone(&m_alphaPalette);
}

// The derived part is already destroyed here, so the virtual setters called below resolve to this
// class's versions. Switching a layer off needs no video mode. The active mode is freed apart from
// the list because it is a separate copy, not one of the list's records.
CScreenBase::~CScreenBase()
{
    SetPersistent(0);
    SetBackground(0);
    SetAlphaBuffer(0);
    if (m_mode) {
        xFreeMem(m_mode, __FILE__, __LINE__);
        m_mode = nullptr;
    }
    m_modes.KillAllData();
}

// Unlike the destructor this leaves a usable object: pointers are nulled and counts zeroed, so a
// new mode can be set afterwards. Pointers obtained earlier from GetActiveMode, ModeGet or the
// layer locks are dangling after this call.
void CScreenBase::CleanUp()
{
    if (m_mode) {
        xFreeMem(m_mode, __FILE__, __LINE__);
        m_mode = nullptr;
    }
    SetPersistent(0);
    SetBackground(0);
    SetAlphaBuffer(0);
    m_page = 0;
    for (int p = 0; p < kScreenPages; ++p) {
        m_clearCount[p] = 0;
        m_persistentCount[p] = 0;
    }
    m_clipDepth = 0;
    m_modes.KillAllData();
}

// --- modes ------------------------------------------------------------------------

long CScreenBase::InitModeRez(long width, long height, long depth, long kind)
{
    for (m_modes.First(); m_modes.Exists(); m_modes.Next()) {
        const auto* mode = static_cast<const SVmode*>(m_modes.Get());
        if (mode->width != width || mode->height != height || mode->depth != depth)
            continue;
        if (kind != -1 && mode->windowKind != kind)
            continue;
        // InitMode takes no argument: it sets the mode at the list's current position, which is
        // why the loop must stop on the match without moving on. The first match decides; if
        // InitMode fails, later matching records are not tried.
        long result = InitMode();
        // This has an effect only in an indexed mode; for other modes SetPalette returns at once.
        // Its result does not change what the caller gets.
        if (result)
            SetPalette(&m_alphaPalette);
        return result;
    }
    return 0;
}

// Works through the list position like InitModeRez, but leaves the screen palette as it is. The
// wanted record is only compared, so it need not come from the list.
long CScreenBase::InitModeMode(SVmode* wanted)
{
    if (!wanted)
        return 0;
    for (m_modes.First(); m_modes.Exists(); m_modes.Next()) {
        const auto* mode = static_cast<const SVmode*>(m_modes.Get());
        if (mode->width == wanted->width && mode->height == wanted->height && mode->depth == wanted->depth)
            return InitMode();
    }
    return 0;
}

SVmode* CScreenBase::GetActiveMode()
{
    return m_mode;
}

// The four Mode methods move or read the one position of m_modes that InitMode also uses. Walking
// the list therefore changes which mode a following InitMode sets, and InitModeRez or InitModeMode
// called inside such a walk moves the walk.
long CScreenBase::ModeFirst()
{
    return m_modes.First();
}

long CScreenBase::ModeExists()
{
    return m_modes.Exists();
}

long CScreenBase::ModeNext()
{
    return m_modes.Next();
}

SVmode* CScreenBase::ModeGet()
{
    return static_cast<SVmode*>(m_modes.Get());
}

long CScreenBase::ModeAvailable()
{
    return 1;
}

long CScreenBase::IsFullScreen()
{
    return m_mode && m_mode->windowKind == kModeFullScreen ? 1 : 0;
}

long CScreenBase::MakeScreenFormat(CBitmap* bitmap, long flags)
{
    if (!bitmap || !m_mode)
        return xErrorTxt_Func("CScreenBase::MakeScreenFormat: No bitmap or no video mode", nullptr, 0);
    // An indexed mode needs the pixels matched to the current screen palette, so a bitmap
    // converted before a SetPalette call still holds indexes for the old colours. Other modes need
    // just the channel widths and shifts.
    if (m_mode->indexed)
        return bitmap->ConvertIndex(-1, -1, 8, &m_screenPalette, flags) ? 1 : 0;
    return bitmap->ConvertRGB(-1, -1, m_mode->depth, m_mode->redBits, m_mode->greenBits, m_mode->blueBits,
               m_mode->redShift, m_mode->greenShift, m_mode->blueShift, flags)
        ? 1
        : 0;
}

// --- activation -------------------------------------------------------------------

long CScreenBase::MakeScreenTexture(CBitmap* /*bitmap*/, long /*flags*/)
{
    return 0;
}

long CScreenBase::Activate()
{
    m_active = 1;
    long w = m_mode ? m_mode->width : 0;
    long h = m_mode ? m_mode->height : 0;
    // In persistent mode the whole screen goes on the persistent list, otherwise on the ordinary
    // clear list. Edges are inclusive: a 640 x 480 mode gives 0, 0, 639, 479.
    if (m_persistentMode)
        AddClearAreaPersistent(0, 0, w - 1, h - 1);
    else
        AddClearArea(0, 0, w - 1, h - 1);
    return 1;
}

long CScreenBase::DeActivate()
{
    m_active = 0;
    return 1;
}

long CScreenBase::GetActive()
{
    return m_active;
}

// --- layers -----------------------------------------------------------------------

long CScreenBase::SetLayer(CBitmap*& layer, long on, long indexed8, const char* who)
{
    // Any value other than 1 means off, and deleting a null layer is harmless, so switching off
    // twice works.
    if (on != 1) {
        delete layer;
        layer = nullptr;
        return 1;
    }
    // An existing layer is kept without comparing its size or format to the mode. After a mode
    // change it must be switched off and on again to get the new dimensions.
    if (layer)
        return 1;
    if (!m_mode) {
        glb->error.SetErrorf("%s: No video mode set", who);
        return 0;
    }
    CBitmap* made = XNEW((std::nothrow)CBitmap());
    if (!made)
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    long ok;
    // The alpha buffer is 8 bits in every mode; the other layers copy the mode's own format, so
    // they can be exchanged with the screen buffer without conversion.
    if (indexed8)
        ok = made->CreateIndex(m_mode->width, m_mode->height, 8, &m_screenPalette, 0);
    else if (m_mode->indexed)
        ok = made->CreateIndex(m_mode->width, m_mode->height, m_mode->depth, &m_screenPalette, 0);
    else
        ok = made->CreateRGB(m_mode->width, m_mode->height, m_mode->depth, m_mode->redBits, m_mode->greenBits,
            m_mode->blueBits, m_mode->redShift, m_mode->greenShift, m_mode->blueShift, 0);
    if (!ok) {
        delete made;
        return 0;
    }
    // The member is assigned only after creation succeeded, so a failure leaves it null and never
    // pointing at a half-made bitmap.
    layer = made;
    return 1;
}

long CScreenBase::SetPersistent(long on)
{
    // The mode is cleared before the layer is deleted, keeping the rule that mode 1 implies an
    // existing layer. The background and alpha setters do the same.
    if (on != 1)
        m_persistentMode = 0;
    return SetLayer(m_persistent, on, 0, "CScreenBase::SetPersistent");
}

long CScreenBase::SetPersistentMode(long mode)
{
    m_persistentMode = static_cast<int32_t>(mode);
    // Mode 1 creates the layer on demand and falls back to 0 if that fails. Mode 0 keeps the layer
    // and its pixels, so the mode can be switched back on without redrawing; SetPersistent(0) is
    // what frees the memory.
    if (mode == 1 && !m_persistent && !SetPersistent(1)) {
        m_persistentMode = 0;
        return 0;
    }
    return 1;
}

long CScreenBase::SetBackground(long on)
{
    if (on != 1)
        m_backgroundMode = 0;
    return SetLayer(m_background, on, 0, "CScreenBase::SetBackground");
}

long CScreenBase::SetBackgroundMode(long mode)
{
    m_backgroundMode = static_cast<int32_t>(mode);
    if (mode == 1 && !m_background && !SetBackground(1)) {
        m_backgroundMode = 0;
        return 0;
    }
    return 1;
}

long CScreenBase::SetAlphaBuffer(long on)
{
    if (on != 1)
        m_alphaMode = 0;
    return SetLayer(m_alpha, on, 1, "CScreenBase::SetAlphaBuffer");
}

long CScreenBase::SetAlphaBufferMode(long mode)
{
    m_alphaMode = static_cast<int32_t>(mode);
    if (mode == 1 && !m_alpha && !SetAlphaBuffer(1)) {
        m_alphaMode = 0;
        return 0;
    }
    return 1;
}

long CScreenBase::SetPersistentToBackground()
{
    if (m_persistentMode != 1 || m_backgroundMode != 1 || !m_persistent || !m_background)
        return 0;
    // The whole layer: both layers have the mode's size.
    m_background->Blt(m_persistent, 0, 0, 0, 0, -1, -1, 0, 0, 0);
    return 1;
}

long CScreenBase::UpdateFromBackgroundToPersistent(long /*a*/, long /*b*/, long /*c*/, long /*d*/)
{
    if (m_persistentMode != 1 || m_backgroundMode != 1 || !m_persistent || !m_background)
        return 0;
    m_persistent->Blt(m_background, 0, 0, 0, 0, -1, -1, 0, 0, 0);
    AddClearAreaPersistent(
        0, 0, static_cast<long>(m_persistent->width) - 1, static_cast<long>(m_persistent->height) - 1);
    return 1;
}

CBitmap* CScreenBase::LockPersistentBitmap(long /*a*/, long /*b*/, long /*c*/, long /*d*/)
{
    return m_persistent;
}

long CScreenBase::UnlockPersistentBitmap()
{
    return 1;
}

CBitmap* CScreenBase::LockBackgroundBitmap(long /*a*/, long /*b*/, long /*c*/, long /*d*/)
{
    return m_background;
}

long CScreenBase::UnlockBackgroundBitmap()
{
    return 1;
}

long CScreenBase::CachePersistentBitmap()
{
    if (!m_persistent)
        return 0;
    return MakeScreenBitmap(m_persistent, 1);
}

long CScreenBase::ClearAlpha(signed char /*value*/, long /*a*/, long /*b*/, long /*c*/, long /*d*/)
{
    return 1;
}

// --- clipping ---------------------------------------------------------------------

long CScreenBase::SetClip(long left, long top, long right, long bottom)
{
    // Starting from the full screen drops any earlier clip, so this can widen the area where
    // SetSubClip can only narrow it. At 640 x 480, SetClip(-10, 20, 100, 700) gives 0, 20, 100,
    // 479.
    long w = m_mode ? m_mode->width : 0;
    long h = m_mode ? m_mode->height : 0;
    m_clip.Set(0, 0, w - 1, h - 1);
    return SetSubClip(left, top, right, bottom);
}

long CScreenBase::SetSubClip(long left, long top, long right, long bottom)
{
    CRect current = m_clip;
    CRect wanted(left, top, right, bottom);
    CRect meet;
    // The result is built in a third rectangle and copied over m_clip only when the two overlap;
    // otherwise all four edges become 0. To get the wider clip back, callers bracket this with
    // PushClip and PopClip.
    if (meet.Intersect(&current, &wanted))
        m_clip = meet;
    else
        m_clip.Set(0, 0, 0, 0);
    return 1;
}

long CScreenBase::PushClip()
{
    // With 32 entries saved, nothing is stored and 0 is returned. A caller that pops regardless
    // would then take the rectangle of an outer level, so the result decides whether to pop.
    if (m_clipDepth >= kClipStackSize)
        return 0;
    m_clipStack[m_clipDepth++] = m_clip;
    return 1;
}

long CScreenBase::PopClip()
{
    if (m_clipDepth <= 0)
        return 0;
    m_clip = m_clipStack[--m_clipDepth];
    return 1;
}

// --- palettes, position -----------------------------------------------------------

long CScreenBase::SetPalette(CPalette* palette)
{
    if (!palette || !m_mode || !m_mode->indexed)
        return 1;
    // The colours are copied, so the caller keeps its palette. The lookup table is discarded and
    // the defaults are remapped only once the new colours are in place; a failed copy leaves both
    // untouched.
    if (!m_screenPalette.Clone(palette))
        return 0;
    if (glb->paletteLookup15) {
        xFreeMem(glb->paletteLookup15, __FILE__, __LINE__);
        glb->paletteLookup15 = nullptr;
    }
    xScreenRemapDefaults();
    return 1;
}

CPalette* CScreenBase::GetPalette()
{
    return &m_screenPalette;
}

long CScreenBase::GetScreenPos(long* x, long* y, long* width, long* height)
{
    if (x)
        *x = 0;
    if (y)
        *y = 0;
    if (width)
        *width = m_mode ? m_mode->width : 0;
    if (height)
        *height = m_mode ? m_mode->height : 0;
    return 1;
}

long CScreenBase::SetScreenPos(long /*x*/, long /*y*/)
{
    return 1;
}

long CScreenBase::SetScreenSize(long /*width*/, long /*height*/)
{
    return 1;
}

long CScreenBase::SetSystemPalette()
{
    return 1;
}

// --- grey picture -----------------------------------------------------------------

long CScreenBase::SetScreenToPersistentGrey()
{
    // Only a flag is set, so several requests before the next draw broadcast produce one copy.
    m_greyRequest = 1;
    return 1;
}

void CScreenBase::ServeDrawBroadcast(unsigned long type)
{
    // Broadcasts of other types leave the request pending. It is cleared after one attempt, even
    // if the screen could not be locked or no layer matched.
    if (type == 2 && m_greyRequest) {
        ScreenToPersistentGray();
        m_greyRequest = 0;
    }
}

long CScreenBase::ScreenToPersistentGray()
{
    if (!m_mode)
        return 1;
    // From here on each path must reach ReleaseScreenBuffer; the two early returns come before a
    // lock is held.
    uint8_t* screen = LockScreenBuffer();
    if (!screen)
        return 1;
    const long w = m_mode->width;
    const long h = m_mode->height;
    AddClearArea(0, 0, w, h);
    CBitmap* layer = m_persistent;
    // The layer has the mode's format; one of another size (the mode changed
    // under it) gets the part both share.
    if (layer && layer->data && layer->depth == m_mode->depth) {
        const long rows = std::min<long>(h, layer->height);
        const long cols = std::min<long>(w, layer->width);
        const TRGBA blackColour(0, 0, 0);
        const auto black = static_cast<uint8_t>(m_screenPalette.FindMatch(&blackColour));
        for (long y = 0; y < rows; ++y) {
            const uint8_t* s = screen + y * m_mode->pitch;
            uint8_t* d = layer->data + y * layer->pitch;
            switch (m_mode->depth) {
            case 8:
                for (long x = 0; x < cols; ++x)
                    d[x] = ((x + y) & 1) ? black : s[x];
                break;
            case 16:
                for (long x = 0; x < cols; ++x) {
                    const uint32_t v = screenpx::Load16(s + 2 * x);
                    // Brings a channel to 5 bits whatever its width, so that a 6-bit green weighs
                    // the same as a 5-bit red.
                    auto top5 = [v](long bits, long shift) {
                        uint32_t c = (v >> shift) & ((1u << bits) - 1);
                        return bits >= 5 ? c >> (bits - 5) : c << (5 - bits);
                    };
                    // Dividing the sum of three channels by 6 gives half their average. White in a
                    // 5-6-5 layout is 31 + 31 + 31 = 93, so g is 15.
                    const uint32_t g
                        = (top5(m_mode->redBits, m_mode->redShift) + top5(m_mode->greenBits, m_mode->greenShift)
                              + top5(m_mode->blueBits, m_mode->blueShift))
                        / 6;
                    // The reverse of top5, using the layer's own layout: 15 goes into a 5-bit
                    // channel unchanged and into a 6-bit one as 30.
                    auto place = [g](long bits, long shift) {
                        return (bits >= 5 ? g << (bits - 5) : g >> (5 - bits)) << shift;
                    };
                    screenpx::Store16(d + 2 * x,
                        static_cast<uint16_t>(place(layer->redBits, layer->redShift)
                            | place(layer->greenBits, layer->greenShift) | place(layer->blueBits, layer->blueShift)));
                }
                break;
            case 24:
                for (long x = 0; x < cols; ++x) {
                    // The sum is formed in int, so it cannot overflow a byte: white is 765 / 6 =
                    // 127. The channels weigh equally, so their byte order does not matter.
                    const uint8_t g = static_cast<uint8_t>((s[3 * x] + s[3 * x + 1] + s[3 * x + 2]) / 6);
                    d[3 * x] = d[3 * x + 1] = d[3 * x + 2] = g;
                }
                break;
            default:
                break;
            }
        }
        layer->changed = 1;
    }
    ReleaseScreenBuffer();
    return 1;
}
