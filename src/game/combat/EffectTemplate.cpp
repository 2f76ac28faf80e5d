#include "game/combat/EffectTemplate.hpp"

namespace game {

EffectTemplate EffectTemplate::Read(const engine::JsonReader& entry) {
    entry.ExpectOnlyKeys({"doc", "index", "name", "kind", "particles", "sprite", "flashTime", "lifetime",
                          "rise", "textSize", "outline", "sortingOrder"});
    EffectTemplate t;
    t.index = entry.ReqInRange<int>("index", 0, 1000);
    t.name = entry.Req<std::string>("name");
    entry.Check(!t.name.empty(), "an effect needs a name");
    t.kind = entry.ReqEnum<EffectKind>("kind", kKindNames);
    t.particles = entry.Opt<std::string>("particles", t.particles);
    t.sprite = entry.Opt<std::string>("sprite", t.sprite);
    t.flashTime = entry.OptInRange<float>("flashTime", t.flashTime, 0.02f, 1.0f);
    t.lifetime = entry.OptInRange<float>("lifetime", t.lifetime, 0.1f, 5.0f);
    t.rise = entry.OptInRange<float>("rise", t.rise, 0.0f, 3.0f);
    t.textSize = entry.OptInRange<float>("textSize", t.textSize, 0.1f, 2.0f);
    t.outline = entry.OptInRange<float>("outline", t.outline, 0.0f, 0.3f);
    t.sortingOrder = entry.OptInRange<int>("sortingOrder", t.sortingOrder, -1000, 1000);
    if (t.NeedsParticles()) entry.Check(!t.particles.empty(), "this kind of effect needs \"particles\"");
    if (t.kind == EffectKind::Fire) entry.Check(!t.sprite.empty(), "a fire flash needs a \"sprite\"");
    return t;
}

}  // namespace game
