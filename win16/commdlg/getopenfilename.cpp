// GetOpenFileName, GetSaveFileName and CommDlgExtendedError: the checks
// COMMDLG makes on the record before it shows its dialog, and the error
// code of the last call.
//
//  - lStructSize must be the record's size: 72 (its size on a 16-bit
//    machine, which Win16 programs put there) or the size the structure has
//    here: otherwise CDERR_STRUCTSIZE.
//  - lpstrFile and nMaxFile must give a buffer, holding a NUL-terminated
//    name within nMaxFile: otherwise CDERR_INITIALIZATION.
//  - The initial name must be a name DOS could take (wildcards allowed):
//    otherwise FNERR_INVALIDFILENAME.
//  - OFN_ENABLEHOOK needs lpfnHook (CDERR_NOHOOK); OFN_ENABLETEMPLATE needs
//    hInstance (CDERR_NOHINSTANCE) and the dialog lpTemplateName in its
//    resources (CDERR_FINDRESFAILURE). OFN_ENABLETEMPLATEHANDLE names a
//    template in memory, which the stand-in's programs cannot make:
//    CDERR_NOTEMPLATE.
//  - OFN_SHAREAWARE and OFN_NOTESTFILECREATE change nothing: the simulated
//    drives have no sharing violations, and the dialog never creates a
//    file to see whether it could (it writes nothing on the drives).
// A cancelled dialog returns FALSE with the error 0.
#include <commdlg.h>
#include <cstring>
#include <string_view>

#include "commdlg/opendlg.h"
#include "kernel/drives.h"
#include "kernel/resources.h"
#include "kernel/task.h"
#include "system.h"

namespace win16::commdlg {

namespace {

constexpr DWORD kRecordSize16 = 72;

// Whether an initial File Name text could name files: each part a valid
// DOS name once its wildcards stand for letters; "." and ".." allowed.
bool acceptableInitialName(std::string_view text) {
    if (text.size() >= 2 && text[1] == ':')
        text.remove_prefix(2);
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find_first_of("\\/", pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string part(text.substr(pos, end - pos));
        pos = end + 1;
        if (part.empty() || part == "." || part == "..")
            continue;
        for (char& c : part)
            if (c == '*' || c == '?')
                c = 'X';
        if (!kernel::isValidDosName(part))
            return false;
    }
    return true;
}

const kernel::DialogTemplate* callerTemplate(const OPENFILENAME& ofn) {
    kernel::Task* t = kernel::taskOfInstance(ofn.hInstance);
    if (!t || !t->module || !t->module->resources || !ofn.lpTemplateName)
        return nullptr;
    return t->module->resources->findDialog(ofn.lpTemplateName);
}

BOOL fileDialog(OPENFILENAME* ofn, bool save) {
    DWORD& error = sys().commDlgError;
    error = 0;
    if (!ofn) {
        error = CDERR_INITIALIZATION;
        return FALSE;
    }
    if (ofn->lStructSize != kRecordSize16 && ofn->lStructSize != sizeof(OPENFILENAME)) {
        error = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (!ofn->lpstrFile || ofn->nMaxFile == 0 || !std::memchr(ofn->lpstrFile, 0, ofn->nMaxFile)) {
        error = CDERR_INITIALIZATION;
        return FALSE;
    }
    std::string_view initial = ofn->lpstrFile;
    size_t first = initial.find_first_not_of(" \t");
    initial = first == std::string_view::npos ? std::string_view{} : initial.substr(first);
    if (!initial.empty() &&
        !acceptableInitialName(initial.substr(0, initial.find_last_not_of(" \t") + 1))) {
        error = FNERR_INVALIDFILENAME;
        return FALSE;
    }
    if ((ofn->Flags & OFN_ENABLEHOOK) && !ofn->lpfnHook) {
        error = CDERR_NOHOOK;
        return FALSE;
    }
    if (ofn->Flags & OFN_ENABLETEMPLATEHANDLE) {
        error = CDERR_NOTEMPLATE;
        return FALSE;
    }
    kernel::DialogTemplate own;
    const kernel::DialogTemplate* tmpl = nullptr;
    if (ofn->Flags & OFN_ENABLETEMPLATE) {
        if (!ofn->hInstance) {
            error = CDERR_NOHINSTANCE;
            return FALSE;
        }
        tmpl = callerTemplate(*ofn);
        if (!tmpl) {
            error = CDERR_FINDRESFAILURE;
            return FALSE;
        }
    } else {
        own = fileDialogTemplate(save, ofn->Flags & OFN_ALLOWMULTISELECT);
        tmpl = &own;
    }
    DWORD dialogError = 0;
    BOOL chosen = runFileDialog(*ofn, save, *tmpl, dialogError);
    sys().commDlgError = dialogError;
    return chosen;
}

} // namespace

} // namespace win16::commdlg

extern "C" {

BOOL WINAPI GetOpenFileName(OPENFILENAME FAR* lpofn) {
    return win16::commdlg::fileDialog(lpofn, false);
}

BOOL WINAPI GetSaveFileName(OPENFILENAME FAR* lpofn) {
    return win16::commdlg::fileDialog(lpofn, true);
}

DWORD WINAPI CommDlgExtendedError(void) {
    return win16::sys().commDlgError;
}

} // extern "C"
