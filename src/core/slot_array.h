#pragma once
// A fixed array whose entries first..first+ring-1 form a ring: dropping the first of them
// and taking a fresh last one is one step of an offset, not a shift of every entry. The
// station table drops its oldest station with each new one on a busy channel, so the tables
// index through this; entries outside the ring (the own station, scratch and counter slots)
// stay where they are. Indexing, iteration and size are those of std::array, in ring order.

#include <algorithm>
#include <array>
#include <compare>
#include <cstddef>
#include <iterator>

namespace core {

template <class T, size_t N, size_t kFirst, size_t kRing>
class SlotArray {
  static_assert(kFirst + kRing <= N);

 public:
  using value_type = T;
  using size_type = size_t;
  using reference = T&;
  using const_reference = const T&;

  T& operator[](size_t i) { return data_[Physical(i)]; }
  const T& operator[](size_t i) const { return data_[Physical(i)]; }
  static constexpr size_t size() { return N; }
  void fill(const T& value) { data_.fill(value); }

  friend bool operator==(const SlotArray& a, const SlotArray& b) {
    for (size_t i = 0; i < N; ++i)
      if (!(a[i] == b[i])) return false;
    return true;
  }

  // The first index in first..last whose entry satisfies match, or -1; the ring is walked in
  // its stored runs rather than entry by entry.
  template <class Match>
  int FindIndex(size_t first, size_t last, Match match) const {
    for (size_t i = first; i <= last && i < N;) {
      size_t at = Physical(i);
      size_t run = 1;
      if (i - kFirst < kRing) {
        size_t ring_left = std::min(last, kFirst + kRing - 1) - i + 1;
        run = std::min(ring_left, kFirst + kRing - at);
      }
      // The call scans run this loop over the whole table several times a line: four
      // entries a step, each hit returning from its own place, leave little besides the
      // tests themselves.
      const T* const from = data_.data() + at;
      const T* const end = from + run;
      const T* const end4 = from + (run & ~size_t{3});
      auto index = [&](const T* e) { return static_cast<int>(i + static_cast<size_t>(e - from)); };
      const T* e = from;
      for (; e != end4; e += 4) {
        if (match(e[0])) return index(e);
        if (match(e[1])) return index(e) + 1;
        if (match(e[2])) return index(e) + 2;
        if (match(e[3])) return index(e) + 3;
      }
      for (; e != end; ++e)
        if (match(*e)) return index(e);
      i += run;
    }
    return -1;
  }

  // Entry kFirst leaves for the end of the ring; every other ring entry moves down by one.
  void RotateFirstToLast() { offset_ = offset_ + 1 == kRing ? 0 : offset_ + 1; }

  template <class Owner, class Value>
  class Iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = Value*;
    using reference = Value&;
    Iterator() = default;
    Iterator(Owner* owner, size_t i) : owner_(owner), i_(static_cast<difference_type>(i)) {}
    Value& operator*() const { return (*owner_)[static_cast<size_t>(i_)]; }
    Value* operator->() const { return &**this; }
    Value& operator[](difference_type n) const { return *(*this + n); }
    Iterator& operator++() { return *this += 1; }
    Iterator& operator--() { return *this -= 1; }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    Iterator operator--(int) {
      Iterator before = *this;
      --*this;
      return before;
    }
    Iterator& operator+=(difference_type n) {
      i_ += n;
      return *this;
    }
    Iterator& operator-=(difference_type n) {
      i_ -= n;
      return *this;
    }
    friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
    friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
    friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.i_ - b.i_; }
    friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.i_ <=> b.i_; }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.i_ == b.i_; }

   private:
    Owner* owner_ = nullptr;
    difference_type i_ = 0;
  };
  using iterator = Iterator<SlotArray, T>;
  using const_iterator = Iterator<const SlotArray, const T>;
  iterator begin() { return {this, 0}; }
  iterator end() { return {this, N}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, N}; }

 private:
  size_t Physical(size_t i) const {
    if (i - kFirst >= kRing) return i;  // outside the ring (also below kFirst)
    size_t k = i + offset_;
    return k >= kFirst + kRing ? k - kRing : k;
  }

  std::array<T, N> data_{};
  size_t offset_ = 0;
};

}  // namespace core
