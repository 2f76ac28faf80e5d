#pragma once

// A program a test starts, never waited on without a deadline: a child that hangs is
// killed when its time is up and the test fails saying so, rather than the whole run
// hanging until CTest gives up on it.
//
// Header-only, so tests of every module can use it without linking the game.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace testing_support {

class ChildProcess {
public:
    struct Exit {
        bool isStarted = false;
        bool isTimedOut = false;
        int code = -1;  // the exit code when it exited
        int signal = 0;

        bool Exited(int expected = 0) const {
            return isStarted && !isTimedOut && signal == 0 && code == expected;
        }
        std::string Describe() const {
            if (!isStarted) return "could not be started";
            if (isTimedOut) return "was still running at its deadline and was killed";
            if (signal != 0) return "was killed by signal " + std::to_string(signal);
            return "exited with code " + std::to_string(code);
        }
    };

    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ChildProcess(ChildProcess&& other) noexcept : pid_(std::exchange(other.pid_, -1)) {}
    ChildProcess& operator=(ChildProcess&& other) noexcept {
        if (this != &other) {
            Kill();
            pid_ = std::exchange(other.pid_, -1);
        }
        return *this;
    }
    // A child still running when its test ends is not left behind.
    ~ChildProcess() { Kill(); }

    // `args[0]` is the program, found on PATH when it has no slash. Each `env` entry
    // ("NAME=value") replaces that name in this process's environment. With `output`
    // the child's standard output goes to that file.
    static ChildProcess Start(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                              const std::string& output = {}) {
        std::vector<std::string> entries;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            bool replaced = false;
            for (const std::string& mine : env) {
                const size_t eq = mine.find('=');
                if (eq != std::string::npos && entry.compare(0, eq + 1, mine, 0, eq + 1) == 0)
                    replaced = true;
            }
            if (!replaced) entries.push_back(entry);
        }
        entries.insert(entries.end(), env.begin(), env.end());
        std::vector<char*> argv, envp;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& e : entries) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!output.empty())
            posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ChildProcess child;
        pid_t pid = -1;
        if (!args.empty() && posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0)
            child.pid_ = pid;
        posix_spawn_file_actions_destroy(&actions);
        return child;
    }
    // Takes charge of a child this test forked itself.
    static ChildProcess Adopt(pid_t pid) {
        ChildProcess child;
        child.pid_ = pid;
        return child;
    }
    // Starts the program and waits for it, `seconds` at most.
    static Exit Run(const std::vector<std::string>& args, double seconds,
                    const std::vector<std::string>& env = {}, const std::string& output = {}) {
        return Start(args, env, output).Wait(seconds);
    }

    bool isStarted() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Waits for the child to end, `seconds` at most; past that it is killed.
    Exit Wait(double seconds) {
        Exit exit;
        if (pid_ <= 0) return exit;
        exit.isStarted = true;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        for (;;) {
            const pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) break;
            if (done < 0) {
                pid_ = -1;
                return exit;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                Kill();
                exit.isTimedOut = true;
                return exit;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        pid_ = -1;
        if (WIFEXITED(status)) exit.code = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) exit.signal = WTERMSIG(status);
        return exit;
    }

    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);  // SIGKILL cannot be caught: this returns at once
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

}  // namespace testing_support
