/*
 * Writes text through its own buffer into a file that OpenRegularFile opened, so writers refuse
 * the same kinds of file that readers do, and hands the buffer to stdio once it holds 64 KiB. The
 * errno of the first failure is kept. Later writes still go through the buffer. Close reports
 * whether any flush or the close itself failed. While no file is open, every write is ignored.
 */
#include "platform/text/OutStream.h"

#include "platform/text/NumberText.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace kelvor::text {

namespace {
constexpr std::size_t kFlushSize = 64 * 1024;
}

OutStream::~OutStream()
{
    Close();
}

OutStream::OutStream(OutStream&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)),
      path_(std::move(other.path_)),
      buffer_(std::move(other.buffer_)),
      writeFailed_(std::exchange(other.writeFailed_, false)),
      openFailure_(std::exchange(other.openFailure_, {})),
      writeError_(std::exchange(other.writeError_, 0))
{
    // A moved-from string is not guaranteed to be empty; clearing it ensures the moved-from stream
    // holds no text.
    other.buffer_.clear();
}

OutStream& OutStream::operator=(OutStream&& other) noexcept
{
    if (this != &other) {
        // Closing first flushes and closes this stream's own file, so its buffered text is written
        // before it is replaced.
        Close();
        file_ = std::exchange(other.file_, nullptr);
        path_ = std::move(other.path_);
        buffer_ = std::move(other.buffer_);
        other.buffer_.clear();
        writeFailed_ = std::exchange(other.writeFailed_, false);
        openFailure_ = std::exchange(other.openFailure_, {});
        writeError_ = std::exchange(other.writeError_, 0);
    }
    return *this;
}

OpenResult OutStream::Open(const std::filesystem::path& path)
{
    Close();
    path_ = path;
    // On a refusal, openFailure_ holds the reason and file_ stays null, so later writes are
    // ignored.
    const int fd = OpenRegularFile(path, O_WRONLY | O_CREAT | O_TRUNC, openFailure_);
    if (fd < 0)
        return OpenResult::CannotOpen;
    // Binary mode: the bytes written are exactly the bytes given, CR LF included.
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
        openFailure_.status = InputFileStatus::CannotOpen;
        // errno is read before close, which may change it.
        openFailure_.error = errno;
        ::close(fd);
        return OpenResult::CannotOpen;
    }
    writeFailed_ = false;
    writeError_ = 0;
    // Reserving the flush size up front avoids regrowing the buffer before the first flush.
    buffer_.reserve(kFlushSize);
    return OpenResult::Ok;
}

void OutStream::Write(std::string_view text)
{
    if (file_ == nullptr)
        return;
    buffer_.append(text);
    FlushIfFull();
}

void OutStream::WriteInt(long long value, int width)
{
    if (file_ == nullptr)
        return;
    AppendInt(buffer_, value, width);
    FlushIfFull();
}

void OutStream::WriteReal(double value, int width, int decimals)
{
    if (file_ == nullptr)
        return;
    AppendReal(buffer_, value, width, decimals);
    FlushIfFull();
}

void OutStream::WriteLn()
{
    Write(kLineEnd);
}

bool OutStream::Close()
{
    if (file_ == nullptr)
        return true;
    Flush();
    // errno is zeroed so that WriteFailed records 0, rather than some earlier value, when fclose
    // fails without setting it.
    errno = 0;
    if (std::fclose(file_) != 0)
        WriteFailed();
    file_ = nullptr;
    // Also false when an earlier flush failed, not only when this close did.
    return !writeFailed_;
}

void OutStream::FlushIfFull()
{
    // Text is handed to stdio only at 64 KiB or more, so one large Write goes out in a single
    // fwrite.
    if (buffer_.size() >= kFlushSize)
        Flush();
}

void OutStream::Flush()
{
    errno = 0;
    if (!buffer_.empty() &&
        std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
        WriteFailed();
    // The buffer is emptied even after a failed fwrite, so it does not keep growing.
    buffer_.clear();
}

void OutStream::WriteFailed()
{
    // Only the errno of the first failure is kept; later failures only keep the flag set.
    if (!writeFailed_)
        writeError_ = errno;
    writeFailed_ = true;
}

} // namespace kelvor::text
