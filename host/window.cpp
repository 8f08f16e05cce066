#include "window.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace orvo {

std::unique_ptr<Driver> openWindow(Session& session, int width, int height, InputListener* listener,
                                   std::string* error) {
    namespace fs = std::filesystem;
    // The module beside the command that runs, never one named from
    // outside: the environment does not change what is loaded.
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        *error = "cannot find the orvo command's folder: " + ec.message();
        return nullptr;
    }
    fs::path module = self.parent_path() / "orvo-window.so";
    if (!fs::exists(module, ec)) {
        *error = "this orvo was built without its window front end (SDL2): " + module.string() +
                 " is not there";
        return nullptr;
    }
    // Never closed: SDL and the display's libraries stay until the end.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        *error = std::string("cannot load the window front end: ") + (why ? why : "?");
        return nullptr;
    }
    auto open = reinterpret_cast<OpenWindowFunction>(dlsym(handle, ORVO_WINDOW_ENTRY));
    if (!open) {
        *error = module.string() + " is not this orvo's window front end";
        return nullptr;
    }
    return std::unique_ptr<Driver>(open(&session, width, height, listener, error));
}

} // namespace orvo
