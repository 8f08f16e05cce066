/*
 * fitlabel.cpp - shortens stored button labels until they fit their
 * button: the task titles and the tool names.
 *
 * Measuring text is what costs on a slow machine: GetTextExtent walks the
 * font's widths character by character. Cutting one character at a time
 * measures a 60-character title up to 61 times; the search below finds the
 * same cut with at most 7 measurements, and with one for a label that fits.
 */
#include <windows.h>
#include "orvo.h"

#define LABEL_MARGIN 20    /* pixels a label leaves free of its button's width */
#define LABEL_WORK_SIZE 64 /* holds a task title or a tool name */

/* TRUE when the first n characters of lpText are no wider than cxAllowed
 * in hdc. The width is the low word of the extent, compared as a long, so
 * that neither a wide text nor a negative allowance changes sign. */
static BOOL PrefixFits(HDC hdc, LPCSTR lpText, int n, short cxAllowed) {
    return (LONG)LOWORD(GetTextExtent(hdc, lpText, n)) <= (LONG)cxAllowed;
}

/* The length that removing characters from the end of lpText one at a
 * time, until the rest fits, would leave: the longest prefix of at most
 * nLength characters that fits, or 0, as the empty text always fits (also
 * in a button narrower than the margin).
 *
 * A longer prefix is never narrower than a shorter one (every character
 * adds a width of zero or more), so the prefixes that fit are exactly the
 * lengths below some cut, and a binary search over the length finds it.
 * The whole text is measured first: most labels fit at once. After that,
 * lo is a length known to fit and hi one known not to; each measurement
 * halves the gap, so a label of n characters takes 1 + ceil(log2 n)
 * measurements: 7 for up to 64 characters. */
static int FitLength(HDC hdc, LPCSTR lpText, int nLength, short cxAllowed) {
    int lo;
    int hi;
    int mid;

    if (nLength == 0 || PrefixFits(hdc, lpText, nLength, cxAllowed))
        return nLength;
    lo = 0;
    hi = nLength;
    while (hi - lo > 1) {
        mid = lo + (hi - lo) / 2;
        if (PrefixFits(hdc, lpText, mid, cxAllowed))
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

/* Shortens nLabels labels, stored cbLabel bytes apart from lpLabels on, in
 * place: each loses characters from its end, with no mark added, until
 * its text extent in the button's display context is no wider than the
 * button less LABEL_MARGIN pixels. Nothing is selected into that context,
 * so its default font measures.
 *
 * A label is taken as at most LABEL_WORK_SIZE - 1 characters, and never
 * past the end of its own cbLabel bytes, so that an unterminated entry
 * cannot be read beyond. The prefix is measured where it lies; only the
 * cut is written. */
void FitButtonLabels(HWND hButton, LPSTR lpLabels, short nLabels, UINT cbLabel) {
    RECT rc;
    HDC hdc;
    LPSTR lpLabel;
    short cxAllowed;
    short i;
    int nMax;
    int nLength;
    int nFit;

    if (cbLabel == 0)
        return;

    GetWindowRect(hButton, &rc);
    cxAllowed = (short)(rc.right - rc.left - LABEL_MARGIN);

    nMax = LABEL_WORK_SIZE - 1;
    if ((UINT)nMax > cbLabel - 1)
        nMax = (int)(cbLabel - 1);

    hdc = GetDC(hButton);
    for (i = 0; i < nLabels; i++) {
        lpLabel = lpLabels + (UINT)i * cbLabel;
        nLength = 0;
        while (nLength < nMax && lpLabel[nLength] != '\0')
            nLength++;
        nFit = FitLength(hdc, lpLabel, nLength, cxAllowed);
        lpLabel[nFit] = '\0';
    }
    ReleaseDC(hButton, hdc);
}
