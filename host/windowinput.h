// What the person at the window gives, as the window front end hands it to
// the simulated Windows: told to a listener (the recorder) just before the
// input goes into the system queue, so that the listener sees the desktop
// as the input finds it.
#pragma once

#include <windows.h>

namespace orvo {

class InputListener {
  public:
    virtual ~InputListener() = default;
    // Screen points of the simulated screen; button 0 is the left one.
    virtual void mouseMoved(int x, int y) = 0;
    virtual void button(int x, int y, bool down, int button) = 0;
    virtual void key(WORD vk, bool down) = 0;
    // Ctrl+Esc: the shell starts the task list.
    virtual void taskListKey() = 0;
};

} // namespace orvo
