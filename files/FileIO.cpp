#include "files/FileIO.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace kelvor::files {

namespace {

std::string Reason(const std::filesystem::path& path, const char* action, int error)
{
    return std::string("Cannot ") + action + " '" + path.string() + "': " + std::strerror(error);
}

// Writes and syncs one file; empty on success.
std::string WriteWhole(const std::filesystem::path& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return Reason(path, "create", errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            return Reason(path, "write", error);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return Reason(path, "write", error);
    }
    if (::close(fd) != 0)
        return Reason(path, "write", errno);
    return {};
}

void SyncFolder(const std::filesystem::path& file)
{
    std::filesystem::path folder = file.parent_path();
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes)
{
    bytes.clear();
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return false;
    char chunk[64 * 1024];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
        bytes.append(chunk, got);
    // A folder opens but cannot be read.
    if (std::ferror(file.get())) {
        bytes.clear();
        return false;
    }
    return true;
}

std::filesystem::path TemporaryPathFor(const std::filesystem::path& path)
{
    std::filesystem::path temp = path;
    temp.replace_filename("." + path.filename().string() + ".tmp");
    return temp;
}

std::string WriteFilesTogether(const std::vector<FileContent>& files)
{
    std::vector<std::filesystem::path> temps;
    auto removeTemps = [&temps](std::size_t from) {
        std::error_code ignored;
        for (std::size_t i = from; i < temps.size(); ++i)
            std::filesystem::remove(temps[i], ignored);
    };

    for (const FileContent& file : files) {
        temps.push_back(TemporaryPathFor(file.path));
        const std::string error = WriteWhole(temps.back(), file.bytes);
        if (!error.empty()) {
            // The temporary file that failed is removed only when this save made
            // it (a folder of that name is left alone).
            std::error_code ec;
            if (!std::filesystem::is_directory(temps.back(), ec))
                std::filesystem::remove(temps.back(), ec);
            temps.pop_back();
            removeTemps(0);
            return error;
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (::rename(temps[i].c_str(), files[i].path.c_str()) != 0) {
            const int error = errno;
            removeTemps(i);
            return Reason(files[i].path, "replace", error);
        }
    }
    if (!files.empty())
        SyncFolder(files.front().path);
    return {};
}

} // namespace kelvor::files
