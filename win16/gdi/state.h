// GDI's share of the Windows state: the screen, the objects, the DCs, the
// fonts and the counters. Reached only through the current System.
#pragma once

#include <array>
#include <memory>
#include <unordered_map>

#include "config.h"
#include "gdi/dc.h"
#include "gdi/font.h"
#include "gdi/gdi.h"
#include "gdi/icons.h"
#include "gdi/objects.h"
#include "gdi/rop.h"

namespace win16::gdi {

struct GdiState {
    explicit GdiState(const Config& config);

    Screen screen;
    Counters counters;
    ObjectTable objects;
    std::unordered_map<HDC, DeviceContext> dcs;
    // The process's font engine (it holds no Windows state, see font.h);
    // taken as the System starts, so that a missing System font shows then.
    FontEngine& fonts = FontEngine::shared();
    IconTable icons;
    // The system colours (gdi/syscolors.cpp), by COLOR_ index.
    std::array<COLORREF, kSysColorCount> sysColors{};

    // Stock objects are made on first use: handles come from the System's
    // table, which is not current while the System is being built.
    bool stockReady = false;
    StockObjects stock;
};

// Ternary operation `index` tabulated. A table takes 4096 evaluations to
// build, far more than a small blit (a caption button, a menu-box bitmap)
// takes pixels, and it is the same in every System: each is built once in
// the process, on first use.
const Rop3Table& rop3Table(uint8_t index);

// The current System's GDI state, with the stock objects in place.
GdiState& gdiState();

} // namespace win16::gdi
