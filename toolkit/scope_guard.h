// Clean-up that runs when a scope is left, in place of catch blocks that
// clean up and throw again:
//   TScope_Exit forget([&] { ... });  runs however the scope is left;
//   TScope_Fail undo([&] { ... });    runs only when an exception leaves it.
// The clean-up runs in a destructor, so it must not throw: a clean-up that
// can fail with an error of its own stays in a catch block.
#pragma once

#include <exception>
#include <utility>

template <typename F>
class TScope_Exit {
 public:
  explicit TScope_Exit(F f) : f_(std::move(f)) {}
  TScope_Exit(const TScope_Exit&) = delete;
  TScope_Exit& operator=(const TScope_Exit&) = delete;
  ~TScope_Exit() { f_(); }

 private:
  F f_;
};

template <typename F>
class TScope_Fail {
 public:
  explicit TScope_Fail(F f) : f_(std::move(f)), in_flight_(std::uncaught_exceptions()) {}
  TScope_Fail(const TScope_Fail&) = delete;
  TScope_Fail& operator=(const TScope_Fail&) = delete;
  // More exceptions in flight than when the guard was made: this scope is
  // being left by one (a guard made while another unwinds is not fooled).
  ~TScope_Fail() {
    if (std::uncaught_exceptions() > in_flight_) f_();
  }

 private:
  F f_;
  int in_flight_;
};
