#include "kernel/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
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
    // A regular file is read in one piece of its size and one byte more.
    const size_t piece = S_ISREG(st.st_mode) ? size_t(st.st_size) + 1 : size_t(65536);
    for (;;) {
        size_t had = out.bytes.size();
        size_t want = std::min(piece, limit + 1 - had);
        out.bytes.resize(had + want);
        ssize_t n = ::read(fd.get(), out.bytes.data() + had, want);
        out.bytes.resize(had + size_t(n > 0 ? n : 0));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            out.error = HostReadError::Unreadable;
            out.bytes.clear();
            return out;
        }
        if (n == 0)
            break;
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

namespace {

// The temporary files of `name` that writers make: "." + name + "." and
// the six characters mkstemp chooses, letters and digits.
bool isTemporaryName(const std::string& entry, const std::string& name) {
    const std::string prefix = "." + name + ".";
    if (entry.size() != prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0)
        return false;
    return std::all_of(entry.begin() + long(prefix.size()), entry.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// Whether the descriptor and the name are the same file.
bool sameFile(int fd, const fs::path& path) {
    struct stat a {};
    struct stat b {};
    return ::fstat(fd, &a) == 0 && ::lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// Removes the temporary files of `name` in `folder` that writers killed in
// the middle of a write left behind. Every writer holds an exclusive lock
// on its temporary file from the moment it exists (see replaceHostFile),
// so one that can be locked here has no live writer. Only regular files of
// this user with exactly that name are touched, never a link, a folder or
// another user's file.
void removeStaleTemporaries(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path path = it->path();
        if (!isTemporaryName(path.filename().string(), name))
            continue;
        Descriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (fd.get() < 0)
            continue;
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
            continue; // a live writer's
        // Still the file that was locked: then nobody writes it.
        if (sameFile(fd.get(), path))
            ::unlink(path.c_str());
    }
}

// A new temporary file for `file`, locked for this writer. A cleaner
// (another process's removeStaleTemporaries) may take the lock in the
// moment between creating and locking, and remove the file: the name then
// no longer leads to it, and another is made.
int makeLockedTemporary(const fs::path& folder, const std::string& name, fs::path* tempPath) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string pattern = (folder / ("." + name + ".XXXXXX")).string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        fs::path path(buffer.data());
        if (::flock(fd, LOCK_EX) == 0 && sameFile(fd, path)) {
            *tempPath = path;
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

} // namespace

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
    const std::string name = file.filename().string();
    removeStaleTemporaries(folder, name);
    fs::path tempPath;
    Descriptor temp(makeLockedTemporary(folder, name, &tempPath));
    if (temp.get() < 0)
        return false;

    // The new file keeps the old one's owner, group and mode: rewritten by
    // root, a user's WIN.INI stays the user's. Changing the owner is
    // permitted to root only (the group, to a member of it); elsewhere the
    // new file is this user's, as it would be anyway. The mode comes after
    // the owner, which would clear set-id bits.
    bool ok = true;
    if (exists) {
        if (::fchown(temp.get(), old.st_uid, old.st_gid) != 0)
            (void)::fchown(temp.get(), uid_t(-1), old.st_gid);
        ok = ::fchmod(temp.get(), old.st_mode & 07777) == 0;
    } else {
        ok = ::fchmod(temp.get(), 0666 & ~currentUmask()) == 0;
    }
    ok = ok && writeAll(temp.get(), bytes) && ::fsync(temp.get()) == 0;
    // The lock goes with the descriptor, after the rename: until then a
    // cleaner leaves the file alone.
    ok = ok && ::rename(tempPath.c_str(), file.c_str()) == 0;
    if (!ok) {
        ::unlink(tempPath.c_str());
        return false;
    }
    // The bytes are on disk (fsync): what closing says no longer matters.
    temp.close();
    // Make the rename itself durable.
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY));
    if (dir.get() >= 0)
        ::fsync(dir.get());
    return true;
}

} // namespace win16::kernel
