// kelvor-sim on a diagram or companion file that is a named pipe or a link to
// an endless device, or with an output file that is a named pipe, a socket or
// a device: the program itself is run (in a child process with a watchdog)
// and must return at once with the message naming the file.

#include <gtest/gtest.h>

#include <fcntl.h>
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

// An output file that is no plain file is refused at once, named with what it
// is; the other files are written and the table printed, with exit status 1.
// Opening a named pipe that nobody reads would otherwise wait for ever.
TEST(SpecialFilesDriver, KelvorSimRefusesAnOutputFileThatIsNoPlainFileAtOnce)
{
    struct Case {
        const char* kind;
        const char* reason;
    };
    const Case cases[] = {
        {"pipe", "it is a named pipe, not a file"},
        {"socket", "it is a socket, not a file"},
        {"/dev/null", "it is a device, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TempDir dir;
        WriteBytes(dir.Path() / "M.RBD", Golden("GOLDEN.RBD"));
        WriteBytes(dir.Path() / "M.DEF", Golden("GOLDEN.DEF"));
        fs::create_directories(dir.Path() / "out");
        const fs::path ao = dir.Path() / "out" / "ao.OUT";
        if (c.kind == std::string("pipe"))
            ASSERT_EQ(::mkfifo(ao.c_str(), 0644), 0);
        else if (c.kind == std::string("socket"))
            ASSERT_TRUE(testing::MakeSocket(ao.string()));
        else
            fs::create_symlink(c.kind, ao);
        const std::string model = dir / "M.RBD";
        const std::string out = dir / "out";
        const testing::ChildResult run = testing::RunInChild([&](int fd) {
            ::dup2(fd, 2);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::execl(KELVOR_SIM_EXE, "kelvor-sim", "--runs", "1", "--out", out.c_str(), "--files",
                    "ao,endtimes", model.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }, 10);
        ASSERT_TRUE(run.exited) << "killed by signal " << run.status;
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, ao.string() + " is currently open or corrupted!     \nReason: " +
                                  c.reason + "\n");
        EXPECT_FALSE(ReadBytes(dir.Path() / "out" / "endtimes.OUT").empty());
    }
}

} // namespace
} // namespace kelvor
