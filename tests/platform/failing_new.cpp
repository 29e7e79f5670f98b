// The replaced global allocation functions of this test program (see failing_new.h). Every form
// that a library or the sanitizer may pair with another is replaced, so that each allocation and
// its release go through malloc and free alike.
#include "tests/platform/failing_new.h"

#include <cstdlib>
#include <new>

namespace {

void* Allocate(std::size_t n) noexcept {
  if (FailingNew::from > 0 && n >= FailingNew::from) return nullptr;
  return std::malloc(n > 0 ? n : 1);
}

}  // namespace

void* operator new(std::size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
