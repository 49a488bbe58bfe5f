// Card downloads through a real pcscd and vsmartcard's virtual reader, with
// the simulated card of card-simulator; the programs as the station and a
// user start them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "CardDownload.h"
#include "TachographFiles.h"
#include "CardError.h"
#include "CardFiling.h"
#include "CardInReader.h"
#include "CardSynth.h"
#include "CardSynthG2.h"
#include "TestPkiEcc.h"
#include "TestRegistry.h"
#include "ToolRun.h"
#include "card/CardEntry.h"
#include "card2/CardG2Files.h"
#include "crypt/EccCertificate.h"
#include "crypt/EccPublicKey.h"
#include "container/ContainerLayers.h"
#include "platform/process/Process.h"

namespace cardreader::test {
namespace {

namespace fs = std::filesystem;
using tachosynth::CardKind;

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

Bytes ReadBytes(const fs::path& p) {
    const std::string text = ReadText(p);
    return {text.begin(), text.end()};
}

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file()) files.push_back(e.path());
    return files;
}

class CardReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!CardInReader::ReaderAvailable()) GTEST_SKIP() << "needs scripts/with-card-reader";
        root_ = fs::temp_directory_path() / ("cardreader-test-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "out");
        fs::create_directories(root_ / "tmp");
    }
    void TearDown() override { fs::remove_all(root_); }

    // A generated card file of the kind, written for the simulator.
    fs::path Card(CardKind kind, Bytes* content = nullptr) {
        tachosynth::CardSynthOptions o;
        o.kind = kind;
        const Bytes file = tachosynth::CardSynth(tachosynth::TestPki::Builtin(), o).File();
        const fs::path path = root_ / ("card" + std::to_string(static_cast<int>(kind)));
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        if (content) *content = file;
        return path;
    }

    static CardImage Download() {
        PcscContext pcsc;
        PcscCard card = pcsc.Connect(pcsc.WaitForCard("", std::chrono::seconds(5)));
        return DownloadCard(card);
    }

    // Runs a program with TMPDIR in the sandbox; its exit code (signed) and
    // standard error.
    std::pair<int, std::string> Run(std::vector<std::string> argv) {
        corvane::platform::ProcessOptions options;
        options.stderrFile = root_ / "stderr.txt";
        options.stdoutFile = root_ / "stdout.txt";
        options.timeout = std::chrono::seconds(60);
        setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
        const auto result = corvane::platform::RunProcess(argv, options);
        unsetenv("TMPDIR");
        EXPECT_EQ(result.outcome, corvane::platform::ProcessResult::Outcome::Exited) << result.error;
        return {static_cast<signed char>(result.exitCode), ReadText(root_ / "stderr.txt")};
    }

    // One generated second-generation card of the kind through corvane-cardreader.
    void ReadsBackWithValidSignatures(CardKind kind) {
        tachosynth::CardSynthG2Options o;
        o.card.kind = kind;
        const Bytes generated =
            tachosynth::CardSynthG2(tachosynth::TestPki::Builtin(), tachosynth::EccTestPki::Builtin(), o).File();
        const fs::path path = root_ / "gen2.card";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(generated.data()), static_cast<std::streamsize>(generated.size()));
        CardInReader card(path);
        const auto [code, errors] = Run({CORVANE_CARDREADER, "--wait", "5", "--out", (root_ / "out").string()});
        ASSERT_EQ(code, 0) << errors;
        const auto files = FilesIn(root_ / "out");
        ASSERT_EQ(files.size(), 1u);

        // Every entry but the second generation's signatures, as (fid, type, content).
        const auto entries = [](const Bytes& file, std::size_t& g2Signatures) {
            std::vector<std::tuple<std::uint16_t, std::uint8_t, Bytes>> kept;
            VYTachoData::ForEachCardEntry(file, [&](const VYTachoData::CardEntry& e) {
                if (e.type == 3) ++g2Signatures;
                else kept.emplace_back(e.fid, e.type, Bytes(e.content.begin(), e.content.end()));
            });
            return kept;
        };
        std::size_t generatedSignatures = 0, readSignatures = 0;
        const auto expected = entries(generated, generatedSignatures);
        const auto read = entries(ReadBytes(files[0]), readSignatures);
        const auto names = [](const auto& list) {
            std::ostringstream text;
            for (const auto& [fid, type, data] : list) text << std::hex << fid << "/" << int(type) << " ";
            return text.str();
        };
        ASSERT_EQ(read.size(), expected.size()) << names(read) << "\n" << names(expected);
        for (std::size_t i = 0; i < read.size(); ++i)
            EXPECT_EQ(read[i], expected[i]) << "entry " << i << " fid " << std::hex << std::get<0>(expected[i]);
        EXPECT_GT(generatedSignatures, 0u);
        EXPECT_EQ(readSignatures, generatedSignatures);

        const tachosynth::ScopedTestRegistry registry;
        const auto dump = tachosynth::RunTool(TACHODUMP_EXE, {files[0].string()});
        EXPECT_EQ(dump.exitCode, 0) << dump.err;
        const std::size_t validation = dump.out.find("Validation:\n");
        ASSERT_NE(validation, std::string::npos) << dump.out;
        std::istringstream lines(dump.out.substr(validation));
        std::size_t first = 0, second = 0;
        for (std::string line; std::getline(lines, line);) {
            if (!line.starts_with("  ")) continue;
            EXPECT_TRUE(line.ends_with(": valid test")) << line;
            (line.find("TachographG2.") != std::string::npos ? second : first)++;
        }
        EXPECT_GT(first, 0u);
        EXPECT_GT(second, first);
        if (kind == CardKind::Workshop) {
            const auto calibration = std::find_if(read.begin(), read.end(), [](const auto& e) {
                return std::get<0>(e) == 0x050A && std::get<1>(e) == 2;
            });
            ASSERT_NE(calibration, read.end());
            EXPECT_EQ(std::get<2>(*calibration).size(), 45394u);
        }
    }

    fs::path root_;
};

