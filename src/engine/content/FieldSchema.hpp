#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/JsonReader.hpp"

namespace engine {

// What a field table (FieldTable.hpp) says about the keys of one kind of content
// object, without the record type: the keys it accepts, and for every key its type,
// default, range, unit and meaning. The unknown-key check reads the keys from here
// and the generated content reference (ContentReference) reads everything else.
class FieldSchema {
public:
    // How a key's value holds records of another table; the reference follows it to
    // print that table too and to name the path where it is read.
    enum class Nesting {
        None,
        Object,  // "key": {...}
        List,    // "key": [{...}, ...]
        Map,     // "key": {"any name": {...}, ...}
        Group,   // "key": {...} whose fields belong to this same record
    };

    struct Row {
        std::string key;
        std::string type;         // "number", "integer", "one of \"exp\", \"linear\""...
        std::string defaultText;  // what an absent key leaves; "required" when it cannot be absent
        std::string range;        // "1 to 3600", "at least 0"; empty for any value of the type
        std::string unit;         // "s", "Hz", "units/s"; empty for plain counts and names
        std::string description;  // one line, for the people who edit the files
        bool isRequired = false;
        const FieldSchema* nested = nullptr;
        Nesting nesting = Nesting::None;
    };

    FieldSchema(const FieldSchema&) = delete;
    FieldSchema& operator=(const FieldSchema&) = delete;

    // The record's name as the reference shows it ("LevelTuning").
    [[nodiscard]] const std::string& Name() const { return name_; }
    // What one such object is, in a sentence or two.
    [[nodiscard]] const std::string& Summary() const { return summary_; }
    [[nodiscard]] std::span<const Row> Rows() const { return rows_; }
    // Rules that tie fields together ("totalFirstBot cannot exceed totalBot").
    [[nodiscard]] std::span<const std::string> RuleTexts() const { return ruleTexts_; }
    [[nodiscard]] JsonReader::Names Keys() const { return keys_; }
    [[nodiscard]] const Row* Find(std::string_view key) const;

    // Fails on the first member of `object` that is not one of the keys, suggesting
    // the nearest key when it looks like a typo.
    void ExpectOnlyKeys(const JsonReader& object) const { object.ExpectOnlyKeys(Keys()); }

protected:
    FieldSchema(std::string name, std::string summary, std::vector<Row> rows,
                std::vector<std::string> ruleTexts);
    ~FieldSchema() = default;

private:
    std::string name_;
    std::string summary_;
    std::vector<Row> rows_;
    std::vector<std::string> ruleTexts_;
    std::vector<std::string_view> keys_;  // views of rows_' keys, which never move after construction
};

}  // namespace engine
