/*
 * Carries downloads between the game thread and one network thread. get() puts a Request in
 * `waiting`; Impl::run() moves it to `active`, drives it with curl and posts the outcome to the
 * queue chosen in get(). The maps are shared under one mutex, while curl itself works outside it.
 * Cancelling marks the request and takes its callback out at once, but leaves the curl handle for
 * the network thread to remove. That thread starts with the first fetchable request and runs until
 * the destructor sets `stopping` and joins it.
 */
#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "platform/MainThread.h"
#include "platform/Services.h"

namespace platform {

namespace {

// The constructor calls this ahead of its first curl handle; call_once lets several clients be
// built, even at the same moment.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool startsWithNoCase(const std::string& s, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= s.size()) return false;
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool HttpClient::isFetchable(const std::string& url) {
    std::size_t hostStart;
    if (startsWithNoCase(url, "http://"))
        hostStart = 7;
    else if (startsWithNoCase(url, "https://"))
        hostStart = 8;
    else
        return false;
    if (url.size() <= hostStart || url[hostStart] == '/') return false;
    // Spaces and control characters are refused, line breaks included. The cast keeps bytes from
    // 0x80 up from comparing as negative where char is signed.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

// One transfer. Shared by the network thread and the posted result, so that a
// cancel on the game thread also stops a result already on its way.
struct Request {
    HttpClient::RequestId id = 0;
    std::string url;
    HttpLimits limits;
    HttpClient::Callback onDone;
    // Where the result goes: the queue in force when it was asked for.
    MainThreadQueue* queue = nullptr;
    // Created, used and cleaned up on the network thread only; null whenever the request is not in
    // `active`.
    CURL* easy = nullptr;
    std::vector<std::uint8_t> body;
    bool oversized = false;
    // curl writes here while the easy handle lives, so the Request must outlast it; the reference
    // in `active` sees to that.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::atomic<bool> cancelled{false};
};
using RequestRef = std::shared_ptr<Request>;

struct HttpClient::Impl {
    MainThreadQueue* queue = nullptr;
    mutable std::mutex mutex;  // guards everything below, and every post to the queue
    std::map<RequestId, RequestRef> waiting;  // asked for, not yet on the network thread
    std::map<RequestId, RequestRef> active;   // added to the multi handle
    // Every request whose callback has not yet run or been dropped (for cancel).
    std::map<RequestId, std::weak_ptr<Request>> live;
    RequestId nextId = 1;
    bool stopping = false;
    // Between construction and the join, other threads only call curl_multi_wakeup() on it, which
    // libcurl allows from any thread.
    CURLM* multi = nullptr;
    std::thread thread;

    // Runs inside curl_multi_perform(), without the lock. The total is tested before anything is
    // stored: with a limit of 1048576 and 1048000 bytes held, a chunk of 576 just fits, while one
    // of 1000 would make 1049000 and aborts.
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto* r = static_cast<Request*>(user);
        const std::size_t n = size * count;
        if (r->body.size() + n > r->limits.maxBytes) {
            // curl reports the abort as a write error; the flag lets finish() name the size as the
            // cause.
            r->oversized = true;
            return 0;  // aborts the transfer
        }
        r->body.insert(r->body.end(), data, data + n);
        return n;
    }

    void configure(Request& r) {
        CURL* e = curl_easy_init();
        r.easy = e;
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, &r);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &r);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r.errorBuffer);
        // Keeps libcurl from using signals for its timeouts, which do not suit a program with
        // several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // With maxRedirects at 0 a redirect is not followed, and finish() passes its 3xx answer on
        // as a success.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, r.limits.maxRedirects > 0 ? 1L : 0L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, r.limits.maxRedirects);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, r.limits.timeoutMs);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, r.limits.connectTimeoutMs);
        // Stops early when the announced length is over the limit; onBody() counts what really
        // arrives, for answers that announce none.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.limits.maxBytes));
        curl_easy_setopt(e, CURLOPT_USERAGENT, "glimwarden/" GLIM_VERSION);
    }

    // Must run before curl_easy_cleanup(), since the status is read from the handle. Size is
    // tested first because an abort by onBody() also arrives as a curl error. The body is moved
    // out only on success: a 404 gives status 404, an error text and no body.
    HttpResponse finish(Request& r, CURLcode code) {
        HttpResponse out;
        out.url = r.url;
        long status = 0;
        curl_easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &status);
        out.status = status;
        const std::string what = "download of " + r.url + " failed: ";
        if (r.oversized || code == CURLE_FILESIZE_EXCEEDED) {
            out.error = what + "the answer is larger than the limit of " + std::to_string(r.limits.maxBytes) + " bytes";
            out.tooLarge = true;
        } else if (code != CURLE_OK) {
            out.error = what + curl_easy_strerror(code);
            if (r.errorBuffer[0]) out.error += std::string(" (") + r.errorBuffer + ")";
        } else if (status >= 400 || status < 100) {
            out.error = what + "HTTP status " + std::to_string(status);
        } else {
            out.body = std::move(r.body);
        }
        return out;
    }

    // Callbacks of cancelled requests, with the queue each would have used.
    using Dropped = std::vector<std::pair<MainThreadQueue*, Callback>>;

    // Under the lock. The callback is taken out of the request, which the
    // network thread may be the last to hold.
    static void cancelRequest(Request& r, Dropped& out) {
        r.cancelled = true;
        if (r.onDone) out.emplace_back(r.queue, std::move(r.onDone));
        // A moved-from std::function need not be empty, hence the reset; a second cancel then
        // finds nothing to drop.
        r.onDone = nullptr;
    }

    // Outside the lock: each callback is destroyed when the game loop drains its queue.
    static void release(Dropped& callbacks) {
        for (auto& [queue, callback] : callbacks) {
            if (queue) queue->post([dropped = std::move(callback)] {});
        }
        callbacks.clear();  // those without a queue: here, on the calling thread
    }

    // Each pass takes in new requests and removes cancelled ones under the lock, lets curl work
    // without it, then hands out finished transfers. Callers of get() and cancel() thus wait for
    // short bookkeeping, not for the network.
    void run() {
        for (;;) {
            {
                std::lock_guard lock(mutex);
                if (stopping) break;
                for (auto& [id, r] : waiting) {
                    configure(*r);
                    curl_multi_add_handle(multi, r->easy);
                    active[id] = r;
                }
                waiting.clear();
                for (auto it = active.begin(); it != active.end();) {
                    if (it->second->cancelled) {
                        curl_multi_remove_handle(multi, it->second->easy);
                        curl_easy_cleanup(it->second->easy);
                        it->second->easy = nullptr;
                        it = active.erase(it);
                    } else {
                        ++it;
                    }
                }
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Request* raw = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
                // Copied now, because the message is no longer valid once the handle is removed
                // from the multi handle.
                const CURLcode code = msg->data.result;
                std::lock_guard lock(mutex);
                auto it = active.find(raw->id);
                if (it == active.end()) continue;
                RequestRef r = it->second;
                active.erase(it);
                HttpResponse response = finish(*r, code);
                curl_multi_remove_handle(multi, r->easy);
                curl_easy_cleanup(r->easy);
                r->easy = nullptr;
                if (r->cancelled) continue;
                // Posted under the lock: once cancelAll() has returned nothing more arrives.
                r->queue->post([r, response = std::move(response)]() mutable {
                    // The request may have been cancelled after this was posted, so the flag is
                    // read again here. Moving the callback to a local destroys it at the end of
                    // this task, on the game thread, whoever still holds the request.
                    Callback done = std::move(r->onDone);
                    if (!r->cancelled && done) done(std::move(response));
                });
            }
            // Sleeps until a socket has news, a wakeup comes or 100 ms pass. A wakeup sent while
            // no poll is running makes the next one return at once, so a new request is not left
            // waiting.
            curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        // The easy handles have to leave the multi handle before the destructor cleans it up.
        std::lock_guard lock(mutex);
        for (auto& [id, r] : active) {
            curl_multi_remove_handle(multi, r->easy);
            curl_easy_cleanup(r->easy);
            r->easy = nullptr;
        }
        active.clear();
        waiting.clear();
    }
};