// The download gives back the generated file byte for byte: every EF, and
// signatures made by the card with the test PKI's card key.
TEST_F(CardReaderTest, ReadsEveryCardTypeAsGenerated) {
    for (const CardKind kind : {CardKind::Driver, CardKind::Workshop, CardKind::Control, CardKind::Company}) {
        Bytes expected;
        CardInReader card(Card(kind, &expected));
        EXPECT_EQ(CardFile(Download()), expected) << "card kind " << static_cast<int>(kind);
    }
}

// A second-generation card: DF Tachograph_G2 follows DF Tachograph, its EFs
// stored as entries 02 and the card's ECDSA signatures as 03, which verify
// under its sign certificate; files it may lack (Link_Certificate, the
// version 2 EFs) are left out.
TEST_F(CardReaderTest, ReadsSecondGenerationApplication) {
    Bytes file;
    Card(CardKind::Driver, &file);
    const Bytes signCertificate = tachosynth::EccTestPki::Builtin().EquipmentCertificate(tachosynth::Equipment::DriverCard);
    CardImage g2;
    for (const std::uint16_t fid : {0x0501, 0xC101, 0xC108, 0x0520, 0x050E, 0x0521, 0x0502, 0x0503, 0x0504, 0x0505,
                                    0x0506, 0x0507, 0x0508, 0x0522, 0x0523, 0x0524}) {
        // Each EF as long as a driver card has it, filled with a pattern.
        Bytes data(VYTachoData::Gen2::FindCardG2File(fid)->SizeOn(VYTachoData::Gen2::CardKind::Driver).min,
                   static_cast<std::uint8_t>(fid));
        if (fid == 0x0501) data[0] = 1;  // a driver card
        if (fid == 0xC101) data = signCertificate;
        if (fid == 0xC108) data = tachosynth::EccTestPki::Builtin().MemberStateCertificate(tachosynth::Equipment::DriverCard);
        g2.push_back({fid, 0x02, data});
    }
    const Bytes g2File = CardFile(g2);
    const std::size_t gen1Size = file.size();
    file.insert(file.end(), g2File.begin(), g2File.end());
    const fs::path path = root_ / "gen2.card";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    CardInReader card(path);

    const CardImage image = Download();
    const Bytes read = CardFile(image);
    EXPECT_EQ(Bytes(read.begin(), read.begin() + static_cast<std::ptrdiff_t>(gen1Size)), Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(gen1Size)));
    const auto key = VYTachoData::EccCertificate::Parse(signCertificate);
    std::size_t next = 0, signatures = 0;
    for (std::size_t i = 0; i < image.size(); ++i) {
        if (image[i].type < 2) continue;
        if (image[i].type == 2) {
            ASSERT_LT(next, g2.size());
            EXPECT_EQ(image[i].fid, g2[next].fid);
            EXPECT_EQ(image[i].data, g2[next++].data);
        } else {
            EXPECT_EQ(image[i].fid, image[i - 1].fid);
            EXPECT_TRUE(VYTachoData::ecc::Verify(key.PublicKey(), image[i - 1].data, image[i].data)) << std::hex << image[i].fid;
            ++signatures;
        }
    }
    EXPECT_EQ(next, g2.size());
    EXPECT_EQ(signatures, 14u);  // all but the two certificates
}

