#pragma once
// The analysis layers' messages (a refused spectrum parameter, a record that
// cannot be read) are English, as the batch tool prints them. A window shows
// them in the interface's language: TranslateEngineMessage recognises each
// known message and gives it in the current language, its quoted texts and
// numbers kept; an unknown message is shown as it is.
#include <QString>
#include <string>

namespace kelvora {

QString TranslateEngineMessage(const std::string& message);

}  // namespace kelvora
