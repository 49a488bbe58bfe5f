/*
 * Exercises RegistryStore, which keeps registry keys and values in one .reg file on disk, through
 * its public calls. Each test works in its own TempFolder and prepares files with WriteText, links
 * or permissions. Results are checked three ways: through the same store, through a fresh store on
 * the same path, so that values must have gone through the file, and through ReadText or
 * ParseRegFile on the raw bytes. Standard error is captured where reads must warn, and the tests
 * about users and concurrency run stores in child processes.
 */
#include "platform/registry/RegistryStore.h"

#include "platform/registry/RegFileFormat.h"

#include "ChildProcess.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>

namespace corvane::platform {
namespace {

using test::ReadText;
using test::TempFolder;
using test::WriteText;

// Used in varied casing across the tests; lookups must still find it.
const std::string kCorvane = "HKEY_LOCAL_MACHINE\\Software\\Veyra\\Veyra-Corvane";
const std::string kCorrupt = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Software]\n\"A\"=dword:1\n\"B\"=oops\n";

// Reads of a missing file see an empty registry, and deleting a value that is not there counts as
// Ok without creating the folder or the file.
TEST(RegistryStore, MissingFileIsEmptyAndReadsCreateNothing) {
    TempFolder dir;
    RegistryStore store(dir / "sub/registry.reg");
    EXPECT_FALSE(store.Get(kCorvane, "LogFile"));
    EXPECT_FALSE(store.KeyExists("HKEY_LOCAL_MACHINE"));
    EXPECT_TRUE(store.SubKeys("HKEY_LOCAL_MACHINE").empty());
    EXPECT_TRUE(store.ValueNames(kCorvane).empty());
    EXPECT_EQ(store.DeleteValue(kCorvane, "LogFile"), RegWrite::Ok);
    EXPECT_FALSE(std::filesystem::exists(dir / "sub/registry.reg"));
}

TEST(RegistryStore, RoundTripOfAllTypesIgnoringCaseAndKeepingFirstSpelling) {
    TempFolder dir;
    RegistryStore store(dir / "a/b/registry.reg");  // missing folders are created
    const std::vector<std::uint8_t> blob = {0x00, 0x7F, 0x80, 0xFF};
    ASSERT_EQ(store.SetString(kCorvane, "LogFile", "/var/log/c \"x\"\\y.log"), RegWrite::Ok);
    ASSERT_EQ(store.SetDword(kCorvane, "DWTage", 30), RegWrite::Ok);
    ASSERT_EQ(store.Set(kCorvane, "Blob", blob), RegWrite::Ok);
    // Same key and value in other case: the value becomes 7, but as the name and text checks show,
    // the first spellings LogFile and DWTage stay.
    ASSERT_EQ(store.SetDword("hkey_local_machine\\SOFTWARE\\VEYRA\\veyra-corvane", "DWTAGE", 7), RegWrite::Ok);

    // A second store on the same path has only the file to go by, so these reads prove the writes
    // reached disk.
    RegistryStore reread(dir / "a/b/registry.reg");
    EXPECT_EQ(reread.GetString("HKEY_LOCAL_MACHINE\\software\\veyra\\VEYRA-CORVANE", "logfile"),
              "/var/log/c \"x\"\\y.log");
    EXPECT_EQ(reread.GetDword(kCorvane, "dwtage"), 7u);
    EXPECT_EQ(reread.Get(kCorvane, "BLOB"), RegValue(blob));
    // A value of another type is not a text or a number.
    EXPECT_FALSE(reread.GetString(kCorvane, "DWTage"));
    EXPECT_FALSE(reread.GetDword(kCorvane, "LogFile"));
    // Names come back in the order they were first set.
    EXPECT_EQ(reread.ValueNames(kCorvane), (std::vector<std::string>{"LogFile", "DWTage", "Blob"}));
    std::string text = ReadText(dir / "a/b/registry.reg");
    EXPECT_NE(text.find("[" + kCorvane + "]\n"), std::string::npos) << text;
    // The dword is written as eight hex digits, 7 as 00000007.
    EXPECT_NE(text.find("\"DWTage\"=dword:00000007\n"), std::string::npos) << text;

    // Deleting also ignores case, and the remaining names keep their order.
    EXPECT_EQ(store.DeleteValue(kCorvane, "LOGFILE"), RegWrite::Ok);
    EXPECT_FALSE(store.Get(kCorvane, "LogFile"));
    EXPECT_EQ(store.ValueNames(kCorvane), (std::vector<std::string>{"DWTage", "Blob"}));
}

// A key exists when it was written, or when it is a parent of one that was, even though the file
// has no section line for it.
TEST(RegistryStore, SubKeysIncludeImpliedParents) {
    TempFolder dir;
    RegistryStore store(dir / "registry.reg");
    ASSERT_EQ(store.SetDword("HKEY_LOCAL_MACHINE\\Software\\Veyra\\Tachograph", "x", 1), RegWrite::Ok);
    ASSERT_EQ(store.SetDword(kCorvane + "\\Deep\\Deeper", "x", 1), RegWrite::Ok);
    // The trailing backslash and the other case still name the key of the first write, so its
    // names become x then y.
    ASSERT_EQ(store.SetDword("HKEY_LOCAL_MACHINE\\SOFTWARE\\veyra\\TACHOGRAPH\\", "y", 2), RegWrite::Ok);
    EXPECT_TRUE(store.KeyExists("hkey_local_machine\\software"));
    EXPECT_TRUE(store.KeyExists(kCorvane));
    // Matching is by whole path parts: Veyr is a prefix of Veyra, not a key.
    EXPECT_FALSE(store.KeyExists("HKEY_LOCAL_MACHINE\\Software\\Veyr"));
    EXPECT_FALSE(store.KeyExists("HKEY_CURRENT_USER"));
    // Each child is listed once, under the spelling first written, not the TACHOGRAPH of the later
    // write.
    EXPECT_EQ(store.SubKeys("HKEY_LOCAL_MACHINE\\Software\\VEYRA"),
              (std::vector<std::string>{"Tachograph", "Veyra-Corvane"}));
    EXPECT_EQ(store.ValueNames("HKEY_LOCAL_MACHINE\\Software\\Veyra\\Tachograph"),
              (std::vector<std::string>{"x", "y"}));
}

TEST(RegistryStore, KeyPathsTheFileCannotHoldAreRefused) {
    TempFolder dir;
    RegistryStore store(dir / "registry.reg");
    // An empty path, a lone separator, a leading "-" (which the reader refuses on key lines) and
    // an embedded line break must each give Failed.
    for (std::string key : {"", "\\", "-HKEY_LOCAL_MACHINE\\X", "HKEY_LOCAL_MACHINE\\a\nb"}) {
        EXPECT_EQ(store.SetDword(key, "x", 1), RegWrite::Failed) << key;
    }
    // A refused write must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "registry.reg"));
}

TEST(RegistryStore, CorruptFileIsReportedAndNeverOverwritten) {
    TempFolder dir;
    const auto file = dir / "registry.reg";
    WriteText(file, kCorrupt);
    RegistryStore store(file);
    auto expectLine5 = [&](auto&& call) {
        try {
            call();
            ADD_FAILURE() << "no RegistryError";
        } catch (const RegistryError& e) {
            EXPECT_EQ(e.File(), file);
            EXPECT_EQ(e.Line(), 5);
            EXPECT_NE(std::string(e.what()).find(file.string() + ", line 5"), std::string::npos) << e.what();
        }
    };
    // Reads leave the bad line out, say so, and keep the rest.
    ::testing::internal::CaptureStderr();
    // The good A line above the bad one still reads as 1.
    EXPECT_EQ(store.GetDword("HKEY_LOCAL_MACHINE\\Software", "A"), 1u);
    EXPECT_TRUE(store.KeyExists("HKEY_LOCAL_MACHINE"));
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(warnings.find(file.string() + ", line 5: invalid value data; the line is ignored"), std::string::npos)
        << warnings;
    // Writes would drop the line from the user's file: refused.
    expectLine5([&] { store.SetDword("HKEY_LOCAL_MACHINE\\Software", "C", 3); });
    // A delete is refused as well, even though it would only remove a value.
    expectLine5([&] { store.DeleteValue("HKEY_LOCAL_MACHINE\\Software", "A"); });
    // The file is byte for byte as it was written.
    EXPECT_EQ(ReadText(file), kCorrupt);
}

// Settings files as users make them: saved by the Windows registry editor
// (UTF-16 with a byte-order mark), hand-edited with a slip, or a path that
// names no file at all.
TEST(RegistryStore, SettingsFilesAsUsersMakeThem) {
    // Has CR LF line ends and a non-ASCII letter; 1c is 28, the number every case below expects.
    const std::string good = "Windows Registry Editor Version 5.00\r\n\r\n[" + kCorvane +
                             "]\r\n\"LogFile\"=\"C:\\\\Log\\\\M\u00fcller.log\"\r\n\"DWTage\"=dword:0000001c\r\n";
    // Re-encodes UTF-8 as UTF-16 behind a byte-order mark. One-byte characters pass through as
    // they are. A two-byte sequence is joined from the lead byte's low 5 bits and the next byte's
    // low 6 bits, e.g. 0xC3 0xBC gives (0x03 << 6) | 0x3C = 0xFC.
    auto utf16 = [](const std::string& utf8, bool littleEndian) {
        std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            unsigned c = static_cast<unsigned char>(utf8[i]);
            if (c >= 0x80) c = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F);  // two-byte letters only
            // Each 16-bit unit is split into two bytes, stored low byte first or high byte first
            // according to the byte order.
            const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
            out += littleEndian ? std::string{lo, hi} : std::string{hi, lo};
        }
        return out;
    };
    // The fourth case puts DWTage=5 under a broken key line, so reading 28 shows that value is
    // dropped, not moved into the next key.
    const struct {
        const char* what;
        std::string content;
        std::string warning;  // on standard error, naming file and line
    } cases[] = {
        {"UTF-16LE as regedit saves it", utf16(good, true), ""},
        {"UTF-16BE", utf16(good, false), ""},
        {"a bad line among good ones",
         "Windows Registry Editor Version 5.00\n\n[" + kCorvane + "]\n\"LogFile\"=\"C:\\\\Log\\\\M\u00fcller.log\"\n"
         "\"Broken\"=dword:xyz\n\"DWTage\"=dword:1c\n",
         ", line 5: dword value without hex digits; the line is ignored"},
        {"a bad key line hides only its own values",
         "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Other\n\"DWTage\"=dword:5\n[" + kCorvane +
             "]\n\"LogFile\"=\"C:\\\\Log\\\\M\u00fcller.log\"\n\"DWTage\"=dword:1c\n",
         ", line 3: key line without closing \"]\"; the line is ignored"},
    };
    // Every case gets its own folder and store, so no state carries over between cases.
    for (const auto& c : cases) {
        TempFolder dir;
        const auto file = dir / "registry.reg";
        WriteText(file, c.content);
        RegistryStore store(file);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(store.GetString(kCorvane, "LogFile"), "C:\\Log\\M\u00fcller.log") << c.what;
        EXPECT_EQ(store.GetDword(kCorvane, "DWTage"), 28u) << c.what;
        const std::string err = ::testing::internal::GetCapturedStderr();
        // A good file must read without any output; otherwise the warning must begin with the full
        // file path.
        if (c.warning.empty()) EXPECT_EQ(err, "") << c.what;
        else EXPECT_NE(err.find(file.string() + c.warning), std::string::npos) << c.what << ": " << err;
    }

    // A file saved by regedit is written back as it came: UTF-16 with its mark.
    TempFolder dir;
    // Written as the editor saves it; the write below must keep UTF-16LE and its mark.
    WriteText(dir / "registry.reg", utf16(good, true));
    RegistryStore store(dir / "registry.reg");
    ASSERT_EQ(store.SetDword(kCorvane, "DWTage", 7), RegWrite::Ok);
    const std::string written = ReadText(dir / "registry.reg");
    // Four bytes: the two-byte mark, then the header's W as one little-endian unit, W followed by
    // a zero byte.
    EXPECT_EQ(written.substr(0, 4), std::string("\xFF\xFEW\0", 4));
    // Fresh stores read the rewritten file, checking both the changed dword and the untouched text
    // with its non-ASCII letter.
    EXPECT_EQ(RegistryStore(dir / "registry.reg").GetDword(kCorvane, "DWTage"), 7u);
    EXPECT_EQ(RegistryStore(dir / "registry.reg").GetString(kCorvane, "LogFile"), "C:\\Log\\M\u00fcller.log");

    // A FIFO or a device is refused at once instead of blocking the reader.
    ASSERT_EQ(::mkfifo((dir / "fifo.reg").c_str(), 0600), 0);
    // A FIFO would block an open for reading and /dev/zero never ends; both must be refused with a
    // RegistryError and a message naming the path.
    for (const std::filesystem::path& special : {dir / "fifo.reg", std::filesystem::path("/dev/zero")}) {
        ::testing::internal::CaptureStderr();
        EXPECT_THROW(RegistryStore(special).Get(kCorvane, "LogFile"), RegistryError) << special;
        // Writing is tried only for the FIFO inside the test folder, never beside /dev/zero.
        if (special.parent_path() == dir.Path()) {
            EXPECT_THROW(RegistryStore(special).SetDword(kCorvane, "DWTage", 1), RegistryError);
        }
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(special.string() + ": is not a regular file"), std::string::npos) << err;
    }
}

