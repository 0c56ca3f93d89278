// Texts of the display layer's result codes carried as system-specific codes:
// the COM results the display layer shares and its own DDERR_* results, each
// with the description the display library's documentation gives for it.
#include "corekit/CError.h"

#include <iterator>

namespace {

// One row of the table. Rows are constant and point at string literals, so a text handed out stays
// valid for the whole run and must not be freed.
struct TSysText {
    // Unsigned, while CErrorBase keeps the system code as a signed 32-bit value. There 0x80004005
    // is held as -2147467259, and CError::GetSysSpecError casts it back to unsigned before the
    // lookup, so the two compare equal.
    uint32_t code;
    // Not null in any row, so a null from xSysSpecErrorText can only mean code 0.
    const char* text;
};

// The rows stand in ascending order of code and no code occurs twice. The lookup does not rely on
// the order, but with a duplicate it would only ever find the first row. A row's place is also its
// index for xSysSpecErrorCode, so inserting one shifts the index of those after it. Code 0 must
// stay out of the table: xSysSpecErrorText answers it before searching, and xSysSpecErrorCode uses
// it for an index out of range. The DDERR_* values are composed as 0x80000000 for failure plus
// 0x876 shifted left by 16 plus the number: 585, or 0x249, gives 0x88760249.
const TSysText s_sysTexts[] = {
    // COM results that the display layer returns under its own names.
    {0x80004001u, "The operation is not supported. "}, // DDERR_UNSUPPORTED (E_NOTIMPL)
    {0x80004005u, "There is an undefined error condition."}, // DDERR_GENERIC (E_FAIL)
    {0x800401F0u, "An attempt was made to call an interface method of a DirectDraw object created by CoCreateInstance "
                  "before the object was initialized."}, // DDERR_NOTINITIALIZED
    {0x8007000Eu, "DirectDraw does not have enough memory to perform the operation."}, // DDERR_OUTOFMEMORY
    {0x80070057u, "One or more of the parameters passed to the method are incorrect."}, // DDERR_INVALIDPARAMS

    // DDERR_* results: facility 0x876, the code in the low word.
    {0x88760005u, "The object has already been initialized."}, // ALREADYINITIALIZED
    {0x8876000Au, "A surface cannot be attached to another requested surface."}, // CANNOTATTACHSURFACE
    {0x88760014u, "A surface cannot be detached from another requested surface."}, // CANNOTDETACHSURFACE
    {0x88760028u, "No support is currently available."}, // CURRENTLYNOTAVAIL
    {0x88760037u, "An exception was encountered while performing the requested operation."}, // EXCEPTION
    {0x8876005Au, "The height of the provided rectangle is not a multiple of the required alignment."}, // HEIGHTALIGN
    {0x8876005Fu, "The primary surface creation request does not match with the existing primary surface."},
    {0x88760064u, "One or more of the capability bits passed to the callback function are incorrect."}, // INVALIDCAPS
    {0x8876006Eu, "DirectDraw does not support the provided clip list."}, // INVALIDCLIPLIST
    {0x88760078u, "DirectDraw does not support the requested mode."}, // INVALIDMODE
    {0x88760082u, "DirectDraw received a pointer that was an invalid DirectDraw object."}, // INVALIDOBJECT
    {0x88760091u, "The pixel format was invalid as specified."}, // INVALIDPIXELFORMAT
    {0x88760096u, "The provided rectangle was invalid."}, // INVALIDRECT
    {0x887600A0u, "One or more surfaces are locked, preventing operation."}, // LOCKEDSURFACES
    {0x887600AAu, "No 3-D hardware or emulation is present."}, // NO3D
    {0x887600B4u, "No alpha acceleration hardware is present or available, causing the failure of the requested "
                  "operation."}, // NOALPHAHW
    {0x887600CDu, "No clip list is available."}, // NOCLIPLIST
    {0x887600D2u, "The operation cannot be carried out because no color-conversion hardware is present or "
                  "available."}, // NOCOLORCONVHW
    {0x887600D4u, "A create function is called without the IDirectDraw::SetCooperativeLevel method being called. "},
    {0x887600D7u, "The surface does not currently have a color key."}, // NOCOLORKEY
    {0x887600DCu, "The operation cannot be carried out because there is no hardware support for the destination "
                  "color key."}, // NOCOLORKEYHW
    {0x887600DEu, "DirectDraw support is not possible with the current display driver."}, // NODIRECTDRAWSUPPORT
    {0x887600E1u, "The operation requires the application to have exclusive mode, but the application does not "
                  "have exclusive mode."}, // NOEXCLUSIVEMODE
    {0x887600E6u, "Flipping visible surfaces is not supported."}, // NOFLIPHW
    {0x887600F0u, "No GDI is present."}, // NOGDI
    {0x887600FAu, "The operation cannot be carried out because no mirroring hardware is present or available."},
    {0x887600FFu, "The requested item was not found."}, // NOTFOUND
    {0x88760104u, "The operation cannot be carried out because no overlay hardware is present or available."},
    {0x88760118u, "The operation cannot be carried out because no appropriate raster operation hardware is present "
                  "or available."}, // NORASTEROPHW
    {0x88760122u, "The operation cannot be carried out because no rotation hardware is present or available."},
    {0x88760136u, "The operation cannot be carried out because there is no hardware support for stretching."},
    {0x8876013Cu, "The DirectDrawSurface object is not using a 4-bit color palette and the requested operation "
                  "requires a 4-bit color palette."}, // NOT4BITCOLOR
    {0x8876013Du, "The DirectDrawSurface object is not using a 4-bit color index palette and the requested "
                  "operation requires a 4-bit color index palette."}, // NOT4BITCOLORINDEX
    {0x88760140u, "The DirectDrawSurface object is not using an 8-bit color palette and the requested operation "
                  "requires an 8-bit color palette."}, // NOT8BITCOLOR
    {0x8876014Au, "The operation cannot be carried out because no texture-mapping hardware is present or "
                  "available."}, // NOTEXTUREHW
    {0x8876014Fu, "The operation cannot be carried out because there is no hardware support for vertical blank "
                  "synchronized operations."}, // NOVSYNCHW
    {0x88760154u, "The operation to create a z-buffer in display memory or to perform a blit using a z-buffer "
                  "cannot be carried out because there is no hardware support for z-buffers."}, // NOZBUFFERHW
    {0x8876015Eu, "The overlay surfaces cannot be z-layered based on the z-order because the hardware does not "
                  "support z-ordering of overlays."}, // NOZOVERLAYHW
    {0x88760168u, "The hardware needed for the requested operation has already been allocated."}, // OUTOFCAPS
    {0x8876017Cu, "DirectDraw does not have enough display memory to perform the operation."}, // OUTOFVIDEOMEMORY
    {0x8876017Eu, "The hardware does not support clipped overlays."}, // OVERLAYCANTCLIP
    {0x88760180u, "An attempt was made to have more than one color key active on an overlay."},
    {0x88760183u, "Access to this palette is refused because the palette is locked by another thread."},
    {0x88760190u, "No source color key is specified for this operation."}, // COLORKEYNOTSET
    {0x8876019Au, "An attempt was made to attach a surface to another surface to which it is already attached."},
    {0x887601A4u, "An attempt was made to make a surface a dependency of another surface to which it is already "
                  "dependent."}, // SURFACEALREADYDEPENDENT
    {0x887601AEu, "Access to the surface is refused because the surface is locked by another thread."},
    {0x887601B3u, "Access to this surface is refused because an attempt was made to lock the primary surface "
                  "without DCI support."}, // CANTLOCKSURFACE
    {0x887601B8u, "Access to the surface is refused because the surface is obscured."}, // SURFACEISOBSCURED
    {0x887601C2u, "Access to the surface is refused because the surface memory is gone. The DirectDrawSurface "
                  "object representing this surface should have the IDirectDrawSurface::Restore method called on "
                  "it."}, // SURFACELOST
    {0x887601CCu, "The requested surface is not attached."}, // SURFACENOTATTACHED
    {0x887601D6u, "The height requested by DirectDraw is too large."}, // TOOBIGHEIGHT
    {0x887601E0u, "The size requested by DirectDraw is too large. However, the individual height and width are "
                  "valid sizes."}, // TOOBIGSIZE
    {0x887601EAu, "The width requested by DirectDraw is too large."}, // TOOBIGWIDTH
    {0x887601FEu, "The pixel format requested is not supported by DirectDraw."}, // UNSUPPORTEDFORMAT
    {0x88760208u, "The bitmask in the pixel format requested is not supported by DirectDraw."}, // UNSUPPORTEDMASK
    {0x88760219u, "A vertical blank is in progress."}, // VERTICALBLANKINPROGRESS
    {0x8876021Cu, "The previous blit operation that is transferring information to or from this surface is "
                  "incomplete."}, // WASSTILLDRAWING
    {0x88760230u, "The provided rectangle was not horizontally aligned on a required boundary."}, // XALIGN
    {0x88760231u, "The globally unique identifier (GUID) passed to the DirectDrawCreate function is not a valid "
                  "DirectDraw driver identifier."}, // INVALIDDIRECTDRAWGUID
    {0x88760232u, "A DirectDraw object representing this driver has already been created for this process."},
    {0x88760233u, "Hardware-only DirectDraw object creation is not possible; the driver does not support any "
                  "hardware."}, // NODIRECTDRAWHW
    {0x88760234u, "This process has already created a primary surface."}, // PRIMARYSURFACEALREADYEXISTS
    {0x88760235u, "Software emulation is not available."}, // NOEMULATION
    {0x88760236u, "The region passed to the IDirectDrawClipper::GetClipList method is too small."},
    {0x88760237u, "An attempt was made to set a clip list for a DirectDrawClipper object that is already "
                  "monitoring a window handle."}, // CLIPPERISUSINGHWND
    {0x88760238u, "No DirectDrawClipper object is attached to the surface object."}, // NOCLIPPERATTACHED
    {0x88760239u, "Clipper notification requires a window handle, or no window handle has been previously set as "
                  "the cooperative level window handle."}, // NOHWND
    {0x8876023Au, "DirectDraw is prevented from restoring state because the DirectDraw cooperative level window "
                  "handle has been subclassed."}, // HWNDSUBCLASSED
    {0x8876023Bu, "The DirectDraw cooperative level window handle has already been set. It cannot be reset while "
                  "the process has surfaces or palettes created."}, // HWNDALREADYSET
    {0x8876023Cu, "No palette object is attached to this surface."}, // NOPALETTEATTACHED
    {0x8876023Du, "There is no hardware support for 16- or 256-color palettes."}, // NOPALETTEHW
    {0x8876023Eu, "A DirectDrawClipper object is attached to a source surface that has passed into a call to the "
                  "IDirectDrawSurface::BltFast method."}, // BLTFASTCANTCLIP
    {0x8876023Fu, "No blitter hardware is present."}, // NOBLTHW
    {0x88760240u, "No DirectDraw raster operation (ROP) hardware is available."}, // NODDROPSHW
    {0x88760241u, "The IDirectDrawSurface::GetOverlayPosition method is called on a hidden overlay."},
    {0x88760242u, "The IDirectDrawSurface::GetOverlayPosition method is called on an overlay that the "
                  "IDirectDrawSurface::UpdateOverlay method has not been called on to establish a destination."},
    {0x88760243u, "The position of the overlay on the destination is no longer legal."}, // INVALIDPOSITION
    {0x88760244u, "An overlay component is called for a non-overlay surface."}, // NOTAOVERLAYSURFACE
    {0x88760245u, "An attempt was made to set the cooperative level when it was already set to exclusive."},
    {0x88760246u, "An attempt has been made to flip a surface that cannot be flipped."}, // NOTFLIPPABLE
    {0x88760247u, "Primary and 3-D surfaces, or surfaces that are implicitly created, cannot be duplicated."},
    {0x88760248u, "An attempt is made to unlock a surface that was not locked."}, // NOTLOCKED
    {0x88760249u, "Windows cannot create any more device contexts (DCs)."}, // CANTCREATEDC
    {0x8876024Au, "No DC has ever been created for this surface."}, // NODC
    {0x8876024Bu, "This surface cannot be restored because it was created in a different mode."}, // WRONGMODE
    {0x8876024Cu, "This surface cannot be restored because it is an implicitly created surface."},
    {0x8876024Du, "The surface being used is not a palette-based surface."}, // NOTPALETTIZED
    {0x8876024Eu, "The display is currently in an unsupported mode."}, // UNSUPPORTEDMODE
    {0x8876024Fu, "The operation cannot be carried out because no mipmap texture mapping hardware is present or "
                  "available."}, // NOMIPMAPHW
    {0x88760250u, "The requested operation could not be performed because the surface was of the wrong type."},
    {0x8876026Cu, "A device context (DC) has already been returned for this surface. Only one DC can be "
                  "retrieved for each surface."}, // DCALREADYCREATED
    {0x88760280u, "An attempt to page lock a surface failed. Page lock will not work on a display-memory surface "
                  "or an emulated primary surface."}, // CANTPAGELOCK
    {0x88760294u, "An attempt to page unlock a surface failed. Page unlock will not work on a display-memory "
                  "surface or an emulated primary surface."}, // CANTPAGEUNLOCK
    {0x887602A8u, "An attempt was made to page unlock a surface with no outstanding page locks."}, // NOTPAGELOCKED
};

} // namespace

