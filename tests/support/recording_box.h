#pragma once
// Test doubles shared by the layers' tests.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/message_box.h"
#include "platform/errors.h"

namespace kelvora::testing {

// A message box that records what it was asked to show and returns at once.
class RecordingBox : public IMessageBox {
 public:
  void Message(std::string_view text) override { messages.emplace_back(text); }
  std::vector<std::string> messages;
};

// The message of the error an action raises, or "no error".
inline std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& e) {
    return e.what();
  }
  return "no error";
}

// The default story data set as the save command writes it: 25 lines, 244 bytes.
inline constexpr const char* kDefaultStoryFile =
    "12\r\n473.900\r\n700.303\r\n700.021\r\n699.229\r\n697.860\r\n697.194\r\n696.913\r\n696.805\r\n"
    "696.805\r\n696.805\r\n675.955\r\n508.505\r\n1.427E+06\r\n8.168E+05\r\n7.951E+05\r\n7.897E+05\r\n"
    "7.767E+05\r\n7.481E+05\r\n7.481E+05\r\n7.418E+05\r\n7.418E+05\r\n7.418E+05\r\n7.418E+05\r\n7.418E+05\r\n";

// The results of two stories with unit masses and stiffnesses: 5 lines, 82 bytes.
inline constexpr const char* kTwoStoryResults =
    "Period\r\n10.1664074 3.8832221 \r\nMode\r\n0.6180340 1.0000000 \r\n1.0000000 -0.6180340 \r\n";

}  // namespace kelvora::testing