// Generated second-generation cards of every type through the program: both
// applications come back as generated (the card's ECDSA signatures are made
// afresh, so only they differ), and tachodump finds every signature of
// both generations valid under the test roots. The workshop card's
// Calibration (45,394 bytes) is read past offset 32,767 with the odd INS.
TEST_F(CardReaderTest, GeneratedSecondGenerationCardReadsBackWithValidSignatures) {
    for (const CardKind kind : {CardKind::Driver, CardKind::Workshop, CardKind::Control, CardKind::Company}) {
        SCOPED_TRACE("card kind " + std::to_string(static_cast<int>(kind)));
        fs::remove_all(root_ / "out");
        fs::create_directories(root_ / "out");
        ReadsBackWithValidSignatures(kind);
    }
}
// The download notes itself on the card: a driver card's LastCardDownload
// becomes the time of the download, which the next download reads.
TEST_F(CardReaderTest, DownloadIsNotedOnTheCard) {
    CardInReader card(Card(CardKind::Driver));
    const auto lastDownload = [](const CardImage& image) {
        for (const CardEntry& e : image)
            if (e.fid == 0x050E && e.type == 0)
                return static_cast<std::time_t>(e.data[0] << 24 | e.data[1] << 16 | e.data[2] << 8 | e.data[3]);
        return std::time_t{0};
    };
    const std::time_t before = std::time(nullptr);
    EXPECT_LT(lastDownload(Download()), before - 86400);  // as generated
    const std::time_t noted = lastDownload(Download());
    EXPECT_GE(noted, before);
    EXPECT_LE(noted, std::time(nullptr));
}

// A slow T=0 card: answers announced with 61xx, fetched with GET RESPONSE.
TEST_F(CardReaderTest, ReadsThroughGetResponse) {
    Bytes expected;
    CardInReader card(Card(CardKind::Driver, &expected), {"--protocol", "0", "--get-response", "--delay", "2"});
    EXPECT_EQ(CardFile(Download()), expected);
}