// The rewrite replaces the file yet must carry over the mode set by chmod; the mask 07777 also
// compares the setuid, setgid and sticky bits.
TEST(RegistryStore, RewriteKeepsPermissionBits) {
    TempFolder dir;
    const auto file = dir / "registry.reg";
    RegistryStore store(file);
    ASSERT_EQ(store.SetDword(kCorvane, "a", 1), RegWrite::Ok);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_EQ(store.SetDword(kCorvane, "b", 2), RegWrite::Ok);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Only the registry and its lock file are left in the folder.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
}

// Sorted, so that comparisons do not depend on directory order.
std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A process id that no process has any more: a child that has been reaped.
pid_t DeadPid() {
    // The child leaves at once, and waitpid reaps it, so its id names no running process.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Leftovers of writers killed between creating and renaming their temporary
// file go at the next write; those of live processes and other names stay.
TEST(RegistryStore, TempFilesOfDeadWritersAreRemovedAtTheNextWrite) {
    TempFolder dir;
    const std::string dead = std::to_string(DeadPid());
    // The test process's parent runs for as long as the test does, so its id stands for a live
    // writer.
    const std::string live = std::to_string(::getppid());
    // Only names of the form .registry.reg.tmp., a dead pid, a dot and digits may be removed. The
    // live pid, a non-numeric suffix, another file's prefix and a missing counter must all stay.
    const std::vector<std::string> planted = {
        ".registry.reg.tmp." + dead + ".0",  ".registry.reg.tmp." + dead + ".17", ".registry.reg.tmp." + live + ".3",
        ".registry.reg.tmp." + dead + ".x",  ".other.reg.tmp." + dead + ".0",     ".registry.reg.tmp." + dead,
    };
    for (const auto& name : planted) WriteText(dir / name, "partial");
    RegistryStore store(dir / "registry.reg");
    ASSERT_EQ(store.SetDword(kCorvane, "a", 1), RegWrite::Ok);
    std::vector<std::string> kept = {".other.reg.tmp." + dead + ".0", ".registry.reg.tmp." + dead,
                                     ".registry.reg.tmp." + dead + ".x", ".registry.reg.tmp." + live + ".3",
                                     "registry.reg", "registry.reg.lock"};
    std::sort(kept.begin(), kept.end());
    // Of the six planted files, only the .0 and .17 files of the dead writer are gone.
    EXPECT_EQ(Names(dir.Path()), kept);
}

// A symbolic link at the settings path (relative, absolute, a chain, or
// dangling) is written through to its target; the links stay links.
TEST(RegistryStore, SymbolicLinksAreWrittenThrough) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // link in the settings folder -> target
        bool targetExists;
    };
    const Case cases[] = {
        {"relative", {{"registry.reg", "../real/settings.reg"}}, true},
        {"absolute", {{"registry.reg", "ABS"}}, true},
        {"chain", {{"registry.reg", "middle.reg"}, {"middle.reg", "../real/settings.reg"}}, true},
        {"dangling", {{"registry.reg", "../real/settings.reg"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder base;
        std::filesystem::create_directories(base / "settings");
        std::filesystem::create_directories(base / "real");
        // The real file lives outside the settings folder, and the ABS entry is linked to this
        // absolute path.
        const auto target = base / "real/settings.reg";
        if (c.targetExists) WriteText(target, "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE]\n\"x\"=\"1\"\n");
        for (const auto& [link, to] : c.links)
            std::filesystem::create_symlink(to == "ABS" ? target.string() : to, base / "settings" / link);
        RegistryStore store(base / "settings/registry.reg");
        // CanWrite must be true even in the dangling case, where the write creates the target.
        EXPECT_TRUE(store.CanWrite());
        ASSERT_EQ(store.SetString(kCorvane, "LogFile", "/var/log/x"), RegWrite::Ok);
        // The write replaces the target, not the link.
        EXPECT_TRUE(std::filesystem::is_symlink(base / "settings/registry.reg"));
        EXPECT_EQ(RegistryStore(target).GetString(kCorvane, "LogFile"), "/var/log/x");
        EXPECT_EQ(store.GetString(kCorvane, "LogFile"), "/var/log/x");
        if (c.targetExists) {
            // Values already in the target survive the write.
            EXPECT_EQ(RegistryStore(target).GetString("HKEY_LOCAL_MACHINE", "x"), "1");
        }
        // The lock file sits beside the resolved target, and no temporary file is left there.
        EXPECT_EQ(Names(base / "real"), (std::vector<std::string>{"settings.reg", "settings.reg.lock"}));
    }
}

// Two links that point at each other resolve to no file. The store must say it cannot write, and
// must create neither a lock file nor a temporary file.
TEST(RegistryStore, LinkLoopIsRefusedAndNothingWritten) {
    TempFolder dir;
    std::filesystem::create_symlink("b.reg", dir / "registry.reg");
    std::filesystem::create_symlink("registry.reg", dir / "b.reg");
    RegistryStore store(dir / "registry.reg");
    EXPECT_FALSE(store.CanWrite());
    EXPECT_EQ(store.SetDword(kCorvane, "a", 1), RegWrite::Failed);
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"b.reg", "registry.reg"}));
}

