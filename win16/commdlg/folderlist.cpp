// The folder list of the file dialogs, drawn by the dialog (it is an
// owner-drawn list box): each directory with its folder picture, indented
// by its level, open for the directories of the current path and closed
// for the current directory's subdirectories.
#include <cstring>
#include <string>

#include "commdlg/opendlg.h"
#include "user/message.h"

namespace win16::commdlg {

namespace {

constexpr int kFolderIndent = 8; // pixels per level
constexpr int kFolderWidth = 16; // the folder pictures
constexpr int kFolderHeight = 12;

void fillRect(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    RECT r{left, top, right, bottom};
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

void line(HDC dc, int x1, int y1, int x2, int y2) {
    MoveTo(dc, x1, y1);
    LineTo(dc, x2, y2);
}

// A folder of kFolderWidth × kFolderHeight at (x, y): closed, or open with
// its front flap tilted forward.
void drawFolder(HDC dc, int x, int y, bool open) {
    // Colours of the 16-colour VGA palette, so that they show unmixed.
    const COLORREF manila = RGB(255, 255, 0), shade = RGB(128, 128, 0);
    HPEN pen = HPEN(GetStockObject(BLACK_PEN));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // The tab and the back.
    fillRect(dc, x + 1, y, x + 7, y + 2, open ? shade : manila);
    fillRect(dc, x, y + 2, x + kFolderWidth - 1, y + kFolderHeight, open ? shade : manila);
    line(dc, x + 1, y, x + 6, y);
    line(dc, x + 6, y, x + 7, y + 1);
    line(dc, x, y + 1, x, y + kFolderHeight - 1);
    line(dc, x, y + kFolderHeight - 1, x + kFolderWidth - 1, y + kFolderHeight - 1);
    line(dc, x + kFolderWidth - 2, y + 2, x + kFolderWidth - 2, y + kFolderHeight - 1);
    line(dc, x, y + 1, x + 1, y + 1);
    line(dc, x + 7, y + 2, x + kFolderWidth - 1, y + 2);
    if (open) {
        // The flap: a parallelogram from the middle of the folder down to
        // its bottom, leaning right.
        int top = y + 5, bottom = y + kFolderHeight - 1;
        for (int row = top; row < bottom; ++row) {
            int shift = (bottom - row) / 2;
            fillRect(dc, x + shift, row, x + kFolderWidth - 2 + shift - 1, row + 1, manila);
        }
        line(dc, x + (bottom - top) / 2, top, x + kFolderWidth + (bottom - top) / 2 - 2, top);
        line(dc, x + kFolderWidth + (bottom - top) / 2 - 2, top, x + kFolderWidth - 2, bottom);
        line(dc, x + (bottom - top) / 2, top, x, bottom);
    }
    SelectObject(dc, oldPen);
}

} // namespace

void drawFolderItem(const DRAWITEMSTRUCT& dis) {
    if (dis.itemID == UINT(-1))
        return;
    HDC dc = dis.hDC;
    const RECT& rc = dis.rcItem;
    FillRect(dc, &rc, HBRUSH(COLOR_WINDOW + 1));
    int level = LOWORD(dis.itemData);
    bool closed = HIWORD(dis.itemData) != 0;
    int x = rc.left + 2 + level * kFolderIndent;
    drawFolder(dc, x, rc.top + (rc.bottom - rc.top - kFolderHeight) / 2, !closed);

    LRESULT n = SendMessage(dis.hwndItem, LB_GETTEXTLEN, dis.itemID, 0);
    std::string text(size_t(n > 0 ? n : 0) + 1, '\0');
    SendMessage(dis.hwndItem, LB_GETTEXT, dis.itemID, user::pointerParam(text.data()));
    text.resize(std::strlen(text.c_str()));
    DWORD extent = GetTextExtent(dc, text.c_str(), int(text.size()));
    RECT label{x + kFolderWidth + 4, rc.top, x + kFolderWidth + 8 + int(LOWORD(extent)), rc.bottom};
    bool selected = dis.itemState & ODS_SELECTED;
    if (selected)
        FillRect(dc, &label, HBRUSH(COLOR_HIGHLIGHT + 1));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT textRect{label.left + 2, label.top, label.right, label.bottom};
    DrawText(dc, text.c_str(), int(text.size()), &textRect,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (dis.itemState & ODS_FOCUS)
        DrawFocusRect(dc, &label);
}

} // namespace win16::commdlg