TEST_F(CardReaderTest, RefusedCommandIsNamedWithItsStatusWord) {
    const struct {
        std::string rule, message;
    } cases[] = {
        {"2A:0504=6982", "the card refused PERFORM HASH OF FILE with status 6982"},
        {"A4:0521=6A88", "the card refused SELECT FILE 0521 with status 6A88"},
        {"B0:0505=6581", "the card refused READ BINARY with status 6581"},
        {"A4:0501=6A82", "the card refused SELECT FILE 0501 with status 6A82"},
    };
    const fs::path file = Card(CardKind::Driver);
    for (const auto& c : cases) {
        CardInReader card(file, {"--status", c.rule});
        try {
            Download();
            ADD_FAILURE() << c.rule << " was not refused";
        } catch (const CardError& e) {
            EXPECT_EQ(e.failure(), Failure::Refused);
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// Missing common EFs (ICC, IC) are left out, as the download format wants.
TEST_F(CardReaderTest, MissingOptionalFileIsLeftOut) {
    CardInReader card(Card(CardKind::Control), {"--status", "A4:0005=6A82"});
    const CardImage image = Download();
    // ICC; Application_Identification, Identification and Controller_Activity_Data
    // with their signatures; the two certificates.
    ASSERT_EQ(image.size(), 9u);
    EXPECT_EQ(image[0].fid, 0x0002);
    EXPECT_EQ(image[1].fid, 0x0501);
}

TEST_F(CardReaderTest, NoCardAndUnknownReader) {
    PcscContext pcsc;
    try {
        pcsc.WaitForCard("", std::chrono::milliseconds(200));
        ADD_FAILURE() << "found a card in an empty reader";
    } catch (const CardError& e) {
        EXPECT_EQ(e.failure(), Failure::NoCard);
    }
    try {
        pcsc.WaitForCard("No Such Reader", std::chrono::milliseconds(0));
        ADD_FAILURE() << "found an unknown reader";
    } catch (const CardError& e) {
        EXPECT_EQ(e.failure(), Failure::NoReader);
        EXPECT_STREQ(e.what(), "no card reader named \"No Such Reader\"");
    }
}

// Station mode: the container in the temporary folder with the holder's
// surname at offset 906, the download file in the output folder.
TEST_F(CardReaderTest, StationModeLeavesContainerAndDownloadFile) {
    Bytes expected;
    CardInReader card(Card(CardKind::Driver, &expected));
    const auto [code, errors] = Run({CORVANE_CARDREADER, "/L:5", "/S:3", "/F:" + (root_ / "out").string()});
    ASSERT_EQ(code, 0) << errors;
    const Bytes container = ReadBytes(root_ / "tmp" / "CARDDownload.tmp");
    ASSERT_GT(container.size(), 246u + expected.size() - 1);
    EXPECT_EQ(Bytes(container.begin() + 246, container.end()), expected);
    EXPECT_EQ(VYTachoData::ReadContainerLayers(container).info->size(), 242u);
    EXPECT_EQ(std::string(container.begin() + 906, container.begin() + 912), "M\xFCller");
    EXPECT_EQ(container[905 + 36], 1);  // the code page of the first names
    const auto files = FilesIn(root_ / "out");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".ddd");
    EXPECT_EQ(ReadBytes(files[0]), expected);
}

TEST_F(CardReaderTest, StationModeWithoutDownloadFile) {
    CardInReader card(Card(CardKind::Company));
    EXPECT_EQ(Run({CORVANE_CARDREADER, "/L:5", "/S:1", "/F:" + (root_ / "out").string()}).first, 0);
    EXPECT_TRUE(fs::exists(root_ / "tmp" / "CARDDownload.tmp"));
    EXPECT_TRUE(FilesIn(root_ / "out").empty());
}

// Pulled out after 60 commands, in the middle of Driver_Activity_Data: -3,
// and nothing that looks like a download.
TEST_F(CardReaderTest, CardPulledOutMidwayFilesNothing) {
    CardInReader card(Card(CardKind::Driver), {"--remove-after", "60"});
    const auto [code, errors] = Run({CORVANE_CARDREADER, "/L:5", "/S:3", "/F:" + (root_ / "out").string()});
    EXPECT_EQ(code, -3) << errors;
    EXPECT_NE(errors.find("the card was removed or stopped answering"), std::string::npos) << errors;
    EXPECT_TRUE(FilesIn(root_ / "tmp").empty());
    EXPECT_TRUE(FilesIn(root_ / "out").empty());
}

TEST_F(CardReaderTest, ReaderHeldByAnotherProgram) {
    CardInReader card(Card(CardKind::Driver));
    PcscContext pcsc;
    PcscCard held = pcsc.Connect(pcsc.WaitForCard("", std::chrono::seconds(1)));
    const auto [code, errors] = Run({CORVANE_CARDREADER, "--out", (root_ / "out").string()});
    EXPECT_EQ(code, -2);
    EXPECT_NE(errors.find("another program holds the card reader"), std::string::npos) << errors;
}

// Standalone: the path of the download file on standard output.
TEST_F(CardReaderTest, StandalonePrintsTheFileItWrote) {
    Bytes expected;
    CardInReader card(Card(CardKind::Workshop, &expected));
    const auto [code, errors] = Run({CORVANE_CARDREADER, "--wait", "5", "--out", (root_ / "out").string()});
    ASSERT_EQ(code, 0) << errors;
    const auto files = FilesIn(root_ / "out");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(ReadText(root_ / "stdout.txt"), files[0].string() + "\n");
    EXPECT_EQ(ReadBytes(files[0]), expected);
    EXPECT_NE(errors.find("reading Tachograph/Calibration (050A)"), std::string::npos) << errors;
}

// CardPackager files a container (plain or encrypted) in the folder of its
// input, the download file in "EU", and reports both in InfoOut.txt.
TEST_F(CardReaderTest, CardPackagerFilesContainerAndDownload) {
    Bytes card;
    Card(CardKind::Driver, &card);
    for (const Bytes& input : {card, VYTachoData::EncryptionLayer(card)}) {
        fs::remove_all(root_ / "out");
        fs::create_directories(root_ / "out");
        const fs::path temp = root_ / "out" / "CardDownload.temp";
        std::ofstream(temp, std::ios::binary).write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
        const auto [code, errors] = Run({CORVANE_CARDPACKAGER, "/F=" + temp.string()});
        ASSERT_EQ(code, 1) << errors;
        const auto eu = FilesIn(root_ / "out" / "EU");
        ASSERT_EQ(eu.size(), 1u);
        EXPECT_EQ(ReadBytes(eu[0]), card);
        const fs::path dlc = root_ / "out" / (eu[0].stem().string() + ".dlc");
        EXPECT_EQ(VYTachoData::ReadContainerLayers(ReadBytes(dlc)).payload.size(), card.size());
        EXPECT_EQ(ReadText(root_ / "out" / "InfoOut.txt"), "DDD:" + eu[0].string() + "\r\nDLC:" + dlc.string() + "\r\n");
    }
    const fs::path garbage = root_ / "garbage";
    std::ofstream(garbage) << "not card data";
    EXPECT_EQ(Run({CORVANE_CARDPACKAGER, "/F=" + garbage.string()}).first, 0);
    EXPECT_FALSE(fs::exists(root_ / "InfoOut.txt"));
}

// The driver card's LastCardDownload as the card holds it, read with plain commands.
Bytes LastCardDownloadOnCard() {
    PcscContext pcsc;
    PcscCard card = pcsc.Connect(pcsc.WaitForCard("", std::chrono::seconds(5)));
    EXPECT_TRUE(card.Transmit(Command::SelectAid(TachographApplications()[0].aid)).Ok());
    EXPECT_TRUE(card.Transmit(Command::SelectEf(0x050E)).Ok());
    return card.Transmit(Command::ReadBinary(0, 4)).data;
}

// A card that ends an EF early, has an EF of the wrong length, signs with a
// signature of the wrong length, chains its answers without end or stops
// answering: the station's run ends with the failure code, nothing is filed
// and the card does not get the download mark.
TEST_F(CardReaderTest, FailedCardReadFilesNothingAndLeavesNoMark) {
    const struct {
        std::vector<std::string> misbehaviour;
        int code;
        std::string message;
        bool markReadable;  // the card still answers plain commands afterwards
    } cases[] = {
        {{"--status", "B0:0504=6B00"}, -1,
         "the card gave 0 bytes of Tachograph/Driver_Activity_Data (0504), where a driver card has 13780 bytes "
         "(it answered 6B00: offset outside the file)",
         true},
        {{"--status", "B0:0504=6282"}, -1,
         "the card gave 0 bytes of Tachograph/Driver_Activity_Data (0504), where a driver card has 13780 bytes "
         "(it answered 6282: end of file)",
         true},
        {{"--truncate", "0520=5"}, -1,
         "the card gave 5 bytes of Tachograph/Identification (0520), where a driver card has 143 bytes "
         "(it answered 6B00: offset outside the file)",
         true},
        {{"--signature-length", "100"}, -1,
         "the card's signature of Tachograph/Application_Identification (0501) has 100 bytes, where its key makes 128 bytes",
         true},
        {{"--more-data-forever"}, -1,
         "the card kept announcing more data (61FF) in answer to SELECT FILE 3F00, past 65536 bytes", false},
        {{"--mute-after", "40"}, -3, "within 1 s (card or reader not responding)", false},
    };
    const fs::path file = Card(CardKind::Driver);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.misbehaviour.front());
        CardInReader card(file, c.misbehaviour);
        const Bytes mark = c.markReadable ? LastCardDownloadOnCard() : Bytes();
        const auto [code, errors] =
            Run({CORVANE_CARDREADER, "/L:5", "/S:3", "/F:" + (root_ / "out").string(), "--command-timeout", "1"});
        EXPECT_EQ(code, c.code) << errors;
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        EXPECT_TRUE(FilesIn(root_ / "tmp").empty());
        EXPECT_TRUE(FilesIn(root_ / "out").empty());
        if (c.markReadable) {
            EXPECT_EQ(LastCardDownloadOnCard(), mark);
        }
    }
}

