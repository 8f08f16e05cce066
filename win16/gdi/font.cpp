#include "gdi/font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <map>
#include <mutex>
#include <ft2build.h>
#include <strings.h>
#include <unordered_map>
#include FT_FREETYPE_H

#include "gdi/charset.h"

namespace win16::gdi {

namespace {

constexpr BYTE kOemCharset = 255;

// The System font as Windows 3.1 reports it on VGA.
constexpr int kSystemCell = 16;
constexpr int kSystemAscent = 13;
constexpr int kSystemEmX = 11;
constexpr int kSystemEmY = 13;
constexpr int kSystemAveWidth = 7;
constexpr int kSystemMaxWidth = 14;

// DejaVu Sans Mono's advance is 1233 units of its 2048-unit em.
constexpr int kMonoAdvanceUnits = 1233;
constexpr int kMonoEmUnits = 2048;

struct FaceName {
    const char* family;
    const char* style;
};

FaceName faceNameOf(FaceKind kind) {
    switch (kind) {
        case FaceKind::SansBold: return {"DejaVu Sans", "Bold"};
        case FaceKind::Sans: return {"DejaVu Sans", "Book"};
        case FaceKind::MonoBold: return {"DejaVu Sans Mono", "Bold"};
        case FaceKind::Mono: return {"DejaVu Sans Mono", "Book"};
    }
    return {"DejaVu Sans", "Bold"};
}

std::string describe(FaceName name) {
    return std::string(name.family) + " " + name.style;
}

} // namespace

namespace {

// What fontconfig answered for each face asked for. The answer does not
// change while the process runs, and asking costs more than the rest of
// making a System, which every test and every fuzz input does: the answers
// are shared by every System of the process (they hold no Windows state).
struct FontFileAnswer {
    std::optional<std::string> file;
    std::string found;
};

std::optional<std::string> askFontconfig(const char* family, const char* style, std::string* found);

} // namespace

std::optional<std::string> findFontFile(const char* family, const char* style, std::string* found) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, std::string>, FontFileAnswer> answers;
    std::lock_guard<std::mutex> lock(mutex);
    auto key = std::make_pair(std::string(family), std::string(style));
    auto it = answers.find(key);
    if (it == answers.end()) {
        FontFileAnswer answer;
        answer.file = askFontconfig(family, style, &answer.found);
        it = answers.emplace(key, std::move(answer)).first;
    }
    if (!it->second.file)
        *found = it->second.found;
    return it->second.file;
}

namespace {

// Where fontconfig's own configuration (Debian's fonts.conf) looks for
// fonts and keeps its caches. A configuration of these alone is read in a
// tenth of the time the whole one takes (its many conf.d rules, which the
// lookup of an exact family and style does not need), and most runs need
// no more.
constexpr const char* kFontPlaces = R"(<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <cachedir>~/.fontconfig</cachedir>
</fontconfig>)";

// The face in one configuration (null: fontconfig's current one).
std::optional<std::string> matchFontFile(FcConfig* config, const char* family, const char* style,
                                         std::string* found) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) {
        *found = "no font at all";
        return std::nullopt;
    }
    // Any of the match's names (fontconfig lists several, one a language).
    auto hasName = [&](const char* object, const char* wanted) {
        FcChar8* value = nullptr;
        for (int i = 0; FcPatternGetString(match, object, i, &value) == FcResultMatch; ++i)
            if (strcasecmp(reinterpret_cast<const char*>(value), wanted) == 0)
                return true;
        return false;
    };
    std::optional<std::string> file;
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        if (hasName(FC_FAMILY, family) && hasName(FC_STYLE, style))
            file = reinterpret_cast<const char*>(path);
        else
            *found = reinterpret_cast<const char*>(path);
    } else {
        *found = "a font without a file";
    }
    FcPatternDestroy(match);
    return file;
}

} // namespace

