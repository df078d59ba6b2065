// Files that are not what a reader expects: a named pipe, a link to an endless
// device, a folder, a socket, a link that points nowhere, an empty file, a file
// far too large and a file holding an over-long name, for each reader (diagram
// file, companion file, empirical data file); and the special files for each
// writer (output stream, file save). Each reader or writer runs in a child
// process with a watchdog and a memory cap: one that waits or reads without
// end fails its case instead of hanging the run.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/EmpiricalData.h"
#include "files/FileIO.h"
#include "files/RBDFile.h"
#include "model/Document.h"
#include "platform/text/InputFile.h"
#include "platform/text/OutStream.h"
#include "platform/text/TokenReader.h"
#include "tests/files/HangGuards.h"
#include "tests/files/FilesTestSupport.h"

namespace kelvor {
namespace {

namespace fs = std::filesystem;
using testing::DataPath;
using testing::ReadBytes;
using testing::RunInChild;
using testing::TempDir;
using testing::WriteAll;
using testing::WriteBytes;

enum class Kind { Pipe, ZeroDevice, RandomDevice, Folder, Socket, BrokenLink, Empty, Huge, LongName };

const char* KindName(Kind kind)
{
    switch (kind) {
    case Kind::Pipe: return "named pipe";
    case Kind::ZeroDevice: return "link to /dev/zero";
    case Kind::RandomDevice: return "link to /dev/urandom";
    case Kind::Folder: return "folder";
    case Kind::Socket: return "socket";
    case Kind::BrokenLink: return "link to nothing";
    case Kind::Empty: return "empty file";
    case Kind::Huge: return "file of 513 MB";
    case Kind::LongName: return "over-long name";
    }
    return "";
}

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

const std::string LongName(5000, 'X');

// Puts a special file of `kind` at `path`; `longText` is the file's text for
// Kind::LongName.
void MakeSpecial(const fs::path& path, Kind kind, const std::string& longText)
{
    switch (kind) {
    case Kind::Pipe: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
    case Kind::ZeroDevice: fs::create_symlink("/dev/zero", path); break;
    case Kind::RandomDevice: fs::create_symlink("/dev/urandom", path); break;
    case Kind::Folder: fs::create_directory(path); break;
    case Kind::Socket: ASSERT_TRUE(testing::MakeSocket(path.string())); break;
    case Kind::BrokenLink: fs::create_symlink(path.string() + ".gone", path); break;
    case Kind::Empty: WriteBytes(path, ""); break;
    case Kind::Huge: {
        // Sparse: nothing is written, yet the file holds more than any
        // reader takes (the diagram reader takes the most).
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(MaxDiagramFileBytes + 1024 * 1024)), 0);
        ::close(fd);
        break;
    }
    case Kind::LongName: WriteBytes(path, longText); break;
    }
}

const Kind AllKinds[] = {Kind::Pipe,   Kind::ZeroDevice, Kind::RandomDevice,
                         Kind::Folder, Kind::Socket,     Kind::BrokenLink,
                         Kind::Empty,  Kind::Huge,       Kind::LongName};

// The second line of the alert when the file cannot be read at all; "" for the
// kinds that are read and found damaged. `limit`: what the reader takes at most.
std::string Reason(Kind kind, const std::string& limit = "64 MB")
{
    switch (kind) {
    case Kind::Pipe: return "it is a named pipe, not a file";
    case Kind::ZeroDevice:
    case Kind::RandomDevice: return "it is a device, not a file";
    case Kind::Folder: return "it is a folder, not a file";
    case Kind::Socket: return "it is a socket, not a file";
    case Kind::BrokenLink: return "it is a link to a file that does not exist";
    case Kind::Huge:
        return "it is larger than " + limit + ", far more than any file of this program holds";
    default: return "";
    }
}

// Opens A.RBD of `dir` in a child process and returns the alert's lines, one
// per line of text.
std::string OpenInChild(const TempDir& dir)
{
    const testing::ChildResult child = RunInChild([&dir](int fd) {
        Document doc;
        const DiagramOpenResult result = ReadRBDFile(doc, dir.Folder(), "A.RBD");
        std::string text;
        for (const std::string& line : result.alertLines)
            text += line + "\n";
        WriteAll(fd, text);
    });
    EXPECT_TRUE(child.exited) << "killed by signal " << child.status;
    return child.output;
}