// A card that gives one byte per READ BINARY (with 9000) is asked again from
// where it stopped: every EF comes whole.
TEST_F(CardReaderTest, CardGivingOneBytePerReadIsReadWhole) {
    Bytes expected;
    CardInReader card(Card(CardKind::Company, &expected), {"--read-limit", "1"});
    EXPECT_EQ(CardFile(Download()), expected);
}

// A second-generation workshop card that offers no READ BINARY with the odd
// INS cannot give its Calibration past 32,767 bytes: the card's refusal is named.
TEST_F(CardReaderTest, CardWithoutOddReadBinaryIsNamed) {
    tachosynth::CardSynthG2Options o;
    o.card.kind = CardKind::Workshop;
    const Bytes generated =
        tachosynth::CardSynthG2(tachosynth::TestPki::Builtin(), tachosynth::EccTestPki::Builtin(), o).File();
    const fs::path path = root_ / "gen2.card";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(generated.data()), static_cast<std::streamsize>(generated.size()));
    CardInReader card(path, {"--no-odd-read"});
    const auto [code, errors] = Run({CORVANE_CARDREADER, "--wait", "5", "--out", (root_ / "out").string()});
    EXPECT_EQ(code, -1);
    EXPECT_NE(errors.find("the card refused READ BINARY (odd INS) with status 6D00"), std::string::npos) << errors;
    EXPECT_TRUE(FilesIn(root_ / "out").empty());
}

