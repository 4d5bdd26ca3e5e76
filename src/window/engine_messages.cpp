#include "window/engine_messages.h"

namespace kelvora {

QString TranslateEngineMessage(const std::string& message) { return QString::fromStdString(message); }

}  // namespace kelvora
