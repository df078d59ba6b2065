#pragma once
// A buffered text file for writing. Numbers go through the locale-free number
// text; every line ends with CR LF.

#include "platform/text/InputFile.h"
#include "platform/text/OpenResult.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace kelvor::text {

// The line end of every text file the program writes.
inline constexpr std::string_view kLineEnd = "\r\n";

class OutStream {
public:
    OutStream() = default;
    ~OutStream();
    OutStream(OutStream&& other) noexcept;
    OutStream& operator=(OutStream&& other) noexcept;
    OutStream(const OutStream&) = delete;
    OutStream& operator=(const OutStream&) = delete;

    // Creates or replaces the file. A stream that is already open is closed
    // first. Only a regular file is written: a named pipe, a device, a socket
    // or a folder is refused at once, without waiting for a reader.
    OpenResult Open(const std::filesystem::path& path);
    bool IsOpen() const { return file_ != nullptr; }
    // The file last opened (kept after Close, for messages).
    const std::filesystem::path& Path() const { return path_; }
    // Why the last Open failed, for a message ("Permission denied", "it is a
    // named pipe, not a file"); empty after one that succeeded.
    std::string OpenReason() const { return openFailure_.Reason(); }

    // Writes to a stream that is not open are ignored.
    void Write(std::string_view text);
    void WriteInt(long long value, int width);
    void WriteReal(double value, int width, int decimals);
    void WriteLn();

    // Flushes and closes. False when any write to the file failed (disk full,
    // I/O error); true when everything was written or nothing was open.
    bool Close();
    // Why the first failed write failed (an errno value, 0 when unknown);
    // meaningful after Close returned false.
    int WriteError() const { return writeError_; }

private:
    void FlushIfFull();
    void Flush();
    // Marks the stream failed, keeping the reason of the first failure.
    void WriteFailed();

    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    std::string buffer_;
    bool writeFailed_ = false;
    InputFileResult openFailure_;
    int writeError_ = 0;
};

} // namespace kelvor::text
