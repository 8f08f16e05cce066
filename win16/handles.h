// Handles: 16-bit numbers naming the system's objects.
//
// One table for every kind, so that a handle of one kind is never taken
// for another (IsWindow of a brush is FALSE). Handles are handed out in
// increasing order and a freed number is not given out again until the
// whole 16-bit space has been used. The numbers of the objects a program
// keeps to name another task's things (windows, menus, tasks, instances)
// are not given out again at all while any other number is free: short-
// lived objects (a display context for every paint, brushes, pens) go
// round the space many times in a long run, and must not bring a stale
// window handle back to life as a new window.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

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
    std::unordered_set<uint16_t> retired_; // freed numbers of the kinds kept by programs
    uint16_t next_ = 0x0100;
};

} // namespace win16
