// kelvor-sim on a diagram or companion file that is a named pipe or a link to
// an endless device: the program itself is run (in a child process with a
// watchdog) and must return at once with the message naming the file.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/files/HangGuards.h"
#include "tests/tools/ToolsTestSupport.h"

namespace kelvor {
namespace {

namespace fs = std::filesystem;
using tooltest::ReadBytes;
using tooltest::TempDir;
using tooltest::WriteBytes;

std::string Golden(const std::string& file)
{
    return ReadBytes(std::string(KELVOR_TEST_DATA) + "/files/golden/" + file);
}

TEST(SpecialFilesDriver, KelvorSimRefusesPipesAndDevicesAtOnceNamingTheFile)
{
    struct Case {
        const char* special; // the file that is not a plain file
        const char* kind;    // "pipe", or the device a link points to
        const char* reason;
    };
    const Case cases[] = {
        {"M.DEF", "pipe", "it is a named pipe, not a file"},
        {"M.RBD", "pipe", "it is a named pipe, not a file"},
        {"M.DEF", "/dev/zero", "it is a device, not a file"},
        {"M.RBD", "/dev/urandom", "it is a device, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.special) + " " + c.kind);
        TempDir dir;
        for (const char* name : {"M.RBD", "M.DEF"}) {
            const fs::path path = dir.Path() / name;
            if (name != std::string(c.special))
                WriteBytes(path, Golden(name == std::string("M.RBD") ? "GOLDEN.RBD" : "GOLDEN.DEF"));
            else if (c.kind == std::string("pipe"))
                ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
            else
                fs::create_symlink(c.kind, path);
        }
        const std::string model = dir / "M.RBD";
        const testing::ChildResult run = testing::RunInChild([&model](int fd) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::execl(KELVOR_SIM_EXE, "kelvor-sim", model.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        });
        ASSERT_TRUE(run.exited) << "killed by signal " << run.status;
        EXPECT_EQ(run.status, 1);
        const std::string folder = dir.Path().string() + "/";
        const std::string file = c.special == std::string("M.DEF")
                                     ? "Its companion file '" + folder + "M.DEF'"
                                     : "The file '" + folder + "M.RBD'";
        EXPECT_EQ(run.output, "KELVOR cannot open the document '" + folder + "M.RBD'.\n" + file +
                                  " cannot be read: " + c.reason + ".     \n");
    }
}

} // namespace
} // namespace kelvor
