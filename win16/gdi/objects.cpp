// The object table, the stock objects, and the calls common to every kind
// of object: GetStockObject, DeleteObject, GetObject.
#include "gdi/objects.h"

#include <algorithm>
#include <cstring>

#include "gdi/gdi.h"
#include "gdi/state.h"
#include "system.h"

namespace win16::gdi {

// The handle is allocated first, so when none is to be had nothing is stored and the caller gets
// 0. The stock flag kept with the object is what later stops DeleteObject from destroying it.
HGDIOBJ ObjectTable::add(HandleKind kind, decltype(GdiObject::value) value, bool stock) {
    HGDIOBJ handle = sys().handles.allocate(kind);
    if (!handle)
        return 0;
    GdiObject& object = objects_[handle];
    object.kind = kind;
    object.stock = stock;
    object.value = std::move(value);
    return handle;
}

// Null for an unknown handle. The pointer leads to the stored object itself and must not be used
// once that object is erased.
GdiObject* ObjectTable::find(HGDIOBJ handle) {
    auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : &it->second;
}

// Looks at neither the stock flag nor the reference count; DeleteObject tests both before it calls
// this. The handle is released only when an entry was really erased, so a second erase does not
// release it again.
void ObjectTable::erase(HGDIOBJ handle) {
    if (objects_.erase(handle))
        sys().handles.release(handle);
}

LOGFONT stockFontLog(int index) {
    struct Row {
        int index;
        int height, width, weight;
        BYTE charset, pitchAndFamily;
        const char* face;
    };
    // Windows 3.1 on VGA: the System font, the fixed-pitch system font of
    // Windows 2 (Fixedsys), the OEM Terminal font, Courier and Helv.
    static const Row rows[] = {
        {SYSTEM_FONT, 16, 7, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"},
        {DEVICE_DEFAULT_FONT, 16, 7, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"},
        {SYSTEM_FIXED_FONT, 15, 8, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Fixedsys"},
        {OEM_FIXED_FONT, 12, 8, FW_NORMAL, 255, FIXED_PITCH | FF_MODERN, "Terminal"},
        {ANSI_FIXED_FONT, 13, 8, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier"},
        {ANSI_VAR_FONT, 13, 0, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "Helv"},
    };
    // Starting from zeros matters twice: an index without a row returns an all-zero LOGFONT, and
    // strncpy, which stops at LF_FACESIZE - 1 characters, leaves the last byte as the terminator.
    LOGFONT lf{};
    for (const Row& row : rows) {
        if (row.index != index)
            continue;
        lf.lfHeight = row.height;
        lf.lfWidth = row.width;
        lf.lfWeight = row.weight;
        lf.lfCharSet = row.charset;
        lf.lfPitchAndFamily = row.pitchAndFamily;
        std::strncpy(lf.lfFaceName, row.face, LF_FACESIZE - 1);
    }
    return lf;
}

// Makes each shared object with the stock flag set and files its handle under its stock constant,
// so that GetStockObject is a plain array lookup. The default bitmap and the system colour brushes
// have fields of their own.
void createStockObjects(ObjectTable& objects, StockObjects& stock) {
    auto brush = [&](UINT style, COLORREF color) {
        Brush b;
        b.log.lbStyle = style;
        b.log.lbColor = color;
        return objects.add(HandleKind::Brush, b, true);
    };
    auto pen = [&](UINT style, COLORREF color) {
        Pen p;
        p.log.lopnStyle = style;
        // Only x carries a pen's width, and strokeOf reads just that; y has no effect.
        p.log.lopnWidth = POINT{1, 0};
        p.log.lopnColor = color;
        return objects.add(HandleKind::Pen, p, true);
    };
    auto font = [&](int index) {
        Font f;
        f.log = stockFontLog(index);
        return objects.add(HandleKind::Font, f, true);
    };
    stock.byIndex[WHITE_BRUSH] = brush(BS_SOLID, RGB(255, 255, 255));
    stock.byIndex[LTGRAY_BRUSH] = brush(BS_SOLID, RGB(192, 192, 192));
    stock.byIndex[GRAY_BRUSH] = brush(BS_SOLID, RGB(128, 128, 128));
    stock.byIndex[DKGRAY_BRUSH] = brush(BS_SOLID, RGB(64, 64, 64));
    stock.byIndex[BLACK_BRUSH] = brush(BS_SOLID, RGB(0, 0, 0));
    stock.byIndex[NULL_BRUSH] = brush(BS_NULL, 0);
    stock.byIndex[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
    stock.byIndex[BLACK_PEN] = pen(PS_SOLID, RGB(0, 0, 0));
    // strokeOf returns an invisible stroke for PS_NULL before it reads the colour, so the 0 is
    // never drawn.
    stock.byIndex[NULL_PEN] = pen(PS_NULL, 0);
    // Every index listed here needs its row in stockFontLog.
    for (int index : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT,
                      DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT})
        stock.byIndex[size_t(index)] = font(index);
    stock.byIndex[DEFAULT_PALETTE] = objects.add(HandleKind::Palette, Palette{}, true);

    Bitmap one;
    one.width = one.height = 1;
    one.pixels.assign(1, 0);
    stock.defaultBitmap = objects.add(HandleKind::Bitmap, one, true);

    // The position in the array is the system colour's number. Each colour is copied into its
    // brush here, so a later change of sysColor's answer does not alter the brush.
    for (size_t i = 0; i < stock.sysColorBrushes.size(); ++i)
        stock.sysColorBrushes[i] = brush(BS_SOLID, sysColor(int(i)));
}

namespace {

// A null buffer asks for the size needed, whatever cbBuffer says. Otherwise the copy is cut to the
// buffer: a two-byte WORD with cbBuffer 1 gives one byte and returns 1. Sizes of 0 or less must be
// turned away before memcpy, where a negative count would become a huge size_t.
template <class T>
int copyOut(const T& value, int cbBuffer, void* out) {
    if (!out)
        return int(sizeof(T));
    if (cbBuffer <= 0)
        return 0;
    int n = std::min(cbBuffer, int(sizeof(T)));
    std::memcpy(out, &value, size_t(n));
    return n;
}

} // namespace

} // namespace win16::gdi

using namespace win16::gdi;

extern "C" {

HGDIOBJ WINAPI GetStockObject(int fnObject) {
    GdiState& s = gdiState();
    if (fnObject < 0 || size_t(fnObject) >= s.stock.byIndex.size())
        return 0;
    return s.stock.byIndex[size_t(fnObject)];
}

// Stock objects are never destroyed (TRUE, as Windows answers); an object
// that a DC holds, in its current or a saved state, is refused.
BOOL WINAPI DeleteObject(HGDIOBJ hgdiobj) {
    GdiState& s = gdiState();
    GdiObject* object = s.objects.find(hgdiobj);
    if (!object)
        return FALSE;
    // Tested before the references, so a stock object still selected in a DC gives TRUE and not
    // FALSE.
    if (object->stock)
        return TRUE;
    // The caller has to select another object into the DC, and drop saved states that hold this
    // one, before the delete can succeed.
    if (object->refs > 0)
        return FALSE;
    s.objects.erase(hgdiobj);
    return TRUE;
}

// Finds the kind by which type the variant holds and copies out only the structure a program
// knows, the log of a pen, brush or font. The result is copyOut's: bytes copied, or the size
// needed when lpvObject is null.
int WINAPI GetObject(HGDIOBJ hgdiobj, int cbBuffer, void FAR* lpvObject) {
    GdiObject* object = gdiState().objects.find(hgdiobj);
    if (!object)
        return 0;
    if (auto* pen = std::get_if<Pen>(&object->value))
        return copyOut(pen->log, cbBuffer, lpvObject);
    if (auto* brush = std::get_if<Brush>(&object->value))
        return copyOut(brush->log, cbBuffer, lpvObject);
    if (auto* font = std::get_if<Font>(&object->value))
        return copyOut(font->log, cbBuffer, lpvObject);
    if (auto* bitmap = std::get_if<Bitmap>(&object->value)) {
        BITMAP bm{};
        bm.bmType = 0;
        bm.bmWidth = bitmap->width;
        bm.bmHeight = bitmap->height;
        bm.bmWidthBytes = bitmap->widthBytes();
        bm.bmPlanes = BYTE(bitmap->planes);
        bm.bmBitsPixel = BYTE(bitmap->bitsPixel);
        // The pixels stay in the table; a program gets the bitmap's measurements but no pointer to
        // its bits.
        bm.bmBits = nullptr;
        return copyOut(bm, cbBuffer, lpvObject);
    }
    // The palette: its number of entries.
    WORD entries = kPaletteSize;
    // Any value that is none of the four kinds above ends here, so a new kind of object needs its
    // own test before this point.
    return copyOut(entries, cbBuffer, lpvObject);
}

} // extern "C"
