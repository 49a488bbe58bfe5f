/*
 * Tests the path helpers. It covers splitting paths into folder, name and extension, joining with
 * slashes, and turning arbitrary text into one safe file name. It also covers creating and probing
 * folders and choosing the temporary folder from TMPDIR. The read-only probe runs in an
 * unprivileged child so that permissions apply even when the tests run as root.
 */
#include "platform/paths/Folders.h"
#include "platform/paths/PathParts.h"
#include "platform/paths/SafeFileName.h"

#include "ChildProcess.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace corvane::platform {
namespace {



TEST(Paths, SplitPath) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* extension;
    } cases[] = {
        {"/data/out/BAB123.2.ddd", "/data/out/", "BAB123.2", ".ddd"},
        {"relative/file", "relative/", "file", ""},
        {"file.dlc", "", "file", ".dlc"},
        {"/data/out/", "/data/out/", "", ""},
        {"/home/u/.profile", "/home/u/", ".profile", ""},
        {"/a.b/c", "/a.b/", "c", ""},
        {"name.", "", "name", "."},
        {"..", "", "..", ""},
        {"", "", "", ""},
    };
    // A leading dot starts a name, not an extension, and a dot in the folder part is ignored.
    // "name." keeps "." as its extension, and ".." is a name.
    for (const auto& c : cases) {
        PathParts p = SplitPath(c.path);
        // drive is empty for every POSIX path here.
        EXPECT_EQ(p.drive, "") << c.path;
        EXPECT_EQ(p.folder, c.folder) << c.path;
        EXPECT_EQ(p.name, c.name) << c.path;
        EXPECT_EQ(p.extension, c.extension) << c.path;
        // The parts always add back up to the input, so splitting neither loses nor adds anything.
        EXPECT_EQ(p.folder + p.name + p.extension, c.path);
    }
}

TEST(Paths, TrailingSlashAndJoin) {
    EXPECT_EQ(WithTrailingSlash("/data/out"), "/data/out/");
    EXPECT_EQ(WithTrailingSlash("/data/out/"), "/data/out/");
    // An empty folder stays empty rather than becoming the root "/".
    EXPECT_EQ(WithTrailingSlash(""), "");
    EXPECT_EQ(JoinPath("/data/out", "EU"), "/data/out/EU");
    EXPECT_EQ(JoinPath("/data/out/", "a.ddd"), "/data/out/a.ddd");
    // With no folder, the name comes back alone, still relative.
    EXPECT_EQ(JoinPath("", "a.ddd"), "a.ddd");
}

TEST(Paths, SafeFileName) {
    struct Case {
        std::string text;
        std::string safe;
    } cases[] = {
        {"BAB123", "BAB123"},
        {"B-AB 123", "B-AB_123"},
        {"M\xC3\xBCller", "Mueller"},        // German letters keep their spelling
        {"Stra\xC3\x9F" "e \xC3\x84\xC3\x96\xC3\x9C", "Strasse_AeOeUe"},
        {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "Lodz"},  // others through transliteration
        {"Nu\xC3\xB1" "ez", "Nunez"},
        {"M\xFCller", "M_ller"},             // not UTF-8: one byte, one "_"
        {"\xE2\x82\xAC 5", "EUR_5"},
        {"\xE4\xB8\xAD", "_"},              // no spelling in ASCII
        {"../../etc/passwd", ".._.._etc_passwd"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {std::string("nul\0byte", 8), "nul_byte"},
        {"line\nbreak\t", "line_break_"},
        {".", "_"},
        {"..", "__"},
        {"...", "___"},
        {"", "_"},
        {".hidden", ".hidden"},
        {"v1.2_x-y", "v1.2_x-y"},
    };
    // German letters get two-letter spellings and other letters are transliterated. A byte that is
    // not UTF-8 and a character with no ASCII spelling each become one "_". Separators, shell and
    // control characters, a NUL byte and dot-only names also become "_". Empty text becomes "_",
    // so the result is never empty, "." or "..".
    for (const auto& c : cases) {
        EXPECT_EQ(SafeFileName(c.text), c.safe) << c.text;
    }
}

TEST(Paths, CreateFolderPathAndProbe) {
    test::TempFolder dir;
    const std::string deep = (dir / "a/b/c").string();
    // The probe does not create the folder; it reports it missing.
    EXPECT_EQ(ProbeFolderWritable(deep), std::errc::no_such_file_or_directory);
    // These functions return an error_code, where false means success; a trailing slash is
    // accepted.
    EXPECT_FALSE(CreateFolderPath(deep + "/"));
    EXPECT_FALSE(CreateFolderPath(deep));  // existing is fine
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    // A file already in the folder with any name is left alone by the probe.
    test::WriteText(dir / "a/b/c/ttt.txt", "keep");
    EXPECT_FALSE(ProbeFolderWritable(deep));
    EXPECT_EQ(test::ReadText(dir / "a/b/c/ttt.txt"), "keep");
    // The probe leaves nothing behind: the folder still holds only the one file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(deep), {}), 1);

    test::WriteText(dir / "plain", "x");
    EXPECT_EQ(ProbeFolderWritable((dir / "plain").string()), std::errc::not_a_directory);
    // A regular file in the middle of the path makes creation fail.
    EXPECT_TRUE(CreateFolderPath((dir / "plain/sub").string()));
}

TEST(Paths, ProbeOfReadOnlyFolderFails) {
    test::TempFolder dir;
    // The temporary folder is made traversable so that the unprivileged child can reach ro.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const auto ro = dir / "ro";
    std::filesystem::create_directory(ro);
    ASSERT_EQ(::chmod(ro.c_str(), 0555), 0);
    // Root ignores folder permissions, so the probe runs in a child that drops its privileges
    // first. A child that cannot drop them exits with kChildNotStarted and fails the test.
    int rc = test::RunInChild(
        [&] {
            std::error_code ec = ProbeFolderWritable(ro.string());
            return ec == std::errc::permission_denied ? 0 : 1;
        },
        /*unprivileged=*/true);
    EXPECT_EQ(rc, 0);
}

TEST(Paths, TempFolderFollowsTmpdir) {
    const char* old = std::getenv("TMPDIR");
    std::string saved = old ? old : "";
    ::setenv("TMPDIR", "/var/tmp/x", 1);
    // A trailing slash is added to TMPDIR.
    EXPECT_EQ(TempFolder(), "/var/tmp/x/");
    ::setenv("TMPDIR", "", 1);
    // An empty TMPDIR counts as unset.
    EXPECT_EQ(TempFolder(), "/tmp/");
    ::unsetenv("TMPDIR");
    EXPECT_EQ(TempFolder(), "/tmp/");
    // If TMPDIR was unset to begin with, it stays unset from the unsetenv above.
    if (old) ::setenv("TMPDIR", saved.c_str(), 1);
}

}  // namespace
}  // namespace corvane::platform
