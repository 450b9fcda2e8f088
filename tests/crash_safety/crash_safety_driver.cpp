// Rewrites a list file in a loop through the program's own functions until it
// is killed: the saved colours list (delete a colour, save it again) or the
// custom colours file (one block, then another).
//
// Usage: crash_safety_driver saved|custom
// The profile directory is taken from USERPROFILE, as the program does.

#include "core/CustomColors.h"
#include "core/SavedColors.h"

#include <cstdio>
#include <cstring>

namespace {

// Once, after the first whole round of changes: the test times that round to
// spread its kills over the rounds that follow, however slow this build runs.
void SayFirstRoundDone(bool& said) {
    if (!said) {
        std::printf("round\n");
        std::fflush(stdout);
        said = true;
    }
}

// The colour that comes and goes; the test knows it too.
const QString kComingAndGoing = QStringLiteral("#C0FFEE");

int RewriteSavedColors() {
    // The list starts with the colour, so the delete comes first: the first
    // change already turns the old list into the new one.
    for (bool said = false;; SayFirstRoundDone(said)) {
        const DeleteResult deleted = DeleteColorLine(kComingAndGoing);
        if (deleted.status != DeleteResult::Reopen) {
            std::fprintf(stderr, "%s\n", qPrintable(deleted.error));
            return 1;
        }
        const SaveResult saved = SaveColorLine(kComingAndGoing);
        if (saved.status != SaveResult::Saved) {
            std::fprintf(stderr, "%s\n", qPrintable(saved.error));
            return 1;
        }
    }
}

int RewriteCustomColors() {
    CustomColorBlock other = DefaultCustomColorBlock();
    for (auto& byte : other) {
        byte = quint8(255 - byte);
    }
    // The file starts with the defaults, so the other block comes first: the
    // first change already turns the old file into the new one.
    bool said = false;
    for (bool defaults = false;; defaults = !defaults) {
        QString error;
        if (!WriteCustomColorBlock(defaults ? DefaultCustomColorBlock() : other, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        if (defaults)
            SayFirstRoundDone(said);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    // The test kills us once it has seen this, so each kill lands mid-loop.
    std::printf("ready\n");
    std::fflush(stdout);
    if (std::strcmp(argv[1], "saved") == 0) {
        return RewriteSavedColors();
    }
    if (std::strcmp(argv[1], "custom") == 0) {
        return RewriteCustomColors();
    }
    return 2;
}
