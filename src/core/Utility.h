#pragma once
// Core::Utility: list membership and removal, and calling an optional callback.
//
// Rules of use:
//  - Lists are std::vector. Elements that are pointers (raw, shared_ptr,
//    unique_ptr, or a mix of them) are compared by identity, so a node is
//    found through any pointer to it; other elements are compared with ==.
//  - removeFromArray removes only the first match and keeps the order.
#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace Core {

namespace detail {

template <class T>
struct IsPointerLike : std::is_pointer<T> {};
template <class T>
struct IsPointerLike<std::shared_ptr<T>> : std::true_type {};
template <class T, class D>
struct IsPointerLike<std::unique_ptr<T, D>> : std::true_type {};

template <class T>
constexpr bool IS_POINTER_LIKE_V = IsPointerLike<std::remove_cvref_t<T>>::value;

template <class P>
auto rawPointer(const P& p) {
    if constexpr (std::is_pointer_v<P>) return p;
    else return p.get();
}

template <class A, class B>
bool sameElement(const A& element, const B& value) {
    if constexpr (IS_POINTER_LIKE_V<A> && IS_POINTER_LIKE_V<B>) {
        return rawPointer(element) == rawPointer(value);
    } else if constexpr (IS_POINTER_LIKE_V<A> && std::is_null_pointer_v<B>) {
        return rawPointer(element) == nullptr;
    } else {
        return element == value;
    }
}

}  // namespace detail

class Utility {
public:
    // True if some element of `list` is `value` (identity for pointers).
    template <class T, class A, class V>
    static bool inArray(const std::vector<T, A>& list, const V& value) {
        return std::any_of(list.begin(), list.end(),
                           [&](const T& e) { return detail::sameElement(e, value); });
    }

    // Removes the first element that is `value`, closing the gap; no match, no change.
    template <class T, class A, class V>
    static void removeFromArray(std::vector<T, A>& list, const V& value) {
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const T& e) { return detail::sameElement(e, value); });
        if (it != list.end()) list.erase(it);
    }

    // Calls the callback if there is one; an empty callback is allowed.
    static void executeCallback(const std::function<void()>& callback);
};

}  // namespace Core