HttpClient::HttpClient(MainThreadQueue* queue) : _impl(std::make_unique<Impl>()) {
    globalInit();
    _impl->queue = queue;
    _impl->multi = curl_multi_init();
}

// `stopping` is set first, so the wakeup inside cancelAll() ends the loop, and the multi handle is
// freed only after the join. With requests outstanding their queue must still exist, as their
// callbacks are posted to it.
HttpClient::~HttpClient() {
    {
        std::lock_guard lock(_impl->mutex);
        _impl->stopping = true;
    }
    cancelAll();
    if (_impl->thread.joinable()) _impl->thread.join();
    curl_multi_cleanup(_impl->multi);
}

// Returns an id in every case. A refused address is answered through the queue too, so the
// callback never runs inside this call. Without a queue the request is logged and its callback
// destroyed without running.
HttpClient::RequestId HttpClient::get(const std::string& url, const HttpLimits& limits, Callback onDone) {
    MainThreadQueue* queue = _impl->queue ? _impl->queue : services().mainThread;
    auto r = std::make_shared<Request>();
    r->url = url;
    r->limits = limits;
    r->onDone = std::move(onDone);
    r->queue = queue;
    RequestId id;
    {
        std::lock_guard lock(_impl->mutex);
        id = r->id = _impl->nextId++;
        // Entries expire when the last holder of a request lets go; sweeping them keeps the map
        // from growing with each finished download.
        std::erase_if(_impl->live, [](const auto& entry) { return entry.second.expired(); });
        _impl->live[id] = r;
        if (!queue) {
            log("download of " + url + " dropped: no game-thread queue");
            return id;
        }
        if (!isFetchable(url)) {
            HttpResponse response;
            response.url = url;
            response.error = "download of " + url + " refused: only http and https addresses are fetched";
            queue->post([r, response = std::move(response)]() mutable {
                Callback done = std::move(r->onDone);
                if (!r->cancelled && done) done(std::move(response));
            });
            return id;
        }
        _impl->waiting[id] = r;
        if (!_impl->thread.joinable()) _impl->thread = std::thread([impl = _impl.get()] { impl->run(); });
    }
    curl_multi_wakeup(_impl->multi);
    return id;
}

