/*
 * Keeps the one shared Services object and sends log lines to its logger or stderr.
 */
#include "platform/Services.h"

#include <cstdio>

namespace platform {

Services& services() {
    static Services s;
    return s;
}

void log(const std::string& line) {
    auto& s = services();
    if (s.log) s.log(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace platform
