// GetOpenFileName and GetSaveFileName refuse a record they cannot use
// before any dialog shows, each with its CommDlgExtendedError code.
#include <commdlg.h>
#include <cstring>

#include "fixture.h"
#include "kernel/task.h"

namespace cdtest {

namespace {

// Nothing is prepared beyond boot(): the calls below must return before a dialog needs files to
// list or steps to answer it.
class FileDialogRecord : public WindowsTest {
  protected:
    void SetUp() override { boot(); }
};

} // namespace

// Each case starts from a usable record and spoils one thing, so the error code can only come from
// that thing. Both functions must give the same answer.
TEST_F(FileDialogRecord, UnusableRecordsAreRefused) {
    HINSTANCE noResources = win16::kernel::createAppTask("NORES").instance;
    struct Case {
        const char* proves;
        std::function<void(OPENFILENAME&)> spoil;
        DWORD error;
    };
    const Case cases[] = {
        {"a record of another size", [](OPENFILENAME& o) { o.lStructSize = 70; }, CDERR_STRUCTSIZE},
        {"no file buffer", [](OPENFILENAME& o) { o.lpstrFile = nullptr; }, CDERR_INITIALIZATION},
        {"a file buffer of no size", [](OPENFILENAME& o) { o.nMaxFile = 0; }, CDERR_INITIALIZATION},
        {"an initial name longer than its buffer",
         [](OPENFILENAME& o) {
             // Ten letters and a NUL fit the real 64-byte array. Only the record's claim of 5
             // bytes is too small, so no NUL lies within nMaxFile.
             std::strcpy(o.lpstrFile, "ABCDEFGHIJ");
             o.nMaxFile = 5;
         },
         CDERR_INITIALIZATION},
        {"an initial name DOS cannot take",
         [](OPENFILENAME& o) { std::strcpy(o.lpstrFile, "a|b.txt"); }, FNERR_INVALIDFILENAME},
        {"an initial device name", [](OPENFILENAME& o) { std::strcpy(o.lpstrFile, "c:\\con"); },
         FNERR_INVALIDFILENAME},
        {"a hook asked for but not given", [](OPENFILENAME& o) { o.Flags |= OFN_ENABLEHOOK; },
         CDERR_NOHOOK},
        {"a template in memory", [](OPENFILENAME& o) { o.Flags |= OFN_ENABLETEMPLATEHANDLE; },
         CDERR_NOTEMPLATE},
        {"a template without an instance",
         [](OPENFILENAME& o) {
             // hInstance keeps the zero it got from OPENFILENAME ofn{}, so the call fails before a
             // template can be looked up.
             o.Flags |= OFN_ENABLETEMPLATE;
             o.lpTemplateName = "MYOPEN";
         },
         CDERR_NOHINSTANCE},
        {"a template the instance does not have",
         [&](OPENFILENAME& o) {
             // With an instance given, the failure moves on to the search for MYOPEN, hence
             // another code than in the case before.
             o.Flags |= OFN_ENABLETEMPLATE;
             o.hInstance = noResources;
             o.lpTemplateName = "MYOPEN";
         },
         CDERR_FINDRESFAILURE},
    };
    for (const Case& c : cases) {
        for (bool save : {false, true}) {
            SCOPED_TRACE(std::string(c.proves) + (save ? " (Save As)" : " (Open)"));
            char file[64] = "";
            OPENFILENAME ofn{};
            ofn.lStructSize = 72;
            ofn.lpstrFile = file;
            ofn.nMaxFile = sizeof file;
            c.spoil(ofn);
            // Taken after spoil(), which may write the name itself. Exactly five bytes are
            // compared, whether or not a NUL is among them, because one case claims a buffer of
            // just five.
            std::string before = ofn.lpstrFile ? std::string(ofn.lpstrFile, 5) : "";
            // A dialog would wait for input, which never comes here: the
            // wait would end the run with kernel::RunAborted.
            BOOL r = TRUE;
            EXPECT_NO_THROW(r = save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn));
            EXPECT_FALSE(r);
            EXPECT_EQ(CommDlgExtendedError(), c.error);
            if (ofn.lpstrFile) {
                EXPECT_EQ(std::string(ofn.lpstrFile, 5), before) << "the buffer is left alone";
            }
        }
    }
    // Without a record there is no lStructSize to judge, so the code is not CDERR_STRUCTSIZE.
    EXPECT_FALSE(GetOpenFileName(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_INITIALIZATION));
}

} // namespace cdtest
