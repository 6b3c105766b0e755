#pragma once
// CreateRoom: builds a level from its number. The level classes "Room1" to
// "Room18" are found in a registry from class name to constructor: the table
// in CreateRoom.cpp lists the game's levels, and registerRoom adds to it (tests
// register rooms of their own).
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "escapes/Room.h"

class UnknownRoomError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class CreateRoom {
public:
    using Constructor = std::function<std::shared_ptr<escapes::Room>()>;

    // Logs the class name ("Room" + number), constructs that level and returns
    // it; throws UnknownRoomError when no such class is registered.
    static std::shared_ptr<escapes::Room> byNumber(int number);
    // The class name of level `number`: "Room" followed by the number in decimal.
    static std::string className(int number);

    // Adds (or replaces) a level class.
    static void registerRoom(const std::string& className, Constructor constructor);
    // The constructor registered for that class, or an empty one.
    static Constructor registered(const std::string& className);

    // A constructor for level class T (default-constructible, derived from Room).
    template <class T>
    static Constructor constructorFor() {
        return [] { return std::static_pointer_cast<escapes::Room>(std::make_shared<T>()); };
    }

private:
    CreateRoom() = delete;
};