namespace {

std::optional<std::string> askFontconfig(const char* family, const char* style,
                                         std::string* found) {
    // First fontconfig over the usual places alone.
    if (FcConfig* places = FcConfigCreate()) {
        std::optional<std::string> file;
        std::string offered;
        if (FcConfigParseAndLoadFromMemory(places, reinterpret_cast<const FcChar8*>(kFontPlaces),
                                           FcFalse) &&
            FcConfigBuildFonts(places))
            file = matchFontFile(places, family, style, &offered);
        FcConfigDestroy(places);
        if (file)
            return file;
    }
    // Then its whole configuration: fonts kept elsewhere, names its rules
    // give.
    if (!FcInit()) {
        *found = "fontconfig could not be initialised";
        return std::nullopt;
    }
    return matchFontFile(nullptr, family, style, found);
}

} // namespace

namespace {

int cellHeightOf(const LOGFONT& lf) {
    int h = lf.lfHeight;
    if (h == 0)
        return kSystemCell;
    if (h < 0) // a character height: add the internal leading back
        h = int(std::lround(double(-h) * kSystemCell / kSystemEmY));
    return std::clamp(h, 1, 255);
}

bool sameName(const char* a, const char* b) {
    return strcasecmp(a, b) == 0;
}

} // namespace

// ---- One face at one size ------------------------------------------------

struct FontEngine::Library {
    FT_Library ft = nullptr;
    Library() {
        if (FT_Init_FreeType(&ft))
            throw FontError("FreeType could not be initialised");
    }
    ~Library() { FT_Done_FreeType(ft); }
};

class SizedFace {
  public:
    SizedFace(FT_Library library, const std::string& file, int emX, int emY, bool italic) {
        if (FT_New_Face(library, file.c_str(), 0, &face_))
            throw FontError("FreeType cannot open the font file " + file);
        if (FT_Set_Pixel_Sizes(face_, FT_UInt(emX), FT_UInt(emY))) {
            FT_Done_Face(face_);
            throw FontError("FreeType cannot size the font " + file);
        }
        if (italic) {
            FT_Matrix shear{0x10000, 0x3666, 0, 0x10000}; // slant of about 12 degrees
            FT_Set_Transform(face_, &shear, nullptr);
        }
    }
    ~SizedFace() { FT_Done_Face(face_); }
    SizedFace(const SizedFace&) = delete;
    SizedFace& operator=(const SizedFace&) = delete;

    // Code point 0 gives the font's default character (its .notdef box).
    const Glyph& glyph(uint32_t codePoint) {
        auto it = cache_.find(codePoint);
        if (it != cache_.end())
            return it->second;
        return cache_.emplace(codePoint, render(codePoint)).first->second;
    }

  private:
    Glyph render(uint32_t codePoint) {
        Glyph g;
        FT_UInt index = codePoint ? FT_Get_Char_Index(face_, codePoint) : 0;
        if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO))
            return g;
        FT_GlyphSlot slot = face_->glyph;
        g.advance = int((slot->advance.x + 32) >> 6);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        const FT_Bitmap& b = slot->bitmap;
        g.width = int(b.width);
        g.height = int(b.rows);
        g.bits.assign(size_t(g.width) * size_t(g.height), 0);
        for (int y = 0; y < g.height; ++y) {
            const unsigned char* row = b.buffer + ptrdiff_t(y) * b.pitch;
            for (int x = 0; x < g.width; ++x) {
                bool on = b.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x / 8] & (0x80 >> (x % 8))) != 0
                                                             : row[x] >= 128;
                g.bits[size_t(y) * size_t(g.width) + size_t(x)] = on ? 1 : 0;
            }
        }
        return g;
    }

    FT_Face face_ = nullptr;
    std::unordered_map<uint32_t, Glyph> cache_;
};

// ---- Realized fonts --------------------------------------------------------