TEST(RegistryStore, WritesKeepTheFilesLineEnds) {
    for (const std::string newline : {"\r\n", "\n"}) {
        // Traces 2 or 1, the length of the line end, to tell the two cases apart.
        SCOPED_TRACE(newline.size());
        TempFolder dir;
        const auto file = dir / "registry.reg";
        WriteText(file, "Windows Registry Editor Version 5.00" + newline + newline + "[HKEY_LOCAL_MACHINE\\Software]" +
                            newline + "\"A\"=dword:00000001" + newline + newline);
        RegistryStore store(file);
        // Long enough to be wrapped over several lines.
        ASSERT_EQ(store.Set(kCorvane, "Blob", RegValue(std::vector<std::uint8_t>(100, 0xAB))), RegWrite::Ok);
        const std::string text = ReadText(file);
        std::size_t lines = 0, crlf = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\n') continue;
            ++lines;
            if (i > 0 && text[i - 1] == '\r') ++crlf;
        }
        EXPECT_GT(lines, 8u);
        // Either every line ends in CR LF, including the new wrapped hex lines, or no line does.
        EXPECT_EQ(crlf, newline == "\r\n" ? lines : 0u);
        EXPECT_EQ(store.Get(kCorvane, "Blob"), RegValue(std::vector<std::uint8_t>(100, 0xAB)));
        // The value already in the file survives the rewrite.
        EXPECT_EQ(store.GetDword("HKEY_LOCAL_MACHINE\\Software", "A"), 1u);
    }
}

