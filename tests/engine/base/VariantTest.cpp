#include "engine/base/Variant.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Variant, ConvertsBetweenKindsTheCLibraryWay) {
    struct Case {
        Variant value;
        int asInt;
        std::string asString;
    };
    const Case cases[] = {
        {Variant(42), 42, "42"},    {Variant(-7), -7, "-7"},     {Variant("12abc"), 12, "12abc"},
        {Variant("abc"), 0, "abc"}, {Variant(" -3"), -3, " -3"}, {Variant(true), 1, "true"},
        {Variant(2.75), 2, "2.75"}, {Variant(), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(Variant, CopiesOfNestedContainersAreIndependent) {
    VariantMap inner{{"k", Variant(1)}};
    Variant original(VariantList{Variant(inner), Variant("x")});
    Variant copy = original;
    ASSERT_EQ(copy.getType(), Variant::Type::VECTOR);
    EXPECT_EQ(copy, original);

    original = Variant(5);
    EXPECT_EQ(copy.asVariantList().at(0).asVariantMap().at("k").asInt(), 1);
    EXPECT_EQ(copy.asVariantList().at(1).asString(), "x");
    // Asking a list for a map gives an empty map, never a fault.
    EXPECT_TRUE(copy.asVariantMap().empty());
}
