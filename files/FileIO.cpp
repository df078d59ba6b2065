#include "files/FileIO.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <random>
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

// Why the file at `path` must not be replaced, for the message after "Cannot
// replace '...': "; empty when it may be (or does not exist).
std::string ReplaceRefusal(const std::filesystem::path& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    if (S_ISDIR(st.st_mode))
        return "it is a folder";
    // A named pipe, a device or a socket would be replaced by a plain file.
    if (!S_ISREG(st.st_mode))
        return text::FileKindRefusal(st.st_mode).Reason();
    // A read-only file system forbids every file in it, whatever the file's
    // own permissions: the system says so.
    if (::access(path.c_str(), W_OK) != 0 && errno == EROFS)
        return std::strerror(EROFS);
    if (IsWriteProtected(path))
        return "the file is read-only";
    return {};
}

// Writes and syncs one file on the open descriptor `fd`, which it closes;
// empty on success, else the reason naming `path`. `like`: the file it will replace, whose owner, group and
// permissions it takes.
std::string WriteWhole(int fd, const std::filesystem::path& path, const std::string& bytes,
                       const std::optional<struct stat>& like)
{
    auto failed = [&](int error) {
        ::close(fd);
        return Reason(path, "write", error);
    };
    if (like) {
        // Owner and group first: a change of owner clears some permission bits.
        // Only the superuser (or a member of the group) may give them away; a
        // file that cannot take them keeps the user's own.
        if ((like->st_uid != ::geteuid() || like->st_gid != ::getegid()) &&
            ::fchown(fd, like->st_uid, like->st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), like->st_gid) != 0) {
            // Neither could be given away: the file stays the user's own.
        }
        if (::fchmod(fd, like->st_mode & 07777) != 0)
            return failed(errno);
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failed(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0)
        return failed(errno);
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

constexpr std::size_t kRandomLength = 6;

// Random letters and digits.
std::string RandomPart()
{
    static constexpr char kChars[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
    std::string part(kRandomLength, ' ');
    for (char& c : part)
        c = kChars[pick(generator)];
    return part;
}

} // namespace

int CreateTemporaryFile(const std::filesystem::path& path, std::filesystem::path& temp)
{
    const std::string prefix = "." + path.filename().string() + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = path;
        temp.replace_filename(prefix + RandomPart() + ".tmp");
        // O_EXCL: the name must be new; with it a symbolic link of that name,
        // even one that points nowhere, is refused rather than followed.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

std::vector<std::filesystem::path> LeftTemporaryFiles(const std::filesystem::path& path)
{
    const std::string prefix = "." + path.filename().string() + ".";
    const std::string suffix = ".tmp";
    std::filesystem::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // ".NAME.tmp" is the fixed name that earlier versions of the program used;
        // the random part is exactly as CreateTemporaryFile makes it, so that the
        // files of "NAME.bak" are not taken for those of "NAME".
        const bool matches =
            name == prefix + "tmp" ||
            (name.size() == prefix.size() + kRandomLength + suffix.size() &&
             name.compare(0, prefix.size(), prefix) == 0 &&
             name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
             std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()),
                         name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                         [](unsigned char c) { return std::isalnum(c) != 0; }));
        std::error_code typeError;
        if (matches && it->symlink_status(typeError).type() == std::filesystem::file_type::regular)
            found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes)
{
    return text::ReadInputFile(path, bytes).Ok();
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

std::string WriteFilesTogether(const std::vector<FileContent>& files, const PlacedHook& afterPlaced)
{
    // Every file is checked before anything is written: once the first file has
    // taken its place, the others must follow.
    for (const FileContent& file : files)
        if (const std::string refusal = ReplaceRefusal(file.path); !refusal.empty())
            return "Cannot replace '" + file.path.string() + "': " + refusal;

    std::vector<std::filesystem::path> temps;
    auto removeTemps = [&temps](std::size_t from) {
        std::error_code ignored;
        for (std::size_t i = from; i < temps.size(); ++i)
            std::filesystem::remove(temps[i], ignored);
    };

    for (const FileContent& file : files) {
        std::filesystem::path temp;
        const int fd = CreateTemporaryFile(file.path, temp);
        if (fd < 0) {
            const int error = errno;
            removeTemps(0);
            return Reason(file.path, "write", error);
        }
        temps.push_back(temp);
        // Messages name the user's file, not its hidden temporary one.
        const std::string error = WriteWhole(fd, file.path, file.bytes, ExistingFile(file.path));
        if (!error.empty()) {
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
        if (afterPlaced)
            afterPlaced(i + 1);
    }
    if (!files.empty())
        SyncFolder(files.front().path);
    return {};
}

} // namespace kelvor::files
