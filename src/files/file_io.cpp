#include "files/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/errors.h"
#include "platform/memory_files.h"

namespace kelvora {

namespace {

[[noreturn]] void CannotCreate(const std::string& path, int error) {
  throw FileError("Cannot create file \"" + path + "\". " + std::strerror(error));
}

// Where the bytes go: the target itself, or what a symbolic link points to.
std::string ResolvedTarget(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved != nullptr) {
      std::string target(resolved);
      std::free(resolved);
      return target;
    }
  }
  return path;
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  if (const std::string* held = MemoryFiles::Find(path)) return *held;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileError("Cannot open file \"" + path + "\". " + std::strerror(errno));
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      close(fd);
      throw FileError("Cannot open file \"" + path + "\". " + std::strerror(error));
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  close(fd);
  return bytes;
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  const std::string target = ResolvedTarget(path);
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  if (base.empty()) CannotCreate(path, EISDIR);
  struct stat existing {};
  if (stat(target.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) CannotCreate(path, EISDIR);

  std::string temp = folder + "." + base + ".XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) CannotCreate(path, errno);
  temp.assign(name.data());

  mode_t mode;
  if (stat(target.c_str(), &existing) == 0) {
    mode = existing.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  fchmod(fd, mode);

  const auto fail = [&](bool writeError, int error) {
    close(fd);
    unlink(temp.c_str());
    if (writeError) throw FileError("Stream write error");
    CannotCreate(path, error);
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      fail(true, errno);
    }
    done += static_cast<std::size_t>(wrote);
  }
  if (fsync(fd) != 0 && errno != EINVAL) fail(true, errno);
  if (close(fd) != 0) {
    unlink(temp.c_str());
    throw FileError("Stream write error");
  }
  if (rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    unlink(temp.c_str());
    CannotCreate(path, error);
  }
}

}  // namespace kelvora
