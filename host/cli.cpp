/*
 * Turns the command-line arguments into one run of the simulated desktop and its exit status. The
 * arguments are parsed and checked against each other, then the script, the desktop and the
 * program's resources are loaded, and after that the run goes one of two ways: headless with a
 * script driver, or in a window with an optional recorder and transcript file. Both ways hand a
 * driver to a Session and call run(). A failed check writes its message to err and returns at
 * once, so the order of the checks decides which message is seen when several things are wrong.
 */
#include "cli.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <optional>

#include "animation.h"
#include "commandline.h"
#include "datadir.h"
#include "desktop/builtin.h"
#include "desktop/description.h"
#include "gdi/gdi.h"
#include "kernel/resources.h"
#include "recorder.h"
#include "screenshotname.h"
#include "scriptdriver.h"
#include "session.h"
#include "transcript.h"
#include "user/state.h"
#include "window.h"

namespace orvo {

namespace {

constexpr const char* kDescription =
    "Orvo: a task switcher for Windows 3.1, run on a simulated Windows 3.1 desktop.\n"
    "Without --script the desktop shows in a window: the task list comes up at once;\n"
    "afterwards Ctrl+Esc or a double-click on the desktop brings it up again.\n"
    "With --script FILE the run is headless and prints its transcript (JSON lines).";

// Every key and button the window takes, for the help.
constexpr const char* kWindowKeys =
    "In the window (the simulated screen, scaled to fit):\n"
    "  Ctrl+Esc                     the task list, centred (as the Windows 3.1 shell starts it)\n"
    "  double-click on the desktop  the task list at the point clicked\n"
    "  closing the window           ends the simulated Windows\n"
    "  every other key goes to the simulated Windows as its own: the letters, the digits,\n"
    "  F1 to F12, Enter, Esc, Tab, Space, Backspace, Insert, Delete, Home, End, Page Up,\n"
    "  Page Down, the arrows, Shift, Ctrl, Alt, Caps Lock and the punctuation keys of a US\n"
    "  keyboard; the left, right and middle mouse buttons.\n\n";

// Whether a file name ends in `ext` (".gif"), in any case, after a name.
bool endsWith(const std::string& name, const std::string& ext) {
    // A name no longer than the ending is refused, so .gif alone does not pass and substr cannot
    // start below zero. A.GIF has 5 characters against 4, so the tail starts at 1 and becomes
    // .gif; ext itself is not lowered and has to be given in lower case.
    if (name.size() <= ext.size())
        return false;
    std::string tail = name.substr(name.size() - ext.size());
    // std::tolower takes only EOF or values of unsigned char, and a plain char may be negative for
    // a non-ASCII byte.
    for (char& c : tail)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return tail == ext;
}

// Writes the screen as it stands at the call and leaves the status to the caller: both kinds of
// run turn false into 1, except where a scripted run keeps its 2 or 4.
bool writeScreenshot(const std::string& file, std::ostream& err) {
    std::string error;
    if (win16::gdi::writePng(win16::gdi::screen(), file, &error))
        return true;
    err << "orvo: --screenshot: " << error << "\n";
    return false;
}

// What is wrong with the file --screenshot names, checked before anything
// starts; "" when it can be written as far as can be told.
std::string screenshotProblem(const std::string& file) {
    namespace fs = std::filesystem;
    if (file.empty())
        return "expected a file name ending in .png, got an empty name";
    if (!endsInPng(file))
        return "expected a file name ending in .png, got " + file;
    if (!hasNameBeforePng(file))
        return "expected a name before .png (such as shot.png), got " + file;
    // The overloads with an error code return false instead of throwing, so a file that does not
    // exist yet passes this test.
    std::error_code ec;
    if (fs::is_directory(file, ec))
        return file + ": is a folder (expected a file name ending in .png)";
    // A bare shot.png has an empty parent path and means the current folder, which is not tested;
    // out/shot.png needs out to be there.
    fs::path folder = fs::path(file).parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec))
        return file + ": the folder " + folder.string() +
               " does not exist (expected a file in an existing folder)";
    return "";
}

} // namespace

