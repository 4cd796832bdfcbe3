// The 32-bit atomic counter behind every reference count and unique-id
// counter of the system. Every read-modify-write is sequentially consistent.
#ifndef BASE_ATOMIC_H
#define BASE_ATOMIC_H

#include <atomic>
#include <cstdint>

class NBXAtomic {
public:
  constexpr explicit NBXAtomic(int32_t value = 0) : value_(value) {}
  NBXAtomic(const NBXAtomic&) = delete;
  NBXAtomic& operator=(const NBXAtomic&) = delete;

  void set(int32_t value) { value_.exchange(value); }
  // The same exchange, giving back the value stored.
  int32_t setAndGet(int32_t value) {
    value_.exchange(value);
    return value;
  }
  int32_t get() const { return value_.load(); }

  void increment() { ++value_; }
  int32_t incrementAndGet() { return ++value_; }
  int32_t getAndIncrement() { return value_++; }
  void decrement() { --value_; }
  int32_t decrementAndGet() { return --value_; }
  // True when the decrement reached 0.
  bool decrementAndTest() { return --value_ == 0; }

private:
  std::atomic<int32_t> value_;
};

#endif
