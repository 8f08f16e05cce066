// Device contexts: screen DCs for the window manager, memory DCs, object
// selection and the SaveDC stack.
#include "gdi/dc.h"

#include "gdi/gdi.h"
#include "gdi/state.h"
#include "system.h"

namespace win16::gdi {

DeviceContext* findDC(HDC hdc) {
    auto& dcs = gdiState().dcs;
    auto it = dcs.find(hdc);
    return it == dcs.end() ? nullptr : &it->second;
}

DCAttributes defaultAttributes() {
    GdiState& s = gdiState();
    DCAttributes a;
    a.pen = s.stock.byIndex[BLACK_PEN];
    a.brush = s.stock.byIndex[WHITE_BRUSH];
    a.font = s.stock.byIndex[SYSTEM_FONT];
    return a;
}

void holdObjects(HDC hdc, const DCAttributes& a) {
    GdiState& s = gdiState();
    for (HGDIOBJ h : {a.pen, a.brush, a.font, a.bitmap})
        if (GdiObject* object = s.objects.find(h))
            ++object->refs;
    if (Bitmap* bitmap = s.objects.get<Bitmap>(a.bitmap))
        if (a.bitmap != s.stock.defaultBitmap)
            bitmap->owner = hdc;
}

void dropObjects(const DCAttributes& a) {
    GdiState& s = gdiState();
    for (HGDIOBJ h : {a.pen, a.brush, a.font, a.bitmap})
        if (GdiObject* object = s.objects.find(h))
            --object->refs;
    if (GdiObject* object = s.objects.find(a.bitmap))
        if (object->refs == 0)
            std::get<Bitmap>(object->value).owner = 0;
}

namespace {

HDC addDC(DeviceContext dc) {
    HDC hdc = sys().handles.allocate(HandleKind::DC);
    if (!hdc)
        return 0;
    holdObjects(hdc, dc.attr);
    gdiState().dcs.emplace(hdc, std::move(dc));
    return hdc;
}

void removeDC(HDC hdc) {
    GdiState& s = gdiState();
    auto it = s.dcs.find(hdc);
    if (it == s.dcs.end())
        return;
    dropObjects(it->second.attr);
    for (const DCAttributes& saved : it->second.saved)
        dropObjects(saved);
    s.dcs.erase(it);
    sys().handles.release(hdc);
}

// Replaces one selected object handle, moving the DC's hold to the new one.
HGDIOBJ swapSelected(HGDIOBJ& slot, HGDIOBJ next) {
    GdiState& s = gdiState();
    HGDIOBJ old = slot;
    if (GdiObject* object = s.objects.find(next))
        ++object->refs;
    if (GdiObject* object = s.objects.find(old))
        --object->refs;
    slot = next;
    return old;
}

} // namespace

HDC createScreenDC(HWND window, POINT origin, const Region& clip) {
    DeviceContext dc;
    dc.kind = DeviceContext::Kind::Screen;
    dc.window = window;
    dc.origin = origin;
    dc.visible = clip;
    dc.attr = defaultAttributes();
    return addDC(std::move(dc));
}

void releaseScreenDC(HDC hdc) {
    DeviceContext* dc = findDC(hdc);
    if (dc && dc->kind == DeviceContext::Kind::Screen)
        removeDC(hdc);
}

HWND screenDCWindow(HDC hdc) {
    DeviceContext* dc = findDC(hdc);
    return dc && dc->kind == DeviceContext::Kind::Screen ? dc->window : HWND(0);
}

bool isDC(HDC hdc) {
    return findDC(hdc) != nullptr;
}

} // namespace win16::gdi

using namespace win16::gdi;

extern "C" {

// Every DC is of the one display, so any DC (or none) gives a memory DC
// of the display, holding the 1 × 1 monochrome stock bitmap.
HDC WINAPI CreateCompatibleDC(HDC hdc) {
    if (hdc && !findDC(hdc))
        return 0;
    DeviceContext dc;
    dc.kind = DeviceContext::Kind::Memory;
    dc.attr = defaultAttributes();
    dc.attr.bitmap = gdiState().stock.defaultBitmap;
    return win16::gdi::addDC(std::move(dc));
}

// Screen DCs belong to the window manager (ReleaseDC, EndPaint); DeleteDC
// refuses them. The objects still selected into a memory DC are let go,
// not destroyed.
BOOL WINAPI DeleteDC(HDC hdc) {
    DeviceContext* dc = findDC(hdc);
    if (!dc || dc->kind != DeviceContext::Kind::Memory)
        return FALSE;
    win16::gdi::removeDC(hdc);
    return TRUE;
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ hgdiobj) {
    DeviceContext* dc = findDC(hdc);
    GdiState& s = gdiState();
    GdiObject* object = s.objects.find(hgdiobj);
    if (!dc || !object)
        return 0;
    DCAttributes& a = dc->attr;
    switch (object->kind) {
        case win16::HandleKind::Pen: return win16::gdi::swapSelected(a.pen, hgdiobj);
        case win16::HandleKind::Brush: return win16::gdi::swapSelected(a.brush, hgdiobj);
        case win16::HandleKind::Font: return win16::gdi::swapSelected(a.font, hgdiobj);
        case win16::HandleKind::Bitmap: {
            if (dc->kind != DeviceContext::Kind::Memory)
                return 0;
            Bitmap& bitmap = std::get<Bitmap>(object->value);
            bool shared = hgdiobj == s.stock.defaultBitmap;
            if (!shared && bitmap.owner && bitmap.owner != hdc)
                return 0; // in another DC
            HBITMAP old = win16::gdi::swapSelected(a.bitmap, hgdiobj);
            if (!shared)
                bitmap.owner = hdc;
            if (GdiObject* previous = s.objects.find(old))
                if (previous->refs == 0)
                    std::get<Bitmap>(previous->value).owner = 0;
            return old;
        }
        default: return 0; // palettes are not selected with SelectObject
    }
}

int WINAPI SaveDC(HDC hdc) {
    DeviceContext* dc = findDC(hdc);
    if (!dc)
        return 0;
    dc->saved.push_back(dc->attr);
    holdObjects(hdc, dc->saved.back());
    return int(dc->saved.size());
}

// nSavedDC > 0 names a level SaveDC returned; < 0 counts back from the
// newest (-1 is the last saved). The states above the one restored are
// discarded.
BOOL WINAPI RestoreDC(HDC hdc, int nSavedDC) {
    DeviceContext* dc = findDC(hdc);
    if (!dc)
        return FALSE;
    int count = int(dc->saved.size());
    int level = nSavedDC < 0 ? count + 1 + nSavedDC : nSavedDC;
    if (level < 1 || level > count)
        return FALSE;
    dropObjects(dc->attr);
    dc->attr = dc->saved[size_t(level - 1)];
    for (size_t i = size_t(level); i < dc->saved.size(); ++i)
        dropObjects(dc->saved[i]);
    dc->saved.resize(size_t(level - 1));
    return TRUE;
}

} // extern "C"
