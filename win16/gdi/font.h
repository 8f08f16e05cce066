// The fonts: real outlines found through fontconfig and rendered by
// FreeType without anti-aliasing, so that they draw like the raster fonts
// of Windows 3.1.
//
// The System font is DejaVu Sans Bold with an em 13 pixels high (the
// System font's character height: tmHeight 16 less its internal leading
// of 3) and 11 pixels wide, which gives the System font's tall, narrow
// proportions: the 52 letters A-Z a-z average 7.8 pixels, so the dialog
// base unit computed from them is 8. The cell is 16 pixels high with the
// baseline 13 pixels below its top; every character fits inside it.
// Advance widths are FreeType's hinted ones, whole pixels, without kerning.
// The metrics reported are the Windows 3.1 VGA System font's: height 16,
// ascent 13, descent 3, internal leading 3, external leading 0, average
// width 7, maximum width 14, weight 700, proportional, ANSI character set.
//
// Other fonts (see realize()) are the same outlines at other sizes, or
// DejaVu Sans Mono for the fixed-pitch fonts.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>
#include <windows.h>

namespace win16::gdi {

// No usable font: the message says which one and what to install.
class FontError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One character, rendered: `bits` is width × height, 1 for ink; the bitmap's
// top left corner lies `left` pixels right of the pen position and `top`
// rows above the baseline.
struct Glyph {
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bits;
    bool ink(int x, int y) const { return bits[size_t(y) * size_t(width) + size_t(x)] != 0; }
};

// The file of a face (family and style, as "DejaVu Sans", "Bold") as
// fontconfig finds it, when fontconfig really has that face; otherwise
// nullopt, and *found tells what it offered instead (a substitute would
// draw with other widths).
std::optional<std::string> findFontFile(const char* family, const char* style, std::string* found);

enum class FaceKind { SansBold, Sans, MonoBold, Mono };

class SizedFace; // one FreeType face at one size, with its glyph cache

// A font ready to draw: its metrics and its characters by byte.
class RealizedFont {
  public:
    const TEXTMETRIC& metrics() const { return tm_; }
    int advance(uint8_t ch) const;
    const Glyph& glyph(uint8_t ch) const;
    // Where the glyph's bitmap starts, right of the pen: inside the
    // character's cell (fixed-pitch fonts centre each outline in theirs).
    int inkOffset(uint8_t ch) const;
    // Whether ink may fall outside the character's own cell (italics).
    bool overhangs() const { return italic_; }
    bool underline() const { return underline_; }
    bool strikeOut() const { return strikeOut_; }
    // The width of a run of text, in pixels.
    int width(const char* text, int count) const;

  private:
    friend class FontEngine;
    TEXTMETRIC tm_{};
    SizedFace* face_ = nullptr;
    // The glyph of each byte once looked up in the face (text is measured
    // and drawn a character at a time, and looking up a code point costs
    // more than the character's arithmetic).
    mutable std::array<const Glyph*, 256> byByte_{};
    int fixedAdvance_ = 0; // fixed pitch: every character this wide
    bool oem_ = false;     // code page 437 instead of 1252
    bool underline_ = false;
    bool strikeOut_ = false;
    bool italic_ = false;
};

// The engine maps font requests to faces and renders their characters. It
// holds no Windows state (what a request gives and how a character looks
// never change), so one engine serves every System of the process: the
// faces opened and the characters rendered for one are there for the next
// (a test or a fuzz input makes a System each; rendering the characters a
// desktop shows cost more than the rest of starting it). Like the rest of
// the stand-in it is used from one thread.
class FontEngine {
  public:
    // The process's engine, made on first use; throws FontError when the
    // System font cannot be found (and tries again on the next call).
    static FontEngine& shared();

    // Finds and opens the System font's face; throws FontError.
    FontEngine();
    ~FontEngine();
    FontEngine(const FontEngine&) = delete;
    FontEngine& operator=(const FontEngine&) = delete;

    // The font Windows would give for this request (the font mapper):
    //  - face "System", or a cell 16 pixels high that is bold or of no
    //    given weight: the System font, whatever else is asked;
    //  - face "Fixedsys", "Terminal" (OEM character set), "Courier" or
    //    "Courier New", or a fixed pitch or FF_MODERN request: DejaVu Sans
    //    Mono (Bold for Fixedsys and bold requests) in cells of the asked
    //    height and width (half the height when no width is given);
    //  - anything else: DejaVu Sans, Bold unless a weight below 600 is
    //    asked, with the System font's proportions at the asked height.
    // lfHeight > 0 is the cell height, < 0 the character height (cell less
    // internal leading), 0 the System font's; heights are limited to 255.
    // Italic, underline and strike-out are honoured.
    const RealizedFont& realize(const LOGFONT& lf);
    const RealizedFont& systemFont();

  private:
    struct Key {
        FaceKind face;
        int cell, width, emX, emY;
        bool italic, underline, strikeOut, oem, system;
        auto tie() const {
            return std::tie(face, cell, width, emX, emY, italic, underline, strikeOut, oem, system);
        }
        bool operator<(const Key& o) const { return tie() < o.tie(); }
    };
    using FaceKey = std::tuple<FaceKind, int, int, bool>; // face, emX, emY, italic

    const std::string& fileOf(FaceKind kind);
    SizedFace& sizedFace(FaceKind kind, int emX, int emY, bool italic);
    const RealizedFont& realizeKey(const Key& key);

    struct Library;
    std::unique_ptr<Library> library_;
    std::map<FaceKind, std::string> files_;
    std::map<FaceKey, std::unique_ptr<SizedFace>> faces_;
    std::map<Key, std::unique_ptr<RealizedFont>> fonts_;
};

} // namespace win16::gdi
