/*
 * Builds and frees the GDI state of a System and gives access to the current one. The constructor
 * fills colours and screen without calling sys(); stock objects wait for the first gdiState()
 * call. The raster operation tables are shared by the whole process.
 */
#include "gdi/state.h"

#include "system.h"

namespace win16::gdi {

GdiState::GdiState(const Config& config) {
    for (int i = 0; i < kSysColorCount; ++i)
        sysColors[size_t(i)] = defaultSysColor(i);
    // A zero or negative size becomes 1, so the size_t product below cannot wrap to a huge count.
    screen.width = std::max(1, config.screenWidth);
    screen.height = std::max(1, config.screenHeight);
    // Until the window manager paints the desktop, the screen shows the
    // desktop colour.
    screen.pixels.assign(size_t(screen.width) * size_t(screen.height),
                         pixelOfIndex(nearestIndex(defaultSysColor(COLOR_BACKGROUND))));
}

std::unique_ptr<GdiState, void (*)(GdiState*)> makeState(const Config& config) {
    return {new GdiState(config), destroyState};
}

void destroyState(GdiState* state) {
    delete state;
}

GdiState& gdiState() {
    GdiState& s = *sys().gdi;
    if (!s.stockReady) {
        // Set before the objects are made, so a nested gdiState() call returns instead of making
        // them again.
        s.stockReady = true;
        createStockObjects(s.objects, s.stock);
    }
    return s;
}

const Rop3Table& rop3Table(uint8_t index) {
    // Entries are never replaced or freed before exit, so returned references stay good across
    // calls.
    static std::array<std::unique_ptr<Rop3Table>, 256> tables;
    std::unique_ptr<Rop3Table>& table = tables[index];
    if (!table)
        table = std::make_unique<Rop3Table>(index);
    return *table;
}

// Unlike gdiState(), this does not create the stock objects.
Screen& screen() {
    return sys().gdi->screen;
}

Counters& counters() {
    return sys().gdi->counters;
}

} // namespace win16::gdi