// As an ordinary user (root drops to nobody in a child) a folder or file
// without write permission means "no right", and the file stays as it was.
TEST(RegistryStore, NoRightWhereTheUserMayNotWrite) {
    struct Case {
        const char* name;
        mode_t folderMode;
        mode_t fileMode;  // 0: no file
        const char* relPath;
        RegWrite expected;
    } cases[] = {
        {"writable", 0777, 0666, "registry.reg", RegWrite::Ok},
        {"read-only folder", 0555, 0666, "registry.reg", RegWrite::NoRight},
        {"read-only file", 0777, 0444, "registry.reg", RegWrite::NoRight},
        {"missing file in read-only folder", 0555, 0, "registry.reg", RegWrite::NoRight},
        {"missing folder in read-only folder", 0555, 0, "sub/registry.reg", RegWrite::NoRight},
    };
    const std::string original = "Windows Registry Editor Version 5.00\n\n[" + kCorvane + "]\n\"a\"=dword:00000001\n\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        // Opened up so the unprivileged child can reach the reg folder, leaving only that folder's
        // own mode to decide.
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
        const auto folder = dir / "reg";
        std::filesystem::create_directory(folder);
        const auto file = folder / c.relPath;
        // A fileMode of 0 leaves the file out, for the missing-file cases.
        if (c.fileMode != 0) {
            WriteText(file, original);
            ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
        }
        // Set after the file is written, since a 0555 folder would refuse WriteText.
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        int rc = test::RunInChild(
            [&] {
                RegistryStore store(file);
                RegWrite result = store.SetDword(kCorvane, "b", 2);
                bool canWrite = store.CanWrite();
                // Bit 1 flags a wrong result and bit 2 a CanWrite that disagrees with it, so 0
                // means both match.
                return (result == c.expected ? 0 : 1) | (canWrite == (c.expected == RegWrite::Ok) ? 0 : 2);
            },
            /*unprivileged=*/true);
        EXPECT_EQ(rc, 0);
        if (c.fileMode != 0 && c.expected != RegWrite::Ok) {
            // A refused write leaves the file's bytes unchanged.
            EXPECT_EQ(ReadText(file), original);
        }
    }
}

