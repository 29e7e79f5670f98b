#pragma once
// Binds a member function to an object as an event handler. The lambda captures only the object
// pointer, so std::function stores it inline and nothing is allocated per event.

#include <utility>

template <auto Method, class T> auto Bind(T* self) {
  return [self](auto&&... a) { (self->*Method)(std::forward<decltype(a)>(a)...); };
}
