// MessageBox: a modal dialog built for the message, with its icon, its text
// and the buttons the style asks for.
#include <algorithm>
#include <vector>

#include "gdi/gdi.h"
#include "kernel/resources.h"
#include "system.h"
#include "user/dialog.h"
#include "user/internal.h"

namespace win16::user {

namespace {

// Builds a dialog template in memory from a style word and two strings, runs it modally and
// returns the id of the button that ended it. messageBox picks the buttons, measures the text in
// pixels, lays everything out in dialog units and passes the icon bits as the dialog's start
// parameter. messageBoxProc stores those bits in the dialog on WM_INITDIALOG, reads them back at
// each WM_PAINT to draw the icon, and turns button commands into the result. No state outlives the
// call.
constexpr WORD kTextId = 0xFFFF;

// Pairs of command id and label in order from left to right; the default button is chosen by its
// index here.
struct ButtonSet {
    std::vector<std::pair<int, const char*>> buttons;
};

ButtonSet buttonsFor(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: return {{{IDOK, "OK"}, {IDCANCEL, "Cancel"}}};
        case MB_ABORTRETRYIGNORE:
            return {{{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}}};
        case MB_YESNOCANCEL: return {{{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}}};
        case MB_YESNO: return {{{IDYES, "&Yes"}, {IDNO, "&No"}}};
        case MB_RETRYCANCEL: return {{{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}}};
        // MB_OK and type values without a case both get the single OK button.
        default: return {{{IDOK, "OK"}}};
    }
}

// Draws the message box's icon at (x, y), 32 × 32.
void drawIcon(HDC dc, UINT icon, int x, int y) {
    COLORREF face = RGB(255, 255, 0), mark = RGB(0, 0, 0);
    const char* glyph = "!";
    switch (icon) {
        case MB_ICONHAND:
            face = RGB(255, 0, 0);
            mark = RGB(255, 255, 255);
            glyph = "STOP";
            break;
        case MB_ICONQUESTION:
            face = RGB(0, 255, 255);
            glyph = "?";
            break;
        case MB_ICONASTERISK:
            face = RGB(255, 255, 255);
            mark = RGB(0, 0, 255);
            glyph = "i";
            break;
        default: break;
    }
    HBRUSH b = CreateSolidBrush(face);
    // Two pixels stay free on each side of the 32-pixel cell, so the coloured square is 28 by 28.
    RECT r{x + 2, y + 2, x + 30, y + 30};
    FillRect(dc, &r, b);
    DeleteObject(b);
    FrameRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, mark);
    DrawText(dc, glyph, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

struct BoxData {
    UINT icon;
};

BOOL CALLBACK messageBoxProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        // WM_PAINT reads the icon bits back from this same offset 8. TRUE lets the dialog manager
        // set the first focus.
        case WM_INITDIALOG: SetWindowLong(dlg, 8, lParam); return TRUE;
        case WM_COMMAND:
            // IDCANCEL is let through even without a Cancel button, because Esc and the system
            // menu's Close send it in any box.
            if (GetDlgItem(dlg, int(wParam)) || wParam == IDCANCEL) {
                // Esc and closing only work where the box has a way out.
                if (wParam == IDCANCEL && !GetDlgItem(dlg, IDCANCEL) && GetDlgItem(dlg, IDOK) &&
                    GetDlgItem(dlg, IDNO) == 0 && GetDlgItem(dlg, IDABORT) == 0) {
                    // A box with OK alone reports IDOK when it is dismissed by Esc.
                    EndDialog(dlg, IDOK);
                    return TRUE;
                }
                // In a Yes/No box IDCANCEL has no button and no OK to stand in for it, so the
                // command is swallowed and the box stays open.
                if (GetDlgItem(dlg, int(wParam)))
                    EndDialog(dlg, int(wParam));
            }
            return TRUE;
        case WM_PAINT: {
            UINT icon = UINT(GetWindowLong(dlg, 8));
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(dlg, &ps);
            if (icon)
                drawIcon(dc, icon, 16, 16);
            EndPaint(dlg, &ps);
            return TRUE;
        }
        default: return FALSE;
    }
}

} // namespace

