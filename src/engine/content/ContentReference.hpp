#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/content/FieldSchema.hpp"

namespace engine {

// Writes the reference of content fields, in Markdown, from the field tables: a
// section per file, then every record reached from it (each record once, with every
// path it is read at) as a table of key, type, default, range, unit and meaning.
// The game lists its files; the output is committed and a test keeps it current.
class ContentReference {
public:
    struct Document {
        std::string file;     // "content/tuning.json", or a pattern: "content/levels/*.json"
        std::string summary;  // what the file is for; may be empty for a second part of one file
        std::string path;     // JSON path of the object the table reads; "" for the whole file
        const FieldSchema* table = nullptr;
    };

    [[nodiscard]] static std::string Markdown(std::string_view title, std::string_view intro,
                                              std::span<const Document> documents);
    // The link target of a table's section.
    [[nodiscard]] static std::string Anchor(std::string_view name);
};

}  // namespace engine
