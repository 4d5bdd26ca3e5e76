#pragma once
// The one kind of error the system raises. Its message is what the error box
// shows (with the full stop rule of ErrorBoxText applied).
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelvora {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message), message_(message) {}
  // The whole message: a cell text or first line quoted in it may hold a NUL
  // character, where what() would end.
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

// A text that is not a number, or not an integer, by the system's syntax.
class ConvertError : public Error {
 public:
  using Error::Error;
};

// A file that cannot be created, opened, written or decoded.
class FileError : public Error {
 public:
  using Error::Error;
};

// The error box appends a full stop when the message is not empty and its last
// character has a code above that of "."; a message ending in ".", "!", a
// space or a quote stays as it is. Non-ASCII last characters (UTF-8 bytes of
// 0x80 and above) count as above ".".
std::string ErrorBoxText(std::string_view message);

}  // namespace kelvora
