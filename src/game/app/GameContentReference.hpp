#pragma once

#include <string>

namespace game {

// The reference of every content field the field tables describe, as committed in
// docs/content.md. The contentdoc tool writes it; a test checks the committed copy.
class GameContentReference {
public:
    [[nodiscard]] static std::string Markdown();
};

}  // namespace game
