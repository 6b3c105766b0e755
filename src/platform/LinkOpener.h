#pragma once
// Opening an address in the system browser.
//
// Only http:// and https:// addresses are ever opened (the scheme in any case);
// an address with spaces or control characters is refused, and so is
// everything else (file:, javascript:, mailto:, ...). A refusal is a log line
// and a false result, never an exception.
//
// SystemLinkOpener starts `xdg-open URL` with posix_spawnp (no shell: the
// address is one argv entry). Finished children are reaped without blocking
// (waitpid WNOHANG) on every later call and by reapFinished(), which the
// window's loop calls each turn. When the browser cannot be reached (the
// program cannot start, or it ends with a failure: no browser configured)
// the failure handler hears of it with the address, so the game can show it.
//
// RecordingLinkOpener opens nothing: it records every address asked for and
// whether it would have been allowed (scenarios and tests).
#include <string>
#include <sys/types.h>

#include <functional>
#include <vector>

namespace platform {

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // True when the address was handed to the browser (or, recording, would have been).
    virtual bool open(const std::string& url) = 0;

    // Whether the address may be opened; on refusal `why` tells the reason.
    static bool isAllowed(const std::string& url, std::string* why = nullptr);
    static constexpr std::size_t MAX_URL_LENGTH = 8192;
};

class SystemLinkOpener : public LinkOpener {
public:
    // `program` is looked up on PATH; tests start a harmless one instead of xdg-open.
    explicit SystemLinkOpener(std::string program = "xdg-open");
    ~SystemLinkOpener() override;
    bool open(const std::string& url) override;
    // Reaps children that have exited; returns how many are still running.
    std::size_t reapFinished();

    // Called on the caller's thread (open or reapFinished) for an address the
    // browser did not get; `why` says what failed.
    using FailureHandler = std::function<void(const std::string& url, const std::string& why)>;
    void setOnFailure(FailureHandler handler) { _onFailure = std::move(handler); }

private:
    struct Child {
        pid_t pid;
        std::string url;
    };
    void failed(const std::string& url, const std::string& why);

    std::string _program;
    std::vector<Child> _children;
    FailureHandler _onFailure;
};

class RecordingLinkOpener : public LinkOpener {
public:
    struct Record {
        std::string url;
        bool allowed = false;
    };
    bool open(const std::string& url) override;
    const std::vector<Record>& records() const { return _records; }
    void clear() { _records.clear(); }

private:
    std::vector<Record> _records;
};

}  // namespace platform