int messageBox(HWND owner, const char* text, const char* title, UINT style) {
    UserState& u = userState();
    UINT icon = style & MB_ICONMASK;
    ButtonSet set = buttonsFor(style);
    int defIndex = int((style & MB_DEFMASK) >> 8);
    // MB_DEFBUTTON3 gives index 2; in a box of two buttons that is out of range and the first
    // button becomes the default.
    if (defIndex >= int(set.buttons.size()))
        defIndex = 0;

    // Measure the text, wrapped to at most two thirds of the screen.
    HDC dc = GetDC(0);
    RECT tr{0, 0, u.screenWidth * 2 / 3, 0};
    DrawText(dc, text ? text : "", -1, &tr, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    ReleaseDC(0, dc);
    // Empty or null text still gets a 16 by 16 pixel area.
    int textW = std::max<int>(tr.right, 16), textH = std::max<int>(tr.bottom, 16);

    // Everything in dialog units (2 pixels each way).
    int left = icon ? 32 : 8;
    // Halving rounds up so that an odd pixel is not lost, and two units of slack are added to the
    // width: 101 pixels become 51 + 2 = 53 units.
    int tw = (textW + 1) / 2 + 2, th = (textH + 1) / 2;
    int bw = 40, bh = 14, gap = 8;
    int nb = int(set.buttons.size());
    int buttonsW = nb * bw + (nb - 1) * gap;
    // The wider of text and button row decides. Three buttons take 3 * 40 + 2 * 8 = 136 units, so
    // such a box is at least 152 wide.
    int cx = std::max(left + tw + 8, buttonsW + 16);
    // Short text is centred against the icon's 16 units: a height of 8 starts at 8 + 4 = 12. Text
    // taller than the icon starts at 8.
    int textTop = icon ? std::max(8, 8 + (16 - th) / 2) : 8;
    int bodyH = std::max(icon ? 24 : 0, textTop - 8 + th);
    int cy = 8 + bodyH + 8 + bh + 6;

    kernel::DialogTemplate t;
    // DS_ABSALIGN makes the position below count from the screen's corner, not from the owner's
    // client area.
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_ABSALIGN;
    t.cx = cx;
    t.cy = cy;
    t.caption = title ? title : "Error";
    kernel::DialogControl label;
    label.className = "STATIC";
    label.text = text ? text : "";
    label.style = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | WS_GROUP;
    label.x = left;
    label.y = textTop;
    label.cx = tw;
    label.cy = th;
    label.id = kTextId;
    int bx = (cx - buttonsW) / 2;
    for (int i = 0; i < nb; ++i) {
        kernel::DialogControl b;
        b.className = "BUTTON";
        b.text = set.buttons[size_t(i)].second;
        b.id = WORD(set.buttons[size_t(i)].first);
        // WS_GROUP on the first button opens the group within which the arrow keys move.
        b.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                  (i == defIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | (i == 0 ? WS_GROUP : 0);
        b.x = bx + i * (bw + gap);
        b.y = 8 + bodyH + 8;
        b.cx = bw;
        b.cy = bh;
        t.controls.push_back(b);
    }
    // Added after the buttons, the label's own WS_GROUP closes their group.
    t.controls.push_back(label);

    // Centred on the screen.
    int pw = cx * 2 + 2 * GetSystemMetrics(SM_CXDLGFRAME),
        ph = cy * 2 + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME);
    // Halved once to centre and once more to turn pixels into units: on a 640-pixel screen a box
    // of 152 units is 312 pixels wide with its frame, which gives 164 pixels, or 82 units.
    t.x = ((u.screenWidth - pw) / 2) / 2;
    t.y = ((u.screenHeight - ph) / 2) / 2;
    return dialogBoxIndirect(t, 0, owner, messageBoxProc, LPARAM(icon));
}

} // namespace win16::user

extern "C" int WINAPI MessageBox(HWND hwndParent, LPCSTR lpszText, LPCSTR lpszTitle, UINT fuStyle) {
    return win16::user::messageBox(hwndParent, lpszText, lpszTitle, fuStyle);
}
