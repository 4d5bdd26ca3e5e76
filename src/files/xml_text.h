#pragma once
// Text for XML documents (SVG pictures, the XHTML report).
#include <string>
#include <string_view>

namespace kelvora {

// `text` with &, <, > and " written as entities, so that it stands in an
// element's text or a double-quoted attribute.
std::string XmlEscaped(std::string_view text);

}  // namespace kelvora
