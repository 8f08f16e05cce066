/*
 * Compiles a complete small Windows 3.1 drive and the JSON description of its desktop into the
 * program, and writes the drive to a real folder on request. The fixed texts sit in constants, and
 * the file table is joined once, on first use, with icon files encoded from pictures.
 * installBuiltinDesktop makes the folders first, then the absent files, and last parses the
 * description against that same folder. The accessors hand out views and references into storage
 * that lasts until the program ends, so nothing is copied for the caller.
 */
#include "desktop/builtin.h"

#include <fstream>
#include <system_error>

#include "desktop/builtin_icons.h"
#include "gdi/icofile.h"

namespace win16::desktop {

namespace fs = std::filesystem;

namespace {

// The desktop, topmost window first, laid out as a Windows 3.1 screen
// after some work: Program Manager restored at the back, the applications
// overlapping over it and leaving desktop free below and beside them, four
// icons along the bottom (Terminal's, maximized before, comes back
// maximized; a maximized window would cover the desktop). Write has its
// Find dialog open; Clock adds items to its system menu; Notepad and
// Paintbrush ask before they close, and Notepad also before Windows ends;
// NetDDE's window is hidden.
constexpr std::string_view kDescription = R"json({
  "screen": {"width": 640, "height": 480},
  "freeMemoryKB": 14336,
  "freeResources": 72,
  "drives": {"C": "C"},
  "windowsDirectory": "C:\\WINDOWS",
  "windows": [
    {
      "task": "NOTEPAD", "title": "Notepad - README.TXT", "icon": "C:\\WINDOWS\\NOTEPAD.ICO",
      "rect": {"x": 318, "y": 214, "width": 306, "height": 178},
      "close": "ask", "endSession": "ask",
      "question": "The text in the C:\\WINDOWS\\README.TXT file has changed.\n\nDo you want to save the changes?",
      "content": ["Welcome to Orvo, a task switcher",
                  "for Windows 3.1.",
                  "",
                  "Double-click the desktop or press",
                  "Ctrl+Esc to bring up the task list."]
    },
    {
      "task": "CALC", "title": "Calculator", "icon": "C:\\WINDOWS\\CALC.ICO",
      "style": ["WS_OVERLAPPED", "WS_CAPTION", "WS_SYSMENU", "WS_MINIMIZEBOX"],
      "rect": {"x": 446, "y": 12, "width": 186, "height": 204},
      "children": [
        {"class": "static", "text": "0.", "style": ["SS_RIGHT"], "rect": {"x": 10, "y": 8, "width": 164, "height": 20}},
        {"class": "button", "text": "7", "id": 107, "rect": {"x": 10, "y": 36, "width": 36, "height": 28}},
        {"class": "button", "text": "8", "id": 108, "rect": {"x": 52, "y": 36, "width": 36, "height": 28}},
        {"class": "button", "text": "9", "id": 109, "rect": {"x": 94, "y": 36, "width": 36, "height": 28}},
        {"class": "button", "text": "/", "id": 110, "rect": {"x": 136, "y": 36, "width": 36, "height": 28}},
        {"class": "button", "text": "4", "id": 104, "rect": {"x": 10, "y": 70, "width": 36, "height": 28}},
        {"class": "button", "text": "5", "id": 105, "rect": {"x": 52, "y": 70, "width": 36, "height": 28}},
        {"class": "button", "text": "6", "id": 106, "rect": {"x": 94, "y": 70, "width": 36, "height": 28}},
        {"class": "button", "text": "*", "id": 111, "rect": {"x": 136, "y": 70, "width": 36, "height": 28}},
        {"class": "button", "text": "1", "id": 101, "rect": {"x": 10, "y": 104, "width": 36, "height": 28}},
        {"class": "button", "text": "2", "id": 102, "rect": {"x": 52, "y": 104, "width": 36, "height": 28}},
        {"class": "button", "text": "3", "id": 103, "rect": {"x": 94, "y": 104, "width": 36, "height": 28}},
        {"class": "button", "text": "-", "id": 112, "rect": {"x": 136, "y": 104, "width": 36, "height": 28}},
        {"class": "button", "text": "0", "id": 100, "rect": {"x": 10, "y": 138, "width": 36, "height": 28}},
        {"class": "button", "text": ".", "id": 113, "rect": {"x": 52, "y": 138, "width": 36, "height": 28}},
        {"class": "button", "text": "=", "id": 114, "rect": {"x": 94, "y": 138, "width": 36, "height": 28}},
        {"class": "button", "text": "+", "id": 115, "rect": {"x": 136, "y": 138, "width": 36, "height": 28}}
      ]
    },
    {
      "task": "CLOCK", "title": "Clock", "icon": "C:\\WINDOWS\\CLOCK.ICO",
      "rect": {"x": 16, "y": 292, "width": 128, "height": 120},
      "systemMenu": [
        {"separator": true},
        {"id": 272, "text": "&Always on Top"},
        {"id": 288, "text": "A&bout Clock...", "opens": "About Clock"}
      ],
      "content": ["Clock"]
    },
    {
      "task": "WRITE", "title": "Write - LETTER.WRI", "icon": "C:\\WINDOWS\\WRITE.ICO",
      "rect": {"x": 112, "y": 112, "width": 340, "height": 206},
      "content": ["Dear Sir or Madam,", "", "Thank you for your letter of March 30."],
      "popups": [
        {
          "title": "Find",
          "rect": {"x": 150, "y": 196, "width": 330, "height": 118},
          "children": [
            {"class": "static", "text": "Fi&nd What:", "rect": {"x": 8, "y": 12, "width": 80, "height": 16}},
            {"class": "edit", "text": "letter", "id": 1152, "style": ["WS_BORDER", "WS_TABSTOP", "ES_AUTOHSCROLL"], "rect": {"x": 90, "y": 10, "width": 130, "height": 20}},
            {"class": "button", "text": "Match &Whole Word Only", "id": 1040, "style": ["BS_AUTOCHECKBOX", "WS_TABSTOP"], "rect": {"x": 8, "y": 40, "width": 200, "height": 18}},
            {"class": "button", "text": "Match &Case", "id": 1041, "style": ["BS_AUTOCHECKBOX", "WS_TABSTOP"], "rect": {"x": 8, "y": 60, "width": 200, "height": 18}},
            {"class": "button", "text": "&Find Next", "id": 1024, "style": ["BS_DEFPUSHBUTTON", "WS_TABSTOP"], "rect": {"x": 232, "y": 8, "width": 80, "height": 26}},
            {"class": "button", "text": "Cancel", "id": 2, "rect": {"x": 232, "y": 40, "width": 80, "height": 26}}
          ]
        }
      ],
      "lastActivePopup": 0
    },
    {
      "task": "CARDFILE", "title": "Cardfile - PHONE.CRD", "icon": "C:\\WINDOWS\\CARDFILE.ICO",
      "state": "minimized",
      "rect": {"x": 24, "y": 150, "width": 330, "height": 210},
      "content": ["Doe, Jane          555-0134", "Smith, John        555-0187"]
    },
    {
      "task": "PBRUSH", "title": "Paintbrush - (Untitled)", "icon": "C:\\WINDOWS\\PBRUSH.ICO",
      "rect": {"x": 212, "y": 36, "width": 300, "height": 190},
      "close": "ask",
      "question": "Do you want to save current changes?"
    },
    {
      "task": "WINFILE", "title": "File Manager", "icon": "C:\\WINDOWS\\WINFILE.ICO",
      "rect": {"x": 44, "y": 64, "width": 320, "height": 216},
      "content": ["C:\\WINDOWS\\*.*", "",
                  "SYSTEM", "CALC.EXE", "CARDFILE.EXE", "CHARMAP.EXE", "CLOCK.EXE",
                  "CONTROL.EXE", "NOTEPAD.EXE", "ORVO.EXE", "PBRUSH.EXE", "PROGMAN.EXE",
                  "README.TXT", "SOL.EXE", "SYSTEM.INI", "TERMINAL.EXE", "WIN.INI"]
    },
    {
      "task": "SOL", "title": "Solitaire", "icon": "C:\\WINDOWS\\SOL.ICO",
      "state": "minimized",
      "rect": {"x": 150, "y": 28, "width": 380, "height": 300}
    },
    {
      "task": "CHARMAP", "title": "Character Map", "icon": "C:\\WINDOWS\\CHARMAP.ICO",
      "style": ["WS_OVERLAPPED", "WS_CAPTION", "WS_SYSMENU", "WS_MINIMIZEBOX"],
      "state": "minimized",
      "rect": {"x": 86, "y": 64, "width": 400, "height": 210},
      "content": ["Font: System", "", " ! \" # $ % & ' ( ) * + , - . / 0 1 2 3 4 5 6 7 8 9"]
    },
    {
      "task": "NETDDE", "title": "NetDDE", "visible": false,
      "rect": {"x": 0, "y": 0, "width": 120, "height": 60}
    },
    {
      "task": "PROGMAN", "title": "Program Manager", "icon": "C:\\WINDOWS\\PROGMAN.ICO",
      "rect": {"x": 8, "y": 8, "width": 330, "height": 236},
      "content": ["Main", "Accessories", "Games", "StartUp", "Applications"]
    },
    {
      "task": "TERMINAL", "title": "Terminal - (Untitled)", "icon": "C:\\WINDOWS\\TERMINAL.ICO",
      "state": "minimized", "restoresMaximized": true,
      "rect": {"x": 60, "y": 60, "width": 400, "height": 260}
    }
  ],
  "programs": [
    {"file": "NOTEPAD.EXE", "icon": "C:\\WINDOWS\\NOTEPAD.ICO", "windows": ["Notepad - %1"]},
    {"file": "WRITE.EXE", "icon": "C:\\WINDOWS\\WRITE.ICO", "windows": ["Write - %1"]},
    {"file": "PBRUSH.EXE", "icon": "C:\\WINDOWS\\PBRUSH.ICO", "windows": ["Paintbrush - %1"]},
    {"file": "CARDFILE.EXE", "icon": "C:\\WINDOWS\\CARDFILE.ICO", "windows": ["Cardfile - %1"]},
    {"file": "TERMINAL.EXE", "icon": "C:\\WINDOWS\\TERMINAL.ICO", "windows": ["Terminal - %1"]},
    {"file": "CALC.EXE", "icon": "C:\\WINDOWS\\CALC.ICO", "windows": [{"title": "Calculator", "style": ["WS_OVERLAPPED", "WS_CAPTION", "WS_SYSMENU", "WS_MINIMIZEBOX"], "rect": {"x": 430, "y": 24, "width": 186, "height": 204}}]},
    {"file": "CLOCK.EXE", "icon": "C:\\WINDOWS\\CLOCK.ICO", "windows": [{"title": "Clock", "rect": {"x": 470, "y": 240, "width": 150, "height": 150}}]},
    {"file": "WINFILE.EXE", "icon": "C:\\WINDOWS\\WINFILE.ICO", "windows": ["File Manager"]},
    {"file": "SOL.EXE", "icon": "C:\\WINDOWS\\SOL.ICO", "windows": ["Solitaire"]},
    {"file": "CHARMAP.EXE", "icon": "C:\\WINDOWS\\CHARMAP.ICO", "windows": ["Character Map"]}
  ]
})json";

