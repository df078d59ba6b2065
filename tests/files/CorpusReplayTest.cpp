// Replays the fuzz corpus kept in the tests' data through the readers: no crash,
// no hang, no sanitizer report, and what reads back must write back the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/files/FilesTestSupport.h"
#include "tests/fuzz/FuzzEntry.h"

namespace kelvor {
namespace {

TEST(FuzzCorpus, EveryKeptInputRunsThroughTheReaders)
{
    const std::filesystem::path corpus = testing::DataPath("corpus");
    std::vector<std::filesystem::path> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(corpus))
        if (entry.is_regular_file())
            inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    ASSERT_FALSE(inputs.empty());
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        const std::string bytes = testing::ReadBytes(input);
        EXPECT_TRUE(fuzz::RunReaders(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
}

} // namespace
} // namespace kelvor
