#include "game/app/GameWorld.hpp"

#include <optional>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/SoundBank.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderGroup.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/UISystem.hpp"
#include "game/app/AnalyticsManager.hpp"
#include "game/app/DebugKeys.hpp"
#include "game/app/EffectPresets.hpp"
#include "game/app/GameLayers.hpp"
#include "game/app/MasterControl.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/combat/BulletManager.hpp"
#include "game/combat/EffectBuilder.hpp"
#include "game/combat/EffectManager.hpp"
#include "game/combat/HazardLog.hpp"
#include "game/combat/ProjectileBuilder.hpp"
#include "game/combat/WeaponBuilder.hpp"
#include "game/combat/WeaponManager.hpp"
#include "game/flow/ArenaLevelMap.hpp"
#include "game/flow/BackGroundManager.hpp"
#include "game/flow/Controller.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelBuilder.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/flow/ParallaxLayer.hpp"
#include "game/flow/SkyBackdrop.hpp"
#include "game/profile/BoosterManager.hpp"
#include "game/profile/CoinManager.hpp"
#include "game/profile/CoinPanel.hpp"
#include "game/profile/EquipmentData.hpp"
#include "game/riders/AIManager.hpp"
#include "game/riders/Autopilot.hpp"
#include "game/riders/CameraFlow.hpp"
#include "game/riders/PlayerController.hpp"
#include "game/riders/PlayerInput.hpp"
#include "game/riders/RiderBuilder.hpp"
#include "game/ui/BackButtonController.hpp"
#include "game/ui/GameScreens.hpp"
#include "game/ui/GameUI.hpp"
#include "game/ui/HudPainter.hpp"
#include "game/ui/PausePanel.hpp"

