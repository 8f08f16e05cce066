// Handles: 16-bit numbers naming the system's objects.
//
// One table for every kind, so that a handle of one kind is never taken
// for another (IsWindow of a brush is FALSE). Handles are handed out in
// increasing order and a freed number is not given out again until the
// whole 16-bit space has been used, so a stale handle that a program keeps
// does not come to name a new object during a run.
#pragma once

#include <cstdint>
#include <unordered_map>

namespace win16 {

enum class HandleKind : uint8_t {
    None,
    Window,
    Menu,
    Task,
    Instance,
    DC,
    Pen,
    Brush,
    Font,
    Bitmap,
    Region,
    Icon,
    Cursor,
    Global,
    Palette,
};

class HandleTable {
  public:
    // A new handle of the given kind; 0 when all 16-bit numbers are in use.
    uint16_t allocate(HandleKind kind);
    void release(uint16_t handle);
    HandleKind kind(uint16_t handle) const;
    bool is(uint16_t handle, HandleKind kind) const { return this->kind(handle) == kind; }

  private:
    std::unordered_map<uint16_t, HandleKind> live_;
    uint16_t next_ = 0x0100;
};

} // namespace win16
