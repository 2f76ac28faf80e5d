#pragma once

#include <unistd.h>

#include <functional>

#include "support/ChildProcess.hpp"

namespace testing_support {

// Runs `body` in a forked child of this test and says how it ended, `seconds` at most.
// The child leaves through _exit, so no test-framework or sanitizer teardown runs twice.
inline ChildProcess::Exit RunForked(const std::function<int()>& body, double seconds = 60.0) {
    const pid_t child = fork();
    if (child == 0) {
        int code = 125;
        try {
            code = body();
        } catch (...) {
        }
        _exit(code);
    }
    if (child < 0) return {};
    return ChildProcess::Adopt(child).Wait(seconds);
}

}  // namespace testing_support