const Glyph& RealizedFont::glyph(uint8_t ch) const {
    const Glyph*& known = byByte_[ch];
    if (!known)
        known = &face_->glyph(oem_ ? unicodeOfOem(ch) : unicodeOfAnsi(ch));
    return *known;
}

int RealizedFont::advance(uint8_t ch) const {
    return fixedAdvance_ ? fixedAdvance_ : glyph(ch).advance;
}

int RealizedFont::inkOffset(uint8_t ch) const {
    const Glyph& g = glyph(ch);
    int advance = fixedAdvance_ ? fixedAdvance_ : g.advance;
    int left = g.left + (fixedAdvance_ ? (fixedAdvance_ - g.advance) / 2 : 0);
    if (italic_)
        return left; // slanted outlines lean into the next cell
    // Like a raster font's, the ink stays inside the cell: an outline that
    // reaches a pixel past either side is moved in where it fits.
    if (left + g.width > advance)
        left = advance - g.width;
    return std::max(left, 0);
}

int RealizedFont::width(const char* text, int count) const {
    int w = 0;
    for (int i = 0; i < count; ++i)
        w += advance(uint8_t(text[i]));
    return w;
}

// ---- The engine ------------------------------------------------------------

FontEngine& FontEngine::shared() {
    static FontEngine engine;
    return engine;
}

FontEngine::FontEngine() : library_(std::make_unique<Library>()) {
    // The System font must exist; without it nothing could be measured.
    fileOf(FaceKind::SansBold);
    systemFont();
}

FontEngine::~FontEngine() {
    fonts_.clear();
    faces_.clear(); // before the library they belong to
}

const std::string& FontEngine::fileOf(FaceKind kind) {
    auto it = files_.find(kind);
    if (it != files_.end())
        return it->second;
    FaceName name = faceNameOf(kind);
    std::string found;
    std::optional<std::string> file = findFontFile(name.family, name.style, &found);
    if (!file) {
        if (kind == FaceKind::SansBold)
            throw FontError("the System font needs the font \"" + describe(name) +
                            "\", which fontconfig does not find (it offers " + found +
                            "); install the Debian package fonts-dejavu-core");
        // The other faces fall back on the System font's outlines.
        file = fileOf(FaceKind::SansBold);
    }
    std::string& stored = files_[kind];
    stored = *file;
    return stored;
}

SizedFace& FontEngine::sizedFace(FaceKind kind, int emX, int emY, bool italic) {
    FaceKey key{kind, emX, emY, italic};
    auto it = faces_.find(key);
    if (it != faces_.end())
        return *it->second;
    auto face = std::make_unique<SizedFace>(library_->ft, fileOf(kind), emX, emY, italic);
    return *faces_.emplace(key, std::move(face)).first->second;
}

const RealizedFont& FontEngine::systemFont() {
    Key key{FaceKind::SansBold,
            kSystemCell,
            0,
            kSystemEmX,
            kSystemEmY,
            false,
            false,
            false,
            false,
            true};
    return realizeKey(key);
}

