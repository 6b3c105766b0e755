#pragma once
// publisher::GameIconManager: the catalogue of the maker's other games (one
// shared instance).
//
// Placeholder until the catalogue arrives: sync() only writes a log line.
#include "runtime/Event.h"

namespace publisher {

class GameIconManager : public runtime::EventDispatcher {
public:
    static GameIconManager& shared();
    // Starts a background synchronisation of the catalogue.
    void sync();
};

}  // namespace publisher
