#pragma once
// How the numerical routines speak to the user: a plain message with one OK
// button. The routine waits until the user has closed it and then carries on.
// The window shows a modal box; the batch tool prints the text on stderr.
#include <string_view>

namespace kelvora {

class IMessageBox {
 public:
  virtual ~IMessageBox() = default;
  virtual void Message(std::string_view text) = 0;
};

}  // namespace kelvora
