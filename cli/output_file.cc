#include "cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// |path| with every symbolic link resolved; |path| itself when it cannot
// be resolved.
std::string Resolved(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                   &std::free);
  return real ? std::string(real.get()) : path;
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)), stream_(nullptr) {}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

bool OutputFile::Fail(int error_number, std::string* error) const {
  *error = "cannot write '" + path_ + "': " + std::strerror(error_number ? error_number : EIO);
  return false;
}

bool OutputFile::Open(std::string* error) {
  struct stat old;
  const bool exists = ::stat(path_.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) return Fail(EISDIR, error);
  if (exists && !S_ISREG(old.st_mode)) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) return Fail(errno, error);
  } else {
    target_ = exists ? Resolved(path_) : path_;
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

bool OutputFile::Commit(std::string* error) {
  stream_.flush();
  if (buffer_->error() != 0 || !stream_) return Fail(buffer_->error(), error);
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) return Fail(errno, error);
  if (!temporary_.empty() && std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    return Fail(errno, error);
  }
  committed_ = true;
  return true;
}

}  // namespace veldor
