// What the display reports through GetDeviceCaps: a VGA, 16 colours in
// 4 planes of 1 bit, 96 pixels per logical inch.
#pragma once

namespace win16::gdi {

// GetDeviceCaps indices that <windows.h> does not name.
enum DeviceCapIndex {
    kCapDriverVersion = 0,
    kCapTechnology = 2,
    kCapHorzSize = 4,
    kCapVertSize = 6,
    kCapNumBrushes = 16,
    kCapNumPens = 18,
    kCapNumMarkers = 20,
    kCapNumFonts = 22,
    kCapPDeviceSize = 26,
    kCapCurveCaps = 28,
    kCapLineCaps = 30,
    kCapPolygonalCaps = 32,
    kCapTextCaps = 34,
    kCapClipCaps = 36,
    kCapAspectX = 40,
    kCapAspectY = 42,
    kCapAspectXY = 44,
    kCapSizePalette = 104,
    kCapNumReserved = 106,
    kCapColorRes = 108,
};

// The value of an index for the display (every DC is of the display);
// 0 for an unknown index.
int deviceCaps(int index);

} // namespace win16::gdi
