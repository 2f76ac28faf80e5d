/*
 * Takes an exclusive, non-blocking flock on a file beside the profile and reports the outcome as a
 * state. The open descriptor is the lock: Acquire stores it only on success, moves pass it on, and
 * Release closes it.
 */
#include "engine/store/ProfileLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

namespace engine {

std::string ProfileLock::LockPathFor(const std::string& profilePath) {
    // Two copies reaching one profile through different links must meet at one lock.
    std::error_code error;
    // The weak form accepts a profile that does not exist yet. If resolving fails, the path is
    // used as given.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(profilePath, error);
    return (error ? std::filesystem::path(profilePath) : resolved).string() + ".lock";
}

ProfileLock ProfileLock::Acquire(const std::string& profilePath) {
    ProfileLock lock;
    lock.path_ = LockPathFor(profilePath);
    // Read access is enough for flock, and it works on a lock file left read-only.
    const int fd = open(lock.path_.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // O_NOFOLLOW makes a symbolic link at the lock path fail here, and O_CLOEXEC stops programs
    // started later from keeping the lock alive.
    if (fd < 0) {
        lock.reason_ = std::error_code(errno, std::generic_category()).message();
        return lock;
    }
    int code = 0;
    do {
        code = flock(fd, LOCK_EX | LOCK_NB);
    } while (code != 0 && errno == EINTR);
    if (code != 0) {
        // Saved first because close may overwrite errno.
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) {
            lock.state_ = State::HeldByOther;
        } else {
            lock.reason_ = std::error_code(error, std::generic_category()).message();
        }
        return lock;
    }
    lock.fd_ = fd;
    lock.state_ = State::Held;
    return lock;
}

// The source is left with -1, so its destructor cannot close the descriptor that moved here.
ProfileLock::ProfileLock(ProfileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      state_(std::exchange(other.state_, State::Unavailable)),
      reason_(std::move(other.reason_)),
      path_(std::move(other.path_)) {}

ProfileLock& ProfileLock::operator=(ProfileLock&& other) noexcept {
    if (this != &other) {
        // Drops the lock already held here before fd_ is overwritten.
        Release();
        fd_ = std::exchange(other.fd_, -1);
        state_ = std::exchange(other.state_, State::Unavailable);
        reason_ = std::move(other.reason_);
        path_ = std::move(other.path_);
    }
    return *this;
}

ProfileLock::~ProfileLock() { Release(); }

void ProfileLock::Release() {
    if (fd_ >= 0) {
        close(fd_);  // closing the last descriptor drops the flock
        fd_ = -1;
    }
}

}  // namespace engine
