#pragma once
// platform::HttpClient: HTTP and HTTPS downloads of whole bodies (text or
// bytes) with libcurl's multi interface.
//
// Rules of use:
//  - get() returns at once. The transfer runs on the client's one network
//    thread (curl multi: many transfers, one thread); its result is posted to
//    the game thread's MainThreadQueue (the one given to the constructor, else
//    services().mainThread as it is when get() is called) and the
//    callback runs, and is destroyed, when the game loop drains that queue. So
//    the game loop never waits on the network, and needs no socket of its own.
//  - Every request ends in exactly one callback, success or failure, unless it
//    is cancelled first (cancel(), cancelAll(), or destroying the client), in
//    which case no callback runs. A cancelled callback is still destroyed on
//    the game thread: it is handed to the queue, never left to the network
//    thread, so whatever it captured goes where it was made. After
//    cancelAll() returns nothing more is posted by this client, so the queue
//    may then be destroyed (undrained tasks go with it).
//  - Only http:// and https:// are fetched, also across redirects (at most
//    Limits::maxRedirects of them). HTTPS peers and host names are verified.
//  - A status of 400 or above, a body larger than Limits::maxBytes, a body
//    shorter than its announced length, and a transfer that takes longer than
//    Limits::timeoutMs are failures, with a message naming the address.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class MainThreadQueue;

struct HttpLimits {
    long timeoutMs = 20000;        // the whole transfer
    long connectTimeoutMs = 10000;
    std::size_t maxBytes = 1u << 20;
    long maxRedirects = 3;
};

struct HttpResponse {
    std::string url;
    long status = 0;             // 0 when no HTTP answer came
    std::vector<std::uint8_t> body;
    std::string error;           // empty on success
    bool tooLarge = false;       // failed because the body is larger than Limits::maxBytes

    bool ok() const { return error.empty(); }
    std::string text() const { return std::string(body.begin(), body.end()); }
};

class HttpClient {
public:
    using Callback = std::function<void(HttpResponse)>;
    using RequestId = std::uint64_t;

    explicit HttpClient(MainThreadQueue* queue = nullptr);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    RequestId get(const std::string& url, const HttpLimits& limits, Callback onDone);
    void cancel(RequestId id);
    void cancelAll();
    // Transfers started and not yet handed back (tests).
    std::size_t pending() const;

    // Whether the address is one this client fetches (http or https, with a host).
    static bool isFetchable(const std::string& url);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace platform
