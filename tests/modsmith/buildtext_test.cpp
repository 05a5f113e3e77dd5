// The texts a failed build shows before "Failed to make Motorola S format file.": the builder
// reports a status and its data, the dialog words them.
#include "common/platform/oserror.h"
#include "modsmith/core/builder.h"
#include "modsmith/modsmithstrings.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

using zx::BuildStatus;

// Checks the wording BuildFailureText gives to results put together by hand, so no build runs and
// no file is touched. Result sets just the status; the test then adds the path, length or error
// code that the text for that status quotes. A table pairs the results with the exact texts, which
// ties the dialog's wording to the builder's data.
zx::BUILD_RESULT Result(BuildStatus status)
{
    zx::BUILD_RESULT r;
    r.status = status;
    return r;
}

TEST(BuildFailureText, EachStatusInTheDialogsWords)
{
    // The two bad lengths lie on either side of the required 0x310: 0x300 is 16 bytes short and
    // 0x320 is 16 bytes over.
    zx::BUILD_RESULT badLength = Result(BuildStatus::BadRoutineLength);
    badLength.strRoutineFile = "/kit/FLASH/r5.zxr";
    badLength.dwRoutineLength = 0x300;
    zx::BUILD_RESULT noFolder = Result(BuildStatus::WriteFailed);
    noFolder.strPath = "/kit/no such folder/zntx4e10a.mot";
    noFolder.dwError = ENOENT;
    // A second error code shows that the reason follows dwError and is not one fixed phrase.
    zx::BUILD_RESULT tooBig = Result(BuildStatus::WriteFailed);
    tooBig.strPath = "/kit/module/zntx4e10a.mot";
    tooBig.dwError = EFBIG;
    // A path holding "%" comes out as it is.
    zx::BUILD_RESULT empty = Result(BuildStatus::NoRoutine);
    // NoRoutine has two wordings, chosen by whether a file is named; this result covers the one
    // with a name.
    empty.strRoutineFile = "/kit/FLASH/r6.zxr";
    zx::BUILD_RESULT percent = Result(BuildStatus::BadRoutineLength);
    // If the path were used as a format, "%2" could be taken for a placeholder.
    percent.strRoutineFile = "/kit/100%2/r.zxr";
    percent.dwRoutineLength = 0x320;

    const struct {
        zx::BUILD_RESULT result;
        QString text;
    } cases[] = {
        {Result(BuildStatus::Built), QString()},
        {Result(BuildStatus::UnsupportedLayout),
         "A device of Type 3 has no 16-bit device layout: choose a Bus Size of 8-bit devices."},
        {empty, "The routine file /kit/FLASH/r6.zxr is empty."},
        // A slot never loaded has no file to name.
        {Result(BuildStatus::NoRoutine), "Failed to allocate memory."},
        {Result(BuildStatus::OutOfMemory), "Failed to allocate memory."},
        {Result(BuildStatus::NoEraseRuns), "No erase sectors were given for the module."},
        {badLength, "The routine file /kit/FLASH/r5.zxr holds 768 (0x300) bytes; a module needs a routine of "
                    "exactly 784 (0x310) bytes."},
        {percent, "The routine file /kit/100%2/r.zxr holds 800 (0x320) bytes; a module needs a routine of "
                  "exactly 784 (0x310) bytes."},
        {noFolder, "Cannot write /kit/no such folder/zntx4e10a.mot: " + QString::fromStdString(zx::ErrorText(ENOENT)) + "."},
        {tooBig, "Cannot write /kit/module/zntx4e10a.mot: " + QString::fromStdString(zx::ErrorText(EFBIG)) + "."},
    };
    // The status is printed as a number to tell which row failed, as a text alone may belong to
    // two statuses.
    for (const auto& c : cases)
        EXPECT_EQ(c.text, BuildFailureText(c.result)) << static_cast<int>(c.result.status);
}

} // namespace