// First contents of C/WINDOWS/WIN.INI. Line ends are spelled out as CR LF because the text goes to
// disk in binary mode, and each literal needs its own, since adjacent literals are joined with
// nothing between them. In [Extensions] the caret takes the place of the document's name, so
// opening A.TXT runs notepad.exe with A.txt. An edit here reaches only folders that have no
// WIN.INI yet.
constexpr std::string_view kWinIni = "[windows]\r\n"
                                     "spooler=yes\r\n"
                                     "load=\r\n"
                                     "run=\r\n"
                                     "Beep=yes\r\n"
                                     "NullPort=None\r\n"
                                     "BorderWidth=3\r\n"
                                     "CursorBlinkRate=530\r\n"
                                     "DoubleClickSpeed=452\r\n"
                                     "Programs=com exe bat pif\r\n"
                                     "Documents=\r\n"
                                     "DeviceNotSelectedTimeout=15\r\n"
                                     "TransmissionRetryTimeout=45\r\n"
                                     "KeyboardDelay=2\r\n"
                                     "KeyboardSpeed=31\r\n"
                                     "ScreenSaveActive=0\r\n"
                                     "ScreenSaveTimeOut=120\r\n"
                                     "\r\n"
                                     "[Desktop]\r\n"
                                     "Pattern=(None)\r\n"
                                     "Wallpaper=(None)\r\n"
                                     "GridGranularity=0\r\n"
                                     "TileWallpaper=0\r\n"
                                     "IconSpacing=75\r\n"
                                     "\r\n"
                                     "[Extensions]\r\n"
                                     "cal=calendar.exe ^.cal\r\n"
                                     "crd=cardfile.exe ^.crd\r\n"
                                     "trm=terminal.exe ^.trm\r\n"
                                     "txt=notepad.exe ^.txt\r\n"
                                     "ini=notepad.exe ^.ini\r\n"
                                     "pcx=pbrush.exe ^.pcx\r\n"
                                     "bmp=pbrush.exe ^.bmp\r\n"
                                     "wri=write.exe ^.wri\r\n"
                                     "rec=recorder.exe ^.rec\r\n"
                                     "\r\n"
                                     "[intl]\r\n"
                                     "sCountry=United States\r\n"
                                     "iCountry=1\r\n"
                                     "iDate=0\r\n"
                                     "iTime=0\r\n"
                                     "iTLZero=0\r\n"
                                     "iCurrency=0\r\n"
                                     "iCurrDigits=2\r\n"
                                     "iNegCurr=0\r\n"
                                     "iLzero=1\r\n"
                                     "iDigits=2\r\n"
                                     "iMeasure=1\r\n"
                                     "s1159=AM\r\n"
                                     "s2359=PM\r\n"
                                     "sCurrency=$\r\n"
                                     "sThousand=,\r\n"
                                     "sDecimal=.\r\n"
                                     "sDate=/\r\n"
                                     "sTime=:\r\n"
                                     "sList=,\r\n"
                                     "sShortDate=M/d/yy\r\n"
                                     "sLongDate=dddd, MMMM dd, yyyy\r\n"
                                     "\r\n"
                                     "[ports]\r\n"
                                     "LPT1:=\r\n"
                                     "COM1:=9600,n,8,1,x\r\n"
                                     "COM2:=9600,n,8,1,x\r\n"
                                     "\r\n"
                                     "[fonts]\r\n"
                                     "Arial (TrueType)=ARIAL.FOT\r\n"
                                     "Courier New (TrueType)=COUR.FOT\r\n"
                                     "Times New Roman (TrueType)=TIMES.FOT\r\n"
                                     "MS Sans Serif 8,10,12,14,18,24 (VGA res)=SSERIFE.FON\r\n"
                                     "\r\n"
                                     "[colors]\r\n"
                                     "Background=192 192 192\r\n"
                                     "AppWorkspace=255 255 255\r\n"
                                     "Window=255 255 255\r\n"
                                     "WindowText=0 0 0\r\n"
                                     "Menu=255 255 255\r\n"
                                     "MenuText=0 0 0\r\n"
                                     "ActiveTitle=0 0 128\r\n"
                                     "InactiveTitle=255 255 255\r\n"
                                     "TitleText=255 255 255\r\n"
                                     "ActiveBorder=192 192 192\r\n"
                                     "InactiveBorder=192 192 192\r\n"
                                     "WindowFrame=0 0 0\r\n"
                                     "Scrollbar=192 192 192\r\n";

