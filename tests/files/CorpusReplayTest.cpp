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

// A diagram input's second byte picks the run options, whatever its first
// byte (a multiple of 3 other than 3): every set of the five switches reaches
// a run of the golden diagram.
TEST(FuzzCorpus, EverySetOfRunOptionsReachesARun)
{
    const std::string files = testing::ReadBytes(testing::DataPath("golden/GOLDEN.DEF")) +
                              std::string(1, '\0') +
                              testing::ReadBytes(testing::DataPath("golden/GOLDEN.RBD"));
    for (unsigned options = 0; options < 32; ++options) {
        SCOPED_TRACE(options);
        const std::string input = std::string(1, options % 2 == 0 ? '\0' : '\x06') +
                                  static_cast<char>(options) + files;
        fuzz::DiagramRunTrace trace;
        EXPECT_TRUE(fuzz::RunReaders(reinterpret_cast<const std::uint8_t*>(input.data()),
                                     input.size(), &trace));
        EXPECT_TRUE(trace.Ran);
        EXPECT_EQ(trace.Options, options);
    }
}

} // namespace
} // namespace kelvor
