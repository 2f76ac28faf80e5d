/*
 * Joins the non-empty parts in the order file, JSON path, reason, putting ": " only between two
 * parts.
 */
#include "engine/content/ContentError.hpp"

namespace engine {

std::string ContentError::ToString() const {
    std::string text;
    for (const std::string* part : {&file, &jsonPath, &reason}) {
        if (part->empty()) {
            continue;
        }
        if (!text.empty()) {
            text += ": ";
        }
        text += *part;
    }
    return text;
}

}  // namespace engine
