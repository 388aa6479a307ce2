// Work on many threads whose results are used on the calling thread in the order of their indexes.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace xdata {

// Calls consume(i, produce(i)) for every i below count, in ascending order, on the calling thread; the produce calls
// run on up to `threads` workers and at most a few items ahead of consume, so that results do not pile up.
// An exception from produce reaches the caller in place of its consume call; one from consume stops the workers.
template <typename Produce, typename Consume>
void produceInOrder(size_t count, unsigned threads, Produce produce, Consume consume) {
    using Result = decltype(produce(size_t{}));
    if (threads <= 1 || count <= 1) {
        for (size_t i = 0; i < count; i++) {
            consume(i, produce(i));
        }
        return;
    }

    // Items go out in batches, as a wake-up costs as much as a small item.
    struct Slot {
        std::vector<Result> results;
        std::exception_ptr error;
        bool done = false;
    };
    const size_t batchSize = std::max<size_t>(1, count / (size_t{threads} * 32));
    const size_t batches = (count + batchSize - 1) / batchSize;
    const size_t lookAhead = size_t{threads} * 2;
    std::vector<Slot> slots(batches);
    std::mutex mutex;
    std::condition_variable produced;
    std::condition_variable taken;
    size_t next = 0;
    size_t consumed = 0;
    bool stopping = false;

    const auto work = [&] {
        for (;;) {
            size_t index = 0;
            {
                std::unique_lock lock(mutex);
                taken.wait(lock, [&] { return stopping || next >= batches || next < consumed + lookAhead; });
                if (stopping || next >= batches) {
                    return;
                }
                index = next++;
            }
            Slot slot;
            try {
                const size_t end = std::min(count, (index + 1) * batchSize);
                for (size_t item = index * batchSize; item < end; item++) {
                    slot.results.push_back(produce(item));
                }
            } catch (...) {
                slot.error = std::current_exception();
            }
            slot.done = true;
            {
                std::lock_guard lock(mutex);
                slots[index] = std::move(slot);
            }
            produced.notify_all();
        }
    };

    std::vector<std::thread> workers;
    struct Joiner {
        std::vector<std::thread>& workers;
        std::mutex& mutex;
        bool& stopping;
        std::condition_variable& taken;
        ~Joiner() {
            {
                std::lock_guard lock(mutex);
                stopping = true;
            }
            taken.notify_all();
            for (auto& worker : workers) {
                worker.join();
            }
        }
    } joiner{workers, mutex, stopping, taken};
    for (unsigned i = 0; i < threads && i < batches; i++) {
        workers.emplace_back(work);
    }

    for (size_t i = 0; i < batches; i++) {
        Slot slot;
        {
            std::unique_lock lock(mutex);
            produced.wait(lock, [&] { return slots[i].done; });
            slot = std::move(slots[i]);
            consumed = i + 1;
        }
        // Taking one batch lets one more be produced.
        taken.notify_one();
        size_t item = i * batchSize;
        for (Result& result : slot.results) {
            consume(item++, std::move(result));
        }
        if (slot.error) {
            std::rethrow_exception(slot.error);
        }
    }
}

} // namespace xdata
