// A very small X11 client for the window test: it speaks the X protocol
// over the server's local socket, enough to move and press the mouse
// through the XTEST extension and to read the screen's pixels back, as a
// person at an X display would see them. No X library is needed for it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hosttest {

class XClient {
  public:
    // Connects to display `number` (its socket /tmp/.X11-unix/X<number>);
    // null, with the reason in `error`, when that fails or the server has
    // no XTEST.
    static std::unique_ptr<XClient> connect(int number, std::string* error);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // Each waits until the server has handled it.
    bool moveMouse(int x, int y);
    bool pressButton(int button, bool down); // 1 is the left button
    bool pressKey(int keycode, bool down);   // 9 is Esc, 37 the left Ctrl
    // The screen's pixels in a rectangle, 0x00RRGGBB row by row.
    bool readScreen(int x, int y, int w, int h, std::vector<uint32_t>* pixels);
    // The names (WM_NAME) of the root window's children that have one.
    std::vector<std::string> windowNames();

  private:
    XClient() = default;
    // Sends bytes; a request (`counts`) takes the next sequence number.
    bool send(const std::vector<uint8_t>& request, bool counts = true);
    bool readFully(void* data, size_t n);
    // Reads until the reply (or error) to the last request; true for a
    // reply, whose extra data goes to `extra`.
    bool reply(std::vector<uint8_t>* head, std::vector<uint8_t>* extra);
    bool sync();
    bool fakeInput(uint8_t type, uint8_t detail, int x, int y);

    int fd_ = -1;
    uint16_t sequence_ = 0;
    uint32_t root_ = 0;
    int width_ = 0, height_ = 0;
    uint8_t xtest_ = 0;
};

} // namespace hosttest
