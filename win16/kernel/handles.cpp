#include "handles.h"

#include <cstddef>

namespace win16 {

// Handles are multiples of four from 0x0100 to 0xFFF0.
constexpr std::size_t kHandleSlots = (0xFFF0 - 0x0100) / 4 + 1;

uint16_t HandleTable::allocate(HandleKind kind) {
    if (live_.size() >= kHandleSlots)
        return 0;
    for (;;) {
        uint16_t h = next_;
        next_ = next_ >= 0xFFF0 ? 0x0100 : uint16_t(next_ + 4);
        if (!live_.count(h)) {
            live_[h] = kind;
            return h;
        }
    }
}

void HandleTable::release(uint16_t handle) {
    live_.erase(handle);
}

HandleKind HandleTable::kind(uint16_t handle) const {
    auto it = live_.find(handle);
    return it == live_.end() ? HandleKind::None : it->second;
}

} // namespace win16