const RealizedFont& FontEngine::realize(const LOGFONT& lf) {
    char name[LF_FACESIZE + 1] = {};
    std::memcpy(name, lf.lfFaceName, LF_FACESIZE);
    int cell = cellHeightOf(lf);
    int width = std::clamp(lf.lfWidth, 0, 255);
    bool bold = lf.lfWeight == FW_DONTCARE || lf.lfWeight >= 600;
    bool oem = lf.lfCharSet == kOemCharset || sameName(name, "Terminal");
    bool fixed = sameName(name, "Fixedsys") || sameName(name, "Terminal") ||
                 sameName(name, "Courier") || sameName(name, "Courier New") ||
                 (lf.lfPitchAndFamily & 0x03) == FIXED_PITCH ||
                 (lf.lfPitchAndFamily & 0xF0) == FF_MODERN;
    bool italic = lf.lfItalic != 0, underline = lf.lfUnderline != 0, strike = lf.lfStrikeOut != 0;

    Key key{};
    key.italic = italic;
    key.underline = underline;
    key.strikeOut = strike;
    key.oem = oem;
    int em = std::max(1, int(std::lround(double(cell) * kSystemEmY / kSystemCell)));
    if (fixed) {
        key.face = (bold && lf.lfWeight != FW_DONTCARE) || sameName(name, "Fixedsys")
                       ? FaceKind::MonoBold
                       : FaceKind::Mono;
        key.cell = cell;
        key.width = width ? width : std::max(1, (cell + 1) / 2);
        key.emX =
            std::max(1, (key.width * kMonoEmUnits + kMonoAdvanceUnits / 2) / kMonoAdvanceUnits);
        key.emY = em;
    } else if (sameName(name, "System") || (cell == kSystemCell && bold)) {
        key.face = FaceKind::SansBold;
        key.cell = kSystemCell;
        key.emX = kSystemEmX;
        key.emY = kSystemEmY;
        key.system = true;
    } else {
        key.face = bold ? FaceKind::SansBold : FaceKind::Sans;
        key.cell = cell;
        key.width = width;
        key.emX = width
                      ? std::max(1, int(std::lround(double(width) * kSystemEmX / kSystemAveWidth)))
                      : std::max(1, int(std::lround(double(em) * kSystemEmX / kSystemEmY)));
        key.emY = em;
    }
    return realizeKey(key);
}

const RealizedFont& FontEngine::realizeKey(const Key& key) {
    auto it = fonts_.find(key);
    if (it != fonts_.end())
        return *it->second;

    auto font = std::make_unique<RealizedFont>();
    font->face_ = &sizedFace(key.face, key.emX, key.emY, key.italic);
    font->oem_ = key.oem;
    font->underline_ = key.underline;
    font->italic_ = key.italic;
    font->strikeOut_ = key.strikeOut;
    TEXTMETRIC& tm = font->tm_;
    bool fixed = key.face == FaceKind::Mono || key.face == FaceKind::MonoBold;
    if (key.system) {
        tm.tmHeight = kSystemCell;
        tm.tmAscent = kSystemAscent;
        tm.tmAveCharWidth = kSystemAveWidth;
        tm.tmMaxCharWidth = kSystemMaxWidth;
    } else {
        tm.tmHeight = key.cell;
        tm.tmAscent = key.emY;
        if (fixed) {
            tm.tmAveCharWidth = tm.tmMaxCharWidth = key.width;
        } else {
            // Scaled from the System font's figures, as the outlines are.
            tm.tmAveCharWidth =
                std::max(1, int(std::lround(double(kSystemAveWidth) * key.emX / kSystemEmX)));
            tm.tmMaxCharWidth =
                std::max(1, int(std::lround(double(kSystemMaxWidth) * key.emX / kSystemEmX)));
        }
    }
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    tm.tmInternalLeading = tm.tmHeight - tm.tmAscent;
    tm.tmExternalLeading = 0;
    tm.tmWeight =
        (key.face == FaceKind::SansBold || key.face == FaceKind::MonoBold) ? FW_BOLD : FW_NORMAL;
    tm.tmItalic = key.italic ? 1 : 0;
    tm.tmUnderlined = key.underline ? 1 : 0;
    tm.tmStruckOut = key.strikeOut ? 1 : 0;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x80;
    tm.tmBreakChar = 0x20;
    // TMPF_FIXED_PITCH set means variable pitch (the name is inverted).
    tm.tmPitchAndFamily = fixed ? BYTE(FF_MODERN) : BYTE(FF_SWISS | TMPF_FIXED_PITCH);
    tm.tmCharSet = key.oem ? kOemCharset : BYTE(ANSI_CHARSET);
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    if (fixed)
        font->fixedAdvance_ = key.width;
    return *fonts_.emplace(key, std::move(font)).first->second;
}

} // namespace win16::gdi

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig keeps (and partly leaks) its configuration for the whole
// process once it is first used; that is not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
