#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// One value of the standard message codec: null, bool, 64-bit signed integer,
// string (bytes meant as UTF-8) or list of values. Plain value semantics.
class CodecValue {
public:
    using List = std::vector<CodecValue>;

    CodecValue() = default;
    CodecValue(std::nullptr_t) {}
    CodecValue(bool value) : _value(value) {}
    CodecValue(int value) : _value(static_cast<std::int64_t>(value)) {}
    CodecValue(long value) : _value(static_cast<std::int64_t>(value)) {}
    CodecValue(long long value) : _value(static_cast<std::int64_t>(value)) {}
    CodecValue(std::string value) : _value(std::move(value)) {}
    CodecValue(const char* value) : _value(std::string(value)) {}
    CodecValue(List value) : _value(std::move(value)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(_value); }
    bool isBool() const { return std::holds_alternative<bool>(_value); }
    bool isInt() const { return std::holds_alternative<std::int64_t>(_value); }
    bool isString() const { return std::holds_alternative<std::string>(_value); }
    bool isList() const { return std::holds_alternative<List>(_value); }

    // Accessors of the held alternative; std::bad_variant_access on any other.
    bool asBool() const { return std::get<bool>(_value); }
    std::int64_t asInt() const { return std::get<std::int64_t>(_value); }
    const std::string& asString() const { return std::get<std::string>(_value); }
    const List& asList() const { return std::get<List>(_value); }

    // The held alternative, or nullptr.
    const bool* ifBool() const { return std::get_if<bool>(&_value); }
    const std::int64_t* ifInt() const { return std::get_if<std::int64_t>(&_value); }
    const std::string* ifString() const { return std::get_if<std::string>(&_value); }
    const List* ifList() const { return std::get_if<List>(&_value); }
    // The same for changing the value in place (moving a large string out).
    std::string* ifString() { return std::get_if<std::string>(&_value); }
    List* ifList() { return std::get_if<List>(&_value); }

    // A short description for diagnostics: "null", "bool", "int", "string", "list".
    const char* typeName() const;

    friend bool operator==(const CodecValue&, const CodecValue&) = default;

private:
    std::variant<std::monostate, bool, std::int64_t, std::string, List> _value;
};

}  // namespace engine
