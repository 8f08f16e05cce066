#include "kernel/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace win16::kernel {

namespace fs = std::filesystem;

namespace {

// Closes a file descriptor when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

// The process's file-creation mask, for a new file's permissions (the
// stand-in runs on one thread, so reading it by setting it is safe).
mode_t currentUmask() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

HostFileBytes readBoundedHostFile(const fs::path& file, size_t limit) {
    HostFileBytes out;
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        out.error = errno == ENOENT || errno == ENOTDIR ? HostReadError::Missing
                    : errno == EISDIR                   ? HostReadError::Folder
                                                        : HostReadError::Unreadable;
        return out;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        out.error = HostReadError::Unreadable;
        return out;
    }
    if (S_ISDIR(st.st_mode)) {
        out.error = HostReadError::Folder;
        return out;
    }
    if (S_ISREG(st.st_mode) && size_t(st.st_size) > limit) {
        out.error = HostReadError::TooLarge;
        return out;
    }
    // Read to the end, or to one byte past the bound: what a size cannot
    // tell (a pipe, a device, a file that grows meanwhile) is bounded here.
    char chunk[65536];
    for (;;) {
        size_t want = std::min(sizeof chunk, limit + 1 - out.bytes.size());
        ssize_t n = ::read(fd.get(), chunk, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            out.error = HostReadError::Unreadable;
            out.bytes.clear();
            return out;
        }
        if (n == 0)
            break;
        out.bytes.append(chunk, size_t(n));
        if (out.bytes.size() > limit) {
            out.error = HostReadError::TooLarge;
            out.bytes.clear();
            return out;
        }
    }
    return out;
}

std::optional<std::string> readHostFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return std::nullopt;
    HostFileBytes read = readBoundedHostFile(file, maxProfileBytes);
    if (read.error != HostReadError::None)
        return std::nullopt;
    return std::move(read.bytes);
}

bool replaceHostFile(const fs::path& file, std::string_view bytes) {
    // A file that may not be written is not replaced either, although the
    // folder would allow the rename: one its owner keeps read-only (the
    // DOS read-only attribute, which stops every writer, root included)
    // or one this user may not write.
    struct stat old {};
    bool exists = ::stat(file.c_str(), &old) == 0;
    if (exists && ((old.st_mode & S_IWUSR) == 0 || ::access(file.c_str(), W_OK) != 0))
        return false;

    fs::path folder = file.parent_path();
    if (folder.empty())
        folder = ".";
    std::string pattern = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    Descriptor temp(::mkstemp(name.data()));
    if (temp.get() < 0)
        return false;
    fs::path tempPath(name.data());

    bool ok = true;
    if (exists)
        ok = ::fchmod(temp.get(), old.st_mode & 07777) == 0;
    else
        ok = ::fchmod(temp.get(), 0666 & ~currentUmask()) == 0;
    ok = ok && writeAll(temp.get(), bytes) && ::fsync(temp.get()) == 0;
    ok = temp.close() && ok;
    ok = ok && ::rename(tempPath.c_str(), file.c_str()) == 0;
    if (!ok) {
        ::unlink(tempPath.c_str());
        return false;
    }
    // Make the rename itself durable.
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY));
    if (dir.get() >= 0)
        ::fsync(dir.get());
    return true;
}

} // namespace win16::kernel