// Two processes writing at once: every write re-reads under the lock, so no
// value of either is lost, and readers never see a half-written file.
TEST(RegistryStore, ConcurrentWritersLoseNothing) {
    TempFolder dir(test::FastTempBase());
    const auto file = dir / "registry.reg";
    constexpr int kWrites = 200;
    auto writer = [&](const std::string& prefix) {
        // prefix is copied into each writer, so each one carries its own name into its child.
        return [&, prefix] {
            RegistryStore store(file);
            for (int i = 0; i < kWrites; ++i) {
                const std::string name = prefix + std::to_string(i);
                // The codes 1 and 2 tell a failed write apart from a bad read-back.
                if (store.SetDword(kCorvane, name, static_cast<std::uint32_t>(i)) != RegWrite::Ok) return 1;
                // A reader between the other writer's renames sees a whole file.
                if (i % 10 == 0 && store.GetDword(kCorvane, name) != static_cast<std::uint32_t>(i)) return 2;
            }
            return 0;
        };
    };
    pid_t a = test::StartChild(writer("a"));
    pid_t b = test::StartChild(writer("b"));
    EXPECT_EQ(test::WaitChild(a), 0);
    EXPECT_EQ(test::WaitChild(b), 0);

    RegDocument doc = ParseRegFile(ReadText(file), file);  // once, not a parse per value
    const RegKey* key = doc.Find(kCorvane);
    ASSERT_NE(key, nullptr);
    // Each writer sets 200 names, so 400 names means no write was lost.
    EXPECT_EQ(key->values.size(), 2u * kWrites);
    for (int i = 0; i < kWrites; ++i) {
        for (const char* prefix : {"a", "b"}) {
            const RegEntry* e = key->Find(prefix + std::to_string(i));
            ASSERT_NE(e, nullptr) << prefix << i;
            EXPECT_EQ(e->value, RegValue(static_cast<std::uint32_t>(i)));
        }
    }
}

