#pragma once
// Runs a piece of a test in a child process with a watchdog and a memory cap,
// so that a reader that waits for ever or reads without end fails its test
// instead of hanging the run or exhausting the machine. What the child writes
// to its descriptor comes back as text.

#include <csignal>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

} // namespace kelvor::testing
