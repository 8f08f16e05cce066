/*
 * orvo.h - Orvo's limits, globals and procedures.
 *
 * Every global is declared here once. app/globals.cpp defines
 * ORVO_DEFINE_GLOBALS before it includes this file, which turns the same
 * lines into the definitions. All globals start out zero, as the program's
 * data segment does, and live for one run.
 */
#ifndef ORVO_H
#define ORVO_H

#include <windows.h>
#include "orvoids.h"
#include "helpers.h"

#ifdef ORVO_DEFINE_GLOBALS
#define GLOBAL
#else
#define GLOBAL extern
#endif

#ifndef UNREFERENCED_PARAMETER
#define UNREFERENCED_PARAMETER(p) (void)(p)
#endif

/* ---- Limits ---------------------------------------------------------- */

#define CLASSNAME_SIZE 20 /* command-line copy, then the class name */
#define MESSAGE_SIZE 128  /* text of a start-up error box */

#define MAX_TASKS 40       /* rows of TaskTable */
#define TASK_TITLE_SIZE 62 /* a title of at most 60 characters and its NUL */

/* ORDER TOOLS: toolNames, toolCommands and toolMinimized are parallel
 * arrays over MAX_TOOLS tools, and tool i has the button IDD_TOOL0 + i and
 * the key Tool<i>. Anyone changing the bound must grep for ORDER TOOLS. */
#define MAX_TOOLS 10
#define TOOL_NAME_SIZE 35     /* a name of at most 34 characters */
#define TOOL_COMMAND_SIZE 200 /* a command line of at most 199 characters */
#define TOOL_VALUE_SIZE 256   /* a WIN.INI value as read or written */
#define SETUP_PARAMS_SIZE 70  /* Tool Setup's parameters, at most 69 characters */

#define OPENFILE_SIZE 255  /* the Open dialog's file buffer (nMaxFile) */
#define RUN_PARAMS_SIZE 50 /* Run Program's parameters, at most 49 characters */
/* spawnCommand is first the Open dialog's file buffer and then the joined
 * command line: a path of up to 254 characters, one blank and up to 49
 * characters of parameters always fit, so the join never cuts. */
#define SPAWN_COMMAND_SIZE (OPENFILE_SIZE + 1 + RUN_PARAMS_SIZE - 1)

#define FILTER_SIZE 60    /* the Open dialog's filter, string IDS_PROGRAMFILTER */
#define FILETITLE_SIZE 15 /* a file title as GetFileTitle gives it here */
#define PATH_SIZE 256     /* a directory or file title from the system */

/* The size of the Windows 3.1 OPENFILENAME record, whatever size the
 * structure has with this compiler. */
#define OPENFILENAME_SIZE 72

/* ---- Fixed names ----------------------------------------------------- */

#define MAIN_CLASS_NAME "Orvo v1.02"
#define TEMPLATE_TASKS "TASKS"
#define TEMPLATE_TOOLS "TOOLS"
#define TEMPLATE_TOOLSETUP "TOOLSETUP"
#define TEMPLATE_RUN "RUN"
#define TEMPLATE_DESKTOP "DESKTOP"

/* ---- The task table -------------------------------------------------- */

typedef struct tagTASKENTRY {
    char title[TASK_TITLE_SIZE]; /* the window's text when the table was built; never empty */
    HWND window;                 /* the top-level window */
} TaskEntry;

/* ---- Globals --------------------------------------------------------- */

/* Start-up and the main window */
GLOBAL WORD startX;                          /* x of the command-line point; 0: no point */
GLOBAL WORD startY;                          /* y of that point */
GLOBAL char classNameBuffer[CLASSNAME_SIZE]; /* command-line copy, then "Orvo v1.02" */
GLOBAL char messageBuffer[MESSAGE_SIZE];     /* text of a start-up error box */
GLOBAL HINSTANCE appInstance;                /* this instance */
GLOBAL HWND mainWindow;                      /* the hidden main window; 0 until created */

/* The task list: switchable windows in Z-order, topmost first; at most
 * MAX_TASKS rows, filled once at start-up and never reordered */