// Sets one environment variable, or unsets it for a null value, and restores the earlier state on
// destruction. name must outlive the object, as the string literals here do.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The registry variable wins when it is non-empty. An empty one falls back to
// XDG_CONFIG_HOME/corvane/registry.reg, and an unset or relative XDG_CONFIG_HOME falls back to
// HOME/.config/corvane/registry.reg.
TEST(RegistryStore, DefaultPathFollowsEnvironmentAtEachCall) {
    struct Case {
        const char* registry;
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/srv/r.reg", "/x", "/home/u", "/srv/r.reg"},
        {"", "/x", "/home/u", "/x/corvane/registry.reg"},
        {nullptr, nullptr, "/home/u", "/home/u/.config/corvane/registry.reg"},
        {nullptr, "relative", "/home/u", "/home/u/.config/corvane/registry.reg"},
    };
    for (const auto& c : cases) {
        ScopedEnv r("CORVANE_REGISTRY", c.registry), x("XDG_CONFIG_HOME", c.xdg), h("HOME", c.home);
        EXPECT_EQ(RegistryStore::DefaultPath(), c.expected);
        // Default() must give the same path under each case's environment.
        EXPECT_EQ(RegistryStore::Default().Path(), c.expected);
    }
}

}  // namespace
}  // namespace corvane::platform
