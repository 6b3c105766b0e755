#pragma once
// The platform services of one run. The window build and the scenario runner
// each fill them in at start-up; tests fill in deterministic ones. Static game
// modules (SoundManager, Helper, Main's advert) reach the platform through here.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/MainThread.h"
#include "platform/TimerQueue.h"
#include "runtime/Event.h"

namespace platform {

class AudioBackend;
class AdvertService;
class LinkOpener;

struct Services {
    TimerQueue* timers = nullptr;
    MainThreadQueue* mainThread = nullptr;
    AudioBackend* audio = nullptr;
    LinkOpener* links = nullptr;
    AdvertService* adverts = nullptr;
    std::filesystem::path installDir;  // the game's assets (read only)
    std::filesystem::path storageDir;  // private storage: progress record, downloaded catalogue
    std::function<void(const std::string&)> log;  // debug log, one plain line per call
    // The application's "activate" and "deactivate" notifications (window focus,
    // minimise and restore).
    runtime::EventDispatcher* application = nullptr;
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
};

Services& services();
// Writes one line to the debug log (stderr when no logger is set).
void log(const std::string& line);

}  // namespace platform