int runOrvo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app(kDescription, "orvo");
    std::string desktopFile, scriptFile, screenshotFile, recordFile, transcriptFile, animationFile,
        checkFolder;
    std::vector<std::string> words;
    app.add_option("--desktop", desktopFile,
                   "the desktop described in FILE (JSON, see docs/desktop-files.md) instead of "
                   "the built-in one")
        ->type_name("FILE");
    app.add_option("--script", scriptFile,
                   "headless: play the input events in FILE (see docs/scripts.md), print the "
                   "transcript as JSON lines on standard output")
        ->type_name("FILE");
    app.add_option("--screenshot", screenshotFile, "write the screen as PNG when the run ends")
        ->type_name("FILE.png");
    app.add_option("--animation", animationFile,
                   "with --script: write the screen after every event as an animated GIF")
        ->type_name("FILE.gif");
    app.add_option("--record", recordFile,
                   "in the window: write what you do as a script (FILE.orvo) that --script "
                   "plays back on the same desktop")
        ->type_name("FILE.orvo");
    app.add_option("--transcript", transcriptFile,
                   "in the window: write the transcript (JSON lines, as --script prints it) to "
                   "FILE as the run goes")
        ->type_name("FILE");
    app.add_option("--check-repaint", checkFolder,
                   "developer check with --script: before every event and at the end, compare "
                   "the screen with a fresh repaint of every window; on a difference write the "
                   "pictures into FOLDER and end with status 4")
        ->type_name("FOLDER");
    app.add_option("WORDS", words,
                   "the program's command line, the words joined by blanks, as Windows passes it "
                   "(at most 127 characters): usually X Y, the screen point the task list "
                   "appears at; words that begin with - go after --");
    app.footer(std::string(kWindowKeys) +
               "Exit status: the program's exit code; 3 when a script ends while the program "
               "still waits for input;\n2 for a bad command line, desktop file or script; 4 when "
               "--check-repaint found a difference.");

    // CLI11 takes a vector of arguments last one first and pops them from the back.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        // CallForHelp is a kind of ParseError, so its handler has to come first; otherwise --help
        // would end as a bad command line with 2.
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "orvo: " << e.what()
            << " (words for the program that begin with - go after --; see orvo --help)\n";
        return 2;
    }
    // An option given an empty name names no file: it is not taken as
    // the option left out.
    auto given = [&](const char* option) { return app.get_option(option)->count() > 0; };
    if (given("--desktop") && desktopFile.empty()) {
        err << "orvo: --desktop: expected the name of a desktop file, got an empty name\n";
        return 2;
    }
    if (given("--script") && scriptFile.empty()) {
        err << "orvo: --script: expected the name of a script file, got an empty name\n";
        return 2;
    }
    // Set once the name has passed, so both kinds of run test the optional and not the string.
    std::optional<std::string> screenshot;
    if (given("--screenshot")) {
        if (std::string problem = screenshotProblem(screenshotFile); !problem.empty()) {
            err << "orvo: --screenshot: " << problem << "\n";
            return 2;
        }
        screenshot = screenshotFile;
    }
    for (const char* option : {"--animation", "--record", "--transcript"})
        if (given(option) && app.get_option(option)->as<std::string>().empty()) {
            err << "orvo: " << option << ": expected a file name, got an empty name\n";
            return 2;
        }
    // Empty names were turned away above, so from here on an empty string for one of these files
    // means that the option was left out.
    if (!recordFile.empty() && !scriptFile.empty()) {
        err << "orvo: --record: records what is done in the window, but --script runs "
               "headless (use one of them)\n";
        return 2;
    }
    if (!transcriptFile.empty() && !scriptFile.empty()) {
        err << "orvo: --transcript: is for the window; with --script the transcript goes to "
               "standard output\n";
        return 2;
    }
    if (!animationFile.empty() && scriptFile.empty()) {
        err << "orvo: --animation: is for a scripted run (--script FILE)\n";
        return 2;
    }
    if (!animationFile.empty() && !endsWith(animationFile, ".gif")) {
        err << "orvo: --animation: " << animationFile << ": expected a file name ending in .gif\n";
        return 2;
    }
    // The blanks count towards the limit: two words of 63 characters make 127 and pass, one
    // character more is refused.
    std::string commandLine = joinWords(words);
    if (std::string problem = commandLineProblem(commandLine); !problem.empty()) {
        err << "orvo: " << problem << "\n";
        return 2;
    }
    if (given("--check-repaint") && checkFolder.empty()) {
        err << "orvo: --check-repaint: expected the name of a folder for the pictures, got an "
               "empty name\n";
        return 2;
    }
    if (!checkFolder.empty() && !given("--script")) {
        err << "orvo: --check-repaint: it checks a scripted run: give --script FILE too\n";
        return 2;
    }

    // Everything is read and checked before anything starts.
    std::optional<Script> script;
    // The script is read before the desktop, so one that cannot be loaded ends the run before the
    // built-in desktop is installed in the user's folder.
    try {
        if (!scriptFile.empty())
            script = loadScript(scriptFile);
    } catch (const ScriptError& e) {
        err << e.what() << "\n";
        return 2;
    }
    win16::desktop::Description description;
    try {
        // A desktop file needs no user folder: userDataFolder() is asked only for the built-in
        // desktop, and when it finds none the status is 1, as the command line itself is not at
        // fault.
        if (!desktopFile.empty()) {
            description = win16::desktop::loadDescription(desktopFile);
        } else {
            std::string why;
            auto folder = userDataFolder(&why);
            if (!folder) {
                err << "orvo: " << why << "\n";
                return 1;
            }
            description = win16::desktop::installBuiltinDesktop(*folder);
        }
    } catch (const win16::desktop::DescriptionError& e) {
        // The built-in desktop's messages are orvo's own, not a file's.
        err << (desktopFile.empty() ? "orvo: " : "") << e.what() << "\n";
        // The same exception gives 2 when the user named the desktop file and 1 when the built-in
        // desktop failed.
        return desktopFile.empty() ? 1 : 2;
    }
    try {
        // The result is not used here; the call makes a ResourceError show up now, with status 1,
        // before a Session exists.
        win16::kernel::programResources();
    } catch (const win16::kernel::ResourceError& e) {
        err << "orvo: " << e.what() << "\n";
        return 1;
    }

    if (script) {
        // The desktop's own clock wins; without one a script starts at defaultScriptClock() and a
        // windowed run at 0.
        Session session(description, description.clock.value_or(defaultScriptClock()));
        Transcript transcript(out);
        ScriptDriver driver(*script, session, transcript);
        if (!checkFolder.empty())
            driver.checkRepaints(checkFolder);
        std::optional<Animation> animation;
        if (!animationFile.empty()) {
            animation.emplace(animationFile);
            driver.setAnimation(&*animation);
        }
        session.setDriver(&driver);
        session.setTranscript(&transcript);
        // The last screenshot and the animation are written before the end
        // line, so that the line gives the status orvo ends with: 1 when
        // one cannot be written (a bad script keeps its 2).
        auto finalScreenshot = [&](int status) {
            // A screenshot that cannot be written turns 0 or 3 into 1, and the animation is still
            // tried afterwards.
            if (screenshot && !writeScreenshot(*screenshot, err) && status != 2)
                status = 1;
            if (animation) {
                // The end as the last frame, held a moment before it plays
                // again.
                animation->frame(win16::user::userState().clock);
                // When the screen has not changed since the last stored frame, frame() has added
                // nothing and the 2000 ms apply to that frame.
                if (std::string why; !animation->write(2000, &why)) {
                    err << "orvo: --animation: " << why << "\n";
                    if (status != 2)
                        status = 1;
                }
            }
            return status;
        };
        session.setBeforeEnd(finalScreenshot);
        int status;
        // An exception leaves run() without a result, so each handler takes the final pictures and
        // writes the end line itself, in that order.
        try {
            status = session.run(commandLine).status;
        } catch (const ScriptError& e) {
            err << e.what() << "\n";
            status = finalScreenshot(2);
            session.writeEnd(status);
        } catch (const RepaintMismatch& e) {
            err << "orvo: --check-repaint: " << e.what() << "\n";
            // The returned status is dropped: a difference ends with 4 even when a picture cannot
            // be written, though the message still goes to err.
            finalScreenshot(4);
            status = 4;
            session.writeEnd(status);
        }
        return status;
    }

    Session session(description, description.clock.value_or(0));
    std::string why;
    auto driver =
        openWindow(session, description.screenWidth, description.screenHeight, nullptr, &why);
    if (!driver) {
        err << "orvo: no display can be opened (" << why
            << "); run it headless instead: orvo --script FILE [--screenshot FILE.png]\n";
        return 1;
    }
    // The files asked for are made once the window is there: a run that
    // cannot start leaves the ones of an earlier run alone.
    std::unique_ptr<Recorder> recorder;
    if (!recordFile.empty()) {
        // Goes into the comment at the head of the recording. With d.json as the desktop, run.orvo
        // as the recording and the words 10 20 it reads: orvo --desktop d.json --script run.orvo
        // -- 10 20. The -- keeps words that begin with - from being taken as options.
        std::string replay = "orvo" + (desktopFile.empty() ? "" : " --desktop " + desktopFile) +
                             " --script " + recordFile +
                             (commandLine.empty() ? "" : " -- " + commandLine);
        recorder = std::make_unique<Recorder>(
            recordFile, "# Recorded by orvo --record; played back by: " + replay + "\n");
        if (std::string problem; !recorder->ok(&problem)) {
            err << "orvo: --record: " << problem << "\n";
            return 2;
        }
    }
    // Declared before the transcript that writes to it, so that it is destroyed after it.
    std::ofstream transcriptOut;
    std::optional<Transcript> transcript;
    if (!transcriptFile.empty()) {
        transcriptOut.open(transcriptFile, std::ios::binary | std::ios::trunc);
        if (!transcriptOut) {
            err << "orvo: --transcript: " << transcriptFile << ": cannot be written\n";
            return 2;
        }
        transcript.emplace(transcriptOut);
    }
    if (transcript)
        session.setTranscript(&*transcript);
    driver->setListener(recorder.get());
    session.setDriver(driver.get());
    session.setReport(&err);
    SessionResult r = session.run(commandLine);
    // Asked again after the run, for trouble that came up while recording; here it gives 1, while
    // a recording that cannot be started gives 2.
    if (recorder) {
        if (std::string problem; !recorder->ok(&problem)) {
            err << "orvo: --record: " << problem << "\n";
            return 1;
        }
    }
    if (screenshot && !writeScreenshot(*screenshot, err))
        return 1;
    // Closing the window is the normal end of a windowed run.
    return r.windowsEnded ? r.status : 0;
}

} // namespace orvo
