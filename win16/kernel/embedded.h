// Files built into the binary: the program's resource script and the
// headers it includes, as their text (see cmake/embed.cmake).
#pragma once

namespace win16::kernel {

struct EmbeddedFile {
    const char* name; // base name, e.g. "orvo.rc"; null ends the table
    const char* text; // the file's bytes, NUL-terminated
};

extern const EmbeddedFile embeddedResourceFiles[];

} // namespace win16::kernel
