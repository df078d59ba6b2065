#include "files/FileIO.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kelvor::files {

namespace {

std::string Reason(const std::filesystem::path& path, const char* action, int error)
{
    return std::string("Cannot ") + action + " '" + path.string() + "': " + std::strerror(error);
}

// The status of an existing file (not of a folder); nothing when there is none.
std::optional<struct stat> ExistingFile(const std::filesystem::path& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return std::nullopt;
    return st;
}

// Writes and syncs one file; empty on success. `like`: the file it will
// replace, whose owner, group and permissions it takes.
std::string WriteWhole(const std::filesystem::path& path, const std::string& bytes,
                       const std::optional<struct stat>& like)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return Reason(path, "create", errno);
    if (like) {
        // Owner and group first: a change of owner clears some permission bits.
        // Only the superuser (or a member of the group) may give them away; a
        // file that cannot take them keeps the user's own.
        if ((like->st_uid != ::geteuid() || like->st_gid != ::getegid()) &&
            ::fchown(fd, like->st_uid, like->st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), like->st_gid) != 0) {
            // Neither could be given away: the file stays the user's own.
        }
        if (::fchmod(fd, like->st_mode & 07777) != 0) {
            const int error = errno;
            ::close(fd);
            return Reason(path, "write", error);
        }
    }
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

bool IsWriteProtected(const std::filesystem::path& path)
{
    const std::optional<struct stat> st = ExistingFile(path);
    if (!st)
        return false;
    if ((st->st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    return ::access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
}

std::string WriteFilesTogether(const std::vector<FileContent>& files)
{
    // Every file is checked before anything is written.
    for (const FileContent& file : files)
        if (IsWriteProtected(file.path))
            return "Cannot replace '" + file.path.string() + "': the file is read-only";

    std::vector<std::filesystem::path> temps;
    auto removeTemps = [&temps](std::size_t from) {
        std::error_code ignored;
        for (std::size_t i = from; i < temps.size(); ++i)
            std::filesystem::remove(temps[i], ignored);
    };

    for (const FileContent& file : files) {
        temps.push_back(TemporaryPathFor(file.path));
        const std::string error = WriteWhole(temps.back(), file.bytes, ExistingFile(file.path));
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
