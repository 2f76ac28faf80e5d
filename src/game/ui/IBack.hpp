#pragma once

namespace game {

// Whatever the back key (Escape, a phone's back button, the pad's Back) can close.
class IBack {
public:
    virtual ~IBack() = default;
    virtual void OnBack() = 0;
};

}  // namespace game
