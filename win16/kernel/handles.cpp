#include "handles.h"

#include <cstddef>

namespace win16 {

namespace {

constexpr uint16_t firstHandle = 0x0100;
constexpr uint16_t lastHandle = 0xFFF0;
constexpr uint16_t handleStep = 4;
constexpr size_t handleSlots = (lastHandle - firstHandle) / handleStep + 1;

// Kinds whose handles programs keep to name what another task owns.
bool keptByPrograms(HandleKind kind) {
    return kind == HandleKind::Window || kind == HandleKind::Menu || kind == HandleKind::Task ||
           kind == HandleKind::Instance;
}

} // namespace

uint16_t HandleTable::allocate(HandleKind kind) {
    if (live_.size() >= handleSlots)
        return 0;
    // Only when every other number is taken do the retired ones come back.
    if (live_.size() + retired_.size() >= handleSlots)
        retired_.clear();
    for (;;) {
        uint16_t h = next_;
        next_ = next_ >= lastHandle ? firstHandle : uint16_t(next_ + handleStep);
        if (!live_.count(h) && !retired_.count(h)) {
            live_[h] = kind;
            return h;
        }
    }
}

void HandleTable::release(uint16_t handle) {
    auto it = live_.find(handle);
    if (it == live_.end())
        return;
    if (keptByPrograms(it->second))
        retired_.insert(handle);
    live_.erase(it);
}

HandleKind HandleTable::kind(uint16_t handle) const {
    auto it = live_.find(handle);
    return it == live_.end() ? HandleKind::None : it->second;
}

} // namespace win16
