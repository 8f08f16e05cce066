/*
 * Gathers the same facts twice, once by decoding an NE executable's header tables and once by
 * parsing a module definition file. The executable is loaded whole into a bounds-checked buffer,
 * and each table is then found through an offset in the NE header. The definition is read line by
 * line, its first word choosing the field to fill. Both readers add to the structure they are
 * given, so each needs a freshly constructed one. On failure they return false with a message in
 * the error argument, and fields filled before that keep their values.
 */
#include "ne_module.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>

namespace winetest {

namespace {

// NE segment flags.
constexpr unsigned SEG_DATA = 0x0001;
constexpr unsigned SEG_MOVEABLE = 0x0010;
constexpr unsigned SEG_PRELOAD = 0x0040;
constexpr unsigned SEG_DISCARDABLE = 0x1000;
// NE module flags.
constexpr unsigned NE_MULTIPLEDATA = 0x0002;

// Little-endian view of the file in memory. A read past the end gives zero and text is cut short
// there, so the table walks need no check before each read.
class Bytes {
  public:
    explicit Bytes(std::vector<unsigned char> data) : data_(std::move(data)) {}
    bool has(size_t at, size_t n) const { return at + n <= data_.size(); }
    unsigned byte(size_t at) const { return has(at, 1) ? data_[at] : 0; }
    // The low byte comes first: bytes 0A 03 give 0x030A.
    unsigned word(size_t at) const { return byte(at) | (byte(at + 1) << 8); }
    unsigned long dword(size_t at) const {
        return word(at) | (static_cast<unsigned long>(word(at + 2)) << 16);
    }
    std::string text(size_t at, size_t n) const {
        std::string s;
        for (size_t i = 0; i < n && has(at + i, 1); ++i)
            s += static_cast<char>(data_[at + i]);
        return s;
    }

  private:
    std::vector<unsigned char> data_;
};

// A names table: length-prefixed names, each followed by its ordinal, ended
// by a zero length. The first entry names the module (resident table) or
// holds the description (non-resident table).
void readNames(const Bytes& b, size_t at, std::string& first,
               std::map<std::string, unsigned>& names) {
    bool isFirst = true;
    // The walk also stops at the end of the data, so a table without its closing zero cannot loop
    // forever.
    while (b.has(at, 1)) {
        unsigned len = b.byte(at);
        if (len == 0)
            return;
        std::string name = b.text(at + 1, len);
        // The ordinal follows the name directly. For a name of length 4 at offset 0, the text is
        // at 1 to 4, the ordinal at 5 and the next entry at 7.
        unsigned ordinal = b.word(at + 1 + len);
        if (isFirst)
            first = name;
        else
            names[name] = ordinal;
        isFirst = false;
        at += 1 + len + 2;
    }
}

std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

} // namespace

// Only a file that cannot be opened or lacks the MZ or NE signature is refused. Beyond that,
// fields missing from a short file read as zero.
bool readNeImage(const std::filesystem::path& exe, NeImage& image, std::string& error) {
    std::ifstream in(exe, std::ios::binary);
    if (!in) {
        error = "cannot open " + exe.string();
        return false;
    }
    Bytes b(std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {}));
    if (b.text(0, 2) != "MZ") {
        error = "no MZ header";
        return false;
    }
    // The MZ header stores at 0x3C where the NE header starts.
    size_t ne = b.dword(0x3C);
    if (b.text(ne, 2) != "NE") {
        error = "no NE header at " + std::to_string(ne);
        return false;
    }

    unsigned flags = b.word(ne + 0x0C);
    image.multipleData = (flags & NE_MULTIPLEDATA) != 0;
    image.heapSize = b.word(ne + 0x10);
    image.stackSize = b.word(ne + 0x12);
    image.targetOs = b.byte(ne + 0x36);
    image.expectedVersion = b.word(ne + 0x3E);
    // This segment number counts from 1, with 0 for no automatic data segment, hence the
    // comparison with i + 1 below.
    unsigned autoData = b.word(ne + 0x0E);

    // Segments: code ones must all carry the code attributes, the
    // automatic data segment the data ones.
    unsigned segments = b.word(ne + 0x1C);
    size_t segTable = ne + b.word(ne + 0x22);
    bool firstCode = true;
    for (unsigned i = 0; i < segments; ++i) {
        unsigned f = b.word(segTable + i * 8 + 4);
        if ((f & SEG_DATA) == 0) {
            bool preload = (f & SEG_PRELOAD) != 0, moveable = (f & SEG_MOVEABLE) != 0,
                 discardable = (f & SEG_DISCARDABLE) != 0;
            // The first code segment sets the value and later ones can only clear it: preload
            // flags of 1, 0, 1 end as false.
            image.codePreload = (firstCode || image.codePreload) && preload;
            image.codeMoveable = (firstCode || image.codeMoveable) && moveable;
            image.codeDiscardable = (firstCode || image.codeDiscardable) && discardable;
            firstCode = false;
        } else if (i + 1 == autoData) {
            image.dataPreload = (f & SEG_PRELOAD) != 0;
            image.dataMoveable = (f & SEG_MOVEABLE) != 0;
            image.dataDiscardable = (f & SEG_DISCARDABLE) != 0;
        }
    }

    readNames(b, ne + b.word(ne + 0x26), image.name, image.exports);
    // Unlike the other tables, this one is located from the start of the file, so ne is not added.
    // Its names join the resident ones in the same exports map.
    readNames(b, b.dword(ne + 0x2C), image.description, image.exports);

