// ZXE10A.LST and the routine files under FLASH/.

#include "tests/modsmith_core/catalogue_fixture.h"
#include "tests/support/processes.h"
#include "modsmith/core/e10aprogctl.h"
#include "modsmith/core/routinecodec.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>

namespace {

using mstest::AppDir;

// Checks how CE10AProgCtl loads the sixteen routine images named in ZXE10A.LST, and how it reports
// a list or routine file it cannot use. ListLines gives one key and file name for each slot in
// slot order, tests change those lines, and Join turns them into the list's text. The routine
// files have to be in place under FLASH/ before the load. Errors name the list and its line even
// where the routine file is at fault, and in an unchanged list slot k stands on line k + 1.
// LoadRoutineFile, called on its own, returns an error code instead.
std::vector<std::string> ListLines()
{
    std::vector<std::string> lines;
    for (int k = 0; k < zx::kRoutineSlots; ++k)
        lines.push_back(std::string(zx::kRoutineKeys[k]) + mstest::RoutineName(k));
    return lines;
}

// The last line ends with a line break too, so the text can be put in front of or behind other
// lines.
std::string Join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    return text;
}

TEST(ProgList, SixteenKeysInAnyOrderWithCommentsAndSeparators)
{
    zxtest::TempDir dir;
    mstest::WriteRoutines(dir);
    std::vector<std::string> lines = ListLines();
    // The fixed seed gives the same order on every run with the same standard library, so a
    // failure can be repeated.
    std::shuffle(lines.begin(), lines.end(), std::mt19937(7));
    // A separator between the keys closes nothing here: the sixteen keys form one set across it.
    lines.insert(lines.begin() + 5, "---");
    lines.insert(lines.begin() + 9, "// a comment");
    lines.insert(lines.begin() + 12, "; another");
    lines.push_back("-----");
    zxtest::WriteText(dir.file("ZXE10A.LST"), Join(lines));

    zx::CE10AProgCtl ctl;
    zx::LoadError error;
    ASSERT_TRUE(ctl.LoadE10AProgList(AppDir(dir), error)) << error.Text();
    EXPECT_EQ(ctl.GetLoadedCount(), 16);
    for (int k = 0; k < zx::kRoutineSlots; ++k) {
        // Each slot holds its own file's image: "NameB8I=" never matched "NameB8=".
        EXPECT_EQ(ctl.GetRoutineImage(k), mstest::PlainImage(k)) << zx::kRoutineKeys[k];
        // The length must hold before the check below reads behind the image at p + 0x310.
        ASSERT_EQ(ctl.GetRoutineLength(k), 0x310u);
        const uint8_t* p = ctl.GetRoutine(k);
        ASSERT_NE(p, nullptr);
        // The block keeps zero bytes behind the image.
        EXPECT_TRUE(std::all_of(p + 0x310, p + 0x310 + zx::kRoutineSpare, [](uint8_t b) { return b == 0; }));
    }
    // Slots run from 0 to 15; a number on either side gives null instead of reading outside the
    // table.
    EXPECT_EQ(ctl.GetRoutine(16), nullptr);
    EXPECT_EQ(ctl.GetRoutine(-1), nullptr);
}

struct ProgFailCase {
    const char* name;
    std::string text;
    // Counted from 1, or 0 when no single line is to blame, as with an empty list.
    uint32_t line;
    const char* reason;
};

void PrintTo(const ProgFailCase& c, std::ostream* os) { *os << c.name; }

class ProgListFailure : public ::testing::TestWithParam<ProgFailCase> {};

TEST_P(ProgListFailure, NamesTheLine)
{
    const ProgFailCase& c = GetParam();
    zxtest::TempDir dir;
    // The routine files exist in full, so a failure comes from the list text, including the one
    // case that names a file which is not there.
    mstest::WriteRoutines(dir);
    zxtest::WriteText(dir.file("ZXE10A.LST"), c.text);
    zx::CE10AProgCtl ctl;
    zx::LoadError error;
    ASSERT_FALSE(ctl.LoadE10AProgList(AppDir(dir), error));
    EXPECT_TRUE(mstest::FailedAt(error, dir.file("ZXE10A.LST"), c.line, c.reason));
}

