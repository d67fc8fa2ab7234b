/*
 * Implements a value that holds one of several types and converts between them on reading. The
 * type tag says which field counts; lists and maps live on the heap behind owning pointers, and
 * the tag and those pointers have to agree. Readers do not fail: a value that cannot be converted
 * reads as 0, false, an empty string or an empty container. Numeric readers lean on one another,
 * with asFloat going through asDouble, and asDouble and asBool falling back to asInt.
 */
#include "engine/base/Variant.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

// Shared results for asVariantList and asVariantMap, which return references and so need an object
// that outlives the call.
const VariantList emptyList;
const VariantMap emptyMap;

// A float outside int has no defined conversion: it saturates at the nearest end, and NaN reads 0.
int toSaturatedInt(double value) {
    if (std::isnan(value))
        return 0;
    if (value <= double(INT_MIN))
        return INT_MIN;
    if (value >= double(INT_MAX))
        return INT_MAX;
    // In range here, so the cast is defined; it cuts toward zero, 2.9 to 2 and -2.9 to -2.
    return int(value);
}

std::string formatNumber(double value) {
    char buffer[64];
    // Gives six significant digits: 0.1f prints as 0.1 rather than its longer exact value, but
    // 1234567 becomes 1.23457e+06.
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

} // namespace

Variant::Variant(int value) : type(Type::INTEGER), intValue(value) {}
Variant::Variant(float value) : type(Type::FLOAT), floatValue(value) {}
Variant::Variant(double value) : type(Type::DOUBLE), doubleValue(value) {}
Variant::Variant(bool value) : type(Type::BOOLEAN), boolValue(value) {}
Variant::Variant(std::string value) : type(Type::STRING), stringValue(std::move(value)) {}
// Without this overload a string literal would convert to bool. Null becomes an empty string,
// still of type STRING.
Variant::Variant(const char* value) : Variant(std::string(value ? value : "")) {}
Variant::Variant(VariantList value)
    : type(Type::VECTOR), listValue(std::make_unique<VariantList>(std::move(value))) {}
Variant::Variant(VariantMap value)
    : type(Type::MAP), mapValue(std::make_unique<VariantMap>(std::move(value))) {}

// Copies deeply: the new value gets its own list or map, nested values included, so changing one
// does not show in the other.
Variant::Variant(const Variant& other)
    : type(other.type), intValue(other.intValue), floatValue(other.floatValue),
      doubleValue(other.doubleValue), boolValue(other.boolValue), stringValue(other.stringValue) {
    if (other.listValue)
        listValue = std::make_unique<VariantList>(*other.listValue);
    if (other.mapValue)
        mapValue = std::make_unique<VariantMap>(*other.mapValue);
}

Variant::Variant(Variant&& other) noexcept
    : type(other.type), intValue(other.intValue), floatValue(other.floatValue),
      doubleValue(other.doubleValue), boolValue(other.boolValue), stringValue(std::move(other.stringValue)),
      listValue(std::move(other.listValue)), mapValue(std::move(other.mapValue)) {
    // The list and map pointers have just been emptied, so a tag left at VECTOR or MAP would make
    // operator== dereference null.
    other.type = Type::NONE;
}

// The argument is taken by value, so the copy or move is complete before this object changes. That
// lets a variant be assigned from an element of its own list.
Variant& Variant::operator=(Variant other) noexcept {
    type = other.type;
    intValue = other.intValue;
    floatValue = other.floatValue;
    doubleValue = other.doubleValue;
    boolValue = other.boolValue;
    stringValue = std::move(other.stringValue);
    listValue = std::move(other.listValue);
    mapValue = std::move(other.mapValue);
    return *this;
}

Variant::~Variant() = default;

int Variant::asInt() const {
    switch (type) {
    case Type::INTEGER:
        return intValue;
    case Type::FLOAT:
        return toSaturatedInt(floatValue);
    case Type::DOUBLE:
        return toSaturatedInt(doubleValue);
    case Type::BOOLEAN:
        return boolValue ? 1 : 0;
    case Type::STRING:
        // Reads the leading number and ignores the rest: "12px" gives 12, "abc" gives 0.
        return std::atoi(stringValue.c_str());
    default:
        return 0;
    }
}

float Variant::asFloat() const {
    // Integers beyond 24 bits may be rounded: 16777217 reads as 16777216.
    return float(asDouble());
}

double Variant::asDouble() const {
    switch (type) {
    case Type::FLOAT:
        return floatValue;
    case Type::DOUBLE:
        return doubleValue;
    case Type::STRING:
        return std::atof(stringValue.c_str());
    default:
        // Integers and booleans convert exactly through asInt; lists, maps and the empty type give
        // 0.
        return asInt();
    }
}

bool Variant::asBool() const {
    switch (type) {
    case Type::STRING:
        // The comparison is literal, so "0.0" and "False" count as true.
        return !stringValue.empty() && stringValue != "0" && stringValue != "false";
    case Type::FLOAT:
    case Type::DOUBLE:
        // Not taken through asInt, which would cut 0.5 to 0 and read it as false.
        return asDouble() != 0;
    default:
        // Lists and maps read as false here even when they have entries, because asInt gives 0 for
        // them.
        return asInt() != 0;
    }
}

std::string Variant::asString() const {
    switch (type) {
    case Type::STRING:
        return stringValue;
    case Type::INTEGER:
        // Kept apart from the floating types so that large integers keep their digits.
        return std::to_string(intValue);
    case Type::FLOAT:
    case Type::DOUBLE:
        return formatNumber(asDouble());
    case Type::BOOLEAN:
        return boolValue ? "true" : "false";
    default:
        return "";
    }
}

// Another type is not converted but reads as an empty list. The reference points into this
// variant, so it must not be kept past a change to it.
const VariantList& Variant::asVariantList() const {
    return listValue ? *listValue : emptyList;
}

const VariantMap& Variant::asVariantMap() const {
    return mapValue ? *mapValue : emptyMap;
}

// Types must match before values are compared, so integer 1 and double 1.0 are unequal. Lists and
// maps are compared by content, down through nested values.
bool Variant::operator==(const Variant& other) const {
    if (type != other.type)
        return false;
    switch (type) {
    case Type::NONE:
        return true;
    case Type::INTEGER:
        return intValue == other.intValue;
    case Type::FLOAT:
        return floatValue == other.floatValue;
    case Type::DOUBLE:
        return doubleValue == other.doubleValue;
    case Type::BOOLEAN:
        return boolValue == other.boolValue;
    case Type::STRING:
        return stringValue == other.stringValue;
    case Type::VECTOR:
        // The pointer is set whenever the type is VECTOR, which the constructors and the move keep
        // true.
        return *listValue == *other.listValue;
    case Type::MAP:
        return *mapValue == *other.mapValue;
    }
    return false;
}

} // namespace engine
