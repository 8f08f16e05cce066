// The constants that #include <windows.h> and #include <commdlg.h> give a
// resource script. The values are the header's own macros, so they cannot
// drift from it; the test of this table also reads the header's text and
// checks that every style and control-id macro of these families is listed.
#include "kernel/resources_constants.h"

#include <commdlg.h>
#include <windows.h>

namespace win16::kernel::rc {

namespace {

#define C(name)                                                                                    \
    BuiltinConstant {                                                                              \
#name, uint32_t(name)                                                                      \
    }

// Window, dialog, button (and, sharing the BS_ prefix, brush), static, edit,
// scroll bar, list box and combo box styles, and the standard control ids.
constexpr BuiltinConstant windowsTable[] = {
    C(WS_OVERLAPPED),
    C(WS_POPUP),
    C(WS_CHILD),
    C(WS_CLIPSIBLINGS),
    C(WS_CLIPCHILDREN),
    C(WS_VISIBLE),
    C(WS_DISABLED),
    C(WS_MINIMIZE),
    C(WS_MAXIMIZE),
    C(WS_CAPTION),
    C(WS_BORDER),
    C(WS_DLGFRAME),
    C(WS_VSCROLL),
    C(WS_HSCROLL),
    C(WS_SYSMENU),
    C(WS_THICKFRAME),
    C(WS_MINIMIZEBOX),
    C(WS_MAXIMIZEBOX),
    C(WS_GROUP),
    C(WS_TABSTOP),
    C(WS_ICONIC),
    C(WS_SIZEBOX),
    C(WS_OVERLAPPEDWINDOW),
    C(WS_POPUPWINDOW),
    C(WS_CHILDWINDOW),
    C(WS_TILED),
    C(WS_TILEDWINDOW),
    C(WS_EX_DLGMODALFRAME),
    C(WS_EX_NOPARENTNOTIFY),
    C(WS_EX_TOPMOST),
    C(DS_ABSALIGN),
    C(DS_SYSMODAL),
    C(DS_LOCALEDIT),
    C(DS_SETFONT),
    C(DS_MODALFRAME),
    C(DS_NOIDLEMSG),
    C(BS_PUSHBUTTON),
    C(BS_DEFPUSHBUTTON),
    C(BS_CHECKBOX),
    C(BS_AUTOCHECKBOX),
    C(BS_RADIOBUTTON),
    C(BS_3STATE),
    C(BS_AUTO3STATE),
    C(BS_GROUPBOX),
    C(BS_USERBUTTON),
    C(BS_AUTORADIOBUTTON),
    C(BS_OWNERDRAW),
    C(BS_LEFTTEXT),
    C(SS_LEFT),
    C(SS_CENTER),
    C(SS_RIGHT),
    C(SS_ICON),
    C(SS_BLACKRECT),
    C(SS_GRAYRECT),
    C(SS_WHITERECT),
    C(SS_BLACKFRAME),
    C(SS_GRAYFRAME),
    C(SS_WHITEFRAME),
    C(SS_SIMPLE),
    C(SS_LEFTNOWORDWRAP),
    C(SS_NOPREFIX),
    C(ES_LEFT),
    C(ES_CENTER),
    C(ES_RIGHT),
    C(ES_MULTILINE),
    C(ES_UPPERCASE),
    C(ES_LOWERCASE),
    C(ES_PASSWORD),
    C(ES_AUTOVSCROLL),
    C(ES_AUTOHSCROLL),
    C(ES_NOHIDESEL),
    C(ES_OEMCONVERT),
    C(ES_READONLY),
    C(ES_WANTRETURN),
    C(SBS_HORZ),
    C(SBS_VERT),
    C(SBS_TOPALIGN),
    C(SBS_LEFTALIGN),
    C(SBS_BOTTOMALIGN),
    C(SBS_RIGHTALIGN),
    C(SBS_SIZEBOX),
    C(LBS_NOTIFY),
    C(LBS_SORT),
    C(LBS_NOREDRAW),
    C(LBS_MULTIPLESEL),
    C(LBS_OWNERDRAWFIXED),
    C(LBS_OWNERDRAWVARIABLE),
    C(LBS_HASSTRINGS),
    C(LBS_USETABSTOPS),
    C(LBS_NOINTEGRALHEIGHT),
    C(LBS_MULTICOLUMN),
    C(LBS_WANTKEYBOARDINPUT),
    C(LBS_EXTENDEDSEL),
    C(LBS_DISABLENOSCROLL),
    C(LBS_STANDARD),
    C(CBS_SIMPLE),
    C(CBS_DROPDOWN),
    C(CBS_DROPDOWNLIST),
    C(CBS_OWNERDRAWFIXED),
    C(CBS_OWNERDRAWVARIABLE),
    C(CBS_AUTOHSCROLL),
    C(CBS_OEMCONVERT),
    C(CBS_SORT),
    C(CBS_HASSTRINGS),
    C(CBS_NOINTEGRALHEIGHT),
    C(IDOK),
    C(IDCANCEL),
    C(IDABORT),
    C(IDRETRY),
    C(IDIGNORE),
    C(IDYES),
    C(IDNO),
    C(BS_SOLID),
    C(BS_NULL),
    C(BS_HOLLOW),
    C(BS_HATCHED),
    C(BS_PATTERN),
};

// The common dialog flags and error codes.
constexpr BuiltinConstant commdlgTable[] = {
    C(OFN_READONLY),           C(OFN_OVERWRITEPROMPT),
    C(OFN_HIDEREADONLY),       C(OFN_NOCHANGEDIR),
    C(OFN_SHOWHELP),           C(OFN_ENABLEHOOK),
    C(OFN_ENABLETEMPLATE),     C(OFN_ENABLETEMPLATEHANDLE),
    C(OFN_NOVALIDATE),         C(OFN_ALLOWMULTISELECT),
    C(OFN_EXTENSIONDIFFERENT), C(OFN_PATHMUSTEXIST),
    C(OFN_FILEMUSTEXIST),      C(OFN_CREATEPROMPT),
    C(OFN_SHAREAWARE),         C(OFN_NOREADONLYRETURN),
    C(OFN_NOTESTFILECREATE),   C(CDERR_DIALOGFAILURE),
    C(CDERR_STRUCTSIZE),       C(CDERR_INITIALIZATION),
    C(CDERR_NOTEMPLATE),       C(CDERR_NOHINSTANCE),
    C(CDERR_LOADSTRFAILURE),   C(CDERR_FINDRESFAILURE),
    C(CDERR_LOADRESFAILURE),   C(CDERR_LOCKRESFAILURE),
    C(CDERR_MEMALLOCFAILURE),  C(CDERR_MEMLOCKFAILURE),
    C(CDERR_NOHOOK),           C(FNERR_SUBCLASSFAILURE),
    C(FNERR_INVALIDFILENAME),  C(FNERR_BUFFERTOOSMALL),
};

#undef C

} // namespace

std::span<const BuiltinConstant> windowsConstants() {
    return windowsTable;
}
std::span<const BuiltinConstant> commdlgConstants() {
    return commdlgTable;
}

} // namespace win16::kernel::rc
