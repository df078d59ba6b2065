#include "platform/text/InputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvor::text {

namespace {

InputFileResult Refused(InputFileStatus status, int error = 0)
{
    InputFileResult r;
    r.status = status;
    r.error = error;
    return r;
}

// Why the system refused to open `path` with `error`. A socket, and a named
// pipe opened to write while nobody reads it, give "No such device or
// address": the file's kind says more.
InputFileResult OpenRefusal(const std::filesystem::path& path, int error)
{
    struct stat st {};
    if (error == ENOENT && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        return Refused(InputFileStatus::BrokenLink, error);
    if (error == ENXIO && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return FileKindRefusal(st.st_mode);
    return Refused(error == ENOENT ? InputFileStatus::Missing : InputFileStatus::CannotOpen, error);
}

} // namespace

std::string SizeText(std::size_t bytes)
{
    constexpr std::size_t mb = 1024u * 1024u;
    if (bytes >= mb)
        return std::to_string(bytes / mb) + " MB";
    return std::to_string(bytes / 1024u) + " KB";
}

std::string InputFileResult::Reason() const
{
    switch (status) {
    case InputFileStatus::Read: return {};
    case InputFileStatus::CannotOpen:
    case InputFileStatus::Missing: return std::strerror(error);
    case InputFileStatus::BrokenLink: return "it is a link to a file that does not exist";
    case InputFileStatus::Folder: return "it is a folder, not a file";
    case InputFileStatus::Pipe: return "it is a named pipe, not a file";
    case InputFileStatus::Device: return "it is a device, not a file";
    case InputFileStatus::Socket: return "it is a socket, not a file";
    case InputFileStatus::TooLarge:
        return "it is larger than " + SizeText(limit) + ", far more than any file of this "
               "program holds";
    }
    return {};
}

ScopedDescriptor::~ScopedDescriptor()
{
    if (fd_ >= 0)
        ::close(fd_);
}

InputFileResult FileKindRefusal(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return Refused(InputFileStatus::Folder);
    if (S_ISFIFO(mode))
        return Refused(InputFileStatus::Pipe);
    if (S_ISSOCK(mode))
        return Refused(InputFileStatus::Socket);
    return Refused(InputFileStatus::Device);
}

int OpenRegularFile(const std::filesystem::path& path, int flags, InputFileResult& refusal)
{
    // Without O_NONBLOCK, opening a named pipe waits until someone opens its
    // other end; to write, it fails at once (ENXIO) while nobody reads it.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        refusal = OpenRefusal(path, errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        refusal = Refused(InputFileStatus::CannotOpen, errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        refusal = FileKindRefusal(st.st_mode);
        ::close(fd);
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0)
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    refusal = {};
    return fd;
}

InputFileResult ReadInputFile(const std::filesystem::path& path, std::string& bytes,
                              std::size_t limit, std::size_t most)
{
    bytes.clear();
    InputFileResult refusal;
    const int fd = OpenRegularFile(path, O_RDONLY, refusal);
    if (fd < 0)
        return refusal;
    const ScopedDescriptor file(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return Refused(InputFileStatus::CannotOpen, errno);

    InputFileResult tooLarge = Refused(InputFileStatus::TooLarge);
    tooLarge.limit = limit;
    if (static_cast<unsigned long long>(st.st_size) > limit)
        return tooLarge;

    // The size is only a hint: a file may grow while it is read, and some file
    // systems report 0 for files that hold text. The limit holds either way.
    bytes.reserve(std::min(static_cast<std::size_t>(st.st_size), most));
    char chunk[64 * 1024];
    while (bytes.size() < most) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            bytes.clear();
            return Refused(InputFileStatus::CannotOpen, error);
        }
        if (bytes.size() + static_cast<std::size_t>(n) > limit) {
            bytes.clear();
            bytes.shrink_to_fit();
            return tooLarge;
        }
        bytes.append(chunk, std::min(static_cast<std::size_t>(n), most - bytes.size()));
    }
    return {};
}

} // namespace kelvor::text
