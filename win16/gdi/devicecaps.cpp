/*
 * Answers capability queries from one switch of constants, except that the physical size and
 * resolution follow the screen held in the shared GDI state. GetDeviceCaps uses its DC only to
 * check that the handle is known, so every DC reports the same values.
 */
#include "gdi/devicecaps.h"

#include <windows.h>

#include "gdi/dc.h"
#include "gdi/palette.h"
#include "gdi/state.h"

namespace win16::gdi {

int deviceCaps(int index) {
    const Screen& screen = gdiState().screen;
    switch (index) {
        case kCapDriverVersion: return 0x0300;
        case kCapTechnology:
            return 1; // a raster display
        // The physical size: 208 × 156 mm at 640 × 480, scaled with the screen.
        case kCapHorzSize: return screen.width * 208 / 640;
        // Multiplying first keeps the integer result: a height of 600 gives 600 * 156 / 480 = 195,
        // while 156 / 480 alone would be 0.
        case kCapVertSize: return screen.height * 156 / 480;
        case HORZRES: return screen.width;
        case VERTRES: return screen.height;
        case BITSPIXEL: return 1;
        case PLANES: return 4;
        case kCapNumBrushes: return -1; // dithered brushes: no fixed number
        case kCapNumPens: return kPaletteSize * 5;
        case kCapNumMarkers: return 0;
        case kCapNumFonts: return 0;
        case NUMCOLORS: return kPaletteSize;
        case kCapPDeviceSize: return 0;
        case kCapCurveCaps: return 0;
        case kCapLineCaps: return 0;
        case kCapPolygonalCaps: return 0;
        case kCapTextCaps: return 0x0004; // TC_CP_STROKE: clipped at pixel precision
        case kCapClipCaps:
            return 1; // clips to rectangles
        // RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT.
        case RASTERCAPS: return 0x0001 | 0x0008 | 0x0010;
        case kCapAspectX: return 36;
        case kCapAspectY: return 36;
        // The diagonal of the two aspects above: the square root of 36 * 36 + 36 * 36 is about
        // 50.9, rounded to 51.
        case kCapAspectXY: return 51;
        case LOGPIXELSX: return 96;
        case LOGPIXELSY: return 96;
        case kCapSizePalette: return 0; // no palette management
        case kCapNumReserved: return 0;
        case kCapColorRes: return 0;
        default: return 0;
    }
}

} // namespace win16::gdi

extern "C" int WINAPI GetDeviceCaps(HDC hdc, int iCapability) {
    // An unknown handle gives 0, which a caller cannot tell from a capability whose value is 0.
    if (!win16::gdi::findDC(hdc))
        return 0;
    return win16::gdi::deviceCaps(iCapability);
}
