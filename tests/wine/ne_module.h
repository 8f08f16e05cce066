// The parts of a Windows 3.1 (NE) executable's header that ORVO.EXE's
// module definition decides, and the module definition file itself, read
// into the same shape so that a test can compare them.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace winetest {

struct ModuleFacts {
    std::string name;                        // NAME / the first resident name
    std::string description;                 // DESCRIPTION / the first non-resident name
    unsigned heapSize = 0;                   // HEAPSIZE
    unsigned stackSize = 0;                  // STACKSIZE
    std::map<std::string, unsigned> exports; // EXPORTS: name -> ordinal
    bool multipleData = false;               // DATA ... MULTIPLE
    bool codePreload = false;                // CODE PRELOAD ...
    bool codeMoveable = false;
    bool codeDiscardable = false;
    bool dataPreload = false;
    bool dataMoveable = false;
};

struct NeImage : ModuleFacts {
    unsigned targetOs = 0;                  // 2: Windows
    unsigned expectedVersion = 0;           // 0x030A: Windows 3.1
    bool dataDiscardable = false;           // never, for the automatic data segment
    std::vector<unsigned> exportedOrdinals; // entries flagged exported
    std::map<unsigned, std::vector<std::string>> namedResources; // type -> names
    std::vector<std::string> importedModules;
};

// Reads an NE executable; `error` says what was wrong when it returns false.
bool readNeImage(const std::filesystem::path& exe, NeImage& image, std::string& error);

// Reads a module definition (.def) file.
bool readModuleDefinition(const std::filesystem::path& def, ModuleFacts& facts, std::string& error);

} // namespace winetest
