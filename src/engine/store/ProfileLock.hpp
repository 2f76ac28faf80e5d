#pragma once

#include <string>

namespace engine {

// Keeps a second copy of the game off a profile that one copy is playing on. Two
// copies writing the same profile each save from what they read at start, so the
// one that writes last quietly takes progress back (stars "21" becoming "01").
//
// The lock is an flock on "<profile>.lock" next to the profile: the kernel drops it
// when the process ends, however it ends, so a crash never leaves a profile locked.
// The lock file itself is left in place (removing it would let a third copy lock a
// new file while the second still holds the old one).
class ProfileLock {
public:
    enum class State { Held, HeldByOther, Unavailable };

    // Tries once, without waiting. `Unavailable` when the lock file cannot be made
    // (a read-only folder): then no copy can write the profile either.
    static ProfileLock Acquire(const std::string& profilePath);

    ProfileLock() = default;
    ProfileLock(ProfileLock&& other) noexcept;
    ProfileLock& operator=(ProfileLock&& other) noexcept;
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;
    ~ProfileLock();

    State state() const { return state_; }
    bool isHeld() const { return state_ == State::Held; }
    // Why the lock is unavailable (the system's reason), empty otherwise.
    const std::string& reason() const { return reason_; }
    const std::string& path() const { return path_; }

    static std::string LockPathFor(const std::string& profilePath);

private:
    void Release();

    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string reason_;
    std::string path_;
};

}  // namespace engine
