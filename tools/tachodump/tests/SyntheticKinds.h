/*
 * Builds one sample file of each listed kind by running the tachosynth executable for eleven VU
 * downloads and cards. It then runs the tachoconvert executable to wrap two of them into
 * containers and returns all thirteen paths in that order. The containers are made from files the
 * first loop wrote, so that loop must finish first. A failed tool run only records a gtest
 * failure; its path is still returned.
 */
#pragma once
// One file of every kind tachosynth and tachoconvert write (VU downloads of
// all generations, cards of every type and both generations, containers),
// written by the tools themselves into a folder, for tests that run over
// every kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ToolRun.h"

namespace tachodump {

inline std::vector<std::filesystem::path> WriteSyntheticKinds(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    const std::vector<std::pair<std::string, std::vector<std::string>>> synth = {
        {"vu-gen1.ddd", {"vu", "--days", "2", "--speed-blocks", "2"}},
        {"vu-gen2.ddd", {"vu", "--gen", "2", "--days", "2", "--speed-blocks", "2"}},
        {"vu-gen2v2.ddd", {"vu", "--gen", "3", "--days", "2", "--speed-blocks", "2"}},
        {"driver-gen1.ddd", {"card"}},
        {"workshop-gen1.ddd", {"card", "--type", "workshop"}},
        {"control-gen1.ddd", {"card", "--type", "control"}},
        {"company-gen1.ddd", {"card", "--type", "company"}},
        {"driver-gen2.ddd", {"card", "--gen", "2"}},
        {"driver-gen2v2.ddd", {"card", "--gen", "2", "--card-version", "2"}},
        {"driver-gen2-only.ddd", {"card", "--gen", "2", "--gen2-only"}},
        {"workshop-gen2.ddd", {"card", "--gen", "2", "--type", "workshop"}},
    };
    std::vector<fs::path> files;
    for (const auto& [name, args] : synth) {
        std::vector<std::string> command = args;
        // The output option is inserted right after the subcommand, for example {"vu", "-o", path,
        // "--days", "2", ...}.
        command.insert(command.begin() + 1, {"-o", (folder / name).string()});
        const auto r = tachosynth::RunTool(TACHOSYNTH_EXE, command);
        EXPECT_EQ(r.exitCode, 0) << name << r.err;
        files.push_back(folder / name);
    }
    const std::vector<std::pair<std::string, std::vector<std::string>>> containers = {
        {"driver-gen1.ctr", {(folder / "driver-gen1.ddd").string(), "--container"}},
        {"vu-gen1.ctr", {(folder / "vu-gen1.ddd").string(), "--container", "--no-manufacturer", "--encrypt"}},
    };
    for (const auto& [name, args] : containers) {
        std::vector<std::string> command = args;
        // For tachoconvert the output path goes second: the input file, then the output, then the
        // options.
        command.insert(command.begin() + 1, (folder / name).string());
        const auto r = tachosynth::RunTool(TACHOCONVERT_EXE, command);
        EXPECT_EQ(r.exitCode, 0) << name << r.err;
        files.push_back(folder / name);
    }
    return files;
}

}  // namespace tachodump
