#include "files/csv_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/errors.h"

namespace kelvora {

std::string FullPrecision(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string CsvColumn(UnitSystem system, const std::string& key, std::string_view unit) {
  return system == UnitSystem::None ? key : key + " " + Bracketed(unit);
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string field = "\"";
  for (char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + '"';
}

SeriesCsvFile::SeriesCsvFile(std::string path)
    : path_(std::move(path)), temporary_(path_ + ".part" + std::to_string(getpid())) {
  const int fd = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) throw FileError("Cannot create file \"" + path_ + "\". " + std::strerror(errno));
  file_ = fdopen(fd, "w");
  if (file_ == nullptr) {
    const int error = errno;
    close(fd);
    unlink(temporary_.c_str());
    throw FileError("Cannot create file \"" + path_ + "\". " + std::strerror(error));
  }
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
}

SeriesCsvFile::~SeriesCsvFile() {
  if (file_ != nullptr) {
    std::fclose(file_);
    unlink(temporary_.c_str());
  }
}

void SeriesCsvFile::Put(const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) throw FileError("Stream write error");
}

void SeriesCsvFile::Finish() {
  std::FILE* file = file_;
  file_ = nullptr;
  const bool written = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    unlink(temporary_.c_str());
    throw FileError("Stream write error");
  }
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    const int error = errno;
    unlink(temporary_.c_str());
    throw FileError("Cannot create file \"" + path_ + "\". " + std::strerror(error));
  }
}

}  // namespace kelvora
