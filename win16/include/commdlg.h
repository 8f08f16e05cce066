/*
 * commdlg.h - the Windows 3.1 common dialog library as the stand-in
 * provides it: the Open dialog and GetFileTitle.
 */
#ifndef ORVO_WIN16_COMMDLG_H
#define ORVO_WIN16_COMMDLG_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The record's fields in their Windows 3.1 order. On a 16-bit machine the
 * record is 72 bytes; lStructSize carries that figure, whatever size the
 * structure has here. */
typedef struct tagOFN {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    /* Pairs of strings, a label and then its pattern, each ended by a null; one more null ends the
       list. */
    LPCSTR lpstrFilter;
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    /* Counts the filter pairs from 1, not 0; 0 selects the custom filter. */
    DWORD nFilterIndex;
    /* Carries the initial name in and the chosen path out, so it must be a writable buffer of
       nMaxFile characters. */
    LPSTR lpstrFile;
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    /* Offsets into lpstrFile, counted from 0: for C:\DOS\EDIT.COM the name starts at 7 and the
       extension, past its dot, at 12. */
    UINT nFileOffset;
    UINT nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    /* Consulted only when Flags has OFN_ENABLEHOOK; setting the pointer alone does nothing. */
    UINT(CALLBACK* lpfnHook)(HWND, UINT, WPARAM, LPARAM);
    LPCSTR lpTemplateName;
} OPENFILENAME;
typedef OPENFILENAME FAR* LPOPENFILENAME;

/* Each flag is a bit of its own, so they combine with OR. */
#define OFN_READONLY 0x00000001L
#define OFN_OVERWRITEPROMPT 0x00000002L
#define OFN_HIDEREADONLY 0x00000004L
#define OFN_NOCHANGEDIR 0x00000008L
#define OFN_SHOWHELP 0x00000010L
#define OFN_ENABLEHOOK 0x00000020L
#define OFN_ENABLETEMPLATE 0x00000040L
#define OFN_ENABLETEMPLATEHANDLE 0x00000080L
#define OFN_NOVALIDATE 0x00000100L
#define OFN_ALLOWMULTISELECT 0x00000200L
#define OFN_EXTENSIONDIFFERENT 0x00000400L
#define OFN_PATHMUSTEXIST 0x00000800L
#define OFN_FILEMUSTEXIST 0x00001000L
#define OFN_CREATEPROMPT 0x00002000L
#define OFN_SHAREAWARE 0x00004000L
#define OFN_NOREADONLYRETURN 0x00008000L
#define OFN_NOTESTFILECREATE 0x00010000L

#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_NOHINSTANCE 0x0004
#define CDERR_LOADSTRFAILURE 0x0005
#define CDERR_FINDRESFAILURE 0x0006
#define CDERR_LOADRESFAILURE 0x0007
#define CDERR_LOCKRESFAILURE 0x0008
#define CDERR_MEMALLOCFAILURE 0x0009
#define CDERR_MEMLOCKFAILURE 0x000A
#define CDERR_NOHOOK 0x000B
#define FNERR_SUBCLASSFAILURE 0x3001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003

/* FALSE means cancelled as well as failed; CommDlgExtendedError tells them apart, giving 0 after a
   cancel. */
BOOL WINAPI GetOpenFileName(OPENFILENAME FAR* lpofn);
BOOL WINAPI GetSaveFileName(OPENFILENAME FAR* lpofn);
/* 0 is success here, unlike the BOOL calls above; a positive result is the buffer size needed, a
   negative one an invalid name. */
short WINAPI GetFileTitle(LPCSTR lpszFile, LPSTR lpszTitle, WORD cbBuf);
DWORD WINAPI CommDlgExtendedError(void);

#ifdef __cplusplus
}
#endif

#endif /* ORVO_WIN16_COMMDLG_H */
