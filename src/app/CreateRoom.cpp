/*
 * Builds level objects by looking up a constructor under the level's class name. One table, filled
 * with the game's own levels on first use, serves both the lookups and registerRoom, so a
 * registration lasts for the rest of the process and affects every later byNumber call.
 */
#include "app/CreateRoom.h"

#include <map>

#include "levels/Room1.h"
#include "levels/Room10.h"
#include "levels/Room11.h"
#include "levels/Room2.h"
#include "levels/Room3.h"
#include "levels/Room4.h"
#include "levels/Room5.h"
#include "levels/Room6.h"
#include "levels/Room12.h"
#include "levels/Room13.h"
#include "levels/Room14.h"
#include "levels/Room16.h"
#include "levels/Room15.h"
#include "levels/Room17.h"
#include "levels/Room18.h"
#include "levels/Room7.h"
#include "levels/Room8.h"
#include "levels/Room9.h"
#include "platform/Services.h"

// The game's levels: add each level here, as
//     #include "levels/Room1.h"
// and an entry {"Room1", CreateRoom::constructorFor<Room1>()} in gameLevels().
// (A table rather than self-registering objects in the level files: the linker
// drops unreferenced objects from a static library, and their registrations with them.)

namespace {

// Each key must be exactly what className gives for the number, without leading zeros: level 7 is
// found under "Room7", never "Room07". The map sorts its keys, so the order of the entries has no
// effect.
std::map<std::string, CreateRoom::Constructor> gameLevels() {
    return {
        {"Room1", CreateRoom::constructorFor<Room1>()},
        {"Room10", CreateRoom::constructorFor<Room10>()},
        {"Room11", CreateRoom::constructorFor<Room11>()},
        {"Room2", CreateRoom::constructorFor<Room2>()},
        {"Room3", CreateRoom::constructorFor<Room3>()},
        {"Room4", CreateRoom::constructorFor<Room4>()},
        {"Room5", CreateRoom::constructorFor<Room5>()},
        {"Room6", CreateRoom::constructorFor<Room6>()},
        {"Room12", CreateRoom::constructorFor<Room12>()},
        {"Room13", CreateRoom::constructorFor<Room13>()},
        {"Room14", CreateRoom::constructorFor<Room14>()},
        {"Room16", CreateRoom::constructorFor<Room16>()},
        {"Room15", CreateRoom::constructorFor<Room15>()},
        {"Room17", CreateRoom::constructorFor<Room17>()},
        {"Room18", CreateRoom::constructorFor<Room18>()},
        {"Room7", CreateRoom::constructorFor<Room7>()},
        {"Room8", CreateRoom::constructorFor<Room8>()},
        {"Room9", CreateRoom::constructorFor<Room9>()},
    };
}

// A static inside a function is built on the first call, so registerRoom works even when called
// while other files' globals are being initialised.
std::map<std::string, CreateRoom::Constructor>& registry() {
    static std::map<std::string, CreateRoom::Constructor> table = gameLevels();
    return table;
}

}  // namespace

std::string CreateRoom::className(int number) { return "Room" + std::to_string(number); }

// For 7 this logs "Room7", finds that entry and calls its constructor, so each call builds a new
// room. The name is logged before the lookup, so an unknown number leaves a trace too.
std::shared_ptr<escapes::Room> CreateRoom::byNumber(int number) {
    std::string name = className(number);
    platform::log(name);
    auto it = registry().find(name);
    // An entry with an empty constructor counts as unknown, since calling an empty std::function
    // would throw a less helpful error.
    if (it == registry().end() || !it->second)
        throw UnknownRoomError("CreateRoom: no level class \"" + name + "\" for level number " +
                               std::to_string(number));
    auto room = it->second();
    // A room that names itself keeps its name; others get the registry name.
    if (room && room->className().empty()) room->setClassName(name);
    return room;
}

// Assigning through [] replaces an existing entry, where insert would keep the old one.
void CreateRoom::registerRoom(const std::string& name, Constructor constructor) {
    registry()[name] = std::move(constructor);
}

// Uses find because [] would add an empty entry for each unknown name asked about.
CreateRoom::Constructor CreateRoom::registered(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? Constructor{} : it->second;
}