// First contents of C/WINDOWS/SYSTEM.INI. In Windows 3.1 the taskman.exe entry of [boot] names the
// program that Ctrl+Esc or a double-click on the desktop starts, which is what the readme text
// tells the user to do. Both orvo.exe and progman.exe, named here, have entries in kFiles. The
// keyboard.typ value is split over two literals but forms one line of the file, so the first half
// has no line end.
constexpr std::string_view kSystemIni = "[boot]\r\n"
                                        "shell=progman.exe\r\n"
                                        "taskman.exe=orvo.exe\r\n"
                                        "system.drv=system.drv\r\n"
                                        "keyboard.drv=keyboard.drv\r\n"
                                        "mouse.drv=mouse.drv\r\n"
                                        "display.drv=vga.drv\r\n"
                                        "sound.drv=sound.drv\r\n"
                                        "comm.drv=comm.drv\r\n"
                                        "fonts.fon=vgasys.fon\r\n"
                                        "\r\n"
                                        "[boot.description]\r\n"
                                        "display.drv=VGA\r\n"
                                        "keyboard.typ=Enhanced 101 or 102 key US and Non US "
                                        "keyboards\r\n"
                                        "mouse.drv=Microsoft, or IBM PS/2\r\n"
                                        "\r\n"
                                        "[386Enh]\r\n"
                                        "32BitDiskAccess=OFF\r\n"
                                        "FileSysChange=off\r\n";