namespace game {

using engine::GameObject;

namespace {
// Where riders paint among the level's drawings: above the scenery (-4..-2), under
// the ground (20) and the start line (21).
constexpr int kBotPaintOrder = 14;
constexpr int kPlayerPaintOrder = 15;
}  // namespace

GameWorld::GameWorld(std::shared_ptr<const GameContent> content, const Options& options)
    : content_(std::move(content)), scene_(std::make_unique<engine::Scene>(options.seed)) {
    Build(options);
    // Woken, the HUD waits for a level to show it.
    if (hudObject_ != nullptr) hudObject_->SetActive(false);
}

GameWorld::~GameWorld() {
    // Objects go first: their components still talk to the systems while they end.
    scene_.reset();
}

bool GameWorld::IsPictureStill() const {
    if (ui_->isDirty()) return false;
    // Home's backdrop stands still; so does a race stopped under its pause menu.
    const bool isHome = Controller::Instance != nullptr && Controller::Instance->isHome;
    const bool isPaused =
        scene_->time.timeScale == 0.0f && PausePanel::Instance != nullptr && PausePanel::Instance->isOpen();
    return isHome || isPaused;
}

void GameWorld::RegisterActions(engine::Input& input) {
    input.actions().LoadDefaults({
        {"Throttle", "Key:Right,Key:D,Pad:RightTrigger>0.5,Pad:X,Virtual:touch.throttle"},
        {"Jump", "Key:Up,Key:W,Key:Space,Pad:A,Virtual:touch.jump"},
        {"Duck", "Key:Down,Key:S,Pad:B,Virtual:touch.duck"},
        {"Brake", "Key:Left,Key:A,Pad:LeftTrigger>0.5,Virtual:touch.brake"},
        {"FirePrimary", "Key:Z,Pad:LeftShoulder,Virtual:touch.fire1"},
        {"FireSecondary", "Key:X,Pad:RightShoulder,Virtual:touch.fire2"},
        {"Back", "Key:Escape,Key:AppBack,Pad:Back"},
        {"Pause", "Key:P,Pad:Start"},
        {"Screenshot", "Key:F12"},
        {"Fullscreen", "Key:F11"},
        {"MenuUp", "Key:Up,Key:W,Pad:DpadUp,Pad:LeftY<-0.5"},
        {"MenuDown", "Key:Down,Key:S,Pad:DpadDown,Pad:LeftY>0.5"},
        {"MenuLeft", "Key:Left,Key:A,Pad:DpadLeft,Pad:LeftX<-0.5"},
        {"MenuRight", "Key:Right,Key:D,Pad:DpadRight,Pad:LeftX>0.5"},
        {"MenuConfirm", "Key:Enter,Key:Space,Pad:A"},
        {"Retry", "Key:R,Pad:Y"},
        {"BoosterHealth", "Key:1"},
        {"BoosterShield", "Key:2"},
        {"BoosterWeapon", "Key:3"},
    });
    // A player's own bindings are kept by action name ("Binding.Jump" = "Key:Space,Pad:A");
    // a stored text that no longer parses leaves that action on its defaults.
    engine::SettingsStore* store = engine::SettingsStore::Instance;
    engine::InputActions& actions = input.actions();
    for (int i = 0; i < actions.actionCount(); ++i) {
        const std::string name = actions.actionName(engine::ActionId{i});
        const std::string key = "Binding." + name;
        if (!store->HasKey(key)) continue;
        const engine::BindingParseResult result = actions.ParseBindings(name, store->GetString(key, ""));
        if (!result.ok()) engine::Log::Warning("keeping the default controls: " + result.error);
    }
}

void GameWorld::Build(const Options& options) {
    engine::Scene& scene = *scene_;
    // Poses between physics steps are for drawing; a headless run draws nothing.
    scene.isInterpolating = !options.isHeadless;
    input_ = scene.AddSystem<engine::Input>();
    RegisterActions(*input_);
    // After the input, so that the frame's input is resolved when the UI routes it.
    ui_ = scene.AddSystem<engine::UISystem>(scene);
    physics_ = scene.AddSystem<engine::PhysicsWorld>();
    physics_->SetGravity({0.0f, -content_->tuning.gravity});
    GameLayers::Configure(*physics_);
    render_ = scene.AddSystem<engine::RenderSystem>(scene);
    // The toolkit's canvases (the race HUD, the panels) go under the painted result
    // screen, which covers the race.
    ui_->SetOverlayOrder(5);
    scene.AddSystem<engine::AudioSystem>(options.audio, &scene.time, content_->sounds.get());
    engine::SoundBank* sounds = content_->sounds.get();

    std::optional<engine::Scene::BuildScope> scope;
    scope.emplace(scene);

    // Services and managers. Creation order is wake-up order: the catalogue data and
    // the profile-backed managers come before anything that reads them.
    GameObject* services = scene.CreateObject("MasterControl");
    services->AddComponent<MasterControl>();
    auto* analytics = scene.CreateObject("Analytics", services)->AddComponent<AnalyticsManager>();
    analytics->service = options.analytics;

    GameObject* managers = scene.CreateObject("Managers");
    auto* controller = managers->AddComponent<Controller>();
    controller->data = &content_->equipment;
    controller->setData = &content_->sets;
    for (int i = 0; i < kWeaponKindCount; ++i) {
        controller->weaponPreviews.push_back(
            content_->art->Find(WeaponBuilder::SpriteName(static_cast<Weapon>(i)) + "_icon"));
    }
    controller->startLevel = options.startLevel;
    controller->startPanel = options.startPanel;
    auto* equipmentData = managers->AddComponent<EquipmentData>();
    for (const GameContent::SkinSet& s : content_->skins) {
        equipmentData->sets.push_back({&s.head, &s.body, &s.arm, &s.hand, &s.leg, &s.foot, &s.bike});
    }
    GameObject* soundObject = scene.CreateObject("SoundManager", managers);
    scene.CreateObject("SfxPlayer", soundObject)->AddComponent<engine::AudioSource>();
    scene.CreateObject("MusicPlayer", soundObject)->AddComponent<engine::AudioSource>()->bus =
        engine::AudioBus::Music;
    auto* sound = soundObject->AddComponent<SoundManager>();
    sound->bank = sounds;
    managers->AddComponent<BoosterManager>();
    EffectBuilder::Stock(*managers->AddComponent<EffectManager>(), content_->effectPool, content_->effects);
    managers->AddComponent<HazardLog>();
    ProjectileBuilder::Stock(*managers->AddComponent<BulletManager>(), *content_);
    WeaponBuilder::Stock(*managers->AddComponent<WeaponManager>(), *content_);
    managers->AddComponent<BackButtonController>();

    GameObject* coins = scene.CreateObject("Coins", managers);
    auto* coinManager = coins->AddComponent<CoinManager>();
    GameObject* counter = scene.CreateObject("CoinCounter", coins);
    auto* panel = counter->AddComponent<CoinPanel>();
    panel->coinTransform = &scene.CreateObject("CoinIcon", counter)->transform();
    coinManager->coinPanels.push_back(panel);

    // Panels: each publishes itself when initialised, shown or not.
    GameObject* ui = scene.CreateObject("UI");
    GameObject* hudObject = scene.CreateObject("GameUI", ui);
    auto* gameUI = hudObject->AddComponent<GameUI>();
    hudObject_ = hudObject;
    hud_ = ui->AddComponent<HudPainter>();
    hud_->content = content_.get();
    gameUI->openPause = [] {
        if (PausePanel::Instance != nullptr) PausePanel::Instance->SetUp();
    };

    // Backdrop.
    GameObject* backdrop = scene.CreateObject("Background");
    auto* bg = backdrop->AddComponent<BackGroundManager>();
    bg->content = content_.get();
    auto* sky = backdrop->AddComponent<SkyBackdrop>();
    sky->sortingOrder = -100;
    bg->sky = sky;
    auto* far = scene.CreateObject("Far", backdrop)->AddComponent<ParallaxLayer>();
    far->factor = 0.85f;
    far->tileWidth = 60.0f;
    far->heightBelowCenter = 6.5f;
    far->sortingOrder = -90;
    auto* near = scene.CreateObject("Near", backdrop)->AddComponent<ParallaxLayer>();
    near->factor = 0.6f;
    near->tileWidth = 40.0f;
    near->heightBelowCenter = 3.7f;
    near->sortingOrder = -80;
    bg->lightSpriteRenderer = far;
    bg->viewSpriteRenderer = near;
    for (int c = 1; c <= 6; ++c) {
        bg->lightSprites.push_back(content_->art->Find("bg" + std::to_string(c) + "_far"));
        bg->viewSprites.push_back(content_->art->Find("bg" + std::to_string(c) + "_near"));
    }

    // Camera rig with the camera as its child.
    GameObject* rig = scene.CreateObject("CameraRig");
    GameObject* camObject = scene.CreateObject("MainCamera", rig);
    auto* cam = camObject->AddComponent<engine::Camera>();
    cam->orthographicSize = content_->tuning.camera.defaultCamSize;
    render_->SetCamera(cam);
    rig->AddComponent<CameraFlow>()->Configure(content_->tuning.camera);

    // The level catalogue: child 0 holds the numbered levels, the tutorial sits apart.
    GameObject* levels = scene.CreateObject("LevelManager");
    auto* levelManager = levels->AddComponent<LevelManager>();
    GameObject* challenge = scene.CreateObject("Challenge", levels);
    for (size_t i = 0; i < content_->levels.levels.size(); ++i) {
        LevelBuilder::Build(scene, &challenge->transform(), content_->levels.levels[i],
                            static_cast<int>(i) / 4, *content_, runtimeArt_);
    }
    GameObject* tutorialHolder = scene.CreateObject("Tutorial", levels);
    levelManager->tutLevelMap = LevelBuilder::Build(scene, &tutorialHolder->transform(),
                                                    content_->levels.tutorial, 0, *content_, runtimeArt_);
    auto* gameController = managers->AddComponent<GameController>();
    gameController->levelManager = levelManager;

    // Riders.
    RiderBuilder::Options riderOptions;
    riderOptions.content = content_.get();
    riderOptions.clip = [sounds](const std::string& name) -> const engine::AudioClip* {
        return sounds != nullptr ? sounds->Get(name) : nullptr;
    };
    riderOptions.clipGroup = [sounds](const std::string& name) {
        std::vector<const engine::AudioClip*> clips;
        if (sounds != nullptr) {
            for (const engine::AudioClip* c : sounds->Group(name)) clips.push_back(c);
        }
        return clips;
    };
    const EffectPresets* presets = &content_->effects;
    riderOptions.effect = [presets](engine::ParticleSystem& ps, const std::string& name) {
        presets->Apply(ps, name);
    };
    GameObject* track = scene.CreateObject("Track");
    GameObject* playerObject = RiderBuilder::Build(scene, &track->transform(), riderOptions);
    // Each rider paints as one piece, the player's over every bot's; both under the
    // ground's edge, which the wheels sink into.
    const auto paintAsOne = [](GameObject* rider, int order) {
        auto* group = rider->AddComponent<engine::RenderGroup>();
        group->isSortingGroup = true;
        group->sortingOrder = order;
        return rider;
    };
    paintAsOne(playerObject, kPlayerPaintOrder);
    auto* player = playerObject->GetComponent<PlayerController>();
    auto* controls = managers->AddComponent<PlayerInput>();
    controls->player = player;
    if (options.debugKeys) managers->AddComponent<DebugKeys>();
    if (options.autoplay) {
        autopilot_ = managers->AddComponent<Autopilot>();
        autopilot_->player = player;
    }
    GameObject* pool = scene.CreateObject("AIManager", track);
    auto* ai = pool->AddComponent<AIManager>();
    ai->config = content_->difficulty;
    RiderBuilder::Options botOptions = riderOptions;
    botOptions.isBot = true;
    ai->botTemplate = [botOptions, paintAsOne](engine::Scene& s, engine::Transform* parent) {
        GameObject* bot = paintAsOne(RiderBuilder::Build(s, parent, botOptions), kBotPaintOrder);
        // The HUD draws each bot's name and health (clear of the HUD's bars and of the
        // other bots' tags), so what the template floats over the bike stays undrawn.
        if (GameObject* overlay = bot->FindChild("Overlay")) {
            overlay->AddComponent<engine::RenderGroup>()->isVisible = false;
        }
        return bot;
    };
    // The levels' art is drawn from the first frame on, so a window makes it now; a run
    // that never draws never does.
    if (!options.isHeadless) runtimeArt_.Tessellate();

    // The screens are made awake: their widgets find their rects as they are built.
    scope.reset();
    GameScreens::Build(scene, ui);
}

}  // namespace game
