/*
 * Matches a pair of items by identity, in either order.
 */
#include "escapes/CombinationRecord.h"

namespace escapes {

bool CombinationRecord::areCombination(const runtime::DisplayNode* a, const runtime::DisplayNode* b) const {
    // Without the null tests, a null argument would match an unset item.
    if (!a || !b || a == b) return false;
    const runtime::DisplayNode* x = itemA.get();
    const runtime::DisplayNode* y = itemB.get();
    return (a == x && b == y) || (a == y && b == x);
}

}  // namespace escapes
