// GDI objects: pens, brushes, fonts, bitmaps and the default palette, kept
// by handle. Stock objects live for the whole session and are never
// deleted; any other object can be deleted once no DC holds it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>
#include <windows.h>

#include "gdi/palette.h"
#include "gdi/pattern.h"
#include "handles.h"

namespace win16::gdi {

struct Pen {
    LOGPEN log{};
};

struct Brush {
    LOGBRUSH log{};
    // BS_PATTERN: the first 8 × 8 pixels of the bitmap, copied when the
    // brush was made (so the bitmap may be deleted afterwards), and whether
    // that bitmap was monochrome (then its black and white take the text
    // and background colours of a colour DC).
    std::array<uint32_t, 64> pattern{};
    bool patternMono = false;
    // A solid brush realized on colour and on monochrome surfaces, made
    // the first time each is needed.
    std::optional<Pattern> colorPattern;
    std::optional<Pattern> monoPattern;
};

class RealizedFont;

struct Font {
    LOGFONT log{};
    // What the font mapper gave for `log` (the process's font engine keeps
    // it for the process), found on first use.
    const RealizedFont* realized = nullptr;
};

struct Bitmap {
    int width = 0;
    int height = 0;
    // The format as created and as GetObject reports it: 1 plane of 1 bit
    // for monochrome, 4 planes of 1 bit for the VGA display's own format.
    int planes = 1;
    int bitsPixel = 1;
    bool mono = true;
    std::vector<uint32_t> pixels; // palette colours (0x00RRGGBB), or 0 / 0xFFFFFF
    // The memory DC that holds the bitmap (its current or a saved state);
    // 0 when none does. A bitmap is in one DC at a time.
    HDC owner = 0;
    int widthBytes() const { return ((width * (mono ? 1 : bitsPixel) + 15) / 16) * 2; }
};

// DEFAULT_PALETTE: the 16 colours of the display (no palette functions are
// offered, so it only answers GetObject).
struct Palette {};

struct GdiObject {
    HandleKind kind = HandleKind::None;
    bool stock = false;
    // DC states (current and saved) that have the object selected.
    int refs = 0;
    std::variant<Pen, Brush, Font, Bitmap, Palette> value;
};

class ObjectTable {
  public:
    ObjectTable() = default;
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    // A new object under a fresh handle of its kind; 0 when no handle is left.
    HGDIOBJ add(HandleKind kind, decltype(GdiObject::value) value, bool stock = false);
    GdiObject* find(HGDIOBJ handle);
    template <class T>
    T* get(HGDIOBJ handle) {
        GdiObject* object = find(handle);
        return object ? std::get_if<T>(&object->value) : nullptr;
    }
    // Forgets the object and frees its handle.
    void erase(HGDIOBJ handle);
    size_t size() const { return objects_.size(); }

  private:
    std::unordered_map<HGDIOBJ, GdiObject> objects_;
};

// Stock objects by GetStockObject index (0 where there is none), the
// 1 × 1 monochrome bitmap every memory DC starts with, and one brush of
// each system colour.
struct StockObjects {
    std::array<HGDIOBJ, 17> byIndex{};
    HBITMAP defaultBitmap = 0;
    std::array<HBRUSH, COLOR_BTNHIGHLIGHT + 1> sysColorBrushes{};
};

// The stock fonts' descriptions (GetObject of the stock font handles).
LOGFONT stockFontLog(int index);

// Creates the stock objects; called once per session, on first use.
void createStockObjects(ObjectTable& objects, StockObjects& stock);

} // namespace win16::gdi
