// Placeholder until GDI's state is written.
#include "gdi/gdi.h"

namespace win16::gdi {
struct GdiState {};
std::unique_ptr<GdiState, void (*)(GdiState*)> makeState(const Config&) {
    return {new GdiState, destroyState};
}
void destroyState(GdiState* state) { delete state; }
} // namespace win16::gdi
