#pragma once

// The shipped content, loaded once per benchmark program: the first benchmark that asks
// pays for it, outside its timing. A broken content folder stops the program at once.

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "game/app/ContentLoader.hpp"
#include "game/app/GameContent.hpp"

namespace bench_support {

inline std::shared_ptr<const game::GameContent> ShippedContent() {
    static const std::shared_ptr<const game::GameContent> content = [] {
        auto loaded = game::ContentLoader::LoadAll(GEARSTORM_SOURCE_CONTENT_DIR);
        if (!loaded) {
            std::fprintf(stderr, "%s\n", loaded.error().ToString().c_str());
            std::abort();
        }
        return std::make_shared<const game::GameContent>(std::move(loaded).value());
    }();
    return content;
}

}  // namespace bench_support