// Returns a pointer into the table or to a fixed literal without copying, so the call allocates
// nothing and cannot run out of memory while an error is being reported.
const char* xSysSpecErrorText(uint32_t code)
{
    // Null tells "no system code" apart from "a code without a text". CreateErrorString turns a
    // null into an empty string before printing, and other callers have to allow for it too.
    if (code == 0)
        return nullptr;
    // A plain search from the top that compares the full 32 bits: 0x80004005 matches in the second
    // row, while its low word 0x4005 alone matches nothing. The cost grows with the table, which
    // matters little for a call made to describe an error.
    for (const TSysText& t : s_sysTexts)
        if (t.code == code)
            return t.text;
    // The number is not lost for the user, since CreateErrorString prints the system code in
    // decimal beside this text. The wording differs from that of xErrorCodeText, which ends in an
    // exclamation mark, so the two lookups can be told apart in a message.
    return "Unknown error code";
}

// The upper bound for walking the table: valid indexes run from 0 to one less than this value.
long xSysSpecErrorCount()
{
    // Taken from the array itself, so a new row is counted without any other change. This works
    // only where the array's full definition is visible, which is why the function lives beside
    // the table.
    return static_cast<long>(std::size(s_sysTexts));
}

// Meant for a loop over the indexes, with each code then given to xSysSpecErrorText to get its
// text. The index is a position in the table and not an error number: index 0 gives 0x80004001.
uint32_t xSysSpecErrorCode(long index)
{
    // The index is signed, so a negative one has to be refused as well as one equal to the count
    // or above it. The 0 returned cannot be mistaken for a row, because no row has that code.
    if (index < 0 || index >= xSysSpecErrorCount())
        return 0;
    return s_sysTexts[index].code;
}