std::string WithoutLast()
{
    std::vector<std::string> lines = ListLines();
    lines.pop_back();
    return Join(lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgListFailure,
    ::testing::Values(
        ProgFailCase{"MissingKey", WithoutLast(), 15, "\"NameL64I=\""},
        ProgFailCase{"KeyTwice", "NameB8=r0.rtn\nNameB16=r1.rtn\nNameB8=r0.rtn\n" + Join(ListLines()), 3,
                     "\"NameB8=\" given twice"},
        ProgFailCase{"MissingRoutineFile", "NameB8=nothing.rtn\n", 1, "not found"},
        ProgFailCase{"EmptyLine", "NameB8=r0.rtn\n\n", 2, "empty line"},
        ProgFailCase{"KeyInOtherCase", "nameB8=r0.rtn\n", 1, "nameB8"},
        ProgFailCase{"EmptyFile", "", 0, "no routine named"}),
    [](const ::testing::TestParamInfo<ProgFailCase>& info) { return info.param.name; });

// A routine file that exists but does not give an image fails the load with its line.
struct BadFileCase {
    const char* name;
    // A function and not the bytes themselves, so the file is built when the test runs and not
    // while the cases are being registered.
    std::vector<uint8_t> (*make)();
    const char* reason;
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

std::vector<uint8_t> Damaged()
{
    std::vector<uint8_t> plain = mstest::PlainImage(0);
    std::vector<uint8_t> file = zx::EncodeRoutine(plain.data(), static_cast<uint32_t>(plain.size()), 1);
    // Byte 100 lies in the body, behind the 16-byte header. Start mark and length still fit, so
    // the checksum has to find the changed bit.
    file[100] ^= 0x01;
    return file;
}
// The image without any encoding: long enough for a header, but without the start mark.
std::vector<uint8_t> Plain() { return mstest::PlainImage(0); }
std::vector<uint8_t> Empty() { return {}; }
std::vector<uint8_t> Truncated()
{
    std::vector<uint8_t> file = Damaged();
    // A full file has 16 + 0x310 = 800 bytes. The flipped bit is still inside the 200 kept, yet
    // the expected reason is "truncated", because the length is checked before the checksum.
    file.resize(200);
    return file;
}

class RoutineFileFailure : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(RoutineFileFailure, FailsWithTheFileNamed)
{
    const BadFileCase& c = GetParam();
    zxtest::TempDir dir;
    mstest::WriteRoutines(dir);
    zxtest::WriteBytes(dir.file("FLASH/r3.rtn"), c.make());
    zxtest::WriteText(dir.file("ZXE10A.LST"), Join(ListLines()));
    zx::CE10AProgCtl ctl;
    zx::LoadError error;
    ASSERT_FALSE(ctl.LoadE10AProgList(AppDir(dir), error));
    // Both checks look at the same reason: the first wants the file's name in it, the second the
    // kind of fault.
    EXPECT_TRUE(mstest::FailedAt(error, dir.file("ZXE10A.LST"), 4, "r3.rtn is "));
    EXPECT_TRUE(mstest::FailedAt(error, dir.file("ZXE10A.LST"), 4, c.reason));
    // The slot of the refused file stays without a block, so no caller can get at a partly decoded
    // image.
    EXPECT_EQ(ctl.GetRoutine(3), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoutineFileFailure,
                         ::testing::Values(BadFileCase{"Damaged", Damaged, "damaged"},
                                           BadFileCase{"PlainImage", Plain, "not a routine file"},
                                           BadFileCase{"Empty", Empty, "shorter than"},
                                           BadFileCase{"Truncated", Truncated, "truncated"}),
                         [](const ::testing::TestParamInfo<BadFileCase>& info) { return info.param.name; });

TEST(ProgList, FolderInsteadOfFileFails)
{
    zxtest::TempDir dir;
    mstest::WriteRoutines(dir);
    // The name exists under FLASH/, so this has to end as a failed read and not as "not found".
    std::filesystem::create_directories(dir.file("FLASH/sub"));
    zxtest::WriteText(dir.file("ZXE10A.LST"), "NameB8=sub\n");
    zx::CE10AProgCtl ctl;
    zx::LoadError error;
    ASSERT_FALSE(ctl.LoadE10AProgList(AppDir(dir), error));
    EXPECT_TRUE(mstest::FailedAt(error, dir.file("ZXE10A.LST"), 1, "cannot read routine file"));
}

TEST(ProgList, UnreadableRoutineFileFails)
{
    ZX_POSIX_ONLY("permissions that take reading away, as another user");
    zxtest::TempDir dir;
    // The other user must be able to pass through the directory; otherwise the load would fail
    // there and not at the routine file.
    zxtest::OpenToOthers(dir.path());
    mstest::WriteRoutines(dir);
    std::filesystem::permissions(dir.file("FLASH/r0.rtn"), std::filesystem::perms::none);
    zxtest::WriteText(dir.file("ZXE10A.LST"), Join(ListLines()));
    // Permissions do not bind root: the load runs as another user.
    const int result = zxtest::RunUnprivileged([&] {
        zx::CE10AProgCtl ctl;
        zx::LoadError error;
        // The function answers by number: 1 when the load wrongly succeeds, 2 when it fails with
        // another error, 0 when the list's first line is reported with the system's reason.
        if (ctl.LoadE10AProgList(AppDir(dir), error))
            return 1;
        return mstest::FailedAt(error, dir.file("ZXE10A.LST"), 1, "Permission denied") ? 0 : 2;
    });
    EXPECT_EQ(0, result);
}

TEST(ProgList, SubfoldersWithEitherSeparator)
{
    zxtest::TempDir dir;
    mstest::WriteRoutines(dir);
    std::filesystem::create_directories(dir.file("FLASH/a/b"));
    // The files are moved, not copied, so the load can succeed only by following the folders in
    // the list.
    std::filesystem::rename(dir.file("FLASH/r0.rtn"), dir.file("FLASH/a/b/r0.rtn"));
    std::filesystem::rename(dir.file("FLASH/r1.rtn"), dir.file("FLASH/a/r1.rtn"));
    std::vector<std::string> lines = ListLines();
    lines[0] = "NameB8=a/b/r0.rtn";
    // In the file this is a single backslash, which must lead to the same place as a slash on any
    // platform.
    lines[1] = "NameB16=a\\r1.rtn";
    zxtest::WriteText(dir.file("ZXE10A.LST"), Join(lines));
    zx::CE10AProgCtl ctl;
    zx::LoadError error;
    ASSERT_TRUE(ctl.LoadE10AProgList(AppDir(dir), error)) << error.Text();
    EXPECT_EQ(ctl.GetRoutineImage(0), mstest::PlainImage(0));
    EXPECT_EQ(ctl.GetRoutineImage(1), mstest::PlainImage(1));
}

TEST(ProgList, Cp932FolderNamesWhoseSecondByteIsABackslash)
{
    // "ソ" is 83 5C in code page 932: its second byte is no folder separator.
    zxtest::TempDir dir;
    mstest::WriteRoutines(dir);
    std::filesystem::create_directories(zxtest::Fs(dir.file("FLASH/ソフト")));
    std::filesystem::rename(zxtest::Fs(dir.file("FLASH/r0.rtn")), zxtest::Fs(dir.file("FLASH/ソフト/r0.rtn")));
    std::vector<std::string> lines = ListLines();
    // The first six bytes are the folder name in code page 832's successor notation, and the
    // backslash after them is the real separator. A split that looked at single bytes would cut
    // the name after 83 and look for a folder that does not exist.
    lines[0] = "NameB8=\x83\x5C\x83\x74\x83\x67\\r0.rtn";
    zxtest::WriteText(dir.file("ZXE10A.LST"), Join(lines));
    zx::CE10AProgCtl ctl;
    zx::LoadError error;
    ASSERT_TRUE(ctl.LoadE10AProgList(AppDir(dir), error)) << error.Text();
    EXPECT_EQ(ctl.GetRoutineImage(0), mstest::PlainImage(0));
}

TEST(LoadRoutineFile, ErrorCodesAndDecodeStatus)
{
    zxtest::TempDir dir;
    std::vector<uint8_t> image;
    // Starts at a wrong value, so the 0 below proves that a failed call sets it.
    uint32_t length = 99;
    // The result is the system's error number, and 0 stands for success.
    EXPECT_EQ(zx::LoadRoutineFile(dir.file("none"), image, length), static_cast<uint32_t>(ENOENT));
    EXPECT_TRUE(image.empty());
    EXPECT_EQ(length, 0u);

    std::vector<uint8_t> plain = mstest::PlainImage(2);
    zxtest::WriteBytes(dir.file("ok.rtn"), zx::EncodeRoutine(plain.data(), 0x310, 0));
    // Starts as a failure, so Ok can only come from the call.
    zx::RoutineDecode status = zx::RoutineDecode::BadMagic;
    ASSERT_EQ(zx::LoadRoutineFile(dir.file("ok.rtn"), image, length, &status), 0u);
    EXPECT_EQ(status, zx::RoutineDecode::Ok);
    EXPECT_EQ(length, 0x310u);
    // The image is decoded in place at the front of the block, which therefore keeps the file's
    // full size: 784 + 16 + 16 = 816 bytes, although the length is 784.
    EXPECT_EQ(image.size(), 0x310u + 16 + 16);   // the file's size plus the spare bytes
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), image.begin()));
}

} // namespace
