#pragma once

// Sprite files: vector art as JSON.
//
// One sprite:
//   {
//     "pixelSize": 0.0078,   optional: local units per pixel at 1080 lines (default: world art,
//                            8.4 / 1080); decides curve smoothness and the soft-edge width
//     "feather": 1,          optional: soft-edge width in pixels, 0 for hard edges (default 1)
//     "shapes": [ ... ]      required, painted in order, later shapes on top
//   }
// A library file holds many:
//   { "sprites": { "riderHead": { "shapes": [...] }, "wheel": { ... } } }
//
// Every shape has "type" and paint: "fill" and/or "outline" + "outlineWidth" (the outline
// is centred on the edge). Colours are "#RRGGBB" or "#RRGGBBAA". Points are [x, y] in local
// units, y up; angles are degrees counter-clockwise.
//   {"type": "polygon", "points": [[0,0], [1,0], [0.5,1]], ...}         3+ points, concave allowed
//   {"type": "circle", "center": [0,0], "radius": 0.1, ...}             center defaults to [0,0]
//   {"type": "ellipse", "center": [0,0], "radii": [0.2,0.1], "rotation": 30, ...}
//   {"type": "capsule", "a": [0,0], "b": [0,0.4], "radius": 0.06, ...}  a limb: round-ended bar
//   {"type": "polyline", "points": [[0,0], [1,0.2]], "width": 0.03,
//    "cap": "round" | "butt", "closed": false, ...}                    "fill" colours the line
//   {"type": "roundedRect", "center": [0,0], "size": [1,0.5], "cornerRadius": 0.1,
//    "rotation": 0, ...}
// Example limb:
//   {"type": "capsule", "a": [0,0], "b": [0,0.4], "radius": 0.06,
//    "fill": "#F2C9A0", "outline": "#2B2B2B", "outlineWidth": 0.02}
//
// Unknown keys, wrong types, non-positive sizes and missing paint are errors naming the
// file, the JSON path ("shapes[2].radius") and the reason; a bad file yields no sprite.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/JsonReader.hpp"
#include "engine/content/Result.hpp"
#include "engine/render/Sprite.hpp"

namespace engine {

class SpriteLoader {
public:
    using NamedSprites = std::vector<std::pair<std::string, Sprite>>;

    // For parse functions of other documents that embed sprites (skins, icons).
    static Sprite Parse(const JsonReader& sprite);
    static NamedSprites ParseLibrary(const JsonReader& root);

    static Result<Sprite> ParseText(std::string_view json, const std::string& fileName);
    static Result<Sprite> LoadFile(const std::filesystem::path& path);
    static Result<NamedSprites> ParseLibraryText(std::string_view json, const std::string& fileName);
    static Result<NamedSprites> LoadLibraryFile(const std::filesystem::path& path);
};

}  // namespace engine
