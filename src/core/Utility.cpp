/*
 * Spares callers the empty check: calling an empty std::function throws std::bad_function_call.
 */
#include "core/Utility.h"

namespace Core {

void Utility::executeCallback(const std::function<void()>& callback) {
    if (callback) callback();
}

}  // namespace Core