// A second download of the card in the same minute lands beside the first.
TEST_F(CardReaderTest, DownloadNeverReplacesAnotherFile) {
    Bytes expected;
    const fs::path file = Card(CardKind::Driver, &expected);
    // Whichever minute the run falls in, a file of that name is there already.
    const std::time_t now = std::time(nullptr);
    std::vector<fs::path> taken;
    for (const std::time_t when : {now, now + 60}) {
        taken.push_back(root_ / "out" / (CardDownloadStem(expected, when) + ".ddd"));
        std::ofstream(taken.back()) << "an earlier download";
    }
    CardInReader card(file);
    const auto [code, errors] = Run({CORVANE_CARDREADER, "--wait", "5", "--out", (root_ / "out").string()});
    ASSERT_EQ(code, 0) << errors;
    for (const fs::path& p : taken) EXPECT_EQ(ReadText(p), "an earlier download");
    const fs::path written = ReadText(root_ / "stdout.txt").substr(0, ReadText(root_ / "stdout.txt").size() - 1);
    EXPECT_EQ(written.stem().string().substr(written.stem().string().size() - 2), "_2");
    EXPECT_EQ(ReadBytes(written), expected);
}

// CardPackager run twice on the same card data keeps both downloads.
TEST_F(CardReaderTest, CardPackagerKeepsEarlierFiles) {
    Bytes card;
    Card(CardKind::Driver, &card);
    const fs::path temp = root_ / "out" / "CardDownload.temp";
    std::ofstream(temp, std::ios::binary).write(reinterpret_cast<const char*>(card.data()), static_cast<std::streamsize>(card.size()));
    for (int run = 0; run < 2; ++run) ASSERT_EQ(Run({CORVANE_CARDPACKAGER, "/F=" + temp.string()}).first, 1);
    const auto eu = FilesIn(root_ / "out" / "EU");
    ASSERT_EQ(eu.size(), 2u);
    for (const fs::path& p : eu) EXPECT_EQ(ReadBytes(p), card);
    std::size_t containers = 0;
    for (const fs::path& p : FilesIn(root_ / "out")) containers += p.extension() == ".dlc";
    EXPECT_EQ(containers, 2u);
}

