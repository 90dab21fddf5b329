#include "cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <streambuf>
#include <utility>
#include <vector>

namespace veldor {

// A stream buffer over a file descriptor that keeps the errno of the first
// write that failed: by the time a stream reports its bad state the errno
// of the failure is long overwritten.
class FdBuffer : public std::streambuf {
 public:
  explicit FdBuffer(int fd) : fd_(fd), data_(1 << 16) {
    setp(data_.data(), data_.data() + data_.size());
  }

  // The errno of the first failed write; 0 when none failed.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override { return Drain() ? 0 : -1; }

 private:
  bool Drain() {
    if (error_ != 0) return false;
    for (const char* p = pbase(); p < pptr();) {
      const ssize_t n = ::write(fd_, p, static_cast<std::size_t>(pptr() - p));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error_ = n < 0 ? errno : EIO;
        return false;
      }
      p += n;
    }
    setp(data_.data(), data_.data() + data_.size());
    return true;
  }

  int fd_;
  int error_ = 0;
  std::vector<char> data_;
};

namespace {

// The permissions open() would give a new file.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The system follows at most this many links in a path.
constexpr int kMaxLinks = 40;

// Follows |path| through symbolic links to what it names, which may not
// exist yet (a link to a new file). Returns 0 and sets |target|, or returns
// ELOOP for a link that leads round in a loop.
int FollowLinks(const std::string& path, std::string* target) {
  std::filesystem::path current = path;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *target = current.string();
      return 0;
    }
    std::error_code error;
    const std::filesystem::path next = std::filesystem::read_symlink(current, error);
    if (error) return error.value();
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return ELOOP;
}

bool HasNoWritePermission(const struct stat& st) { return (st.st_mode & 0222) == 0; }

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)), stream_(nullptr) {}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!taken_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

bool OutputFile::Fail(int error_number, std::string* error) const {
  return Fail(std::strerror(error_number ? error_number : EIO), error);
}

bool OutputFile::Fail(const std::string& reason, std::string* error) const {
  *error = "cannot write '" + path_ + "': " + reason;
  return false;
}

bool OutputFile::Open(std::string* error) {
  std::string target;
  if (const int followed = FollowLinks(path_, &target); followed != 0) {
    return Fail(followed, error);
  }
  struct stat old;
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) return Fail(EISDIR, error);
  if (exists && !S_ISREG(old.st_mode)) {
    fd_ = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) return Fail(errno, error);
  } else {
    if (exists && HasNoWritePermission(old)) return Fail("it is read-only", error);
    target_ = target;
    std::string name = target_ + ".XXXXXX";
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0) return Fail(errno, error);
    temporary_ = name;
    if (::fchmod(fd_, exists ? old.st_mode & 07777 : NewFileMode()) != 0) {
      return Fail(errno, error);
    }
  }
  buffer_ = std::make_unique<FdBuffer>(fd_);
  stream_.rdbuf(buffer_.get());
  return true;
}

bool OutputFile::Commit(std::string* error) { return Finish(error) && Replace(error); }

bool OutputFile::Finish(std::string* error) {
  stream_.flush();
  if (buffer_->error() != 0 || !stream_) return Fail(buffer_->error(), error);
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) return Fail(errno, error);
  return true;
}

bool OutputFile::Replace(std::string* error) {
  if (!temporary_.empty() && std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    return Fail(errno, error);
  }
  taken_ = true;
  return true;
}

std::string OutputFile::Keep() {
  stream_.flush();
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  taken_ = true;
  return temporary_;
}

bool FileIdentity::operator==(const FileIdentity& other) const {
  if (exists != other.exists) return false;
  return exists ? device == other.device && inode == other.inode
                : canonical == other.canonical;
}

FileIdentity IdentityOf(const std::string& path) {
  FileIdentity identity;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    identity.exists = true;
    identity.device = st.st_dev;
    identity.inode = st.st_ino;
    return identity;
  }
  std::string target;
  if (FollowLinks(path, &target) != 0) target = path;
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(target, error);
  identity.canonical = error ? std::filesystem::absolute(target, error).lexically_normal().string()
                             : canonical.string();
  return identity;
}

void OutputSet::AddInput(const std::string& what, const std::string& path) {
  inputs_.push_back({what, path, IdentityOf(path)});
}

std::ostream* OutputSet::Add(const std::string& label, const std::string& path,
                             std::string* error) {
  const std::string named = label + " '" + path + "'";
  const FileIdentity identity = IdentityOf(path);
  for (const Input& input : inputs_) {
    if (input.identity == identity) {
      *error = named + " would overwrite " + input.what + " '" + input.path + "'";
      return nullptr;
    }
  }
  for (const Output& output : outputs_) {
    if (output.identity == identity) {
      *error = named + " would overwrite the " + output.label + " output '" +
               output.file->path() + "'";
      return nullptr;
    }
  }
  auto file = std::make_unique<OutputFile>(path);
  if (!file->Open(error)) return nullptr;
  std::ostream* stream = &file->stream();
  outputs_.push_back({label, identity, std::move(file)});
  return stream;
}

bool OutputSet::CommitAll(std::string* error) {
  for (Output& output : outputs_) {
    if (!output.file->Finish(error)) return false;
  }
  bool replaced = true;
  for (Output& output : outputs_) {
    std::string failure;
    if (!output.file->Replace(&failure) && replaced) {
      *error = failure;
      replaced = false;
    }
  }
  return replaced;
}

std::vector<KeptOutput> OutputSet::KeepAll() {
  std::vector<KeptOutput> kept;
  for (Output& output : outputs_) {
    const std::string temporary = output.file->Keep();
    if (!temporary.empty()) kept.push_back({output.label, output.file->path(), temporary});
  }
  return kept;
}

}  // namespace veldor
