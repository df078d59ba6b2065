// Saving over existing files: write-protected files are refused before anything
// is written, a read-only file system is told as the system tells it, and a
// replaced file keeps its permissions.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/FileIO.h"
#include "platform/text/OutStream.h"
#include "tests/files/HangGuards.h"

using namespace kelvor;
namespace fs = std::filesystem;

namespace {

class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/kelvor-fileio-XXXXXX";
        path_ = ::mkdtemp(pattern);
        // Others may look in (the check as another user needs that).
        ::chmod(path_.c_str(), 0755);
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

void Write(const fs::path& path, const std::string& bytes, mode_t mode)
{
    std::ofstream(path, std::ios::binary) << bytes;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

mode_t Mode(const fs::path& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

} // namespace

TEST(FileIO, AFileWithoutWriteBitsIsRefusedAndNothingIsWritten)
{
    TempFolder dir;
    const fs::path def = dir.Path() / "PUMP.DEF";
    const fs::path rbd = dir.Path() / "PUMP.RBD";
    // Each of the two files read-only in turn; the other is writable.
    for (const bool defProtected : {true, false}) {
        SCOPED_TRACE(defProtected);
        Write(def, "old companion", defProtected ? 0444 : 0644);
        Write(rbd, "old diagram", defProtected ? 0644 : 0444);
        const fs::path& protectedFile = defProtected ? def : rbd;
        EXPECT_TRUE(files::IsWriteProtected(protectedFile));
        EXPECT_FALSE(files::IsWriteProtected(defProtected ? rbd : def));

        const std::string error =
            files::WriteFilesTogether({{def, "new companion"}, {rbd, "new diagram"}});
        EXPECT_EQ(error, "Cannot replace '" + protectedFile.string() + "': the file is read-only");
        EXPECT_EQ(Read(def), "old companion");
        EXPECT_EQ(Read(rbd), "old diagram");
        EXPECT_EQ(Mode(def), defProtected ? 0444u : 0644u);
        EXPECT_EQ(Mode(rbd), defProtected ? 0644u : 0444u);
        EXPECT_TRUE(files::LeftTemporaryFiles(def).empty());
        EXPECT_TRUE(files::LeftTemporaryFiles(rbd).empty());
    }
    EXPECT_FALSE(files::IsWriteProtected(dir.Path() / "missing.RBD"));
}

TEST(FileIO, AReplacedFileKeepsItsPermissions)
{
    TempFolder dir;
    const fs::path def = dir.Path() / "PUMP.DEF";
    const fs::path rbd = dir.Path() / "PUMP.RBD";
    const fs::path fresh = dir.Path() / "NEW.RBD";
    Write(def, "old companion", 0600);
    Write(rbd, "old diagram", 0604);
    const mode_t mask = ::umask(022);
    EXPECT_EQ(files::WriteFilesTogether({{def, "new companion"}, {rbd, "new diagram"}, {fresh, "x"}}),
              "");
    ::umask(mask);
    EXPECT_EQ(Read(def), "new companion");
    EXPECT_EQ(Read(rbd), "new diagram");
    EXPECT_EQ(Mode(def), 0600u);
    EXPECT_EQ(Mode(rbd), 0604u);
    EXPECT_EQ(Mode(fresh), 0644u); // a new file: the usual permissions
}

// A file the user may not write although it has write bits (another user's
// file): checked as an unprivileged user in a child process, since the tests
// may run as the superuser, who may write every file.
TEST(FileIO, AnotherUsersFileIsWriteProtected)
{
    TempFolder dir;
    const fs::path theirs = dir.Path() / "THEIRS.RBD";
    Write(theirs, "theirs", 0644);
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser to act as another user";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const bool refused = files::IsWriteProtected(theirs) &&
                             !files::WriteFilesTogether({{theirs, "mine"}}).empty();
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Read(theirs), "theirs");
}

// A file on a read-only file system is refused with the system's reason, even
// when its own permission bits would allow writing; the output stream says the
// same. The file system is a small one mounted read-only in a child process's
// own mount namespace, which needs the superuser's mount rights.
TEST(FileIO, AReadOnlyFileSystemIsToldAsTheSystemTellsIt)
{
    TempFolder dir;
    const fs::path writable = dir.Path() / "PUMP.RBD";
    const fs::path protectedFile = dir.Path() / "PUMP.DEF";
    const fs::path fresh = dir.Path() / "NEW.RBD";
    const kelvor::testing::ChildResult child = kelvor::testing::RunInChild([&](int fd) {
        const char* folder = dir.Path().c_str();
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder, "tmpfs", 0, "size=64k") != 0) {
            kelvor::testing::WriteAll(fd, "no mount");
            return;
        }
        Write(writable, "old diagram", 0644);
        Write(protectedFile, "old companion", 0444);
        if (::mount("tmpfs", folder, "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") != 0) {
            kelvor::testing::WriteAll(fd, "no mount");
            return;
        }
        std::string lines;
        for (const fs::path& path : {writable, protectedFile, fresh})
            lines += files::WriteFilesTogether({{path, "new"}}) + "\n";
        kelvor::text::OutStream out;
        out.Open(writable);
        lines += out.OpenReason() + "\n" + Read(writable);
        kelvor::testing::WriteAll(fd, lines);
    });
    ASSERT_TRUE(child.exited) << "killed by signal " << child.status;
    if (child.output == "no mount")
        GTEST_SKIP() << "no right to mount a file system here";
    EXPECT_EQ(child.output, "Cannot replace '" + writable.string() + "': Read-only file system\n"
                            "Cannot replace '" + protectedFile.string() + "': Read-only file system\n"
                            "Cannot write '" + fresh.string() + "': Read-only file system\n"
                            "Read-only file system\n"
                            "old diagram");
}
