#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "CardSynth.h"
#include "TestRegistry.h"
#include "ToolRun.h"
#include "card/Card.h"

namespace tachosynth {
namespace {

namespace fs = std::filesystem;

TEST(TachosynthCard, WritesSignedCardsOfEveryTypeDeterministically) {
    ScopedTestRegistry registry;
    std::string pattern = (fs::temp_directory_path() / "tachosynth-card-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data());
    const struct {
        const char* type;
        CardKind kind;
    } cases[] = {{"driver", CardKind::Driver}, {"workshop", CardKind::Workshop}, {"control", CardKind::Control},
                 {"company", CardKind::Company}};
    for (const auto& c : cases) {
        const fs::path out = dir / c.type;
        const auto r = RunTool(TACHOSYNTH_EXE, {"card", "--type", c.type, "--seed", "9", "-o", out.string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::ifstream in(out, std::ios::binary);
        const Bytes file{std::istreambuf_iterator<char>(in), {}};
        CardSynthOptions o;
        o.kind = c.kind;
        o.seed = 9;
        EXPECT_EQ(file, CardSynth(TestPki::Builtin(), o).File()) << c.type;
        VYTachoData::Card card;
        card.setValue(file);
        EXPECT_EQ(card.CardType()->Value(), static_cast<int>(c.kind));
    }
    EXPECT_EQ(RunTool(TACHOSYNTH_EXE, {"card", "--type", "bus", "-o", (dir / "x").string()}).exitCode, 2);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tachosynth
