// A child process for process tests: its stdin ours to write, its stdout and stderr read back
// line by line, stopped or killed by the test.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

// A child process with its stdin ours to write and its stdout and stderr read line by line.
struct Child {
    using Clock = std::chrono::steady_clock;
    pid_t pid = -1;
    int in = -1, out = -1;
    std::string pending;
    std::vector<std::string> lines;
    size_t seen = 0;  // WaitFor looks only at lines after the last one it returned

    bool Start(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return false;
        pid = fork();
        if (pid == 0) {
            dup2(toChild[0], 0);
            dup2(fromChild[1], 1);
            dup2(fromChild[1], 2);
            for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
            for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        in = toChild[1];
        out = fromChild[0];
        fcntl(out, F_SETFL, O_NONBLOCK);
        return pid > 0;
    }
    void Drain(int ms) {
        pollfd p{out, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return;
        char buf[4096];
        ssize_t n;
        while ((n = read(out, buf, sizeof buf)) > 0) {
            pending.append(buf, size_t(n));
            for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
                lines.push_back(pending.substr(0, nl));
                pending.erase(0, nl + 1);
            }
        }
    }
    void Say(const std::string& line) {
        std::string l = line + "\n";
        ASSERT_EQ(write(in, l.data(), l.size()), ssize_t(l.size()));
    }
    // The next line (after the last one found) containing `part`; "" if none came in time.
    std::string WaitFor(const std::string& part, double seconds) {
        const auto until = Clock::now() + std::chrono::milliseconds(int64_t(seconds * 1000));
        for (;;) {
            for (size_t i = seen; i < lines.size(); ++i)
                if (lines[i].find(part) != std::string::npos) {
                    seen = i + 1;
                    return lines[i];
                }
            if (Clock::now() >= until) return {};
            Drain(20);
        }
    }
    bool Said(const std::string& part) {
        Drain(0);
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::string All() const {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }
    void Kill(int sig) {
        if (pid <= 0) return;
        kill(pid, sig);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    // Waits for the child to end by itself; killed (and -1) if it has not within `seconds`.
    int Wait(int seconds) {
        if (pid <= 0) return -1;
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < until) {
            Drain(20);
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                Drain(0);
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
        }
        Kill(SIGKILL);
        return -1;
    }
    int Stop(int seconds) {
        if (pid <= 0) return -1;
        kill(pid, SIGTERM);
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < until) {
            Drain(20);
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
        }
        Kill(SIGKILL);
        return -1;
    }
    ~Child() {
        Kill(SIGKILL);
        if (in >= 0) close(in);
        if (out >= 0) close(out);
    }
};

// Whether `program` is on the PATH.
inline bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t at = 0; at <= dirs.size();) {
        size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        if (access((dirs.substr(at, end - at) + "/" + program).c_str(), X_OK) == 0) return true;
        at = end + 1;
    }
    return false;
}

}  // namespace testsupport
