#pragma once
// The guard every window handler runs in. An error escaping the outermost
// handler is shown through the window's error box and abandons that handler;
// nothing reaches the toolkit's event loop. A handler called by another hands
// its errors to the outermost one, so one failure is reported once and ends
// the whole command. Each window owns one guard.
#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "platform/errors.h"

namespace kelvora {

class HandlerGuard {
 public:
  // `showError` receives the error box text (full stop rule applied).
  explicit HandlerGuard(std::function<void(const std::string&)> showError) : showError_(std::move(showError)) {}

  template <class Body>
  void Run(Body&& body) {
    if (depth_ > 0) {
      body();
      return;
    }
    std::string failure;
    try {
      Scope scope(depth_, 1);
      body();
      return;
    } catch (const Error& error) {
      failure = error.message();
    } catch (const std::exception& error) {
      failure = error.what();
    }
    showError_(ErrorBoxText(failure));
  }

  // A modal box or dialog runs its own event loop: the handlers it dispatches
  // (animation ticks) are outermost again and report their own errors, while
  // the handler waiting for the box still owns its guard. Hold one of these
  // while a box is open.
  class Scope {
   public:
    Scope(int& depth, int enter) : depth_(depth), saved_(depth) { depth_ = enter; }
    ~Scope() { depth_ = saved_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    int& depth_;
    int saved_;
  };
  [[nodiscard]] Scope Modal() { return Scope(depth_, 0); }

 private:
  std::function<void(const std::string&)> showError_;
  int depth_ = 0;
};

}  // namespace kelvora
