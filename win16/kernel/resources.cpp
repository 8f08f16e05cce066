// Looking up a parsed script's resources, LoadString's copying rules and the
// program's own built-in script.
#include "kernel/resources.h"

#include <cstdint>
#include <cstring>

#include "kernel/collation.h"
#include "kernel/embedded.h"

namespace win16::kernel {

namespace {

// The name a resource is looked up by: MAKEINTRESOURCE(n) and "#n" mean the
// number n, kept as its decimal digits like a numbered resource's name.
std::optional<std::string> lookupName(LPCSTR name) {
    auto bits = reinterpret_cast<uintptr_t>(name);
    if (bits == 0)
        return std::nullopt;
    if (bits <= 0xFFFF)
        return std::to_string(bits);
    std::string_view s = name;
    if (s.size() > 1 && s[0] == '#' &&
        s.find_first_not_of("0123456789", 1) == std::string_view::npos)
        return std::to_string(WORD(std::stoul(std::string(s.substr(1)))));
    return std::string(s);
}

template <typename T>
const T* findNamed(const std::vector<T>& list, LPCSTR name) {
    std::optional<std::string> key = lookupName(name);
    if (!key)
        return nullptr;
    for (const T& item : list)
        if (equalsIgnoreCase(item.name, *key))
            return &item;
    return nullptr;
}

const EmbeddedFile* findEmbedded(std::string_view name) {
    size_t slash = name.find_last_of("\\/");
    if (slash != std::string_view::npos)
        name = name.substr(slash + 1);
    for (const EmbeddedFile* f = embeddedResourceFiles; f->name; ++f)
        if (equalsIgnoreCase(f->name, name))
            return f;
    return nullptr;
}

} // namespace

const DialogTemplate* ResourceScript::findDialog(LPCSTR name) const {
    return findNamed(dialogs_, name);
}

const DialogTemplate* ResourceScript::findDialog(const std::string& name) const {
    return findNamed(dialogs_, name.c_str());
}

const MenuTemplate* ResourceScript::findMenu(LPCSTR name) const {
    return findNamed(menus_, name);
}

std::optional<std::string> ResourceScript::findString(UINT id) const {
    auto it = strings_.find(id);
    if (it == strings_.end())
        return std::nullopt;
    return it->second;
}

int loadString(const ResourceScript& script, UINT id, LPSTR buffer, int cbBuffer) {
    std::optional<std::string> text = script.findString(id);
    if (!text)
        return 0;
    if (!buffer)
        return int(text->size());
    if (cbBuffer <= 0)
        return 0;
    size_t n = text->size() < size_t(cbBuffer - 1) ? text->size() : size_t(cbBuffer - 1);
    std::memcpy(buffer, text->data(), n);
    buffer[n] = '\0';
    return int(n);
}

bool haveProgramResources() {
    return findEmbedded("orvo.rc") != nullptr;
}

// The script is parsed once: it is part of the binary, so the result never
// changes during a run (it is not Windows state).
const ResourceScript& programResources() {
    static const ResourceScript script = [] {
        const EmbeddedFile* rc = findEmbedded("orvo.rc");
        if (!rc)
            throw ResourceError("orvo.rc: the program's resource script is not built in");
        IncludeResolver includes = [](const std::string& name) -> std::optional<std::string> {
            if (const EmbeddedFile* f = findEmbedded(name))
                return std::string(f->text);
            return std::nullopt;
        };
        return ResourceScript::parse(rc->text, rc->name, includes);
    }();
    return script;
}

} // namespace win16::kernel
