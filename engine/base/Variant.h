#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Variant;
using VariantList = std::vector<Variant>;
// Ordered byte-wise by key, which the saved map encoding relies on.
using VariantMap = std::map<std::string, Variant>;

// The platform's tagged value: view-event parameters and stored values. Conversions between kinds
// follow the C library (texts read as numbers with atoi/atof rules, numbers written in decimal).
class Variant {
public:
    enum class Type { NONE, INTEGER, FLOAT, DOUBLE, BOOLEAN, STRING, VECTOR, MAP };

    Variant() = default;
    Variant(int value);
    Variant(float value);
    Variant(double value);
    Variant(bool value);
    Variant(std::string value);
    Variant(const char* value);
    Variant(VariantList value);
    Variant(VariantMap value);
    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(Variant other) noexcept;
    ~Variant();

    Type getType() const { return type; }
    bool isNull() const { return type == Type::NONE; }

    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;
    // Lists and maps of another kind read as empty.
    const VariantList& asVariantList() const;
    const VariantMap& asVariantMap() const;

    bool operator==(const Variant& other) const;

private:
    Type type = Type::NONE;
    int intValue = 0;
    float floatValue = 0;
    double doubleValue = 0;
    bool boolValue = false;
    std::string stringValue;
    // Behind pointers because the containers hold Variant itself.
    std::unique_ptr<VariantList> listValue;
    std::unique_ptr<VariantMap> mapValue;
};

} // namespace engine
