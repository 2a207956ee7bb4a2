#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

// Blocks of work computed on several threads and handed on in the order they came: the rows of a
// batch, read and written in order on one thread, computed on `jobs`.

namespace io {

// Reads blocks one after another, computes up to `jobs` of them at once and writes them in the order
// read: `read(block)` fills a block (false at the end of the input) and `write(block)` hands it on,
// both on the calling thread; `compute(block)` works on it in place, on threads of its own, on
// several blocks at once: it must share no mutable state. The blocks are a ring of 2·jobs, used over
// and over, so the memory taken is bounded however long the input, and a block's buffers are
// allocated once. With one job the one block is computed on the calling thread, no thread is
// started. An exception from `compute` is thrown to the caller when its block's turn to be written
// comes, one from `read` or `write` at once; the threads are stopped and joined first.
template <class Block, class Read, class Compute, class Write>
void computeInOrder(unsigned jobs, Read read, Compute compute, Write write) {
    if (jobs <= 1) {
        Block block;
        while (read(block)) {
            compute(block);
            write(block);
        }
        return;
    }

    struct TSlot {
        Block block;
        std::exception_ptr error;
        bool done = false;
    };
    std::vector<TSlot> ring(2 * static_cast<std::size_t>(jobs));
    std::mutex mutex;
    std::condition_variable workWaiting, slotDone;
    std::deque<TSlot*> waiting; // read, not yet taken by a thread
    bool stopping = false;

    const auto work = [&] {
        std::unique_lock lock(mutex);
        for (;;) {
            workWaiting.wait(lock, [&] { return stopping || !waiting.empty(); });
            if (stopping)
                return;
            TSlot& slot = *waiting.front();
            waiting.pop_front();
            lock.unlock();
            try {
                compute(slot.block);
            } catch (...) {
                slot.error = std::current_exception();
            }
            lock.lock();
            slot.done = true;
            slotDone.notify_one();
        }
    };
    // Stops the threads on every way out, before the ring they work on goes.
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

    std::size_t readCount = 0, writtenCount = 0;
    for (bool more = true;;) {
        // The calling thread alone reads and writes the blocks; the threads take them from `waiting`.
        while (more && readCount - writtenCount < ring.size()) {
            TSlot& slot = ring[readCount % ring.size()];
            more = read(slot.block);
            if (!more)
                break;
            {
                std::lock_guard lock(mutex);
                slot.done = false;
                waiting.push_back(&slot);
            }
            ++readCount;
            if (pool.threads.size() < jobs)
                pool.threads.emplace_back(work);
            else
                workWaiting.notify_one();
        }
        if (writtenCount == readCount)
            return;
        TSlot& first = ring[writtenCount % ring.size()];
        {
            std::unique_lock lock(mutex);
            slotDone.wait(lock, [&] { return first.done; });
        }
        if (first.error)
            std::rethrow_exception(first.error);
        write(first.block);
        ++writtenCount;
    }
}

} // namespace io
