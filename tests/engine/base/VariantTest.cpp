/*
 * Checks how a Variant converts between kinds and how it copies. Two tables pair a value with the
 * int, and in one the text, it must read as; the last test replaces the source of a copied list
 * and reads the copy.
 */
#include "engine/base/Variant.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace engine;

TEST(Variant, ConvertsBetweenKindsTheCLibraryWay) {
    struct Case {
        Variant value;
        int asInt;
        std::string asString;
    };
    // Text yields its leading number, skipping blanks, and 0 when there is none; 2.75 loses its
    // fraction and reads 2.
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

TEST(Variant, FloatsOutsideIntSaturateAndNanReadsZero) {
    struct Case {
        const char* name;
        Variant value;
        int asInt;
    };
    const double nan = std::nan("");
    // 2147483648.0 is INT_MAX + 1 and has to clamp. -2147483647.5 is still in range and is cut
    // towards zero, to -2147483647, where rounding down would give INT_MIN.
    const Case cases[] = {
        {"float NaN", Variant(float(nan)), 0},
        {"double NaN", Variant(nan), 0},
        {"float far above", Variant(3e10f), INT_MAX},
        {"double just above", Variant(2147483648.0), INT_MAX},
        {"double far below", Variant(-1e300), INT_MIN},
        {"float infinity", Variant(-std::numeric_limits<float>::infinity()), INT_MIN},
        {"double at the top", Variant(2147483647.0), INT_MAX},
        {"double just inside the bottom", Variant(-2147483647.5), -2147483647},
        {"float in range", Variant(-2.75f), -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.asInt(), c.asInt);
    }
}

TEST(Variant, CopiesOfNestedContainersAreIndependent) {
    VariantMap inner{{"k", Variant(1)}};
    Variant original(VariantList{Variant(inner), Variant("x")});
    Variant copy = original;
    ASSERT_EQ(copy.getType(), Variant::Type::VECTOR);
    EXPECT_EQ(copy, original);

    // Replacing the original drops its list, so a copy that shared the nested map would show it
    // here.
    original = Variant(5);
    EXPECT_EQ(copy.asVariantList().at(0).asVariantMap().at("k").asInt(), 1);
    EXPECT_EQ(copy.asVariantList().at(1).asString(), "x");
    // Asking a list for a map gives an empty map, never a fault.
    EXPECT_TRUE(copy.asVariantMap().empty());
}
