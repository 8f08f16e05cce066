// Input as the front ends feed it: raw mouse and keyboard events that go
// into the system queue and become messages when a task reads them.
#pragma once

#include <windows.h>

namespace win16::user {

struct InputEvent {
    enum class Kind { MouseMove, ButtonDown, ButtonUp, KeyDown, KeyUp, Char };
    Kind kind = Kind::MouseMove;
    POINT pt{0, 0}; // screen position, for mouse events
    int button = 0; // 0 left, 1 right, 2 middle
    WORD vk = 0;    // virtual key, for key events
    BYTE ch = 0;    // the character a Char event types
    DWORD time = 0; // set by the system when queued
};

// Queues an input event; the front ends call these.
void queueInput(InputEvent event);
void queueMouseMove(int x, int y);
void queueButton(int x, int y, bool down, int button = 0);
void queueKey(WORD vk, bool down);
// Types one character as the keyboard would: with Shift where it needs it,
// or, for a character the US keyboard lacks, as a character alone.
void queueTypedChar(BYTE ch);

// The virtual key and the Shift state that type `ch` on a US keyboard; 0
// when no key does.
WORD vkForChar(BYTE ch, bool* shift);
// The character a key makes with the given Shift state; 0 for none.
BYTE charForKey(WORD vk, bool shift);

} // namespace win16::user
