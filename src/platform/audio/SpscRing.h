#pragma once
// A queue of fixed capacity from one producer thread to one consumer thread
// that neither locks nor allocates after construction: the audio callback
// hands the playbacks that have played out to the game thread through it.
//
// Rules of use: push() from the one producer thread only, pop() from the one
// consumer thread only. A full ring refuses the value (push() is false) and
// overwrites nothing: the producer keeps the value and tries again later.
#include <array>
#include <atomic>
#include <cstddef>

namespace platform {

template <class T, std::size_t CAPACITY>
class SpscRing {
    static_assert(CAPACITY > 0 && (CAPACITY & (CAPACITY - 1)) == 0, "the capacity must be a power of two");

public:
    static constexpr std::size_t capacity() { return CAPACITY; }

    bool push(const T& value) {
        const std::size_t tail = _tail.load(std::memory_order_relaxed);
        if (tail - _head.load(std::memory_order_acquire) == CAPACITY) return false;
        _slots[tail & (CAPACITY - 1)] = value;
        _tail.store(tail + 1, std::memory_order_release);  // publishes the slot
        return true;
    }

    bool pop(T& out) {
        const std::size_t head = _head.load(std::memory_order_relaxed);
        if (head == _tail.load(std::memory_order_acquire)) return false;
        out = _slots[head & (CAPACITY - 1)];
        _head.store(head + 1, std::memory_order_release);  // gives the slot back
        return true;
    }

private:
    std::array<T, CAPACITY> _slots{};
    // Counters that only grow; the slot is the counter modulo the capacity.
    // Apart, so the two threads do not share a cache line.
    alignas(64) std::atomic<std::size_t> _head{0};  // next to read, written by the consumer
    alignas(64) std::atomic<std::size_t> _tail{0};  // next to write, written by the producer
};

}  // namespace platform