TEST(SpecialFiles, TheDiagramReaderRefusesThemAndNamesTheDiagramFile)
{
    const std::string golden = ReadBytes(DataPath("golden/GOLDEN.RBD"));
    for (const Kind kind : AllKinds) {
        SCOPED_TRACE(KindName(kind));
        TempDir dir;
        WriteBytes(dir.Path() / "A.DEF", ReadBytes(DataPath("golden/GOLDEN.DEF")));
        MakeSpecial(dir.Path() / "A.RBD", kind, Replace(golden, "0      PUMP ", "0      " + LongName + " "));
        const std::string path = dir.Folder() + "A.RBD";
        std::string expected;
        if (kind == Kind::Empty)
            expected = "KELVOR cannot read the document '" + path + "'.\nThe file 'A.RBD' is damaged "
                       "at line 1: expected the tag 'Version4' or the number of blocks, found the "
                       "end of the file.     \n";
        else if (kind == Kind::LongName)
            expected = "KELVOR cannot read the document '" + path + "'.\nThe file 'A.RBD' is damaged "
                       "at line 12: the name of block 1 is 5000 characters long; a name may have "
                       "1000 at most.     \n";
        else
            expected = "KELVOR cannot open the document '" + path + "'.\nThe file '" + path +
                       "' cannot be read: " + Reason(kind, "512 MB") + ".     \n";
        EXPECT_EQ(OpenInChild(dir), expected);
    }
}

