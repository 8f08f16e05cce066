// A front end: what feeds a simulated Windows its input and shows its
// screen. The system calls idle() when every task waits for input, the way
// Windows 3.1 waits for the keyboard or the mouse.
#pragma once

namespace win16 {

class FrontEnd {
  public:
    virtual ~FrontEnd() = default;
    // Called when no task has anything to do. The front end queues input
    // (user::queueInput and friends), advances the clock, or acts on the
    // desktop. Returns false when no more input will ever come: the task
    // that waits is then abandoned (kernel::RunAborted).
    virtual bool idle() = 0;
};

} // namespace win16
