#pragma once
// The one way every reader of the program takes in a file: only a regular file
// is read (a named pipe, a device, a socket or a folder is refused, judged on
// the opened descriptor, so a link cannot change it between a check and the
// read), an open never waits (a named pipe without a writer would otherwise
// block it for ever), and no more than a bounded number of bytes is taken in.
// The text streams that write files open them the same way and refuse the same
// kinds of file, with the same reasons.

#include <cstddef>
#include <filesystem>
#include <string>
#include <sys/types.h>

namespace kelvor::text {

// The most a reader takes in: far above any file the program writes or reads
// (a diagram of a thousand blocks is about a megabyte).
inline constexpr std::size_t MaxInputFileBytes = 64u * 1024u * 1024u;

enum class InputFileStatus {
    Read,
    CannotOpen, // the system refused to open or read it (see error)
    Missing,    // there is no such file (error ENOENT)
    BrokenLink, // a symbolic link whose target does not exist
    Folder,
    Pipe,       // a named pipe (FIFO)
    Device,     // a character or block device
    Socket,
    TooLarge,   // more bytes than the limit
};

struct InputFileResult {
    InputFileStatus status = InputFileStatus::Read;
    int error = 0;           // errno for CannotOpen and Missing
    std::size_t limit = 0;   // the limit for TooLarge

    bool Ok() const { return status == InputFileStatus::Read; }
    // Why the file was not read, for a message: "No such file or directory",
    // "it is a named pipe, not a file", "it is larger than 64 MB, far more than
    // any file of this program holds". Empty when it was read.
    std::string Reason() const;
};

// A limit for a message: "64 MB", or "2 KB" below a megabyte (rounded down,
// so that "larger than" it stays true).
std::string SizeText(std::size_t bytes);

// What a file of the status mode `mode` is when it is not a regular file (a
// folder, a named pipe, a device or a socket); Read for a regular file.
InputFileResult FileKindRefusal(mode_t mode);

// Closes an open descriptor when it goes.
class ScopedDescriptor {
public:
    explicit ScopedDescriptor(int fd) : fd_(fd) {}
    ~ScopedDescriptor();
    ScopedDescriptor(const ScopedDescriptor&) = delete;
    ScopedDescriptor& operator=(const ScopedDescriptor&) = delete;

private:
    int fd_;
};

// Opens `path` with the open flags `flags` (O_RDONLY, or O_WRONLY with
// O_CREAT and O_TRUNC) only when it is a regular file, judged on the opened
// descriptor; the open never waits for the other end of a named pipe. Returns
// the descriptor, in blocking mode again; -1 and sets `refusal` to why not.
int OpenRegularFile(const std::filesystem::path& path, int flags, InputFileResult& refusal);

// Reads the whole of `path` into `bytes` when it is a regular file of at most
// `limit` bytes; otherwise `bytes` is empty and the result says why. With
// `most`, only the file's first `most` bytes are read (fewer when it is
// shorter).
InputFileResult ReadInputFile(const std::filesystem::path& path, std::string& bytes,
                              std::size_t limit = MaxInputFileBytes,
                              std::size_t most = static_cast<std::size_t>(-1));

} // namespace kelvor::text