// The text of README.TXT on the drive. The Notepad window in kDescription shows similar lines from
// its own "content" list, not from this constant, so a change of wording has to be made in both
// places.
constexpr std::string_view kReadme =
    "Welcome to Orvo, a task switcher for Windows 3.1.\r\n"
    "\r\n"
    "Double-click the desktop or press Ctrl+Esc to bring up the task list.\r\n"
    "Click a task to switch to it, Ctrl+click it to close it, or click the\r\n"
    "box beside it for its system menu.\r\n";

// The programs' files: only their names matter to the desktop, which
// starts its own applications for them; each holds the start of an
// executable header and a line saying what it is.
#define ORVO_PROGRAM(file, what)                                                                   \
    BuiltinFile {                                                                                  \
        "C/WINDOWS/" file, "MZ\r\n" what " (started by the Orvo desktop)\r\n"                      \
    }

// Paths are relative and start with the drive's folder, and the directory part of each must be
// listed in kFolders, because the installer makes no other folders. Entries view string literals
// and measure them up to the first NUL, so binary contents cannot be added as a plain literal. For
// programs the macro joins literals: CALC.EXE becomes the path "C/WINDOWS/CALC.EXE" with the
// contents "MZ", a line end, then "Calculator (started by the Orvo desktop)".
const std::vector<BuiltinFile> kFiles = {
    {"C/AUTOEXEC.BAT", "@ECHO OFF\r\nPROMPT $P$G\r\nPATH C:\\WINDOWS;C:\\DOS\r\nSET "
                       "TEMP=C:\\WINDOWS\\TEMP\r\n"},
    {"C/CONFIG.SYS", "FILES=40\r\nBUFFERS=30\r\nDEVICE=C:\\WINDOWS\\HIMEM.SYS\r\n"},
    {"C/COMMAND.COM", "MS-DOS command interpreter (started by the Orvo desktop)\r\n"},
    {"C/WINDOWS/WIN.INI", kWinIni},
    {"C/WINDOWS/SYSTEM.INI", kSystemIni},
    {"C/WINDOWS/README.TXT", kReadme},
    {"C/WINDOWS/LETTER.WRI",
     "Dear Sir or Madam,\r\n\r\nThank you for your letter of March 30.\r\n"},
    {"C/WINDOWS/PHONE.CRD", "MGC\r\n"},
    ORVO_PROGRAM("ORVO.EXE", "Orvo, the task switcher"),
    ORVO_PROGRAM("PROGMAN.EXE", "Program Manager"),
    ORVO_PROGRAM("WINFILE.EXE", "File Manager"),
    ORVO_PROGRAM("CONTROL.EXE", "Control Panel"),
    ORVO_PROGRAM("NOTEPAD.EXE", "Notepad"),
    ORVO_PROGRAM("WRITE.EXE", "Write"),
    ORVO_PROGRAM("PBRUSH.EXE", "Paintbrush"),
    ORVO_PROGRAM("CALC.EXE", "Calculator"),
    ORVO_PROGRAM("CLOCK.EXE", "Clock"),
    ORVO_PROGRAM("CARDFILE.EXE", "Cardfile"),
    ORVO_PROGRAM("TERMINAL.EXE", "Terminal"),
    ORVO_PROGRAM("SOL.EXE", "Solitaire"),
    ORVO_PROGRAM("CHARMAP.EXE", "Character Map"),
};

