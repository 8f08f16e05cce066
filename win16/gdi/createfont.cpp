// Font objects: CreateFont and CreateFontIndirect keep the request; the
// font mapper (FontEngine::realize) chooses what draws when it is used.
#include <cstring>

#include "gdi/objects.h"
#include "gdi/state.h"

using namespace win16::gdi;

extern "C" {

// The request is copied into the new Font, so the caller may reuse or free its LOGFONT once this
// returns. A null pointer gives 0 and adds no object.
HFONT WINAPI CreateFontIndirect(const LOGFONT FAR* lplf) {
    if (!lplf)
        return 0;
    Font f;
    f.log = *lplf;
    // The caller's name may fill the whole array with no terminator; ending the copy here keeps
    // later string reads inside it.
    f.log.lfFaceName[LF_FACESIZE - 1] = '\0';
    return gdiState().objects.add(win16::HandleKind::Font, f);
}

HFONT WINAPI CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int fnWeight,
                        BYTE fbItalic, BYTE fbUnderline, BYTE fbStrikeOut, BYTE fbCharSet,
                        BYTE fbOutputPrecision, BYTE fbClipPrecision, BYTE fbQuality,
                        BYTE fbPitchAndFamily, LPCSTR lpszFace) {
    // Zeroing matters twice: a null lpszFace leaves an empty name, and strncpy, which adds no
    // terminator to a long name, never reaches the last zero byte.
    LOGFONT lf{};
    lf.lfHeight = nHeight;
    lf.lfWidth = nWidth;
    lf.lfEscapement = nEscapement;
    lf.lfOrientation = nOrientation;
    lf.lfWeight = fnWeight;
    lf.lfItalic = fbItalic;
    lf.lfUnderline = fbUnderline;
    lf.lfStrikeOut = fbStrikeOut;
    lf.lfCharSet = fbCharSet;
    lf.lfOutPrecision = fbOutputPrecision;
    lf.lfClipPrecision = fbClipPrecision;
    lf.lfQuality = fbQuality;
    lf.lfPitchAndFamily = fbPitchAndFamily;
    if (lpszFace)
        std::strncpy(lf.lfFaceName, lpszFace, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

} // extern "C"
