// Device contexts: a DC draws either on the screen, for a window, or on
// the bitmap selected into a memory DC. This header is GDI's own contract
// between its files; the window manager uses gdi.h.
#pragma once

#include <optional>
#include <unordered_map>
#include <vector>
#include <windows.h>

#include "gdi/region.h"

namespace win16::gdi {

// The part of a DC that SaveDC saves and RestoreDC brings back.
struct DCAttributes {
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    HBITMAP bitmap = 0; // memory DCs only
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int mapMode = MM_TEXT;
    POINT windowOrg{0, 0};
    POINT viewportOrg{0, 0};
    SIZE windowExt{1, 1};
    SIZE viewportExt{1, 1};
    POINT position{0, 0}; // the current position (MoveTo), logical
    // The application's clip region (IntersectClipRect, ExcludeClipRect) in
    // device coordinates; none means no limit beyond the device's own.
    std::optional<Region> clip;
};

struct DeviceContext {
    enum class Kind { Screen, Memory };
    Kind kind = Kind::Screen;
    HWND window = 0;
    // Screen DCs: where device (0, 0) is on the screen, and the pixels the
    // DC may touch, in screen coordinates, as the window manager gave them.
    POINT origin{0, 0};
    Region visible;
    DCAttributes attr;
    std::vector<DCAttributes> saved; // SaveDC stack, oldest first
};

// Device coordinates from logical ones, and back, under the DC's mapping.
POINT toDevice(const DCAttributes& a, int x, int y);
POINT toLogical(const DCAttributes& a, int x, int y);
// Lengths (may be negative) along each axis, logical to device and back.
int toDeviceDX(const DCAttributes& a, int dx);
int toDeviceDY(const DCAttributes& a, int dy);
int toLogicalDX(const DCAttributes& a, int dx);
int toLogicalDY(const DCAttributes& a, int dy);
// A logical rectangle as a device one, normalized (left <= right, top <= bottom).
RECT toDeviceRect(const DCAttributes& a, const RECT& r);

// The DC behind a handle, or null.
DeviceContext* findDC(HDC hdc);

// The default objects every new DC starts with.
DCAttributes defaultAttributes();

// Counts a DC state's hold on its objects (for the DeleteObject rules and
// a bitmap's single owner).
void holdObjects(HDC hdc, const DCAttributes& a);
void dropObjects(const DCAttributes& a);

} // namespace win16::gdi
