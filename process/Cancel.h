#pragma once

#include <atomic>
#include <stdexcept>

// A long calculation stopped from another thread: the caller sets a flag the calculation reads
// between its steps (never inside one, so no step is left half done), and the calculation ends
// with PlantCancelled, which is no fault of the plant and carries no result.

namespace process {

class PlantCancelled : public std::runtime_error {
public:
    PlantCancelled() : std::runtime_error("The solve was cancelled") {}
};

// Throws PlantCancelled once `cancel` (when given) is set.
inline void throwIfCancelled(const std::atomic<bool>* cancel) {
    if (cancel && cancel->load(std::memory_order_relaxed))
        throw PlantCancelled();
}

} // namespace process
