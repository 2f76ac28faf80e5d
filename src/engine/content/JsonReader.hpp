#pragma once

#include "engine/content/ContentError.hpp"

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// Field types a reader can read directly.
template <typename T>
concept JsonScalar = std::same_as<T, bool> || std::same_as<T, int> || std::same_as<T, std::int64_t> ||
    std::same_as<T, float> || std::same_as<T, double> || std::same_as<T, std::string>;

template <typename T>
concept JsonNumber = JsonScalar<T> && !std::same_as<T, bool> && !std::same_as<T, std::string>;

// A cursor into a parsed content document that knows which file it came from
// and where in it it stands. Parse functions read fields through it and never
// check for failure themselves: any problem (missing field, wrong type, value
// out of range, a typo'd key) aborts the whole load and is reported as
// "file: rounds[2].goal: reason" by the entry points in JsonLoad.hpp.
//
// Readers only exist inside JsonReader::Run (which those entry points use), so
// a failure can never escape to a caller as an exception.
//
// Numbers: Get<int> accepts 3 and 3.0 but not 3.5 or values beyond 32 bits;
// Get<float> accepts any number that fits a float. Null is never taken as
// "absent": an optional field that is present must have the right type.
class JsonReader {
public:
    using Names = std::span<const std::string_view>;
    using Float2 = std::array<float, 2>;

    // Runs `body` on a reader at the root of `root`. Returns the first failure
    // raised while reading, or any exception thrown by `body`, as an error
    // naming `file`; nullopt when `body` finished.
    static std::optional<ContentError> Run(const nlohmann::json& root, std::string file,
                                           const std::function<void(const JsonReader&)>& body);

    // Path spelling shared by every content error: "rounds[2].goal", with
    // keys that are not plain names quoted ("names[\"big jump\"]").
    static std::string KeyPath(const std::string& base, std::string_view key);
    static std::string IndexPath(const std::string& base, std::size_t index);

    // --- where this reader stands -------------------------------------------
    [[nodiscard]] const std::string& File() const;
    // "" at the root. Put together when asked (errors only, as a rule): reading a file
    // builds no path strings.
    [[nodiscard]] std::string Path() const;
    [[nodiscard]] const nlohmann::json& Raw() const { return *node; }

    // --- questions that never fail ------------------------------------------
    [[nodiscard]] bool IsObject() const;
    [[nodiscard]] bool IsArray() const;
    [[nodiscard]] bool IsString() const;
    [[nodiscard]] bool IsNumber() const;
    [[nodiscard]] bool IsBool() const;
    [[nodiscard]] bool IsNull() const;
    [[nodiscard]] bool Has(std::string_view key) const;  // false when this is not an object

    // --- navigation -----------------------------------------------------------
    // Required member of this object, of any JSON type.
    [[nodiscard]] JsonReader Child(std::string_view key) const;
    // Member of this object if present (this must still be an object).
    [[nodiscard]] std::optional<JsonReader> OptChild(std::string_view key) const;
    [[nodiscard]] JsonReader ReqObject(std::string_view key) const;
    [[nodiscard]] JsonReader ReqArray(std::string_view key, std::size_t minSize = 0,
                                      std::size_t maxSize = std::numeric_limits<std::size_t>::max()) const;
    // Element of this array; failing at "path[i]" when out of range.
    [[nodiscard]] JsonReader Index(std::size_t i) const;
    // Element count of this array or member count of this object.
    [[nodiscard]] std::size_t Size() const;
    // Elements of this array, in order.
    [[nodiscard]] std::vector<JsonReader> Elements() const;
    // Member names of this object (nlohmann keeps them sorted, not in file order).
    [[nodiscard]] std::vector<std::string> Keys() const;

    // --- this node's value ------------------------------------------------------
    template <JsonScalar T>
    [[nodiscard]] T Get() const;
    template <JsonNumber T>
    [[nodiscard]] T GetInRange(std::type_identity_t<T> min, std::type_identity_t<T> max) const;
    // Index of this string in `names`.
    [[nodiscard]] int GetEnumIndex(Names names) const;
    // [x, y], built as V{x, y}.
    template <typename V = Float2>
    [[nodiscard]] V GetVec2() const {
        const Float2 xy = GetFloat2();
        return V{xy[0], xy[1]};
    }

    // --- fields of this object ----------------------------------------------------
    template <JsonScalar T>
    [[nodiscard]] T Req(std::string_view key) const {
        return Child(key).Get<T>();
    }
    template <JsonScalar T>
    [[nodiscard]] T Opt(std::string_view key, std::type_identity_t<T> fallback) const {
        const std::optional<JsonReader> field = OptChild(key);
        return field ? field->Get<T>() : fallback;
    }
    template <JsonNumber T>
    [[nodiscard]] T ReqInRange(std::string_view key, std::type_identity_t<T> min,
                               std::type_identity_t<T> max) const {
        return Child(key).GetInRange<T>(min, max);
    }
    template <JsonNumber T>
    [[nodiscard]] T OptInRange(std::string_view key, std::type_identity_t<T> fallback,
                               std::type_identity_t<T> min, std::type_identity_t<T> max) const {
        const std::optional<JsonReader> field = OptChild(key);
        return field ? field->GetInRange<T>(min, max) : fallback;
    }

