#pragma once
// Keeps a test of a reader from hanging when the reader regresses: a piece of
// a test run in a child process with a watchdog and a memory cap (a reader
// that waits for ever or reads without end fails its test instead of hanging
// the run or exhausting the machine), a named pipe whose other end keeps
// being opened (a reader that waits for a writer is released), and a socket
// file; and a piece of a test run on a thread with a small stack, in a child
// process, so that work that nests a call per element of a long diagram dies
// of a stack fault there rather than passing.

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>

namespace kelvor::testing {

struct ChildResult {
    std::string output;
    bool exited = false; // ended by _exit (else killed by a signal)
    int status = 0;      // the exit status, or the signal
};

// `body` runs in the child and writes its findings to the descriptor it gets;
// the child ends with status 0 after it. A child still running after
// `watchdogSeconds` is killed by SIGALRM, one that asks for more than 1 GiB of
// address space gets no more (std::bad_alloc).
inline ChildResult RunInChild(const std::function<void(int fd)>& body, unsigned watchdogSeconds = 30)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {"pipe failed", false, 0};
    const pid_t child = ::fork();
    if (child < 0)
        return {"fork failed", false, 0};
    if (child == 0) {
        ::close(fds[0]);
        ::alarm(watchdogSeconds);
#if !defined(__SANITIZE_ADDRESS__)
        const rlimit cap{1ul << 30, 1ul << 30};
        ::setrlimit(RLIMIT_AS, &cap);
#endif
        try {
            body(fds[1]);
        } catch (const std::exception& e) {
            const std::string text = std::string("exception: ") + e.what();
            [[maybe_unused]] const ssize_t n = ::write(fds[1], text.data(), text.size());
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    ChildResult result;
    char chunk[4096];
    ssize_t n;
    while ((n = ::read(fds[0], chunk, sizeof chunk)) > 0)
        result.output.append(chunk, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    result.exited = WIFEXITED(status);
    result.status = result.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    return result;
}

// Writes `text` whole to `fd`.
inline void WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

// What `body` returns when it runs on a thread whose stack is `stackBytes`
// long, in a child process (RunInChild); "killed by signal N" when the child
// died, "exception: ..." when `body` threw.
inline std::string OnSmallStack(const std::function<std::string()>& body,
                                std::size_t stackBytes = 256 * 1024,
                                unsigned watchdogSeconds = 120)
{
    const ChildResult child = RunInChild(
        [&body, stackBytes](int fd) {
            struct Job {
                const std::function<std::string()>* body;
                std::string text;
            } job{&body, {}};
            pthread_attr_t attr;
            pthread_attr_init(&attr);
            pthread_attr_setstacksize(&attr, stackBytes);
            pthread_t thread;
            const int made = pthread_create(
                &thread, &attr,
                [](void* p) -> void* {
                    auto* j = static_cast<Job*>(p);
                    try {
                        j->text = (*j->body)();
                    } catch (const std::exception& e) {
                        j->text = std::string("exception: ") + e.what();
                    }
                    return nullptr;
                },
                &job);
            pthread_attr_destroy(&attr);
            if (made != 0) {
                WriteAll(fd, "no thread");
                return;
            }
            pthread_join(thread, nullptr);
            WriteAll(fd, job.text);
        },
        watchdogSeconds);
    if (!child.exited)
        return "killed by signal " + std::to_string(child.status);
    return child.output;
}

// A named pipe made at `path` whose other end is opened and closed again and
// again while the guard lives, so that a reader that waits for a writer (as a
// plain open of a named pipe does) is released and fails its test instead of
// hanging it. The pipe stays when the guard goes.
class PipeGuard {
public:
    explicit PipeGuard(std::string path) : path_(std::move(path))
    {
        made_ = ::mkfifo(path_.c_str(), 0644) == 0;
        thread_ = std::thread([this] {
            while (!done_) {
                const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~PipeGuard()
    {
        done_ = true;
        thread_.join();
    }
    PipeGuard(const PipeGuard&) = delete;
    PipeGuard& operator=(const PipeGuard&) = delete;

    bool Made() const { return made_; }

private:
    std::string path_;
    bool made_ = false;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// Makes a UNIX socket file at `path` (bound, then closed: the file stays);
// false when the path is too long for a socket or the system refuses.
inline bool MakeSocket(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

} // namespace kelvor::testing