#undef ORVO_PROGRAM

// A parent must stand before its children, since the installer makes one level at a time: "C",
// then "C/WINDOWS", then the two below it. SYSTEM and TEMP receive no file from kFiles, so this
// list is what brings them into being; AUTOEXEC.BAT points the TEMP variable at the latter.
const std::vector<std::string_view> kFolders = {"C", "C/WINDOWS", "C/WINDOWS/SYSTEM",
                                                "C/WINDOWS/TEMP"};

} // namespace

// The drive's files and the applications' icons (desktop/builtin_icons.h),
// each a .ICO file in C:\WINDOWS.
const std::vector<BuiltinFile>& builtinFiles() {
    // Owns the encoded bytes of every icon file. BuiltinFile holds only views, so the strings must
    // outlive the call, hence the static; the encoding runs once, on the first call.
    static const std::vector<std::string> iconFiles = [] {
        std::vector<std::string> files;
        // The order of builtinIcons() is kept, because entry i here is later paired with entry i
        // of iconPaths.
        for (const BuiltinIcon& icon : builtinIcons())
            files.push_back(gdi::writeIconFile(icon.picture));
        return files;
    }();
    // Owns the paths for the same reason that iconFiles owns the bytes: a view of a temporary
    // string would dangle as soon as the loop moved on.
    static const std::vector<std::string> iconPaths = [] {
        std::vector<std::string> paths;
        // Walks the icons a second time in the same order. Skipping or sorting an icon in only one
        // of the two loops would give files the wrong pictures. A file named CALC.ICO becomes
        // "C/WINDOWS/CALC.ICO", which the description writes as C:\WINDOWS\CALC.ICO.
        for (const BuiltinIcon& icon : builtinIcons())
            paths.push_back(std::string("C/WINDOWS/") + icon.file);
        return paths;
    }();
    // Has to come after the two vectors above, as it stores views into their strings. They are
    // complete and const by now; growing one later could move its strings and leave these views
    // pointing at freed memory.
    static const std::vector<BuiltinFile> all = [] {
        // Copies the table's pairs of views, not the texts they refer to, and leaves kFiles itself
        // unchanged.
        std::vector<BuiltinFile> files = kFiles;
        // The icons follow the fixed files. With 21 entries in kFiles, icon 0 lands at index 21
        // and icon 1 at index 22. Both vectors have one entry per icon, so the size of either
        // bounds the loop.
        for (size_t i = 0; i < iconFiles.size(); ++i)
            files.push_back({iconPaths[i], iconFiles[i]});
        return files;
    }();
    // Each call returns the same vector, so callers may keep the reference and the views in it.
    return all;
}
// Gives the folders in the order they have to be made, parents first. The views refer to string
// literals and stay valid for the whole run.
const std::vector<std::string_view>& builtinFolders() {
    return kFolders;
}
// Hands out the raw JSON without parsing or checking it. The text names drive C by the relative
// folder "C", so whoever parses it has to supply the folder that this is relative to, as
// installBuiltinDesktop does.
std::string_view builtinDescriptionText() {
    return kDescription;
}