    // A string from a fixed list, returned as its index (cast to E, so an enum
    // class whose values follow the list can be read directly).
    template <typename E = int>
    [[nodiscard]] E ReqEnum(std::string_view key, Names names) const {
        return static_cast<E>(Child(key).GetEnumIndex(names));
    }
    template <typename E = int>
    [[nodiscard]] E ReqEnum(std::string_view key, std::initializer_list<std::string_view> names) const {
        return ReqEnum<E>(key, Names(names.begin(), names.size()));
    }
    template <typename E = int>
    [[nodiscard]] E OptEnum(std::string_view key, Names names, E fallback) const {
        const std::optional<JsonReader> field = OptChild(key);
        return field ? static_cast<E>(field->GetEnumIndex(names)) : fallback;
    }
    template <typename E = int>
    [[nodiscard]] E OptEnum(std::string_view key, std::initializer_list<std::string_view> names,
                            E fallback) const {
        return OptEnum<E>(key, Names(names.begin(), names.size()), fallback);
    }

    template <typename V = Float2>
    [[nodiscard]] V ReqVec2(std::string_view key) const {
        return Child(key).GetVec2<V>();
    }
    template <typename V = Float2>
    [[nodiscard]] V OptVec2(std::string_view key, const V& fallback) const {
        const std::optional<JsonReader> field = OptChild(key);
        return field ? field->GetVec2<V>() : fallback;
    }

    // Arrays of scalars ([1, 2, 3]) and of points ([[0, 0], [4, 1]]).
    template <JsonScalar T>
    [[nodiscard]] std::vector<T> ReqList(std::string_view key, std::size_t minSize = 0) const {
        const std::vector<JsonReader> elements = ReqArray(key, minSize).Elements();
        std::vector<T> values;
        values.reserve(elements.size());
        std::transform(elements.begin(), elements.end(), std::back_inserter(values),
                       [](const JsonReader& element) { return element.Get<T>(); });
        return values;
    }
    template <typename V = Float2>
    [[nodiscard]] std::vector<V> ReqVec2List(std::string_view key, std::size_t minSize = 0) const {
        const std::vector<JsonReader> elements = ReqArray(key, minSize).Elements();
        std::vector<V> points;
        points.reserve(elements.size());
        std::transform(elements.begin(), elements.end(), std::back_inserter(points),
                       [](const JsonReader& element) { return element.GetVec2<V>(); });
        return points;
    }

    // --- validation -------------------------------------------------------------------
    // Fails on the first member of this object not in `allowed`, at that
    // member's path, suggesting the closest allowed name when it looks like a typo.
    void ExpectOnlyKeys(Names allowed) const;
    void ExpectOnlyKeys(std::initializer_list<std::string_view> allowed) const {
        ExpectOnlyKeys(Names(allowed.begin(), allowed.size()));
    }
    // For rules the typed reads cannot express ("finish must lie after start").
    void Check(bool condition, std::string_view reason) const {
        if (!condition) {
            Fail(reason);
        }
    }
    [[noreturn]] void Fail(std::string_view reason) const;
    // Fails at "path.key", whether or not the member exists.
    [[noreturn]] void FailAt(std::string_view key, std::string_view reason) const;

private:
    struct Trail;
    // Where a reader sits in its parent: a member's key (the document's own string) or an
    // element's index.
    struct Step {
        const std::string* key = nullptr;
        std::size_t index = 0;
    };
    static constexpr std::int32_t kUnlinked = -1;

    JsonReader(const nlohmann::json& node, Trail* trail, std::int32_t parent, Step step);
    // This reader's entry in the trail, made the first time it has a child.
    std::int32_t Link() const;

    [[nodiscard]] Float2 GetFloat2() const;
    void ExpectObject() const;
    void ExpectArray() const;

    const nlohmann::json* node;
    Trail* trail;         // the file and the readers that had children, for paths
    std::int32_t parent;  // kUnlinked only for the root
    Step step;
    mutable std::int32_t self = kUnlinked;
};

// Defined in JsonReader.cpp for exactly the JsonScalar and JsonNumber types.
template <>
bool JsonReader::Get<bool>() const;
template <>
int JsonReader::Get<int>() const;
template <>
std::int64_t JsonReader::Get<std::int64_t>() const;
template <>
float JsonReader::Get<float>() const;
template <>
double JsonReader::Get<double>() const;
template <>
std::string JsonReader::Get<std::string>() const;

extern template int JsonReader::GetInRange<int>(int, int) const;
extern template std::int64_t JsonReader::GetInRange<std::int64_t>(std::int64_t, std::int64_t) const;
extern template float JsonReader::GetInRange<float>(float, float) const;
extern template double JsonReader::GetInRange<double>(double, double) const;

}  // namespace engine
