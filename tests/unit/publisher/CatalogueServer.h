#pragma once
// The catalogue server of the publisher tests: a real HTTP server on
// 127.0.0.1 in the test process, with fixed answers by path.
#include <httplib.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cataloguetest {

// The catalogue server: fixed answers by path, every request recorded in order.
class Server {
public:
    struct Answer {
        int status = 200;
        std::string body;
        std::size_t announced = 0;  // > body.size(): a body cut short
        int delayMs = 0;            // how long before the answer starts
    };
    // Called on the server's thread with each request's path, before it is answered.
    using OnRequest = std::function<void(const std::string& path)>;

    Server() {
        _server.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            Answer a;
            OnRequest onRequest;
            bool found;
            {
                std::lock_guard lock(_mutex);
                _requests.push_back(req.path);
                auto it = _answers.find(req.path);
                found = it != _answers.end();
                if (found) a = it->second;
                onRequest = _onRequest;
            }
            if (onRequest) onRequest(req.path);
            if (!found) {
                res.status = 404;
                return;
            }
            if (a.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(a.delayMs));
            res.status = a.status;
            if (a.announced > a.body.size()) {
                res.set_content_provider(a.announced, "application/octet-stream",
                                         [body = a.body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                             if (offset < body.size()) sink.write(body.data() + offset, body.size() - offset);
                                             return false;  // and the connection drops
                                         });
                return;
            }
            res.set_content(a.body, "application/octet-stream");
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Server() {
        _server.stop();
        _thread.join();
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(_port) + "/icons/"; }
    void set(const std::string& file, Answer a) {
        std::lock_guard lock(_mutex);
        _answers["/icons/" + file] = std::move(a);
    }
    void set(const std::string& file, const std::string& body) { set(file, Answer{200, body, 0}); }
    void onRequest(OnRequest hook) {
        std::lock_guard lock(_mutex);
        _onRequest = std::move(hook);
    }
    void clear() {
        std::lock_guard lock(_mutex);
        _answers.clear();
    }
    std::vector<std::string> requests() {
        std::lock_guard lock(_mutex);
        return _requests;
    }

private:
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
    std::mutex _mutex;
    std::map<std::string, Answer> _answers;
    std::vector<std::string> _requests;
    OnRequest _onRequest;
};

}  // namespace cataloguetest