GLOBAL TaskEntry TaskTable[MAX_TASKS];
GLOBAL short taskCount; /* valid rows, 0 to MAX_TASKS */
GLOBAL short topRow;    /* row on the first row button; 0 to max(0, taskCount - 6) */

/* The system-menu boxes */
GLOBAL short menuTaskIndex; /* TaskTable row of the box last clicked or double-clicked */
GLOBAL HMENU menuHandle;    /* that task's own system menu, from the last click */

/* ToolTable: the ten RuvirEdids */
GLOBAL char toolNames[MAX_TOOLS][TOOL_NAME_SIZE];       /* ORDER TOOLS; empty: no tool */
GLOBAL char toolCommands[MAX_TOOLS][TOOL_COMMAND_SIZE]; /* ORDER TOOLS; path, blank, params */
GLOBAL WORD toolMinimized[MAX_TOOLS];                   /* ORDER TOOLS; nonzero: run minimized */
GLOBAL WORD currentTool;                                /* the tool Tool Setup edits */

/* Tool Setup's working copy of the tool it edits */
GLOBAL char setupName[TOOL_NAME_SIZE];       /* the name */
GLOBAL char setupCommand[TOOL_COMMAND_SIZE]; /* the command line, then the program's path */
GLOBAL char setupParams[SETUP_PARAMS_SIZE];  /* the parameters */
GLOBAL WORD setupMinimized;                  /* the run-minimized flag as it was */
GLOBAL char setupFileBuffer[OPENFILE_SIZE];  /* the Open dialog's file buffer */

/* Run Program */
GLOBAL char spawnCommand[SPAWN_COMMAND_SIZE]; /* the chosen path, then the command line */

/* ---- Procedures handed to the system ---------------------------------
 *
 * Declared FAR PASCAL, as a 16-bit compiler needs them: its Pascal
 * convention upper-cases the names, so they are exported (res/orvo.def)
 * as WNDPROC, TASKSMSGPROC, TOOLSMSGPROC, TOOLSETUPMSGPROC, RUNMSGPROC and
 * GETWNDMSGPROC. DesktopMsgProc (DESKTOPMSGPROC) is handed over the same
 * way but not exported. They have C linkage: a C++ compiler would
 * otherwise decorate each name with its parameter types, and the module
 * definition names the plain ones. */

extern "C" {
LONG FAR PASCAL WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL FAR PASCAL GetWndMsgProc(HWND hWnd, LPARAM lParam);
BOOL FAR PASCAL TasksMsgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
BOOL FAR PASCAL ToolsMsgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
BOOL FAR PASCAL ToolSetupMsgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
BOOL FAR PASCAL RunMsgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
BOOL FAR PASCAL DesktopMsgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
}

/* A procedure as the untyped FARPROC that MakeProcInstance takes. The cast
 * goes through the generic procedure type void (void), which C++
 * compilers accept from and to any procedure type without a warning. */
typedef void(FAR PASCAL* GENERICPROC)(void);
#define PROCADDR(proc) ((FARPROC)(GENERICPROC)(proc))

/* ---- app/ ------------------------------------------------------------ */

short RegisterMainClass(void);
void UnregisterMainClass(void);
void HideAndQuit(HWND hDlg);
void CenterOverParent(HWND hDlg);
int RunModalDialog(HWND hOwner, LPCSTR lpszTemplate, FARPROC lpfnDialog);

/* ---- tasks/ ---------------------------------------------------------- */

void BuildTaskTable(void);
void FitButtonLabels(HWND hButton, LPSTR lpLabels, short nLabels, UINT cbLabel);
void SetStatusCaption(HWND hDlg);
void FillTaskButtons(HWND hDlg);
HWND RaiseTaskPopup(HWND hTask);
void PaintMenuBoxes(HWND hDlg);
void OpenTaskMenu(HWND hDlg, LPARAM lParam);
void TaskMenuClosed(LPARAM lParam);
void CloseTaskFromBox(HWND hDlg, LPARAM lParam);

/* ---- tools/ ---------------------------------------------------------- */

void ReadTools(void);
void WriteTool(WORD wTool);
void SplitToolCommand(void);

#endif /* ORVO_H */
