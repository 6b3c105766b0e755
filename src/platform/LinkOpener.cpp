/*
 * Checks web addresses and hands the accepted ones to an external program run as a child process.
 * open() collects finished children, applies isAllowed(), spawns the program and stores the pid
 * with its address in _children. reapFinished() reads the exit status later, and failed() takes a
 * bad outcome to the log and the handler. The recording variant applies the same check but starts
 * nothing.
 */
#include "platform/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/Services.h"

extern char** environ;

namespace platform {

namespace {
bool startsWithNoCase(const std::string& s, const char* prefix) {
    std::size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

bool LinkOpener::isAllowed(const std::string& url, std::string* why) {
    auto refuse = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (url.empty()) return refuse("empty address");
    if (url.size() > MAX_URL_LENGTH) return refuse("address too long");
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return refuse("address contains a space or control character");
    std::size_t schemeEnd;
    if (startsWithNoCase(url, "https://")) schemeEnd = 8;
    else if (startsWithNoCase(url, "http://")) schemeEnd = 7;
    else return refuse("only http and https addresses are opened");
    if (url.size() == schemeEnd || url[schemeEnd] == '/') return refuse("address has no host");
    return true;
}

SystemLinkOpener::SystemLinkOpener(std::string program) : _program(std::move(program)) {}

SystemLinkOpener::~SystemLinkOpener() {
    _onFailure = nullptr;  // what it would show may be gone by now
    // With the handler cleared, a failure found here is only logged.
    reapFinished();
}

void SystemLinkOpener::failed(const std::string& url, const std::string& why) {
    log("link not opened: " + why + ": " + url.substr(0, 200));
    if (_onFailure) _onFailure(url, why);
}

std::size_t SystemLinkOpener::reapFinished() {
    std::vector<Child> failures;
    // A child ended by a signal counts as a failure too, because WIFEXITED is false for it.
    std::erase_if(_children, [this, &failures](const Child& child) {
        int status = 0;
        pid_t r = waitpid(child.pid, &status, WNOHANG);
        // r == 0: still running. r < 0 (ECHILD): someone else reaped it; forget it.
        if (r > 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) failures.push_back(child);
        return r != 0;
    });
    // After the list is settled: a handler may open another link.
    for (const Child& child : failures) failed(child.url, _program + " could not open it");
    return _children.size();
}

bool SystemLinkOpener::open(const std::string& url) {
    reapFinished();
    std::string why;
    if (!isAllowed(url, &why)) {
        log("link refused (" + why + "): " + url.substr(0, 200));
        return false;
    }
    std::string prog = _program;
    std::string arg = url;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // The error number is the return value, not errno, so strerror gets err.
    int err = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ);
    if (err != 0) {
        failed(url, "cannot start " + _program + ": " + std::strerror(err));
        return false;
    }
    _children.push_back({pid, url});
    log("link opened: " + url);
    return true;
}

bool RecordingLinkOpener::open(const std::string& url) {
    std::string why;
    bool ok = isAllowed(url, &why);
    _records.push_back({url, ok});
    log(ok ? "link recorded: " + url : "link refused (" + why + "): " + url.substr(0, 200));
    return ok;
}

}  // namespace platform
