/*
 * Runs the built tachoconvert executable as a child process on synthetic vehicle-unit and card
 * downloads inside a fresh temporary directory, then checks exit codes, stdout and stderr text,
 * and the files left on disk. Before each test the fixture writes in.ddd from a two-day
 * first-generation download, in the form Download(true) returns. Plain outputs are compared
 * against Download(false) of the same synth. Containers are read back with VYTachoData::Container
 * so the stored options and data can be checked. TearDown deletes the whole directory, so every
 * test starts with in.ddd alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "CardSynth.h"

#include "TestRegistry.h"
#include "ToolRun.h"
#include "Vu2Synth.h"
#include "VuSynth.h"
#include "container/Container.h"
#include "values/TachoError.h"

namespace {

using namespace tachosynth;
namespace fs = std::filesystem;

class Tachoconvert : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern must sit in a writable
        // buffer. It also creates the directory, giving each test its own, and dir_ takes the
        // resulting path.
        std::string pattern = (fs::temp_directory_path() / "tachoconvert-test-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        VuSynthOptions o;
        // Two days and no manufacturer blocks keep in.ddd fit for a container;
        // UnfitInputsAreRefused builds its own synth with manufacturer blocks to show the refusal.
        o.days = 2;
        o.manufacturerBlocks = false;
        // vu_ stays alive for the whole test, so expected sizes and contents come from the same
        // synth that produced in.ddd.
        vu_ = VuSynth(TestPki::Builtin(), o);
        Write(dir_ / "in.ddd", vu_->Download(true));
    }
    void TearDown() override { fs::remove_all(dir_); }

    static void Write(const fs::path& p, const Bytes& data) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // a following Run sees the whole file; an existing file is overwritten.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
    static Bytes Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        // Reads the whole file; when the file cannot be opened the range is empty and an empty
        // Bytes comes back.
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // Only the argument list is passed; the result carries the exit code and the captured stdout
    // and stderr used by the tests as out and err.
    ToolResult Run(std::vector<std::string> args) { return RunTool(TACHOCONVERT_EXE, args); }

    // Declared first, so it is constructed before dir_ and vu_ and destroyed after them.
    ScopedTestRegistry registry_;
    fs::path dir_;
    std::optional<VuSynth> vu_;
};

TEST_F(Tachoconvert, PlainDownloadWithoutContainer) {
    // With no flags the input is converted to a plain download, whose size must match the unframed
    // Download(false).
    const auto r = Run({(dir_ / "in.ddd").string(), (dir_ / "out.ddd").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Read(dir_ / "out.ddd").size(), vu_->Download(false).size());
}

TEST_F(Tachoconvert, EncryptedContainerCarriesTheOptionsAndNeverShowsThePassword) {
    const std::string secret = "Sesam-oeffne-dich";
    // The password is given on the command line, yet the two checks below require it to appear in
    // neither stream the tool writes.
    const auto r = Run({(dir_ / "in.ddd").string(), (dir_ / "out.dlc").string(), "--container", "--encrypt",
                        "--security-level", "2", "--password", secret, "--tanic", "TN-1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.find(secret), std::string::npos);
    EXPECT_EQ(r.err.find(secret), std::string::npos);
    const Bytes out = Read(dir_ / "out.dlc");
    // The container must start with exactly these eight bytes.
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 8), (Bytes{0, 0, 0, 4, 0x76, 0, 0, 1}));
    // Parsing the output back shows the level, password and TaNIC id were stored, along with both
    // days of activities from in.ddd.
    VYTachoData::Container c;
    c.setFile(out);
    EXPECT_EQ(c.VYInfo()->SecurityLevel(), 2);
    EXPECT_EQ(c.VYInfo()->CompanyPassword()->ToString(), secret);
    EXPECT_EQ(c.VYInfo()->TaNICID()->ToString(), "TN-1");
    EXPECT_EQ(c.Vu()->Activities()->Count(), 2);
}

TEST_F(Tachoconvert, ExitCodes) {
    // Four bytes that exist and can be read but do not convert; this is the only case expected to
    // end with 1.
    Write(dir_ / "bad.ddd", Bytes{0x76, 0x11, 0x00, 0x00});
    const std::string in = (dir_ / "in.ddd").string(), out = (dir_ / "o").string();
    struct Case {
        std::vector<std::string> args;
        int exit;
    };
    // Code 2 is expected for a missing output path, an unknown option, --encrypt alone, a
    // non-numeric security level and an input that does not exist.
    const Case cases[] = {
        {{in}, 2},
        {{in, out, "--frobnicate"}, 2},
        {{in, out, "--encrypt"}, 2},
        {{in, out, "--security-level", "x"}, 2},
        {{(dir_ / "missing").string(), out}, 2},
        {{(dir_ / "bad.ddd").string(), out}, 1},
    };
    // The last argument labels a failing case; for the single-argument case that is the input path
    // itself.
    for (const auto& c : cases) EXPECT_EQ(Run(c.args).exitCode, c.exit) << c.args.back();
}

// Files on disk after a run: the output is whole or absent, and no
// temporary file stays behind.
TEST_F(Tachoconvert, OutputIsWholeOrUntouched) {
    // Each case starts from an existing out.dlc holding "old", so a refused or failed run can be
    // told from a replacing one.
    const std::string in = (dir_ / "in.ddd").string(), out = (dir_ / "out.dlc").string();
    const Bytes old = {'o', 'l', 'd'};
    struct Case {
        const char* name;
        std::vector<std::string> extra;
        // A 4096-byte limit makes the child's writes fail past that size, standing in for a full
        // disk.
        rlim_t fileSizeLimit;  // RLIM_INFINITY: none
        int exit;
        const char* message;
        bool replaced;
    };
    const Case cases[] = {
        {"existing output", {}, RLIM_INFINITY, 2, "out.dlc exists; --force replaces it", false},
        {"full disk", {"--force"}, 4096, 2, "cannot write", false},
        {"forced", {"--force"}, RLIM_INFINITY, 0, "", true},
    };
    for (const auto& c : cases) {
        Write(out, old);
        std::vector<std::string> args{in, out, "--container"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        // Only the soft limit changes and the hard limit is copied, so the old soft limit can be
        // restored afterwards without privilege.
        rlimit previous{};
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        limited.rlim_cur = c.fileSizeLimit;
        // The child inherits resource limits from this process, so the limit must be set before
        // Run and taken back right after it, before the test's own Read and Write.
        setrlimit(RLIMIT_FSIZE, &limited);
        const auto r = Run(args);
        setrlimit(RLIMIT_FSIZE, &previous);
        EXPECT_EQ(r.exitCode, c.exit) << c.name << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << r.err;
        // Only the forced case may replace the file, and its result must parse as a container with
        // both days. In every other case the old three bytes must still be there.
        if (c.replaced) {
            VYTachoData::Container container;
            container.setFile(Read(out));
            EXPECT_EQ(container.Vu()->Activities()->Count(), 2) << c.name;
        } else {
            EXPECT_EQ(Read(out), old) << c.name;
        }
        std::size_t files = 0;
        // Counts every entry except in.ddd; out.dlc alone gives 1, and any leftover temporary file
        // beside it raises the count.
        for (const auto& entry : fs::directory_iterator(dir_)) files += entry.path().filename() != "in.ddd";
        EXPECT_EQ(files, 1u) << c.name << ": a temporary file was left";
        struct stat info {};
        stat(out.c_str(), &info);
        if (c.replaced) {
            // A replaced file must get the mode a new file gets, 0666 minus the umask; for example
            // umask 022 gives 0644. umask has no getter, so the lambda sets 0 to learn the old
            // mask and puts it straight back.
            EXPECT_EQ(info.st_mode & 0777, 0666u & ~[] { const mode_t m = umask(0); umask(m); return m; }());
        }
    }
}

// Inputs that are refused, each with its reason, and nothing written.
TEST_F(Tachoconvert, UnfitInputsAreRefused) {
    const Bytes card = CardSynth(TestPki::Builtin(), {}).File();
    VuSynthOptions withManufacturer;
    withManufacturer.days = 2;
    const Bytes manufacturer = VuSynth(TestPki::Builtin(), withManufacturer).Download(false);
    const Bytes download = vu_->Download(false);
    Write(dir_ / "empty", {});
    // The first 10000 bytes of a card file, and below a download missing its last 100 bytes, give
    // the two "cut short" cases.
    Write(dir_ / "cut-card", Bytes(card.begin(), card.begin() + 10000));
    Write(dir_ / "cut-vu", Bytes(download.begin(), download.end() - 100));
    Write(dir_ / "manufacturer", manufacturer);
    {
        std::ofstream sparse(dir_ / "sparse");
    }
    // The empty file is extended to 2 << 30 = 2147483648 bytes by truncate without writing data,
    // making it larger than the tool's limit at almost no disk cost.
    ASSERT_EQ(truncate((dir_ / "sparse").c_str(), off_t{2} << 30), 0);
    struct Case {
        std::string in;
        std::vector<std::string> extra;
        int exit;
        std::string message;
    };
    // Only the cut-short files and the manufacturer download give 1. Empty, oversized, directory
    // and missing inputs give 2.
    const Case cases[] = {
        {(dir_ / "empty").string(), {}, 2, "is empty"},
        {(dir_ / "cut-card").string(), {}, 1, "is cut short"},
        {(dir_ / "cut-vu").string(), {"--container"}, 1, "is cut short"},
        {(dir_ / "manufacturer").string(), {"--container"}, 1, "manufacturer blocks (TREP 11h to 15h), which cannot go into a container"},
        {(dir_ / "sparse").string(), {}, 2, "is larger than 16777216 bytes"},
        {"/dev/zero", {}, 2, "is larger than 16777216 bytes"},
        {dir_.string(), {}, 2, ": is a directory"},
        {(dir_ / "missing").string(), {}, 2, "No such file or directory"},
    };
    const std::string out = (dir_ / "out").string();
    for (const auto& c : cases) {
        std::vector<std::string> args{c.in, out};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const auto r = Run(args);
        EXPECT_EQ(r.exitCode, c.exit) << c.in << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.in << r.err;
        // No refused case may leave an output file, not even a partial one.
        EXPECT_FALSE(fs::exists(out)) << c.in;
    }
    // With --no-manufacturer the same manufacturer download goes into a container: both days are
    // kept and VehicleSpeedHistogram is absent.
    const auto without = Run({(dir_ / "manufacturer").string(), out, "--container", "--no-manufacturer"});
    ASSERT_EQ(without.exitCode, 0) << without.err;
    VYTachoData::Container container;
    container.setFile(Read(out));
    EXPECT_EQ(container.Vu()->Activities()->Count(), 2);
    EXPECT_FALSE(container.Vu()->VehicleSpeedHistogram());
}

// Plain second-generation downloads of both versions, as they come and
// behind block lengths: the plain output is the standard file again, and a
// container (encrypted too) holds the whole valid download.
TEST_F(Tachoconvert, SecondGenerationDownloadsConvert) {
    VuSynthOptions o;
    o.days = 3;
    o.speedBlocks = 2;
    for (const int version : {1, 2}) {
        // Runs for both second-generation versions, signed with the ECC test PKI.
        const Vu2Synth synth(EccTestPki::Builtin(), o, version);
        const Bytes plain = synth.Download();
        Bytes prefixed;
        // Rebuilds the same download with each block wrapped by VuSynth::Prefixed, giving the
        // input framed by block lengths.
        for (const Bytes& block : synth.Blocks()) {
            const Bytes framed = VuSynth::Prefixed(block);
            prefixed.insert(prefixed.end(), framed.begin(), framed.end());
        }
        Write(dir_ / "gen2.ddd", plain);
        Write(dir_ / "gen2-prefixed.ddd", prefixed);
        for (const char* in : {"gen2.ddd", "gen2-prefixed.ddd"}) {
            // --force is needed because out.ddd stays behind from the previous input and version.
            const auto r = Run({(dir_ / in).string(), (dir_ / "out.ddd").string(), "--force"});
            ASSERT_EQ(r.exitCode, 0) << version << in << r.err;
            // Both the plain and the framed input must give back exactly the plain download.
            EXPECT_EQ(Read(dir_ / "out.ddd"), plain) << version << in;
        }
        for (const bool encrypt : {false, true}) {
            std::vector<std::string> args{(dir_ / "gen2.ddd").string(), (dir_ / "out.dlc").string(), "--container",
                                          "--force"};
            if (encrypt) args.push_back("--encrypt");
            const auto r = Run(args);
            ASSERT_EQ(r.exitCode, 0) << version << r.err;
            VYTachoData::Container container;
            container.setFile(Read(dir_ / "out.dlc"));
            // Without and with --encrypt, the container must hold the gen-2 part with data equal
            // to the plain download.
            ASSERT_TRUE(container.Vu2()) << version;
            EXPECT_EQ(container.Vu2()->Data(), plain) << version;
        }
    }
    // Manufacturer blocks frame themselves: kept, or left out when asked.
    o.gen2ManufacturerBlocks = true;
    Write(dir_ / "gen2.ddd", Vu2Synth(EccTestPki::Builtin(), o, 2).Download());
    for (const bool without : {false, true}) {
        std::vector<std::string> args{(dir_ / "gen2.ddd").string(), (dir_ / "out.dlc").string(), "--container", "--force"};
        if (without) args.push_back("--no-manufacturer");
        const auto r = Run(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        VYTachoData::Container container;
        container.setFile(Read(dir_ / "out.dlc"));
        ASSERT_TRUE(container.Vu2());
        // Manufacturer blocks are 2 when kept and 0 when dropped. The other blocks stay at 4 +
        // days = 7 for three days either way, so dropping manufacturer blocks removes nothing
        // else.
        EXPECT_EQ(container.Vu2()->ManufacturerBlocks().size(), without ? 0u : 2u);
        EXPECT_EQ(container.Vu2()->Blocks().size(), 4u + static_cast<std::size_t>(o.days));
    }
}

TEST_F(Tachoconvert, HelpAndVersionGoToStandardOutput) {
    // Help must go to stdout alone, naming the exit codes, and the version line must start with
    // the tool name and a space.
    const auto help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Exit codes:"), std::string::npos);
    EXPECT_TRUE(help.err.empty());
    const auto version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.starts_with("tachoconvert ")) << version.out;
}

}  // namespace
