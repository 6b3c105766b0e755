// A download that is cancelled while on the network never runs its callback,
// and the callback (with whatever it captured) is destroyed on the game
// thread, never on the network thread, however the request was dropped.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "CatalogueServer.h"
#include "platform/HttpClient.h"
#include "platform/MainThread.h"

namespace {

// What a callback captured: it notes the thread it is destroyed on.
struct Witness {
    Witness(std::mutex& m, std::optional<std::thread::id>& on) : mutex(&m), destroyedOn(&on) {}
    std::mutex* mutex;
    std::optional<std::thread::id>* destroyedOn;
    ~Witness() {
        std::lock_guard lock(*mutex);
        *destroyedOn = std::this_thread::get_id();
    }
};

TEST(HttpClientCancel, CancelledCallbackIsDestroyedOnTheGameThread) {
    enum class Drop { CANCEL_ONE, CANCEL_ALL, DESTROY_CLIENT };
    for (Drop drop : {Drop::CANCEL_ONE, Drop::CANCEL_ALL, Drop::DESTROY_CLIENT}) {
        SCOPED_TRACE(static_cast<int>(drop));
        cataloguetest::Server server;
        server.set("slow", {200, "late", 0, 600});
        std::atomic<bool> asked{false};
        server.onRequest([&asked](const std::string&) { asked = true; });

        platform::MainThreadQueue queue;
        auto client = std::make_unique<platform::HttpClient>(&queue);
        std::mutex mutex;
        std::optional<std::thread::id> destroyedOn;
        bool ran = false;
        {
            auto witness = std::make_shared<Witness>(mutex, destroyedOn);
            auto id = client->get(server.base() + "slow", {5000, 1000, 1024, 0},
                                  [witness, &ran](platform::HttpResponse) { ran = true; });
            witness.reset();  // the callback holds the only reference now
            // Cancel while the transfer is on the network thread.
            auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (!asked && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ASSERT_TRUE(asked);
            if (drop == Drop::CANCEL_ONE) client->cancel(id);
            if (drop == Drop::CANCEL_ALL) client->cancelAll();
        }
        if (drop == Drop::DESTROY_CLIENT) client.reset();
        // Time for the network thread to let go of the transfer (it wakes at once).
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        {
            std::lock_guard lock(mutex);
            EXPECT_FALSE(destroyedOn.has_value()) << "destroyed before the game loop drained its queue";
        }
        queue.drain();
        client.reset();
        queue.drain();
        EXPECT_FALSE(ran);
        std::lock_guard lock(mutex);
        ASSERT_TRUE(destroyedOn.has_value());
        EXPECT_EQ(*destroyedOn, std::this_thread::get_id());
    }
}

}  // namespace
