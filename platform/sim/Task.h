#pragma once
// The coroutine type of activities and of their sub-steps.
//
// A Task is lazy: its body starts when the kernel starts the activity or when
// another Task awaits it. Awaiting a Task hands control to it directly
// (symmetric transfer) and its end hands control back to the awaiting Task, so
// a chain of sub-steps runs as one activity: a wait anywhere in the chain
// suspends the whole activity and resumes exactly that innermost step.

#include <array>
#include <coroutine>
#include <cstddef>
#include <exception>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

namespace kelvor::sim {

template <class T = void>
class Task;

namespace detail {

// Recycles coroutine frames: a freed frame goes on a free list of its size
// class and serves the next frame of that class, so steps started again and
// again (a block's sub-steps of every failure and repair) allocate nothing
// once the lists hold enough frames. The lists belong to the thread and only
// grow to the most frames of a class alive at once.
class FramePool {
public:
    static void* Allocate(std::size_t size)
    {
        const std::size_t c = ClassOf(size);
        if (c >= kClasses)
            return ::operator new(size);
        if (ListsGone())
            return ::operator new(size);
        Lists& lists = ThreadLists();
        if (FreeFrame* f = lists.heads[c]) {
            lists.heads[c] = f->next;
            return f;
        }
        return ::operator new((c + 1) * kGranule);
    }
    static void Free(void* p, std::size_t size) noexcept
    {
        const std::size_t c = ClassOf(size);
        if (c >= kClasses || ListsGone()) {
            ::operator delete(p);
            return;
        }
        Lists& lists = ThreadLists();
        auto* f = static_cast<FreeFrame*>(p);
        f->next = lists.heads[c];
        lists.heads[c] = f;
    }

private:
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kClasses = 32; // frames up to 2 KiB
    struct FreeFrame {
        FreeFrame* next;
    };
    struct Lists {
        std::array<FreeFrame*, kClasses> heads{};
        Lists() = default;
        Lists(const Lists&) = delete;
        Lists& operator=(const Lists&) = delete;
        ~Lists()
        {
            ListsGone() = true; // frames freed later (static objects) go straight back
            for (FreeFrame*& head : heads)
                while (FreeFrame* f = head) {
                    head = f->next;
                    ::operator delete(f);
                }
        }
    };
    static std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }
    static bool& ListsGone()
    {
        thread_local bool gone = false;
        return gone;
    }
    static Lists& ThreadLists()
    {
        thread_local Lists lists;
        return lists;
    }
};

struct PromiseBase {
    static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { FramePool::Free(p, size); }

    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> h) noexcept
        {
            // Back to the awaiting step; a root step returns to the kernel.
            std::coroutine_handle<> next = h.promise().continuation;
            return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() noexcept { error = std::current_exception(); }
};

template <class T>
struct Promise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object() noexcept;
    template <class U>
    void return_value(U&& v)
    {
        value.emplace(std::forward<U>(v));
    }
};

template <>
struct Promise<void> : PromiseBase {
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
};

} // namespace detail

template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() noexcept = default;
    explicit Task(Handle h) noexcept : h_(h) {}
    Task(Task&& other) noexcept : h_(std::exchange(other.h_, {})) {}
    Task& operator=(Task&& other) noexcept
    {
        if (this != &other) {
            if (h_)
                h_.destroy();
            h_ = std::exchange(other.h_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task()
    {
        if (h_)
            h_.destroy();
    }

    bool Valid() const noexcept { return static_cast<bool>(h_); }
    // Gives up ownership of the frame (the kernel keeps activity roots itself).
    Handle Release() noexcept { return std::exchange(h_, {}); }

    // Awaiting a Task runs it as a sub-step of the awaiting one.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept
    {
        h_.promise().continuation = awaiting;
        return h_;
    }
    T await_resume()
    {
        if (h_.promise().error)
            std::rethrow_exception(h_.promise().error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*h_.promise().value);
    }

private:
    Handle h_;
};

namespace detail {

template <class T>
Task<T> Promise<T>::get_return_object() noexcept
{
    return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}

inline Task<void> Promise<void>::get_return_object() noexcept
{
    return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}

} // namespace detail

} // namespace kelvor::sim
