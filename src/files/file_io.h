#pragma once
// Whole-file reads and safe whole-file writes.
#include <string>
#include <string_view>

namespace kelvora {

// The file's bytes (those of a memory file of that name when one is held,
// platform/memory_files.h). Throws FileError "Cannot open file "<path>". <reason>".
std::string ReadWholeFile(const std::string& path);

// Writes the bytes to a temporary file beside the target and renames it over
// the target only when everything is written, so a failure never destroys the
// previous file and leaves no temporary file behind. A replaced file keeps its
// permissions; a symbolic link is written through. Throws FileError
// "Cannot create file "<path>". <reason>" (the target's path) when the file
// cannot be created or put in place, "Stream write error" when writing fails.
void WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace kelvora