// File names from the right field of each card type's identification: the
// holder of a driver, workshop or control card, a company card's company.
TEST_F(CardReaderTest, FileNameNamesTheHolderOfEveryCardType) {
    const struct {
        CardKind kind;
        std::string name;
    } cases[] = {
        {CardKind::Driver, "_J_Mueller_"},
        {CardKind::Workshop, "_A_Schmidt_"},
        {CardKind::Control, "_T_Becker_"},
        {CardKind::Company, "__Spedition_Beispiel_GmbH_"},
    };
    for (const auto& c : cases) {
        Bytes file;
        Card(c.kind, &file);
        const std::string stem = CardDownloadStem(file, 1717243200);  // 2024-06-01 12:00 UTC
        EXPECT_EQ(stem, "C_20240601_1200" + c.name + IdentityOf(file).number) << static_cast<int>(c.kind);
    }
}

// A first-generation card whose Application_Identification states a record
// count the data dictionary does not allow its type is refused before its
// EFs are read, naming what it stated.
TEST_F(CardReaderTest, CountsOutsideTheCardTypeAreRefused) {
    tachosynth::CardSynthOptions o;
    o.activityStructureLength = 300;  // a driver card has 5,544 to 13,776
    const Bytes file = tachosynth::CardSynth(tachosynth::TestPki::Builtin(), o).File();
    const fs::path path = root_ / "small.card";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    CardInReader card(path);
    try {
        Download();
        ADD_FAILURE() << "a driver card with 300 bytes of activity was read";
    } catch (const CardError& e) {
        EXPECT_EQ(e.failure(), Failure::Incomplete);
        EXPECT_STREQ(e.what(), "Tachograph/Application_Identification (0501) gives Tachograph/Driver_Activity_Data (0504) "
                               "304 bytes, where a driver card has 5548 to 13780 bytes");
    }
}

// The card is marked as downloaded only once its data is filed: a folder
// that cannot take the file leaves the card as it was.
TEST_F(CardReaderTest, CardIsMarkedOnlyOnceFiled) {
    CardInReader card(Card(CardKind::Driver));
    const Bytes mark = LastCardDownloadOnCard();
    std::ofstream(root_ / "not-a-folder") << "a file where the folder should be";
    const auto [code, errors] = Run({CORVANE_CARDREADER, "--wait", "5", "--out", (root_ / "not-a-folder").string()});
    EXPECT_EQ(code, -1);
    EXPECT_NE(errors.find("cannot write"), std::string::npos) << errors;
    EXPECT_EQ(LastCardDownloadOnCard(), mark);
    const auto [filed, log] = Run({CORVANE_CARDREADER, "--wait", "5", "--out", (root_ / "out").string()});
    ASSERT_EQ(filed, 0) << log;
    EXPECT_NE(LastCardDownloadOnCard(), mark);
}

}  // namespace
}  // namespace cardreader::test
