#include "game/flow/LevelBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/EdgeCollider2D.hpp"
#include "engine/render/RenderGroup.hpp"
#include "engine/render/SpriteLibrary.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/app/GameContent.hpp"
#include "game/app/GameLayers.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/Goal.hpp"
#include "game/flow/Ground.hpp"

namespace game {

using engine::GameObject;
using engine::Vector2;

namespace {

// Ground points closer than this are merged: the chain collider rejects them.
constexpr float kMinPointGap = 0.01f;

// The goal trigger: a thin upright box across the track.
constexpr float kGoalWidth = 0.6f;
// It reaches a little into the ground under it, so wheels pressed into a dip count...
constexpr float kGoalBelowGround = 1.0f;
// ...and stops just short of the track above, whose riders ride on top of that track.
constexpr float kGoalUnderTrackAbove = 0.2f;
// With no track above (the first round) it still covers any jump over the line.
constexpr float kGoalOpenHeight = 18.0f;
// A rider's bike sits on its track, give or take a wheel pressed into it.
constexpr float kOnTrackTolerance = 0.6f;

std::vector<Vector2> CleanPoints(const std::vector<Vector2>& in) {
    std::vector<Vector2> out;
    for (const Vector2& p : in) {
        if (!out.empty() && (p - out.back()).Magnitude() < kMinPointGap) continue;
        out.push_back(p);
    }
    return out;
}

}  // namespace

GroundMaterial LevelBuilder::ChapterMaterial(const GameContent::Chapter& ch) {
    GroundMaterial m;
    m.fill = ch.groundFill;
    m.top = ch.groundTop;
    m.outline = ch.groundOutline;
    m.detail = ch.groundDetail;
    return m;
}

const GameContent::Chapter& LevelBuilder::ChapterOf(const GameContent& content, int chapter) {
    static const GameContent::Chapter fallback{
        "", {}, {}, {0.45f, 0.32f, 0.2f}, {0.35f, 0.7f, 0.25f}, {0.15f, 0.1f, 0.05f}, {0.35f, 0.25f, 0.15f},
        {}};
    if (content.chapters.empty()) return fallback;
    return content
        .chapters[static_cast<size_t>(std::clamp(chapter, 0, static_cast<int>(content.chapters.size()) - 1))];
}

GameObject* LevelBuilder::SpriteObject(engine::Scene& scene, GameObject* parent, const char* name,
                                       const engine::Sprite* sprite, Vector2 at, int sorting, float scale) {
    GameObject* go = scene.CreateObject(name, parent);
    go->transform().SetLocalPosition({at.x, at.y, 0.0f});
    go->transform().SetLocalScale({scale, scale});
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->sprite = sprite;
    sr->sortingOrder = sorting;
    return go;
}

float LevelBuilder::SurfaceY(const LevelData::Round& round, float x, float fallback) {
    float best = -1e9f;
    for (const LevelData::Ground& g : round.ground) {
        if (g.closed || g.points.size() < 2 || x < g.points.front().x || x > g.points.back().x) continue;
        for (size_t i = 1; i < g.points.size(); ++i) {
            const Vector2 a = g.points[i - 1];
            const Vector2 b = g.points[i];
            if (x < a.x || x > b.x) continue;
            const float y =
                b.x - a.x < 1e-5f ? std::max(a.y, b.y) : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
            best = std::max(best, y);
        }
    }
    return best > -1e8f ? best : fallback;
}

LevelBuilder::Span LevelBuilder::GoalSpan(const LevelData& data, size_t r) {
    const LevelData::Round& round = data.rounds[r];
    const float none = 1e9f;
    const float ground = SurfaceY(round, round.goal);
    Span span{ground, ground};
    // Across the trigger's width: the lowest ground under it, the lowest track above it.
    for (int i = 0; i <= 4; ++i) {
        const float x = round.goal + kGoalWidth * (static_cast<float>(i) / 4.0f - 0.5f);
        const float y = SurfaceY(round, x, ground);
        span.bottom = std::min(span.bottom, y);
        span.top = std::max(span.top, y);
    }
    span.bottom -= kGoalBelowGround;
    span.top += kGoalOpenHeight;
    if (r > 0) {
        const LevelData::Round& above = data.rounds[r - 1];
        for (int i = 0; i <= 4; ++i) {
            const float x = round.goal + kGoalWidth * (static_cast<float>(i) / 4.0f - 0.5f);
            const float y = SurfaceY(above, x, none);
            if (y < none) span.top = std::min(span.top, kRoundSpacing + y - kGoalUnderTrackAbove);
        }
    }
    return span;
}

int LevelBuilder::RoundUnder(const LevelData& data, Vector2 at) {
    const float none = -1e9f;
    int best = -1;
    float bestY = none;
    for (size_t r = 0; r < data.rounds.size(); ++r) {
        const float y = SurfaceY(data.rounds[r], at.x, none);
        if (y <= none) continue;
        const float world = y - kRoundSpacing * static_cast<float>(r);
        if (world <= at.y + kOnTrackTolerance && world > bestY) {
            best = static_cast<int>(r);
            bestY = world;
        }
    }
    return best;
}

ArenaLevelMap* LevelBuilder::Build(engine::Scene& scene, engine::Transform* parent, const LevelData& data,
                                   int chapter, const GameContent& content, engine::SpriteLibrary& runtimeArt,
                                   const LevelObjectRegistry& objects) {
    auto scope = scene.Build();
    GameObject* mapObject = scene.CreateObject(data.name, parent);
    auto* map = mapObject->AddComponent<ArenaLevelMap>();
    static_cast<LevelTuning&>(*map) = data.tuning;

    const GameContent::Chapter& ch = ChapterOf(content, chapter);
    const engine::SpriteLibrary& art = *content.art;

    for (size_t r = 0; r < data.rounds.size(); ++r) {
        const LevelData::Round& round = data.rounds[r];
        GameObject* roundObject = scene.CreateObject("Round " + std::to_string(r + 1), mapObject);
        // Other riders keep racing on rounds that are not in view; the arena hides them.
        roundObject->AddComponent<engine::RenderGroup>();
        for (size_t i = 0; i < round.ground.size(); ++i) {
            const LevelData::Ground& g = round.ground[i];
            GameObject* ground = scene.CreateObject("Ground", roundObject);
            ground->tag = "Ground";
            ground->layer = GameLayers::Ground;
            auto* edge = ground->AddComponent<engine::EdgeCollider2D>();
            edge->points = CleanPoints(g.points);
            edge->isLoop = g.closed;
            edge->friction = 0.8f;
            // Its look is made from the collider when the round first shows.
            auto* look = ground->AddComponent<Ground>();
            look->material = ChapterMaterial(ch);
            look->moveMaterial = look->material;
            look->bottom = g.bottom;
            look->seed = static_cast<uint32_t>(r * 131 + i * 977 + 7);
        }

        GameObject* goal = scene.CreateObject("Goal", roundObject);
        goal->transform().SetLocalPosition({round.goal, 0.0f, 0.0f});
        goal->layer = GameLayers::Trigger;
        goal->AddComponent<Goal>();
        auto* line = goal->AddComponent<engine::BoxCollider2D>();
        line->isTrigger = true;
        // Only as tall as this round's own riders can be: a taller box would also
        // catch riders of the rounds above and below passing the same x.
        const Span span = GoalSpan(data, r);
        line->size = {kGoalWidth, span.top - span.bottom};
        line->offset = {0.0f, (span.top + span.bottom) / 2.0f};
        const float goalY = SurfaceY(round, round.goal);
        SpriteObject(scene, goal, "Gate", art.Find("finish_gate"), {0.0f, goalY}, -2);

        GameObject* marks = scene.CreateObject("Trigger", roundObject);
        for (float x : round.triggers) {
            GameObject* mark = scene.CreateObject("Mark", marks);
            mark->transform().SetLocalPosition({x, 0.0f, 0.0f});
            SpriteObject(scene, mark, "Flag", art.Find("round_flag"), {0.0f, SurfaceY(round, x)}, -3);
        }
        SpriteObject(scene, roundObject, "StartLine", art.Find("start_line"), {-5.0f, SurfaceY(round, -5.0f)},
                     21);

        const LevelObjectRegistry::Site site{scene, roundObject, round, content, art, chapter};
        for (const LevelData::Object& o : round.objects) objects.Build(site, o);
    }
    // A level waits switched off until the catalogue selects it.
    mapObject->SetActive(false);
    return map;
}

}  // namespace game
