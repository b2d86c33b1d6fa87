#include "platform/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

constexpr char kTemporaryMark[] = ".tmp-";
constexpr std::size_t kTemporaryDigits = 8;
constexpr std::size_t kTemporarySuffixSize = sizeof kTemporaryMark - 1 + kTemporaryDigits;

void SetError(std::string* error, const std::string& what, const std::string& path, int err) {
  if (error) *error = what + " '" + path + "': " + std::strerror(err);
}

// The folder part of path with its final slash ("" for a bare name), and the name after it.
std::string FolderPartOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What every temporary name of a save of the file called `name` starts with: the name, cut where
// needed (between whole UTF-8 characters) so that the suffix still fits in a folder entry.
std::string TemporaryPrefix(const std::string& name) {
  std::size_t keep = name.size();
  if (keep + kTemporarySuffixSize > NAME_MAX) {
    keep = NAME_MAX - kTemporarySuffixSize;
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  }
  return name.substr(0, keep) + kTemporaryMark;
}

bool IsTemporaryName(std::string_view entry, std::string_view prefix) {
  if (entry.size() != prefix.size() + kTemporaryDigits || entry.substr(0, prefix.size()) != prefix) return false;
  for (const char c : entry.substr(prefix.size())) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether the descriptor's file is still the one the folder lists under `name`.
bool StillNamed(int folderFd, const char* name, int fd) {
  struct stat opened {}, named {};
  return fstat(fd, &opened) == 0 && fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         SameFile(opened, named);
}

// A save holds a lock on its temporary file until the file has its final name, and the kernel
// drops the lock when the saving process dies; so a temporary file of this target that nobody
// holds was left by a save cut short (a killed process, a crash) and is worthless.
void RemoveLeftovers(const std::string& folderPart, const std::string& prefix) {
  struct CloseFolder {
    void operator()(DIR* folder) const { closedir(folder); }
  };
  std::unique_ptr<DIR, CloseFolder> folder(opendir(folderPart.empty() ? "." : folderPart.c_str()));
  if (!folder) return;
  const int folderFd = dirfd(folder.get());
  while (const dirent* entry = readdir(folder.get())) {
    if (!IsTemporaryName(entry->d_name, prefix)) continue;
    FileDescriptor fd(openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (fd.Get() < 0 || fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;  // a save in progress
    if (StillNamed(folderFd, entry->d_name, fd.Get())) unlinkat(folderFd, entry->d_name, 0);
  }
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

// Opens a new file in the target's folder under a name nobody else uses, and locks it so that no
// other save takes it for a leftover.
int CreateTemporary(const std::string& folderPart, const std::string& prefix, std::string& name) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char digits[kTemporaryDigits + 1];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(random()));
    name = folderPart + prefix + digits;
    FileDescriptor fd(open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (fd.Get() < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    // Another save clearing leftovers may have caught the file before it was locked; then it is
    // gone or about to be, and a fresh name is taken.
    if (flock(fd.Get(), LOCK_EX | LOCK_NB) == 0 && StillNamed(AT_FDCWD, name.c_str(), fd.Get())) return fd.Release();
  }
  errno = EEXIST;
  return -1;
}

// The file a path names once its symbolic links are followed; the path itself when it names none.
std::string FollowedLinks(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : path;
}

}  // namespace

bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string* error) {
  const std::string folderPart = FolderPartOf(path);
  const std::string prefix = TemporaryPrefix(NameOf(path));
  RemoveLeftovers(folderPart, prefix);
  // A new file gets the usual permissions (0666 less the umask); a replaced one keeps its own.
  // lstat, not stat: a link is replaced, so what it points to says nothing about the new file.
  struct stat old {};
  const bool replacing = lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  std::string temporary;
  FileDescriptor fd(CreateTemporary(folderPart, prefix, temporary));
  if (fd.Get() < 0) {
    SetError(error, "cannot create a temporary file next to", path, errno);
    return false;
  }
  auto fail = [&](const char* what, int err) {
    unlink(temporary.c_str());  // best effort: the temporary file is ours and worthless now
    SetError(error, what, path, err);
    return false;
  };
  // Keeps the lock on the temporary file once its descriptor is closed, until it is renamed.
  FileDescriptor lock(dup(fd.Get()));
  if (lock.Get() < 0) return fail("cannot lock the temporary file of", errno);
  if (replacing) {
    // Best effort: only root may give a file away, and a save by root (under sudo) should leave
    // the user's file the user's. The owner is set first, as it may clear set-id bits.
    if (old.st_uid != geteuid() || old.st_gid != getegid()) {
      const int ignored = fchown(fd.Get(), old.st_uid, old.st_gid);
      static_cast<void>(ignored);
    }
    if (fchmod(fd.Get(), old.st_mode & 07777) != 0) return fail("cannot keep the permissions of", errno);
  }
  if (!WriteAll(fd.Get(), bytes)) return fail("cannot write", errno);
  if (fsync(fd.Get()) != 0) return fail("cannot flush", errno);
  if (close(fd.Release()) != 0) return fail("cannot close", errno);
  if (rename(temporary.c_str(), path.c_str()) != 0) return fail("cannot replace", errno);

  // The rename is only durable once the folder entry is on disk; a failure here cannot undo the
  // save, which already succeeded as far as every reader is concerned.
  const int dirFd = open(folderPart.empty() ? "." : folderPart.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);  // see above: the result cannot change the outcome
    close(dirFd);
  }
  return true;
}

bool WriteOutputFile(const std::string& path, std::string_view bytes, std::string* error) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    if (S_ISDIR(info.st_mode)) {
      SetError(error, "cannot write", path, EISDIR);
      return false;
    }
    // Opened without O_CREAT: should the path vanish meanwhile, nothing is created in its place.
    FileDescriptor fd(open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) {
      SetError(error, "cannot open", path, errno);
      return false;
    }
    if (fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
      if (!WriteAll(fd.Get(), bytes)) {
        SetError(error, "cannot write", path, errno);
        return false;
      }
      if (close(fd.Release()) != 0) {
        SetError(error, "cannot close", path, errno);
        return false;
      }
      return true;
    }
    // It became a regular file after all: replaced below, like any other.
  }
  return ReplaceFileContents(FollowedLinks(path), bytes, error);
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
