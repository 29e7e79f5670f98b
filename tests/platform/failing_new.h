#pragma once
// Memory running out where a test wants it to: this test program replaces the global operator new
// and delete (failing_new.cpp). While FailingNew::from is above 0, every request for that many
// bytes or more throws std::bad_alloc.

#include <cstddef>

struct FailingNew {
  static inline std::size_t from = 0;
};