    // The entry table: bundles of entries of one segment (or none).
    size_t entry = ne + b.word(ne + 0x04);
    size_t entryEnd = entry + b.word(ne + 0x06);
    unsigned ordinal = 1;
    while (entry < entryEnd && b.has(entry, 2)) {
        unsigned count = b.byte(entry);
        unsigned segment = b.byte(entry + 1);
        if (count == 0)
            break;
        entry += 2;
        // A bundle for segment 0 only skips ordinals and has no entry bytes: with count 2, ordinal
        // 1 becomes 3 while entry stays after the two-byte bundle header.
        if (segment == 0) {
            ordinal += count;
            continue;
        }
        // Entries of moveable segments, marked 0xFF, take 6 bytes and those of fixed segments 3.
        // Both begin with the flags byte, whose lowest bit means exported.
        size_t size = segment == 0xFF ? 6 : 3;
        for (unsigned i = 0; i < count; ++i, ++ordinal, entry += size) {
            if (b.byte(entry) & 0x01)
                image.exportedOrdinals.push_back(ordinal);
        }
    }

    // Imported modules: the module reference table indexes the imported
    // names table.
    unsigned modules = b.word(ne + 0x1E);
    size_t modRef = ne + b.word(ne + 0x28);
    size_t imported = ne + b.word(ne + 0x2A);
    for (unsigned i = 0; i < modules; ++i) {
        // Each reference is a word giving the offset of a length-prefixed name within the imported
        // names table.
        size_t at = imported + b.word(modRef + i * 2);
        image.importedModules.push_back(b.text(at + 1, b.byte(at)));
    }

    // Resources with names (the dialog templates): type entries, each with
    // its resources, then the names the entries point at.
    size_t res = ne + b.word(ne + 0x24);
    // Equal offsets mean the resource table is empty, as the resident names would start right
    // where it does.
    if (b.word(ne + 0x24) != b.word(ne + 0x26)) {
        // Skips the alignment shift word that precedes the type entries.
        size_t at = res + 2;
        while (b.has(at, 8)) {
            unsigned type = b.word(at);
            if (type == 0)
                break;
            unsigned count = b.word(at + 2);
            at += 8;
            for (unsigned i = 0; i < count; ++i, at += 12) {
                unsigned id = b.word(at + 6);
                // A set high bit marks a numeric id, so 0x8001 is stored as "#1". Otherwise the
                // value is the offset of a length-prefixed name, counted from the start of the
                // resource table.
                if ((id & 0x8000) == 0) {
                    size_t nameAt = res + id;
                    image.namedResources[type & 0x7FFF].push_back(
                        b.text(nameAt + 1, b.byte(nameAt)));
                } else {
                    image.namedResources[type & 0x7FFF].push_back("#" +
                                                                  std::to_string(id & 0x7FFF));
                }
            }
        }
    }
    return true;
}

bool readModuleDefinition(const std::filesystem::path& def, ModuleFacts& facts,
                          std::string& error) {
    std::ifstream in(def);
    if (!in) {
        error = "cannot open " + def.string();
        return false;
    }
    std::string line;
    int number = 0;
    bool inExports = false;
    while (std::getline(in, line)) {
        ++number;
        size_t semicolon = line.find(';');
        if (semicolon != std::string::npos)
            line.erase(semicolon);
        std::vector<std::string> w = words(line);
        if (w.empty())
            continue;
        std::string keyword = upper(w[0]);
        // Always returns false, so a caller can set the message and leave in one statement.
        auto fail = [&](const std::string& what) {
            error = def.string() + ":" + std::to_string(number) + ": " + what;
            return false;
        };
        if (keyword == "NAME" && w.size() >= 2) {
            facts.name = w[1];
        } else if (keyword == "DESCRIPTION") {
            size_t open = line.find('\''), close = line.rfind('\'');
            // With a single quote mark both searches find the same position, which is refused like
            // no quote at all.
            if (open == std::string::npos || close == open)
                return fail("DESCRIPTION needs a quoted text");
            facts.description = line.substr(open + 1, close - open - 1);
        } else if (keyword == "HEAPSIZE" && w.size() >= 2) {
            facts.heapSize = static_cast<unsigned>(std::stoul(w[1]));
        } else if (keyword == "STACKSIZE" && w.size() >= 2) {
            facts.stackSize = static_cast<unsigned>(std::stoul(w[1]));
        } else if (keyword == "CODE" || keyword == "DATA") {
            // Attributes may come in any order. Each flag is only ever switched on, and words not
            // compared here are ignored.
            bool code = keyword == "CODE";
            for (size_t i = 1; i < w.size(); ++i) {
                std::string a = upper(w[i]);
                (code ? facts.codePreload : facts.dataPreload) |= a == "PRELOAD";
                (code ? facts.codeMoveable : facts.dataMoveable) |= a == "MOVEABLE";
                if (code)
                    facts.codeDiscardable |= a == "DISCARDABLE";
                else
                    facts.multipleData |= a == "MULTIPLE";
            }
        } else if (keyword == "EXPORTS") {
            inExports = true;
            // Skips the reset at the end of the loop, so the lines that follow are still taken as
            // exports.
            continue;
        } else if (inExports && w.size() >= 2 && w[1].size() > 1 && w[1][0] == '@') {
            // Drops the @ before converting, so "@3" gives ordinal 3.
            facts.exports[w[0]] = static_cast<unsigned>(std::stoul(w[1].substr(1)));
            continue;
        } else if (inExports) {
            return fail("expected an export NAME @ordinal");
        }
        // Reached after any other statement, which therefore closes the export list.
        inExports = false;
    }
    return true;
}

} // namespace winetest
