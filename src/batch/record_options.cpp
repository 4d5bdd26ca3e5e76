#include "batch/record_options.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/file_io.h"
#include "platform/errors.h"

namespace kelvora {

void RecordArguments::AddOptions(OptionSet& opts) {
  dtOption_ = opts.Add("--dt", dt, "the time step of a one-column record");
  opts.Add("--scale", scale, "multiplies the accelerations");
  opts.AddText(
          "--record-format",
          [this](const std::string& name) {
            format = name == "peer"         ? RecordFormat::Peer
                     : name == "one-column" ? RecordFormat::OneColumn
                                            : RecordFormat::TwoColumns;
          },
          "peer, one-column or two-column")
      .OneOf({"peer", "one-column", "two-column"});
}

bool RecordArguments::dtGiven() const { return dtOption_.Count() != 0; }

void RecordArguments::Check() const {
  // A given step of 0 is a value like any other, not "not given".
  if (dtGiven() && !(dt > 0.0)) throw Error("The time step must be a positive number");
}

GroundMotion RecordArguments::Load() const { return ParseRecord(ReadWholeFile(file), file, {format, dt, scale}); }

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
