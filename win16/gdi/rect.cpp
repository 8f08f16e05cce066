// The rectangle helpers of USER. A rectangle holds the points with
// left <= x < right and top <= y < bottom; it is empty when either side
// has no width.
#include <algorithm>
#include <windows.h>

extern "C" {

void WINAPI SetRect(RECT FAR* lprc, int nLeft, int nTop, int nRight, int nBottom) {
    if (lprc)
        *lprc = RECT{nLeft, nTop, nRight, nBottom};
}

void WINAPI SetRectEmpty(RECT FAR* lprc) {
    if (lprc)
        *lprc = RECT{0, 0, 0, 0};
}

void WINAPI CopyRect(RECT FAR* lprcDst, const RECT FAR* lprcSrc) {
    if (lprcDst && lprcSrc)
        *lprcDst = *lprcSrc;
}

void WINAPI InflateRect(RECT FAR* lprc, int xAmt, int yAmt) {
    if (!lprc)
        return;
    lprc->left -= xAmt;
    lprc->right += xAmt;
    lprc->top -= yAmt;
    lprc->bottom += yAmt;
}

void WINAPI OffsetRect(RECT FAR* lprc, int x, int y) {
    if (!lprc)
        return;
    lprc->left += x;
    lprc->right += x;
    lprc->top += y;
    lprc->bottom += y;
}

BOOL WINAPI IsRectEmpty(const RECT FAR* lprc) {
    return !lprc || lprc->right <= lprc->left || lprc->bottom <= lprc->top;
}

// An empty intersection gives the empty rectangle (0, 0, 0, 0) and FALSE.
BOOL WINAPI IntersectRect(RECT FAR* lprcDst, const RECT FAR* lprcSrc1, const RECT FAR* lprcSrc2) {
    if (!lprcDst || !lprcSrc1 || !lprcSrc2)
        return FALSE;
    RECT r{std::max(lprcSrc1->left, lprcSrc2->left), std::max(lprcSrc1->top, lprcSrc2->top),
           std::min(lprcSrc1->right, lprcSrc2->right),
           std::min(lprcSrc1->bottom, lprcSrc2->bottom)};
    if (IsRectEmpty(lprcSrc1) || IsRectEmpty(lprcSrc2) || IsRectEmpty(&r)) {
        *lprcDst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *lprcDst = r;
    return TRUE;
}

// Empty rectangles add nothing; the union of two empty ones is empty and
// gives FALSE.
BOOL WINAPI UnionRect(RECT FAR* lprcDst, const RECT FAR* lprcSrc1, const RECT FAR* lprcSrc2) {
    if (!lprcDst || !lprcSrc1 || !lprcSrc2)
        return FALSE;
    bool e1 = IsRectEmpty(lprcSrc1), e2 = IsRectEmpty(lprcSrc2);
    if (e1 && e2) {
        *lprcDst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    if (e1) {
        *lprcDst = *lprcSrc2;
        return TRUE;
    }
    if (e2) {
        *lprcDst = *lprcSrc1;
        return TRUE;
    }
    *lprcDst = RECT{
        std::min(lprcSrc1->left, lprcSrc2->left), std::min(lprcSrc1->top, lprcSrc2->top),
        std::max(lprcSrc1->right, lprcSrc2->right), std::max(lprcSrc1->bottom, lprcSrc2->bottom)};
    return TRUE;
}

BOOL WINAPI PtInRect(const RECT FAR* lprc, POINT pt) {
    return lprc && pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top &&
           pt.y < lprc->bottom;
}

BOOL WINAPI EqualRect(const RECT FAR* lprc1, const RECT FAR* lprc2) {
    return lprc1 && lprc2 && lprc1->left == lprc2->left && lprc1->top == lprc2->top &&
           lprc1->right == lprc2->right && lprc1->bottom == lprc2->bottom;
}

} // extern "C"
