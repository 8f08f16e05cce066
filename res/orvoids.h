/*
 * orvoids.h - control, command and string ids of Orvo.
 *
 * Shared by res/orvo.rc, the program's code and the test scripts. The
 * resource reader reads this file too, so it holds nothing but #define
 * lines and comments (no include guard: including it twice repeats the
 * same definitions, which is allowed).
 *
 * One block per dialog, numbered by dialog: 7xxx the task list, 80xx and
 * 82xx RuvirEdids, 83xx Tool Setup, 84xx Desktop Management, 85xx Run
 * Program. IDOK (1) and IDCANCEL (2) come from <windows.h>; labels that
 * the code never touches have the id -1.
 */

/* ---- Task list dialog "TASKS" ---------------------------------------- */

#define IDD_TASKROW0 7001 /* row buttons: IDD_TASKROW0 + i shows row topRow + i */
#define IDD_TASKROW1 7002
#define IDD_TASKROW2 7003
#define IDD_TASKROW3 7004
#define IDD_TASKROW4 7005
#define IDD_TASKROW5 7006
#define IDD_VADAVIRUZE 7201     /* "&VadavIruze": the Run Program dialog */
#define IDD_DESKTOP 7202        /* "&Desktop": the Desktop Management dialog */
#define IDD_RUVIREDID 7203      /* "R&uvirEdid": the RuvirEdids dialog */
#define IDD_EXITWINDOWS 7204    /* "&Exit Windows" */
#define IDD_RESTARTWINDOWS 7205 /* "&Restart Windows" */
#define IDD_TASKSCROLL 7600     /* the vertical scroll bar beside the rows */

/* The main window's own command (wParam of WM_COMMAND, lParam 0) that
 * opens the task list. It goes to the hidden main window only, so it need
 * not differ from the dialogs' ids; it is kept apart from them all the
 * same. */
#define CMD_SHOWTASKS 7400

/* ---- RuvirEdids dialog "TOOLS" --------------------------------------- */

#define IDD_TOOL0 8000 /* tool buttons: IDD_TOOL0 + i starts or sets up tool i */
#define IDD_TOOL1 8001
#define IDD_TOOL2 8002
#define IDD_TOOL3 8003
#define IDD_TOOL4 8004
#define IDD_TOOL5 8005
#define IDD_TOOL6 8006
#define IDD_TOOL7 8007
#define IDD_TOOL8 8008
#define IDD_TOOL9 8009
#define IDD_USETOOLS 8200   /* radio button "&Use Tools" */
#define IDD_SETUPTOOLS 8201 /* radio button "&Setup Tools" */

/* ---- Tool Setup dialog "TOOLSETUP" ----------------------------------- */

#define IDD_TOOLNAME 8300      /* edit: the tool's name */
#define IDD_TOOLFILE 8301      /* push button: shows the program's file title */
#define IDD_TOOLPARAMS 8302    /* edit: the parameters */
#define IDD_TOOLMINIMIZED 8303 /* check box "Run Minimized" */

/* ---- Desktop Management dialog "DESKTOP" ----------------------------- */

#define IDD_ARRANGEICONS 8400 /* "&Arrange Icons" */
#define IDD_MINIMIZEALL 8401  /* "&Minimize All Windows" */
#define IDD_SETUPCOLORS 8402  /* "Setup &Colors" */
#define IDD_SETUPDESKTOP 8403 /* "Setup &Desktop" */
#define IDD_RESTOREALL 8404   /* "&Restore All Windows" */

/* ---- Run Program dialog "RUN" ---------------------------------------- */

#define IDD_RUNFILE 8501      /* push button: opens the Open dialog, shows the file title */
#define IDD_RUNPARAMS 8502    /* edit: the parameters */
#define IDD_RUNMINIMIZED 8503 /* check box "Run Minimized" */

/* ---- String table ---------------------------------------------------- */

#define IDS_NOREGISTER 1    /* start-up: the window class could not be registered */
#define IDS_NOWINDOW 2      /* start-up: the main window could not be created */
#define IDS_PROGRAMFILTER 3 /* the Open dialog's filter, "|" separated */
