/*
 * Checks the list helpers inArray and removeFromArray, and executeCallback. The list tests go from
 * an empty list to plain values, shared nodes and raw pointers, to pin down what counts as the
 * same element: equal value for strings, same object for pointers.
 */
#include "core/Utility.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/Clip.h"
#include "runtime/DisplayNode.h"

using Core::Utility;

TEST(CoreUtility, EmptyListHoldsNothingAndStaysEmpty) {
    std::vector<int> ints;
    EXPECT_FALSE(Utility::inArray(ints, 0));
    // Removing from an empty list must do nothing rather than fail.
    Utility::removeFromArray(ints, 0);
    EXPECT_TRUE(ints.empty());

    std::vector<std::shared_ptr<runtime::DisplayNode>> nodes;
    auto node = std::make_shared<runtime::DisplayNode>();
    EXPECT_FALSE(Utility::inArray(nodes, node));
    Utility::removeFromArray(nodes, node);
    EXPECT_TRUE(nodes.empty());
}

TEST(CoreUtility, ValuesCompareByEquality) {
    std::vector<std::string> names{"key", "coin", "key", "rope"};
    EXPECT_TRUE(Utility::inArray(names, "coin"));
    EXPECT_TRUE(Utility::inArray(names, std::string("rope")));
    EXPECT_FALSE(Utility::inArray(names, "Key"));

    // A value held twice: only the first goes, the order of the rest is kept.
    Utility::removeFromArray(names, "key");
    EXPECT_EQ(names, (std::vector<std::string>{"coin", "key", "rope"}));
    // Removing a value the list does not hold leaves it as it was.
    Utility::removeFromArray(names, "lamp");
    EXPECT_EQ(names, (std::vector<std::string>{"coin", "key", "rope"}));
}

TEST(CoreUtility, NodesCompareByIdentity) {
    auto a = std::make_shared<runtime::DisplayNode>();
    auto b = std::make_shared<runtime::DisplayNode>();
    auto clip = std::make_shared<runtime::Clip>();
    a->setName("same");
    b->setName("same");  // equal in every field but not the same node
    // The same node is held twice, with another between, so that the removal below shows which of
    // the two goes.
    std::vector<std::shared_ptr<runtime::DisplayNode>> list{a, clip, a};

    EXPECT_TRUE(Utility::inArray(list, a));
    EXPECT_FALSE(Utility::inArray(list, b));
    // Found through another kind of pointer to the same object.
    EXPECT_TRUE(Utility::inArray(list, clip.get()));
    EXPECT_TRUE(Utility::inArray(list, std::shared_ptr<runtime::Clip>(clip)));
    EXPECT_FALSE(Utility::inArray(list, nullptr));

    Utility::removeFromArray(list, b);
    EXPECT_EQ(list.size(), 3u);
    // Drops the first a only: {a, clip, a} becomes {clip, a}.
    Utility::removeFromArray(list, a.get());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], clip);
    EXPECT_EQ(list[1], a);
}

TEST(CoreUtility, RawPointerListsUseIdentity) {
    // Equal values at different addresses: comparing what the pointers point to would wrongly find
    // y.
    int x = 1, y = 1;
    std::vector<int*> list{&x};
    EXPECT_TRUE(Utility::inArray(list, &x));
    EXPECT_FALSE(Utility::inArray(list, &y));
}

TEST(CoreUtility, ExecuteCallbackCallsOnlyWhatIsGiven) {
    int calls = 0;
    Utility::executeCallback([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    Utility::executeCallback(nullptr);
    // An empty brace list counts as no callback, just like nullptr, so the count stays at 1.
    Utility::executeCallback({});
    EXPECT_EQ(calls, 1);
}
