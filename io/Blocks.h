#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

// Blocks of work computed on several threads and handed back in the order they came: the rows of a
// batch, read and written in order on one thread, computed on `jobs`.

namespace io {

// Gives each block `read` fills (until it returns false) to `compute`, on up to `jobs` threads at
// once, and each result to `write` in the order the blocks were read. `read` and `write` run on the
// calling thread, `compute` on threads of its own, on several blocks at once: it must share no
// mutable state. At most 2·jobs blocks are read and not yet written, so the memory taken is bounded
// however long the input. With one job each block is computed on the calling thread, no thread is
// started. An exception from `compute` is thrown to the caller when its block's turn to be written
// comes, one from `read` or `write` at once; the threads are stopped and joined first.
template <class Block, class Read, class Compute, class Write>
void computeInOrder(unsigned jobs, Read read, Compute compute, Write write) {
    if (jobs <= 1) {
        Block block;
        while (read(block))
            write(compute(block));
        return;
    }

    using Result = std::invoke_result_t<Compute&, Block&>;
    struct TTask {
        Block block;
        std::optional<Result> result;
        std::exception_ptr error;
        bool done = false;
    };
    std::mutex mutex;
    std::condition_variable workWaiting, taskDone;
    std::deque<std::unique_ptr<TTask>> inFlight; // in the order read; the calling thread's own
    std::deque<TTask*> waiting;                  // read, not yet taken by a thread
    bool stopping = false;

    const auto work = [&] {
        std::unique_lock lock(mutex);
        for (;;) {
            workWaiting.wait(lock, [&] { return stopping || !waiting.empty(); });
            if (stopping)
                return;
            TTask& task = *waiting.front();
            waiting.pop_front();
            lock.unlock();
            try {
                task.result.emplace(compute(task.block));
            } catch (...) {
                task.error = std::current_exception();
            }
            lock.lock();
            task.done = true;
            taskDone.notify_one();
        }
    };
    // Stops the threads on every way out, before what they share (the tasks included) goes.
    struct TThreads {
        std::vector<std::thread> threads;
        std::mutex& mutex;
        std::condition_variable& workWaiting;
        bool& stopping;
        ~TThreads() {
            {
                std::lock_guard lock(mutex);
                stopping = true;
            }
            workWaiting.notify_all();
            for (std::thread& thread : threads)
                thread.join();
        }
    } pool{{}, mutex, workWaiting, stopping};

    const std::size_t maxInFlight = 2 * static_cast<std::size_t>(jobs);
    for (bool more = true;;) {
        while (more && inFlight.size() < maxInFlight) {
            auto task = std::make_unique<TTask>();
            more = read(task->block);
            if (!more)
                break;
            {
                std::lock_guard lock(mutex);
                waiting.push_back(task.get());
            }
            inFlight.push_back(std::move(task));
            if (pool.threads.size() < jobs)
                pool.threads.emplace_back(work);
            else
                workWaiting.notify_one();
        }
        if (inFlight.empty())
            return;
        {
            std::unique_lock lock(mutex);
            taskDone.wait(lock, [&] { return inFlight.front()->done; });
        }
        const std::unique_ptr<TTask> first = std::move(inFlight.front());
        inFlight.pop_front();
        if (first->error)
            std::rethrow_exception(first->error);
        write(std::move(*first->result));
    }
}

} // namespace io
