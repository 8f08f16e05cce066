/*
 * Talks the X11 wire protocol directly over a Unix socket to fake input and read back what the
 * server shows. connect does the set-up handshake and stores the root window, screen size and
 * XTEST opcode that later requests need. Requests are built as byte vectors and written by send,
 * which advances sequence_; reply then looks for the answer carrying that number and drops older
 * ones. Calls therefore run one at a time, each request that has an answer being followed by its
 * reply.
 */
#include "xclient.h"

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace hosttest {

namespace {

// The X protocol in the client's byte order; this client says "l", little
// endian, and the machines it runs on are.
void put16(std::vector<uint8_t>& b, unsigned v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
uint16_t get16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
uint32_t get32(const uint8_t* p) {
    return uint32_t(get16(p)) | uint32_t(get16(p + 2)) << 16;
}

// Core opcodes go in a request's first byte. The server assigns the XTEST opcode at run time, so
// kXTestFakeInput is only the second byte, after xtest_.
constexpr uint8_t kQueryExtension = 98;
constexpr uint8_t kQueryTree = 15;
constexpr uint8_t kGetProperty = 20;
constexpr uint32_t kWmName = 39; // a predefined atom
constexpr uint8_t kGetInputFocus = 43;
constexpr uint8_t kGetImage = 73;
constexpr uint8_t kXTestFakeInput = 2;
constexpr uint8_t kKeyPress = 2, kKeyRelease = 3, kButtonPress = 4, kButtonRelease = 5,
                  kMotionNotify = 6;

} // namespace

std::unique_ptr<XClient> XClient::connect(int number, std::string* error) {
    std::unique_ptr<XClient> c(new XClient());
    // The descriptor goes into the object at once, so the destructor closes it on the early
    // returns below.
    c->fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    if (c->fd_ < 0 || ::connect(c->fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        *error = "cannot connect to " + path;
        return nullptr;
    }
    // The connection set-up: byte order, protocol 11.0, no authorization.
    std::vector<uint8_t> setup{'l', 0};
    put16(setup, 11);
    put16(setup, 0);
    put16(setup, 0);
    put16(setup, 0);
    put16(setup, 0);
    uint8_t head[8];
    // The set-up is not a numbered request: counting it would put sequence_ one ahead of the
    // server.
    if (!c->send(setup, false) || !c->readFully(head, 8)) {
        *error = "no answer to the connection set-up";
        return nullptr;
    }
    // The length counts 4-byte units, so 50 means 200 more bytes. Offsets into data are 8 less
    // than in the whole reply.
    std::vector<uint8_t> data(size_t(get16(head + 6)) * 4);
    if (!c->readFully(data.data(), data.size()) || head[0] != 1) {
        *error = "the server refused the connection";
        return nullptr;
    }
    // The first screen's root window and size follow the vendor string and
    // the pixmap formats.
    size_t vendor = get16(&data[16]);
    size_t formats = data[21];
    // With a 17-byte vendor string and 7 formats this is 32 + 20 + 56 = 108, the string being
    // padded to a multiple of 4.
    size_t screen = 32 + ((vendor + 3) & ~size_t(3)) + 8 * formats;
    if (screen + 24 > data.size()) {
        *error = "a set-up reply without a screen";
        return nullptr;
    }
    c->root_ = get32(&data[screen]);
    c->width_ = get16(&data[screen + 20]);
    c->height_ = get16(&data[screen + 22]);

    std::vector<uint8_t> q{kQueryExtension, 0};
    const std::string name = "XTEST";
    // In 4-byte units: 2 for the fixed part and 2 for the 5 letters padded to 8, which the zero
    // fill below must match.
    put16(q, uint16_t(2 + (name.size() + 3) / 4));
    put16(q, uint16_t(name.size()));
    put16(q, 0);
    q.insert(q.end(), name.begin(), name.end());
    while (q.size() % 4)
        q.push_back(0);
    std::vector<uint8_t> reply, extra;
    if (!c->send(q) || !c->reply(&reply, &extra) || !reply[8]) {
        *error = "the server has no XTEST extension";
        return nullptr;
    }
    c->xtest_ = reply[9];
    return c;
}

XClient::~XClient() {
    if (fd_ >= 0)
        close(fd_);
}

bool XClient::send(const std::vector<uint8_t>& request, bool counts) {
    size_t done = 0;
    while (done < request.size()) {
        ssize_t n = write(fd_, request.data() + done, request.size() - done);
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    // Counted only once the whole request is out. The 16-bit counter wraps together with the
    // protocol's own field.
    if (counts)
        ++sequence_;
    return true;
}

bool XClient::readFully(void* data, size_t n) {
    auto* p = static_cast<uint8_t*>(data);
    while (n > 0) {
        // A stream may deliver less than asked, so this repeats; end of stream fails like an
        // error.
        ssize_t r = read(fd_, p, n);
        if (r <= 0)
            return false;
        p += r;
        n -= size_t(r);
    }
    return true;
}

bool XClient::reply(std::vector<uint8_t>* head, std::vector<uint8_t>* extra) {
    for (;;) {
        head->assign(32, 0);
        if (!readFully(head->data(), 32))
            return false;
        uint8_t kind = (*head)[0];
        // Only an error for the newest request ends the wait; one for an earlier request is
        // skipped.
        if (kind == 0) // an error
            return get16(&(*head)[2]) == sequence_ ? false : reply(head, extra);
        if (kind != 1) // an event: not asked for, passed over
            continue;
        // The extra data is read even for a reply that is then dropped, or the next 32-byte head
        // would start in the middle of it.
        extra->assign(size_t(get32(&(*head)[4])) * 4, 0);
        if (!readFully(extra->data(), extra->size()))
            return false;
        if (get16(&(*head)[2]) == sequence_)
            return true;
    }
}

// GetInputFocus is sent only for its reply. The server handles one client's requests in order, so
// the reply shows that the earlier ones were processed.
bool XClient::sync() {
    std::vector<uint8_t> r{kGetInputFocus, 0};
    put16(r, 1);
    std::vector<uint8_t> head, extra;
    return send(r) && reply(&head, &extra);
}

bool XClient::fakeInput(uint8_t type, uint8_t detail, int x, int y) {
    std::vector<uint8_t> r{xtest_, kXTestFakeInput};
    // Nine units are 36 bytes, and the fields pushed below must add up to that.
    put16(r, 9);
    r.push_back(type);
    r.push_back(detail);
    put16(r, 0);
    put32(r, 0); // time: now
    put32(r, type == kMotionNotify ? root_ : 0);
    put32(r, 0);
    put32(r, 0);
    // The casts keep a negative coordinate's bits: -1 is sent as 0xFFFF.
    put16(r, uint16_t(int16_t(x)));
    put16(r, uint16_t(int16_t(y)));
    put32(r, 0);
    put16(r, 0);
    r.push_back(0);
    r.push_back(0); // device: the core pointer
    return send(r) && sync();
}

bool XClient::moveMouse(int x, int y) {
    return fakeInput(kMotionNotify, 0, x, y);
}

bool XClient::pressButton(int button, bool down) {
    return fakeInput(down ? kButtonPress : kButtonRelease, uint8_t(button), 0, 0);
}

bool XClient::pressKey(int keycode, bool down) {
    return fakeInput(down ? kKeyPress : kKeyRelease, uint8_t(keycode), 0, 0);
}

bool XClient::readScreen(int x, int y, int w, int h, std::vector<uint32_t>* pixels) {
    std::vector<uint8_t> r{kGetImage, 2}; // ZPixmap
    put16(r, 5);
    put32(r, root_);
    put16(r, uint16_t(x));
    put16(r, uint16_t(y));
    put16(r, uint16_t(w));
    put16(r, uint16_t(h));
    put32(r, 0xFFFFFFFF);
    std::vector<uint8_t> head, extra;
    if (!send(r) || !reply(&head, &extra))
        return false;
    // Depth 24 in 32-bit pixels: blue, green, red and a pad byte.
    if (extra.size() < size_t(w) * size_t(h) * 4)
        return false;
    pixels->resize(size_t(w) * size_t(h));
    // Bytes 10 20 30 FF (hex) read as 0xFF302010, and the mask leaves 0x302010.
    for (size_t i = 0; i < pixels->size(); ++i)
        (*pixels)[i] = get32(&extra[4 * i]) & 0x00FFFFFF;
    return true;
}

std::vector<std::string> XClient::windowNames() {
    std::vector<std::string> names;
    std::vector<uint8_t> r{kQueryTree, 0};
    put16(r, 2);
    put32(r, root_);
    std::vector<uint8_t> head, extra;
    if (!send(r) || !reply(&head, &extra))
        return names;
    size_t count = get16(&head[16]);
    // The second condition keeps the read inside the received data if the count claims more.
    for (size_t i = 0; i < count && 4 * i + 4 <= extra.size(); ++i) {
        std::vector<uint8_t> g{kGetProperty, 0};
        put16(g, 6);
        put32(g, get32(&extra[4 * i]));
        put32(g, kWmName);
        put32(g, 0); // any type
        put32(g, 0);
        put32(g, 256); // up to 1 KB
        std::vector<uint8_t> h, value;
        if (!send(g) || !reply(&h, &value))
            continue;
        // The length counts items of h[1] bits: 7 items of 8 bits are 7 bytes. A window without
        // the property reports format 0, so its length is 0 and it is left out.
        size_t length = get32(&h[16]) * (h[1] / 8);
        if (length > 0 && length <= value.size())
            names.emplace_back(value.begin(), value.begin() + long(length));
    }
    return names;
}

} // namespace hosttest
