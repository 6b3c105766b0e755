/*
 * Does its work in the destructor, which is implicitly noexcept: an exception from a step would
 * end the program if it got out, so each one is caught and logged.
 */
#include "platform/WorkerShutdown.h"

#include <exception>

#include "platform/ImageDecoder.h"
#include "platform/Services.h"

namespace platform {

WorkerShutdown::~WorkerShutdown() {
    for (auto it = _steps.rbegin(); it != _steps.rend(); ++it) {
        try {
            it->second();
        } catch (const std::exception& e) {
            log("shutdown: " + it->first + " failed: " + e.what());
        } catch (...) {
            log("shutdown: " + it->first + " failed with an exception of unknown type");
        }
    }
    ImageDecoder::shutdown();
}

}  // namespace platform