// An id that is unknown or finished does nothing. A result posted but not yet drained is still
// reached, because its task keeps the request alive. Within the request's own callback this is
// harmless, as the callback has already been moved out.
void HttpClient::cancel(RequestId id) {
    Impl::Dropped dropped;
    {
        std::lock_guard lock(_impl->mutex);
        if (auto it = _impl->live.find(id); it != _impl->live.end()) {
            if (auto r = it->second.lock()) Impl::cancelRequest(*r, dropped);
            _impl->live.erase(it);
        }
        _impl->waiting.erase(id);
    }
    Impl::release(dropped);
    curl_multi_wakeup(_impl->multi);
}

void HttpClient::cancelAll() {
    Impl::Dropped dropped;
    {
        std::lock_guard lock(_impl->mutex);
        for (auto& [id, weak] : _impl->live)
            if (auto r = weak.lock()) Impl::cancelRequest(*r, dropped);
        _impl->live.clear();
        _impl->waiting.clear();
    }
    Impl::release(dropped);
    curl_multi_wakeup(_impl->multi);
}

// Leaves out results that are posted but not drained, and cancelled transfers still waiting for
// the network thread to remove them.
std::size_t HttpClient::pending() const {
    std::lock_guard lock(_impl->mutex);
    std::size_t n = _impl->waiting.size();
    for (auto& [id, r] : _impl->active)
        if (!r->cancelled) ++n;
    return n;
}

}  // namespace platform
