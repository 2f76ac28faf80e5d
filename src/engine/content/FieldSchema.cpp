#include "engine/content/FieldSchema.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace engine {

FieldSchema::FieldSchema(std::string name, std::string summary, std::vector<Row> rows,
                         std::vector<std::string> ruleTexts)
    : name_(std::move(name)),
      summary_(std::move(summary)),
      rows_(std::move(rows)),
      ruleTexts_(std::move(ruleTexts)) {
    keys_.reserve(rows_.size());
    for (const Row& row : rows_) {
        // Two rows for one key would read it twice and document it twice: a slip in
        // the table, caught the first time the table is built.
        if (std::find(keys_.begin(), keys_.end(), row.key) != keys_.end()) {
            std::fprintf(stderr, "field table %s lists the key \"%s\" twice\n", name_.c_str(),
                         row.key.c_str());
            std::abort();
        }
        keys_.emplace_back(row.key);
    }
}

const FieldSchema::Row* FieldSchema::Find(std::string_view key) const {
    const auto found =
        std::find_if(rows_.begin(), rows_.end(), [&](const Row& row) { return row.key == key; });
    return found == rows_.end() ? nullptr : &*found;
}

}  // namespace engine