// Can be called on every start. If WIN.INI has been edited and CALC.EXE deleted, a new call writes
// CALC.EXE again and leaves WIN.INI as it is. The first failure ends the work with an exception,
// and folders and files made before that point stay on disk.
Description installBuiltinDesktop(const fs::path& folder) {
    // Shared by the calls below that take it, which then report through it instead of throwing
    // filesystem_error. Each such call overwrites the last result, so it has to be read before the
    // next one.
    std::error_code ec;
    // Builds the exception but does not throw it; the throw stays at the place of failure, where a
    // reader sees that the path ends. The captured references are used only while this function
    // runs.
    auto failed = [&](const fs::path& p, const std::string& why) {
        return DescriptionError("built-in desktop: " + p.string() + ": " + why);
    };
    // Makes absent parents too, so the caller may name a path several levels deep. A folder that
    // is already there is not an error.
    fs::create_directories(folder, ec);
    // Two conditions are needed: the error code tells that making the folder failed, and the
    // second test makes sure that what now has this name is a folder and not, say, a regular file.
    if (ec || !fs::is_directory(folder))
        throw failed(folder, "cannot be made (expected a folder for the built-in desktop: " +
                                 ec.message() + ")");
    // Runs before any file is written, because opening an output stream does not create
    // directories.
    for (std::string_view sub : kFolders) {
        // The listed path must not begin with a slash: joining an absolute path would replace
        // `folder` instead of extending it. For "C/WINDOWS" the result is the folder WINDOWS
        // within C within `folder`.
        fs::path p = folder / fs::path(std::string(sub));
        // Makes one level only and relies on the parent from an earlier round. The return value is
        // false for a folder that already exists, so it cannot serve as the test of success.
        fs::create_directory(p, ec);
        // Judges by the outcome: a folder made just now and one left from an earlier run both
        // pass, while a file that occupies the name ends the installation.
        if (!fs::is_directory(p, ec))
            throw failed(p, "cannot be made (expected a folder)");
    }
    // The fixed files come first and the icon files last. The first call of builtinFiles() also
    // encodes the icons, so that cost falls here.
    for (const BuiltinFile& f : builtinFiles()) {
        // The check below looks at the entry itself and does not follow a symbolic link. A link
        // whose target is gone therefore still counts as present, and no file is created through
        // it. An empty file counts as present too and is not refilled.
        fs::path p = folder / fs::path(std::string(f.path));
        // Only missing files are made: what is there is the user's.
        if (fs::exists(fs::symlink_status(p, ec)))
            continue;
        // Binary mode keeps the bytes as they are. In text mode Windows would turn each LF into CR
        // LF, so the CR LF in the texts would become CR CR LF, and icon data would be damaged. A
        // failed open is not tested here; it leaves the stream in a failed state that the check
        // after closing sees.
        std::ofstream out(p, std::ios::binary);
        // The length is passed explicitly, so zero bytes within an icon file do not end the output
        // early.
        out.write(f.contents.data(), std::streamsize(f.contents.size()));
        // Closing flushes what is still buffered, and a full disk may show only then. Left to the
        // destructor, that error would go unnoticed.
        out.close();
        // One test covers opening, writing and closing, since a stream's error state stays set
        // once any of them fails.
        if (!out)
            throw failed(p, "cannot be written");
    }
    // Parses the compiled-in text on each call, with `folder` as the base for its drive C. Nothing
    // here catches what the parser throws, so its errors reach the caller unchanged.
    return parseDescription(kDescription, "built-in desktop", folder);
}

} // namespace win16::desktop
