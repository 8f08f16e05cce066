// Fuzz target: the resource-script reader (ResourceScript::parse).
//
// The input is a resource script, "fuzz.rc". It may #include the program's
// own id header "orvoids.h" (the built-in copy), "empty.h", and "self.rc",
// which is the input again (its first two reads; then a line including
// self.rc again, so that includes nest until their limit). Checks:
//  - the reader returns a script or throws ResourceError, whose message
//    names a file it read and a line ("fuzz.rc:12: expected ..."); any
//    other exception, a crash or a hang is a fault;
//  - what it read can be found again: each dialog and menu by its name,
//    each string by its id through LoadString's rules.
#include <cstdint>
#include <exception>

#include "fuzz_support.h"
#include "kernel/embedded.h"
#include "kernel/resources.h"

using namespace orvofuzz;
using namespace win16::kernel;

namespace {

std::string builtIn(const char* name) {
    for (const EmbeddedFile* f = embeddedResourceFiles; f->name; ++f)
        if (std::strcmp(f->name, name) == 0)
            return f->text;
    return {};
}

bool namesAFileAndLine(const std::string& message) {
    for (const char* file : {"fuzz.rc:", "self.rc:", "orvoids.h:", "empty.h:"}) {
        size_t n = std::strlen(file);
        if (message.compare(0, n, file) != 0)
            continue;
        size_t digits = n;
        while (digits < message.size() && message[digits] >= '0' && message[digits] <= '9')
            ++digits;
        return digits > n && message.compare(digits, 2, ": ") == 0 && message.size() > digits + 2;
    }
    return false;
}

void checkFound(const ResourceScript& script) {
    for (const DialogTemplate& dialog : script.dialogs())
        FUZZ_CHECK(script.findDialog(dialog.name) != nullptr, escaped(dialog.name));
    for (const MenuTemplate& menu : script.menus())
        FUZZ_CHECK(script.findMenu(menu.name.c_str()) != nullptr, escaped(menu.name));
    for (const auto& [id, text] : script.strings()) {
        std::vector<char> buffer(text.size() + 1, 'x');
        int n = loadString(script, id, buffer.data(), int(buffer.size()));
        FUZZ_CHECK(n == int(text.size()) && std::string(buffer.data(), size_t(n)) == text,
                   "string " + std::to_string(id));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string ids = builtIn("orvoids.h");
    std::string text(asText(data, size));
    // The first two reads of self.rc are the input again; later ones a
    // line that includes self.rc once more, which still nests to the
    // reader's limit without reading the whole input at each level (that
    // made a self-including script cost sixteen readings of it).
    int selfReads = 0;
    IncludeResolver includes = [&](const std::string& name) -> std::optional<std::string> {
        if (name == "orvoids.h")
            return ids;
        if (name == "empty.h")
            return std::string();
        if (name == "self.rc")
            return ++selfReads <= 2 ? text : std::string("#include \"self.rc\"\n");
        return std::nullopt;
    };
    try {
        ResourceScript script = ResourceScript::parse(text, "fuzz.rc", includes);
        checkFound(script);
    } catch (const ResourceError& e) {
        FUZZ_CHECK(namesAFileAndLine(e.what()), escaped(e.what()));
    } catch (const std::exception& e) {
        FUZZ_CHECK(false, std::string("an exception other than ResourceError: ") + e.what());
    }
    return 0;
}
