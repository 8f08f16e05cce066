// Instance data: every instance of a program has its own copy of the
// program's data, as every Windows 3.1 instance has its own data segment.
//
// The linker gathers the data and bss of the program's objects into one
// block between orvo_instance_start and orvo_instance_end
// (cmake/instance-data.ld). The block's contents at load time are the
// module's initial image; a new instance starts from that image, and when
// the running instance changes the block is saved into the old task and
// filled from the new one.
#include <cstring>
#include <vector>

#include "kernel/state.h"
#include "kernel/task.h"
#include "system.h"

extern "C" {
extern char orvo_instance_start[] __attribute__((weak));
extern char orvo_instance_end[] __attribute__((weak));
}

namespace win16::kernel {

namespace {

size_t blockSize() {
    const char* start = orvo_instance_start;
    const char* end = orvo_instance_end;
    if (!start || !end || end <= start)
        return 0;
    return size_t(end - start);
}

// Plain byte copies: the block holds the sanitizers' red zones between the
// program's variables, which an instrumented memcpy would refuse to touch.
__attribute__((no_sanitize("address"))) void copyOut(unsigned char* to) {
    volatile const char* from = orvo_instance_start;
    for (size_t i = 0, n = blockSize(); i < n; ++i)
        to[i] = static_cast<unsigned char>(from[i]);
}

__attribute__((no_sanitize("address"))) void copyIn(const unsigned char* from) {
    volatile char* to = orvo_instance_start;
    for (size_t i = 0, n = blockSize(); i < n; ++i)
        to[i] = static_cast<char>(from[i]);
}

// The module's initial image, taken before any instance has run: static
// initialisation of the program's data is complete before main starts.
struct InitialImage {
    std::vector<unsigned char> bytes;
    InitialImage() {
        bytes.resize(blockSize());
        if (!bytes.empty())
            copyOut(bytes.data());
    }
};
const InitialImage initialImage;

} // namespace

bool haveInstanceData() {
    return blockSize() != 0;
}

void saveInstanceData(Task& task) {
    task.data.resize(blockSize());
    if (!task.data.empty())
        copyOut(task.data.data());
}

void loadInstanceData(Task& task) {
    if (task.data.size() == blockSize() && !task.data.empty())
        copyIn(task.data.data());
}

void initInstanceData(Task& task) {
    task.data = initialImage.bytes;
}

} // namespace win16::kernel
