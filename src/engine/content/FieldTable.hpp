#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/content/FieldSchema.hpp"
#include "engine/content/JsonReader.hpp"
#include "engine/core/Color.hpp"
#include "engine/core/Vector2.hpp"

namespace engine {

// Numbers a table row can hold.
template <typename T>
concept FieldNumber = std::same_as<T, int> || std::same_as<T, float> || std::same_as<T, double> ||
    std::same_as<T, std::int64_t> || std::same_as<T, std::uint32_t>;

// Allowed values of a number, both ends included; an end left out is open.
template <FieldNumber T>
struct FieldBounds {
    T min = std::numeric_limits<T>::lowest();
    T max = std::numeric_limits<T>::max();
};

// Allowed element count of a list.
struct FieldSize {
    std::size_t min = 0;
    std::size_t max = std::numeric_limits<std::size_t>::max();
};

namespace field_text {
std::string Quote(std::string_view text);
std::string Choices(JsonReader::Names names);
std::string Colour(const Color& color);

template <FieldNumber T>
std::string Number(T value) {
    // Shortest text that reads back as the same value, so 0.1f prints as 0.1.
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

template <FieldNumber T>
std::string Range(const FieldBounds<T>& bounds) {
    // An unsigned field still refuses negative numbers, so its whole range is worth saying.
    const bool isOpenBelow = !std::is_unsigned_v<T> && bounds.min == std::numeric_limits<T>::lowest();
    const bool isOpenAbove = !std::is_unsigned_v<T> && bounds.max == std::numeric_limits<T>::max();
    if (isOpenBelow && isOpenAbove) return "";
    if (isOpenBelow) return "at most " + Number(bounds.max);
    if (isOpenAbove) return "at least " + Number(bounds.min);
    return Number(bounds.min) + " to " + Number(bounds.max);
}

// What a reader is told when a number is out of range: the same words as JsonReader
// uses for a closed range, and the reference's for an open one (nobody types 3.4e38).
template <FieldNumber T>
std::string Expected(const FieldBounds<T>& bounds) {
    const std::string range = Range(bounds);
    if (range.empty()) return "a number";
    if (range.find(" to ") == std::string::npos) return "a value of " + range;
    return "a value between " + Number(bounds.min) + " and " + Number(bounds.max);
}

// A default as it would be written in the file; empty for values JSON cannot show.
template <typename T>
std::string Value(const T& value) {
    if constexpr (std::same_as<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (FieldNumber<T>) {
        return Number(value);
    } else if constexpr (std::same_as<T, std::string>) {
        return Quote(value);
    } else if constexpr (std::same_as<T, Vector2>) {
        return "[" + Number(value.x) + ", " + Number(value.y) + "]";
    } else if constexpr (std::same_as<T, Color>) {
        return Quote(Colour(value));
    } else {
        return "";
    }
}
}  // namespace field_text

// The one place a kind of content record is declared for reading: a row per JSON key
// naming the member it fills, its default, allowed range, unit and meaning. The same
// table reads an object into the record, rejects unknown keys (suggesting the nearest
// one), gives a default-constructed record its defaults and feeds the generated
// reference of content fields, so a new tuning value is one row here and a member in
// the record.
//
//   struct LevelTuning {
//       int timeRequire{};
//       LevelTuning() { Fields().SetDefaults(*this); }
//       static const FieldTable<LevelTuning>& Fields();
//   };
//
//   const FieldTable<LevelTuning>& LevelTuning::Fields() {
//       using F = FieldTable<LevelTuning>;
//       static const F table("LevelTuning", "The race rules of one level.", {
//           F::Number("timeRequire", &LevelTuning::timeRequire, 120, {1, 3600}, "s", "Target time"),
//       });
//       return table;
//   }
//
// Reading goes through JsonReader, so every failure names the file, the JSON path and
// the reason. A table is built once (a function-local static) and must not build a
// record of its own type while it is being built.
template <typename R>
class FieldTable final : public FieldSchema {
public:
    class Field {
    public:
        // The file must give this key. The default still serves records built in code.
        [[nodiscard]] Field Required() && {
            row.isRequired = true;
            row.defaultText = "required";
            return std::move(*this);
        }

    private:
        friend class FieldTable;
        Row row;
        std::function<void(R&)> setDefault;               // empty when the key fills no member
        std::function<void(const JsonReader&, R&)> read;  // given the object holding the key
    };

    // A condition over several fields, checked after they are read; `text` is also the
    // reason a file that breaks it is rejected with.
    struct Rule {
        std::string text;
        std::function<bool(const R&)> holds;
    };

    FieldTable(std::string name, std::string summary, std::vector<Field> fields, std::vector<Rule> rules = {})
        : FieldSchema(std::move(name), std::move(summary), RowsOf(fields), TextsOf(rules)),
          fields_(std::move(fields)),
          rules_(std::move(rules)) {}

    void SetDefaults(R& record) const {
        for (const Field& field : fields_) {
            if (field.setDefault) field.setDefault(record);
        }
    }

    // Checks the keys, reads every key the object has over `record` (keys it leaves
    // out keep what the record holds, which lets one record extend another), then
    // checks the rules.
    void ReadOver(const JsonReader& object, R& record) const {
        ExpectOnlyKeys(object);
        for (const Field& field : fields_) {
            if (object.Has(field.row.key)) {
                if (field.read) field.read(object, record);
            } else if (field.row.isRequired) {
                object.FailAt(field.row.key, "missing required field");
            }
        }
        for (const Rule& rule : rules_) object.Check(rule.holds(record), rule.text);
    }

    [[nodiscard]] R Read(const JsonReader& object) const {
        R record;
        SetDefaults(record);
        ReadOver(object, record);
        return record;
    }

    // --- rows -----------------------------------------------------------------------------

    template <FieldNumber T>
    static Field Number(std::string key, T R::*member, std::type_identity_t<T> fallback,
                        std::type_identity_t<FieldBounds<T>> bounds, std::string unit,
                        std::string description) {
        // Integers wider than 32 bits without a sign are read as 64-bit ones and bounded.
        using Wire = std::conditional_t<std::same_as<T, std::uint32_t>, std::int64_t, T>;
        Field f = Make(key, std::is_floating_point_v<T> ? "number" : "integer", field_text::Value(fallback),
                       std::move(unit), std::move(description), member, fallback);
        f.row.range = field_text::Range(bounds);
        const std::string expected = field_text::Expected(bounds);
        f.read = [key, member, bounds, expected](const JsonReader& object, R& record) {
            const JsonReader value = object.Child(key);
            const auto number = value.Get<Wire>();
            if (number < static_cast<Wire>(bounds.min) || number > static_cast<Wire>(bounds.max)) {
                value.Fail("expected " + expected + ", found " + field_text::Number(number));
            }
            record.*member = static_cast<T>(number);
        };
        return f;
    }

    static Field Flag(std::string key, bool R::*member, bool fallback, std::string description) {
        Field f =
            Make(key, "boolean", field_text::Value(fallback), "", std::move(description), member, fallback);
        f.read = [key, member](const JsonReader& object, R& record) {
            record.*member = object.Child(key).Get<bool>();
        };
        return f;
    }

    static Field Text(std::string key, std::string R::*member, std::string fallback,
                      std::string description) {
        Field f =
            Make(key, "string", field_text::Value(fallback), "", std::move(description), member, fallback);
        f.read = [key, member](const JsonReader& object, R& record) {
            record.*member = object.Child(key).Get<std::string>();
        };
        return f;
    }

    // One of `names`, stored as its index cast to E (an enum whose values follow the
    // list, an int, or a bool for a list of two). `names` must outlive the table.
    template <typename E>
    static Field Choice(std::string key, E R::*member, std::type_identity_t<E> fallback,
                        JsonReader::Names names, std::string description) {
        Field f = Make(key, "one of " + field_text::Choices(names),
                       field_text::Quote(names[static_cast<std::size_t>(fallback)]), "",
                       std::move(description), member, fallback);
        f.read = [key, member, names](const JsonReader& object, R& record) {
            record.*member = static_cast<E>(object.Child(key).GetEnumIndex(names));
        };
        return f;
    }

    // [x, y].
    static Field Point(std::string key, Vector2 R::*member, Vector2 fallback, std::string unit,
                       std::string description) {
        Field f = Make(key, "[x, y]", field_text::Value(fallback), std::move(unit), std::move(description),
                       member, fallback);
        f.read = [key, member](const JsonReader& object, R& record) {
            record.*member = object.Child(key).GetVec2<Vector2>();
        };
        return f;
    }

    // "#RRGGBB" or "#RRGGBBAA".
    static Field Colour(std::string key, Color R::*member, Color fallback, std::string description) {
        Field f = Make(key, "colour \"#RRGGBB\" or \"#RRGGBBAA\"", field_text::Value(fallback), "",
                       std::move(description), member, fallback);
        f.read = [key, member](const JsonReader& object, R& record) {
            const JsonReader value = object.Child(key);
            if (!Color::FromHex(value.Get<std::string>().c_str(), record.*member)) {
                value.Fail("expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\"");
            }
        };
        return f;
    }

    // A nested object read by `table`, fresh from that table's defaults. Records of one
    // type may so have a table per key, each with defaults of its own (the weapon kinds:
    // one record, a table per kind). With `shorthand`, a value that is not an object is
    // read by `readShorthand` instead ("lowpass": 800 for {"from": 800}); `shorthandType`
    // says what it may be.
    template <typename M>
    static Field Object(std::string key, M R::*member, const FieldTable<M>& table, std::string description,
                        const std::string& shorthandType = "",
                        std::type_identity_t<std::function<M(const JsonReader&)>> readShorthand = {}) {
        std::string type = "object";
        if (!shorthandType.empty()) type += ", or " + shorthandType;
        Field f = Make(key, std::move(type), "its fields' defaults", "", std::move(description), member, M());
        f.row.nested = &table;
        f.row.nesting = Nesting::Object;
        f.setDefault = [member, &table](R& record) {
            M value;
            table.SetDefaults(value);
            record.*member = std::move(value);
        };
        f.read = [key, member, &table, readShorthand](const JsonReader& object, R& record) {
            const JsonReader value = object.Child(key);
            record.*member = readShorthand && !value.IsObject() ? readShorthand(value) : table.Read(value);
        };
        return f;
    }

    // An array of objects of one record, each read by `readElement` when given (for
    // rules the element's table cannot know alone) or else by `table`.
    template <typename M>
    static Field List(std::string key, std::vector<M> R::*member, const FieldTable<M>& table, FieldSize size,
                      std::string description,
                      std::type_identity_t<std::function<M(const JsonReader&)>> readElement = {}) {
        Field f = Make(key, "array of objects", "[]", "", std::move(description), member, std::vector<M>());
        f.row.range = SizeText(size);
        f.row.nested = &table;
        f.row.nesting = Nesting::List;
        f.read = [key, member, &table, size, readElement](const JsonReader& object, R& record) {
            const std::vector<JsonReader> elements = object.ReqArray(key, size.min, size.max).Elements();
            std::vector<M> values;
            values.reserve(elements.size());
            for (const JsonReader& element : elements) {
                values.push_back(readElement ? readElement(element) : table.Read(element));
            }
            record.*member = std::move(values);
        };
        return f;
    }

    // A nested object whose keys fill members of this same record ("vibrato": {"rate",
    // "depth"} on a voice), read by a table of its own.
    static Field Group(std::string key, const FieldTable<R>& table, std::string description) {
        Field f;
        f.row = Row{key,   "object", "its fields' defaults", "", "", std::move(description),
                    false, &table,   Nesting::Group};
        f.setDefault = [&table](R& record) { table.SetDefaults(record); };
        f.read = [key, &table](const JsonReader& object, R& record) {
            table.ReadOver(object.Child(key), record);
        };
        return f;
    }

    // A value with its own reader (a note name or a frequency, a sprite); `type` says
    // what the file may hold.
    template <typename T>
    static Field Custom(std::string key, T R::*member, std::type_identity_t<T> fallback, std::string type,
                        std::string unit, std::string description,
                        std::type_identity_t<std::function<T(const JsonReader&)>> read) {
        Field f = Make(key, std::move(type), field_text::Value(fallback), std::move(unit),
                       std::move(description), member, fallback);
        f.read = [key, member, read = std::move(read)](const JsonReader& object, R& record) {
            record.*member = read(object.Child(key));
        };
        return f;
    }

    // A key the reader handles in code of its own (it depends on other keys, or on
    // what was read before). The table still accepts and documents it; `nested` points
    // the reference at the table of what it holds.
    static Field Handled(std::string key, std::string type, std::string defaultText, std::string description,
                         const FieldSchema* nested = nullptr, Nesting nesting = Nesting::None) {
        Field f;
        f.row = Row{std::move(key),
                    std::move(type),
                    std::move(defaultText),
                    "",
                    "",
                    std::move(description),
                    false,
                    nested,
                    nested != nullptr && nesting == Nesting::None ? Nesting::Object : nesting};
        return f;
    }

    // Free text for the people who edit the file ("doc"); accepted anywhere, never read.
    static Field Notes(std::string key) {
        return Handled(std::move(key), "string", "none",
                       "Notes for the people who edit the file; never read");
    }

private:
    template <typename T, typename Member>
    static Field Make(const std::string& key, std::string type, std::string defaultText, std::string unit,
                      std::string description, Member R::*member, T fallback) {
        Field f;
        f.row =
            Row{key, std::move(type), std::move(defaultText), "", std::move(unit), std::move(description)};
        f.setDefault = [member, fallback = std::move(fallback)](R& record) { record.*member = fallback; };
        return f;
    }

    static std::string SizeText(const FieldSize& size) {
        const bool isOpenAbove = size.max == std::numeric_limits<std::size_t>::max();
        if (size.min == 0 && isOpenAbove) return "";
        if (isOpenAbove)
            return "at least " + std::to_string(size.min) + (size.min == 1 ? " element" : " elements");
        return std::to_string(size.min) + " to " + std::to_string(size.max) + " elements";
    }

    static std::vector<Row> RowsOf(const std::vector<Field>& fields) {
        std::vector<Row> rows;
        rows.reserve(fields.size());
        for (const Field& field : fields) rows.push_back(field.row);
        return rows;
    }

    static std::vector<std::string> TextsOf(const std::vector<Rule>& rules) {
        std::vector<std::string> texts;
        texts.reserve(rules.size());
        for (const Rule& rule : rules) texts.push_back(rule.text);
        return texts;
    }

    std::vector<Field> fields_;
    std::vector<Rule> rules_;
};

}  // namespace engine
