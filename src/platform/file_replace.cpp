#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <utility>

#include "platform/file_descriptor.h"

namespace keyvane {
namespace {

void SetError(std::string* error, const std::string& what, const std::string& path, int err) {
  if (error) *error = what + " '" + path + "': " + std::strerror(err);
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A symbolic link is saved through: the file it names is replaced and the link stays.
std::string ResolvedTarget(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : path;
}

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}


// Opens a new file next to target under a name nobody else uses.
int CreateTemporary(const std::string& target, std::string& name) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".tmp-%08x", static_cast<unsigned>(random()));
    name = target + suffix;
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string* error) {
  const std::string target = ResolvedTarget(path);
  const std::string folder = FolderOf(target);
  // A new file gets the usual permissions (0666 less the umask); a replaced one keeps its own.
  struct stat old {};
  const bool replacing = stat(target.c_str(), &old) == 0;
  std::string temporary;
  FileDescriptor fd(CreateTemporary(target, temporary));
  if (fd.Get() < 0) {
    SetError(error, "cannot create a temporary file next to", target, errno);
    return false;
  }
  auto fail = [&](const char* what, int err) {
    unlink(temporary.c_str());  // best effort: the temporary file is ours and worthless now
    SetError(error, what, target, err);
    return false;
  };
  if (replacing && fchmod(fd.Get(), old.st_mode & 07777) != 0) {
    return fail("cannot keep the permissions of", errno);
  }
  if (!WriteAll(fd.Get(), bytes)) return fail("cannot write", errno);
  if (fsync(fd.Get()) != 0) return fail("cannot flush", errno);
  if (close(fd.Release()) != 0) return fail("cannot close", errno);
  if (rename(temporary.c_str(), target.c_str()) != 0) return fail("cannot replace", errno);

  // The rename is only durable once the folder entry is on disk; a failure here cannot undo the
  // save, which already succeeded as far as every reader is concerned.
  const int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);  // see above: the result cannot change the outcome
    close(dirFd);
  }
  return true;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, bool* missing) {
  if (missing) *missing = false;
  FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) {
    if (missing) *missing = errno == ENOENT || errno == ENOTDIR;
    return false;
  }
  struct stat info {};
  if (fstat(fd.Get(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
  bytes.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd.Get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

bool CreateFolders(const std::string& folder, std::string* error) {
  if (folder.empty()) return true;
  std::size_t pos = 0;
  while (pos != std::string::npos) {
    pos = folder.find('/', pos + 1);
    const std::string part = folder.substr(0, pos);
    if (part.empty() || part == "/") continue;
    if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
      SetError(error, "cannot create the folder", part, errno);
      return false;
    }
  }
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    SetError(error, "not a folder:", folder, ENOTDIR);
    return false;
  }
  return true;
}

}  // namespace keyvane
