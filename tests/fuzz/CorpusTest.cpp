// Replays the fuzz targets' committed corpus through the same checks the
// targets run, so that every input once found interesting, crashes included,
// keeps being tried by the ordinary suite and its sanitizer build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Checks.h"

namespace {

std::vector<std::filesystem::path> CorpusFiles(const char* Target)
{
    std::vector<std::filesystem::path> Files;
    for (const auto& Entry : std::filesystem::directory_iterator(std::filesystem::path(GALDRIX_CORPUS_DIR) / Target))
        if (Entry.is_regular_file())
            Files.push_back(Entry.path());
    std::sort(Files.begin(), Files.end());
    return Files;
}

std::string Contents(const std::filesystem::path& File)
{
    std::ifstream In(File, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

void Replay(const char* Target, std::string (*Check)(const std::uint8_t*, std::size_t))
{
    const std::vector<std::filesystem::path> Files = CorpusFiles(Target);
    ASSERT_FALSE(Files.empty()) << "no corpus for " << Target;
    for (const auto& File : Files) {
        const std::string Input = Contents(File);
        EXPECT_EQ(Check(reinterpret_cast<const std::uint8_t*>(Input.data()), Input.size()), "")
            << Target << "/" << File.filename().string();
    }
}

}  // namespace

TEST(FuzzCorpus, PieceLinesKeepEveryPromise) { Replay("pieces", CheckPieceLines); }

TEST(FuzzCorpus, NumberTextsKeepEveryPromise) { Replay("numbers", CheckNumberText); }