// A diagram file's first token is its tag or, in the older layout, its block
// count. One far too long to be either is refused from the file's first bytes:
// a token of 4 MB after two line ends, and one of 500 MB, sparse after its
// first 4 MB, which the child could not read and hold within its memory cap.
TEST(SpecialFiles, AFirstTokenTooLongToBeTheTagIsRefusedFromTheFilesHead)
{
    const std::size_t written = std::size_t{4} << 20;
    const struct {
        std::string lineEnds;
        std::size_t size;
        int line;
    } cases[] = {{"\r\n\n", written + 3, 3}, {"", std::size_t{500} << 20, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        TempDir dir;
        WriteBytes(dir.Path() / "A.DEF", ReadBytes(DataPath("golden/GOLDEN.DEF")));
        WriteBytes(dir.Path() / "A.RBD", c.lineEnds + std::string(written, 'X'));
        fs::resize_file(dir.Path() / "A.RBD", c.size);
        EXPECT_EQ(OpenInChild(dir),
                  "KELVOR cannot read the document '" + dir.Folder() +
                      "A.RBD'.\nThe file 'A.RBD' is damaged at line " + std::to_string(c.line) +
                      ": expected the tag 'Version4' or the number of blocks, found a word too "
                      "long to be one (more than 1000 characters).     \n");
    }
}

TEST(SpecialFiles, TheCompanionReaderRefusesThemAndNamesTheCompanionFile)
{
    const std::string golden = ReadBytes(DataPath("golden/GOLDEN.DEF"));
    for (const Kind kind : AllKinds) {
        SCOPED_TRACE(KindName(kind));
        TempDir dir;
        WriteBytes(dir.Path() / "A.RBD", ReadBytes(DataPath("golden/GOLDEN.RBD")));
        MakeSpecial(dir.Path() / "A.DEF", kind, Replace(golden, "Version4 unnamed", "Version4 " + LongName));
        const std::string start = "KELVOR cannot read the document '" + dir.Folder() + "A.RBD'.\n";
        std::string expected;
        if (kind == Kind::Empty)
            expected = start + "The file 'A.DEF' is damaged at line 1: expected the tag "
                               "'Version4', found the end of the file.     \n";
        else if (kind == Kind::LongName)
            expected = start + "The file 'A.DEF' is damaged at line 1: the template's block name "
                               "is 5000 characters long; a name may have 1000 at most.     \n";
        else
            expected = "KELVOR cannot open the document '" + dir.Folder() +
                       "A.RBD'.\nIts companion file '" + dir.Folder() + "A.DEF' cannot be read: " +
                       Reason(kind) + ".     \n";
        EXPECT_EQ(OpenInChild(dir), expected);
    }

    // A missing companion file is named too.
    TempDir dir;
    WriteBytes(dir.Path() / "A.RBD", ReadBytes(DataPath("golden/GOLDEN.RBD")));
    EXPECT_EQ(OpenInChild(dir), "KELVOR cannot open the document '" + dir.Folder() +
                                    "A.RBD'.\nIts companion file '" + dir.Folder() +
                                    "A.DEF' may have been moved or deleted from the current "
                                    "directory.     \n");
}

TEST(SpecialFiles, TheEmpiricalDataReaderRefusesThemAndNamesTheDataFile)
{
    for (const Kind kind : AllKinds) {
        SCOPED_TRACE(KindName(kind));
        TempDir dir;
        const fs::path path = dir.Path() / "A.DAT";
        // A number of 5000 digits is no number: it ends the data.
        MakeSpecial(path, kind, std::string(5000, '7') + " 3\r\n");
        const testing::ChildResult child = RunInChild([&path](int fd) {
            Document doc;
            const EmpiricalFileResult result = ReadEmpiricalFile(doc, path);
            WriteAll(fd, (result.opened ? "opened " : "refused ") +
                             std::to_string(result.points.size()) + ": " + result.message);
        });
        EXPECT_TRUE(child.exited) << "killed by signal " << child.status;
        const bool read = kind == Kind::Empty || kind == Kind::LongName;
        EXPECT_EQ(child.output, read ? "opened 0: "
                                     : "refused 0: Cannot read the data file '" + path.string() +
                                           "': " + Reason(kind) + ".     ");
    }
    TempDir dir;
    Document doc;
    const EmpiricalFileResult missing = ReadEmpiricalFile(doc, dir.Path() / "NONE.DAT");
    EXPECT_FALSE(missing.opened);
    EXPECT_EQ(missing.message, "Cannot find specified file!     ");
}

// The limit holds whether the system tells the size beforehand or not (files
// of /proc say 0 bytes and hold more), and the token reader takes files in
// through the same function as every other reader.
TEST(SpecialFiles, TheLimitHoldsWhileReadingAndForEveryReader)
{
    TempDir dir;
    const fs::path path = dir.Path() / "text.txt";
    WriteBytes(path, std::string(3000, 'a'));
    std::string bytes;
    const text::InputFileResult small = text::ReadInputFile(path, bytes, 2048);
    EXPECT_EQ(small.status, text::InputFileStatus::TooLarge);
    EXPECT_EQ(small.Reason(), "it is larger than 2 KB, far more than any file of this program holds");
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(text::ReadInputFile(path, bytes, 3000).Ok());
    EXPECT_EQ(bytes.size(), 3000u);

    struct stat st {};
    ASSERT_EQ(::stat("/proc/self/smaps", &st), 0);
    ASSERT_EQ(st.st_size, 0);
    EXPECT_EQ(text::ReadInputFile("/proc/self/smaps", bytes, 2048).status,
              text::InputFileStatus::TooLarge);
    EXPECT_TRUE(bytes.empty());

    ASSERT_EQ(::mkfifo((dir.Path() / "pipe").c_str(), 0644), 0);
    const testing::ChildResult child = RunInChild([&dir](int fd) {
        text::TokenReader reader;
        WriteAll(fd, reader.Open(dir.Path() / "pipe") == text::OpenResult::CannotOpen ? "refused"
                                                                                      : "opened");
    });
    EXPECT_TRUE(child.exited);
    EXPECT_EQ(child.output, "refused");
}

// The writers refuse what is no plain file at once and say what it is: the
// output stream (whose open would wait for ever on a named pipe that nobody
// reads, and hand the text to one that somebody reads) and a save (which would
// put a plain file in the special file's place). The special file stays.
TEST(SpecialFiles, TheWritersRefuseThemAtOnceAndSayWhatTheyAre)
{
    struct Case {
        const char* name;
        Kind kind;
        bool read; // the test holds the pipe's reading end open
    };
    const Case cases[] = {
        {"named pipe nobody reads", Kind::Pipe, false},
        {"named pipe somebody reads", Kind::Pipe, true},
        {"socket", Kind::Socket, false},
        {"link to /dev/zero", Kind::ZeroDevice, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path path = dir.Path() / "A.OUT";
        MakeSpecial(path, c.kind, "");
        const int reader = c.read ? ::open(path.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        const testing::ChildResult child = RunInChild(
            [&path](int fd) {
                text::OutStream out;
                const bool opened = out.Open(path) == text::OpenResult::Ok;
                WriteAll(fd, (opened ? "opened: " : "refused: ") + out.OpenReason() + "\n" +
                                 files::WriteFilesTogether({{path, "new"}}));
            },
            10);
        if (reader >= 0)
            ::close(reader);
        EXPECT_TRUE(child.exited) << "killed by signal " << child.status;
        EXPECT_EQ(child.output, "refused: " + Reason(c.kind) + "\nCannot replace '" +
                                    path.string() + "': " + Reason(c.kind));
        struct stat st {};
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode));
    }
}

} // namespace
} // namespace kelvor
