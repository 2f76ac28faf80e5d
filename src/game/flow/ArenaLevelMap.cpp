/*
 * Runs a race from the countdown to its result. Init lays out the rounds and has to come before
 * SetUp, which resets the state of the play, fields the first bots and starts the countdown. From
 * then on Check turns goal and death reports into round changes or an ending, while OnKill counts
 * kills and calls in new bots through Refill. Anything that waits runs as a sequence over later
 * frames, so shared state, isFinished above all, can change between its steps.
 */
#include "game/flow/ArenaLevelMap.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <typeinfo>

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/RenderGroup.hpp"
#include "engine/render/TextRenderer.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/app/AnalyticsManager.hpp"
#include "game/app/GameLayers.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/combat/BulletManager.hpp"
#include "game/combat/EffectAbstract.hpp"
#include "game/combat/EffectManager.hpp"
#include "game/combat/WeaponManager.hpp"
#include "game/flow/Controller.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/Goal.hpp"
#include "game/profile/PrefInfo.hpp"
#include "game/riders/AIManager.hpp"
#include "game/riders/BotController.hpp"
#include "game/riders/CameraFlow.hpp"
#include "game/riders/PlayerController.hpp"
#include "game/ui/BackButtonController.hpp"
#include "game/ui/GameUI.hpp"
#include "game/ui/LoadingPanel.hpp"
#include "game/ui/MessagePanel.hpp"
#include "game/ui/WarmUpPanel.hpp"

namespace game {

using engine::NextFrame;
using engine::RealSeconds;
using engine::Seconds;
using engine::Sequence;
using engine::Vector3;
using engine::WaitWhile;

namespace {
engine::SettingsStore& Store() { return *engine::SettingsStore::Instance; }
// Without an analytics manager the event is dropped, so callers need no check of their own; Sound
// below does the same.
void Event(const std::string& name) {
    if (AnalyticsManager::Instance != nullptr) AnalyticsManager::Instance->LogEvent(name);
}
void Sound(SFX name, float volume) {
    if (SoundManager::Instance != nullptr) SoundManager::Instance->PlaySFX(name, volume, 0.0f);
}
// DoReady asks for the theme twice, to preload it and later to play it; both calls must name the
// same track for the preload to be of use.
SFX RaceTheme() {
    const bool eventTheme = Controller::Instance != nullptr && Controller::Instance->isPlayEventThemeMusic;
    return eventTheme ? SFX::eventGameTheme : SFX::themeLight;
}
// Unlike Event and Sound there is no null check: the player must exist before SetUp runs and for
// as long as the map updates.
PlayerController& Player() { return *PlayerController::Instance; }

// While it lives, the scene's draws come from `stream` instead of the race's generator.
class DrawFrom {
public:
    // Swaps the states of the two generators, so code that draws from the scene's generator gets
    // the numbers of `stream` without knowing it.
    DrawFrom(engine::Random& sceneRandom, engine::Random& stream) : scene_(sceneRandom), stream_(stream) {
        std::swap(scene_, stream_);
    }
    // The second swap gives the scene its own state back untouched and leaves the advanced state
    // in `stream`, ready for the next use.
    ~DrawFrom() { std::swap(scene_, stream_); }
    // A copy would swap once more when destroyed and leave the two states exchanged.
    DrawFrom(const DrawFrom&) = delete;
    DrawFrom& operator=(const DrawFrom&) = delete;

private:
    engine::Random& scene_;
    engine::Random& stream_;
};

constexpr const char* kBossTitle = " THE BADASS";
float PlayerX() { return Player().GetRB()->position().x; }
}  // namespace

// Works once; later calls return at once, so a replay keeps the layout. A totalRound of -1 takes
// every child as a round, and a larger number than there are children is cut down to their count.
void ArenaLevelMap::Init(int totalRound) {
    if (isInit) return;
    isInit = true;
    const int children = transform()->childCount();
    const int n = totalRound != -1 ? std::min(totalRound, children) : children;
    rounds.clear();
    goal.assign(static_cast<size_t>(n), nullptr);
    goalDistances.assign(static_cast<size_t>(n), 0.0f);
    triggerDistances.clear();
    for (int i = 0; i < children; ++i) {
        engine::Transform* child = transform()->GetChild(i);
        // Every child starts switched off, including those past the round limit, which stay off.
        // Show and Check switch a round on when a rider gets to it.
        child->gameObject()->SetActive(false);
        if (i >= n) continue;
        rounds.push_back(child);
        // Rounds lie 20 units apart, so round 2 is at y = -40. DoDelayNextRound and Check place
        // riders with the same -20 per round; change all three together.
        child->SetLocalPosition({0.0f, -20.0f * static_cast<float>(i), 0.0f});
        engine::Transform* g = child->Find("Goal");
        goal[static_cast<size_t>(i)] = g;
        // The distance is the goal's local x, measured from the round's own origin. A round
        // without a goal keeps a null entry and distance 0, so the indexes still match the rounds.
        goalDistances[static_cast<size_t>(i)] = g != nullptr ? g->localPosition().x : 0.0f;
        if (engine::Transform* marks = child->Find("Trigger")) {
            std::vector<float> xs;
            for (engine::Transform* m : marks->children()) xs.push_back(m->localPosition().x);
            triggerDistances.push_back(std::move(xs));
        }
    }
    originRounds = rounds;
}

// Starts a fresh play of a map that Init has laid out. The riders are placed here but do not race
// yet: DoReady releases them through StartRound.
void ArenaLevelMap::SetUp(int levelNumber) {
    level = levelNumber;
    currentRound = 0;
    didBotArrive = false;
    totalKill = 0;
    boss = nullptr;
    isFinished = false;
    startTime = 0.0f;
    roundChanges.clear();
    roundChanges.reserve(16);
    // True when the level was already beaten before this play; OnKill then pays no coins for
    // kills.
    didWin = level < PrefInfo::GetTotalUnlockedLevel();
    for (engine::Transform* g : goal) {
        if (g != nullptr) {
            if (auto* component = g->gameObject()->GetComponent<Goal>()) component->Clear();
        }
    }
    isWaitingForBot = false;
    achievedStars = {false, false, false};
    canGen = true;
    gameObject()->SetActive(true);
    canGenerateNormalBot = true;
    GameUI::Instance->UpdateTarget(this, false);

    Player().SetUp({0.0f, 0.0f, 0.0f}, "Enemy");
    GameUI::Instance->RegisterNewPlayer(&Player());
    GameUI::Instance->SetTriggerMarker(triggerDistances.empty() ? std::vector<float>{} : triggerDistances[0]);
    CameraFlow::Instance->Follow(Player().GetRB(), goal.empty() ? nullptr : goal[0], 0);

    bots.clear();
    // Every bot the level can field is built now, not in the middle of the race.
    AIManager::Instance->Prewarm(totalBot);
    // totalAlive also counts bots that are requested but not yet on the track; the first ones are
    // counted before they are built.
    totalAlive = totalFirstBot;
    // Level in the high 32 bits and play number in the low ones give each pair its own stream:
    // level 3 on its second play uses (3 << 32) | 1.
    roster_.Seed(engine::Random::Derive(
        scene().random.seed(), (static_cast<uint64_t>(level) << 32u) | static_cast<uint32_t>(plays_++)));
    for (int i = 0; i < totalFirstBot; ++i) {
        BotController* bot = AIManager::Instance->Get();
        // The bots line up 8 units apart around the player at x = 0: the first at 4, the next at
        // -4, then -12.
        SetUpBot(bot, {4.0f - 8.0f * static_cast<float>(i), 0.0f, 0.0f}, false);
        GameUI::Instance->RegisterNewPlayer(bot);
        bots.push_back(bot);
    }

    // The stored flag makes this event go out once, not on every replay of the first level.
    if (level == 0 && Store().GetInt("TrackTutorialOpen", 0) == 0) {
        Event("Tutorial_Started");
        Store().SetInt("TrackTutorialOpen", 1);
    }
    StartSequence(DoReady());
}

// Only switches the current round on; the earlier ones stay active because slower bots may still
// be racing there.
void ArenaLevelMap::Show() {
    if (currentRound >= 0 && currentRound < static_cast<int>(rounds.size())) {
        rounds[static_cast<size_t>(currentRound)]->gameObject()->SetActive(true);
    }
}

// Holds the race until the loading and warm-up panels are gone, counts down with a pulsing red
// border, then starts the music, the camera and the riders.
Sequence ArenaLevelMap::DoReady() {
    // The race theme is made while the countdown runs, so it starts on the beat after it.
    if (SoundManager::Instance != nullptr) SoundManager::Instance->PreloadMusic(RaceTheme());
    if (Store().GetInt("Tutorial", 0) != 0) {
        co_await WaitWhile([] {
            return LoadingPanel::Instance != nullptr && LoadingPanel::Instance->gameObject()->activeSelf();
        });
    } else {
        GameUI::Instance->ShowTutNoti();
    }
    float timer = 3.0f;
    float fadeTime = 0.0f;
    bool fadeOut = true;
    GameUI::Instance->ActiveArenaStartTimer();
    co_await WaitWhile(
        [] { return WarmUpPanel::Instance != nullptr && WarmUpPanel::Instance->gameObject()->activeSelf(); });
    co_await NextFrame();
    // A warm-up panel that closed without isPlaying set ends the sequence here, so StartRound is
    // not reached and the riders stay unreleased.
    if (WarmUpPanel::Instance != nullptr && !WarmUpPanel::Instance->isPlaying) co_return;
    Sound(SFX::countDown, 0.6f);

    // Each pass takes half a second off the timer, and the fade it sets up is played at the top of
    // the next pass. The border goes from 0 to 1 and back, once per two passes.
    while (timer > 0.0f) {
        while (fadeTime > 0.0f) {
            GameUI::Instance->SetRedBorderImgAlpha(fadeOut ? 2.0f * fadeTime : 1.0f - 2.0f * fadeTime);
            fadeTime -= time().deltaTime;
            co_await NextFrame();
        }
        // Halves are exact in a float, so the comparison is reliable: 3, 2 and 1 are shown, while
        // 2.5, 1.5 and 0.5 are passed over.
        if (timer == std::floor(timer)) GameUI::Instance->UpdateArenaStartTimer(timer);
        timer -= 0.5f;
        GameUI::Instance->SetRedBorderImgAlpha(fadeOut ? 0.0f : 1.0f);
        fadeTime = 0.5f;
        fadeOut = !fadeOut;
    }
    // The last pass left the border at full strength, and 4 * 0.25 = 1 carries on from there down
    // to 0 in a quarter of a second. The clamp catches the final frame, which may overshoot below
    // zero.
    fadeTime = 0.25f;
    do {
        fadeTime -= time().deltaTime;
        GameUI::Instance->SetRedBorderImgAlpha(std::max(0.0f, 4.0f * fadeTime));
        co_await NextFrame();
    } while (fadeTime > 0.0f);

    if (Store().GetInt("Tutorial", 0) == 0) GameUI::Instance->ShowMessage("TUTORIAL");
    if (SoundManager::Instance != nullptr)
        SoundManager::Instance->ChangeMusic(RaceTheme(), 0.4f, true, false);
    if (EffectManager::Instance != nullptr) {
        EffectManager::Instance->PlayFireWork();
        for (float x : {-6.0f, -2.0f, 2.0f, 6.0f}) {
            if (EffectAbstract* e = EffectManager::Instance->Get(0)) e->Active(Vector3{x, 0.0f, 0.0f});
        }
        for (float x : {-4.0f, 0.0f, 4.0f}) {
            if (EffectAbstract* e = EffectManager::Instance->Get(5)) e->Active(Vector3{x, 0.0f, 0.0f});
        }
    }
    CameraFlow::Instance->startRace = true;
    GameUI::Instance->HideArenaStartTimer();
    StartRound();

    // The tutorials take over the back key when they run; none of them is built yet,
    // so every level hands it to the pause menu.
    GameUI::Instance->canBack = true;
    // Update has been adding time during the countdown; resetting here makes startTime count from
    // the start signal.
    startTime = 0.0f;
}

// Readies the bots fielded by SetUp. Those that come later miss this call, so GenBot and GenBoss
// ready them on their own.
void ArenaLevelMap::StartRound() {
    Player().Ready();
    for (BotController* bot : bots) bot->Ready();
}

void ArenaLevelMap::LateUpdate() { ShowOnlyViewedRound(); }

void ArenaLevelMap::ShowOnlyViewedRound() {
    const int total = GetTotalRound();
    if (total == 0) return;
    // The early return above matters here: with no rounds the upper bound would be -1, below the
    // lower one, which clamp does not allow.
    const int viewed = std::clamp(CameraFlow::Instance->round, 0, total - 1);
    for (int i = 0; i < total; ++i) {
        if (auto* g = rounds[static_cast<size_t>(i)]->gameObject()->GetComponent<engine::RenderGroup>())
            g->isVisible = i == viewed;
    }
    const auto show = [viewed](BikeControllerAbstract* rider, int round) {
        if (auto* g = rider->GetComponent<engine::RenderGroup>()) g->isVisible = round == viewed;
    };
    // The player stays on its last round after the finish; a bot that finished was
    // parked at the start of the first round.
    show(&Player(), std::min(Player().currentRound, total - 1));
    for (BotController* bot : bots) show(bot, bot->currentRound >= total ? 0 : bot->currentRound);
}

void ArenaLevelMap::Update() {
    GameUI::Instance->UpdateMark();
    startTime += time().deltaTime;
    // On the last round the boss is called once the player is a fifth of the way to the goal, at x
    // = 40 for a goal at 200. isWaitingForBot covers the time between the request and GenBoss
    // setting `boss`, so this fires once.
    if (haveBoss && !isWaitingForBot && currentRound >= GetTotalRound() - 1 && boss == nullptr &&
        PlayerX() > GetGoalDistance() / 5.0f) {
        RequestBoss();
    }
}

float ArenaLevelMap::GetGoalDistance() const { return goalDistances[static_cast<size_t>(currentRound)]; }

// Length of all rounds before `round`. The extra 5 per round matches riders entering a new round
// at x = -5: goals at 100 and 120 give 105 + 125 = 230 for round 2, and round 0 gives 0.
float ArenaLevelMap::GetGoalDistance(int round) const {
    float sum = 0.0f;
    for (int i = 0; i < round && i < static_cast<int>(goalDistances.size()); ++i) {
        sum += goalDistances[static_cast<size_t>(i)] + 5.0f;
    }
    return sum;
}

// The boss counts as alive from the request on, so Refill does not fill its place meanwhile.
// isWaitingForBot stays set until the next SetUp.
void ArenaLevelMap::RequestBoss() {
    isWaitingForBot = true;
    totalAlive += 1;
    StartSequence(DoGenBoss());
}

Sequence ArenaLevelMap::DoGenBoss() {
    co_await Seconds(1.0);
    // A player who has just changed rounds is at x = -5. From 15 on, a boss put 8.5 units behind
    // still lands on the round's track, at 6.5 or more.
    co_await WaitWhile([] { return PlayerX() < 15.0f; });
    GenBoss();
}

Sequence ArenaLevelMap::DoGenBot(float delay) {
    co_await Seconds(1.0);
    co_await WaitWhile([] { return PlayerX() < 10.0f; });
    // The delay comes after the wait for the player, so the bots of one wave appear one after
    // another and not all at once.
    co_await RealSeconds(delay);
    GenBot();
}

// Casts down 14 units from the probe and moves it one unit right until a column offers ground of
// this round. The point returned is `lift` above that ground, to keep the rider from starting
// inside it.
Vector3 ArenaLevelMap::FindSpawnPoint(Vector3 start, float lift, int round) {
    auto* physics = scene().GetSystem<engine::PhysicsWorld>();
    const uint32_t mask = GameLayers::GroundSearchMask(*physics);
    std::array<engine::RaycastHit2D, 4> hits{};
    Vector3 probe = start;
    for (int step = 0; step < maxGroundSearchSteps; ++step) {
        const int n = physics->RaycastAll(probe.xy(), {0.0f, -1.0f}, 14.0f, hits.data(),
                                          static_cast<int>(hits.size()), mask);
        // The search starts above the rider, high enough to reach the track of the round
        // above where it dips: a bot put there would race that round's track. Look past it.
        for (int i = 0; i < n; ++i) {
            const engine::RaycastHit2D& hit = hits[static_cast<size_t>(i)];
            // A trap met before any usable ground rules out the whole column, even with ground
            // listed after it; the search goes on one unit further right.
            if (hit.collider->gameObject()->CompareTag("Trap")) break;
            if (IsOtherRoundsTrack(*hit.collider->transform(), round)) continue;
            return {hit.point.x, hit.point.y + lift, 0.0f};
        }
        probe.x += 1.0f;
    }
    // No ground within reach (a long chasm): drop the rider where the search began;
    // if it falls, the stuck rescue moves it on to solid ground.
    ++groundSearchMisses;
    engine::Log::Warning("no ground found to place a bot; it starts above the track");
    return start;
}

void ArenaLevelMap::SetUpBot(BotController* bot, Vector3 at, bool asBoss) {
    // Has to live to the end of the function: the level draw, the bot's own setup and GiveOwnName
    // all draw from the roster while it does.
    const DrawFrom roster(scene().random, roster_);
    Config& config = AIManager::Instance->config;
    if (asBoss) {
        bot->Configure(config.Get(bossLevel));
        bot->SetUpBoss(at, "Player");
    } else {
        // Range leaves out its upper bound, so the + 1 makes botLevelMax itself possible.
        bot->Configure(config.Get(Rand().Range(botLevelMin, botLevelMax + 1)));
        bot->SetUp(at, "Player");
    }
    GiveOwnName(bot);
}

// Compares names without the boss title, so a boss "Max THE BADASS" and a plain "Max" count as the
// same name and one of them is changed.
void ArenaLevelMap::GiveOwnName(BotController* bot) {
    const std::string title = bot->isBoss ? kBossTitle : "";
    const auto taken = [&](const std::string& name) {
        for (const BotController* other : bots) {
            if (other != bot && other->info.name == name + (other->isBoss ? kBossTitle : "")) return true;
        }
        return false;
    };
    // Cuts the title off by length alone, so a boss's name must already end with it when this
    // runs.
    std::string name = bot->info.name.substr(0, bot->info.name.size() - title.size());
    if (!taken(name)) return;
    const auto& names = BotController::templateNames;
    // Starts at a random name and walks the list once around, so a free name is found if there is
    // one. If all are taken, the bot keeps the name it had.
    const int first = Rand().Range(0, static_cast<int>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string candidate = names[(static_cast<size_t>(first) + i) % names.size()];
        if (taken(candidate)) continue;
        name = candidate;
        break;
    }
    bot->info.name = name + title;
    if (bot->nameLabel != nullptr) bot->nameLabel->text = bot->info.name;
}

void ArenaLevelMap::GenBoss() {
    boss = AIManager::Instance->Get();
    const engine::Vector2 p = Player().GetRB()->position();
    // The search starts behind and 8 units above the player; with a 14-unit ray it reaches 6 units
    // below the player's height.
    const Vector3 at = FindSpawnPoint({p.x - 8.5f, p.y + 8.0f, 0.0f}, 0.5f, Player().currentRound);
    SetUpBot(boss, at, true);
    boss->currentRound = Player().currentRound;
    boss->Ready();
    boss->KickStart(false);
    bots.push_back(boss);
    GameUI::Instance->UpdateTarget(this, false);
    GameUI::Instance->RegisterNewPlayer(boss);
    GameUI::Instance->ShowBossWarning();
}

void ArenaLevelMap::GenBot() {
    BotController* bot = AIManager::Instance->Get();
    const engine::Vector2 p = Player().GetRB()->position();
    const Vector3 at = FindSpawnPoint({p.x - 9.0f, p.y + 8.0f, 0.0f}, 0.2f, Player().currentRound);
    SetUpBot(bot, at, false);
    bot->currentRound = Player().currentRound;
    bot->Ready();
    bot->KickStart(false);
    bots.push_back(bot);
    GameUI::Instance->UpdateTarget(this, false);
    GameUI::Instance->RegisterNewPlayer(bot);
}

// Calls in bots up to `cap` alive, `spacing` seconds apart. `left` excludes those killed, alive or
// on their way: of 8 with 3 killed and 2 alive, 3 are left. When only the boss remains, it is
// requested instead.
void ArenaLevelMap::Refill(int cap, float spacing) {
    const int left = totalBot - totalKill - totalAlive;
    if (!isWaitingForBot && haveBoss && left == 1 && boss == nullptr) {
        RequestBoss();
    } else if (left > 0 && canGenerateNormalBot) {
        // Blocks further waves for a second, so kills in quick succession do not each bring one.
        canGenerateNormalBot = false;
        Invoke("ResetGenerate", 1.0f, [this] { ResetGenerate(); });
        const int reserve = haveBoss && !isWaitingForBot ? 1 : 0;
        // One place is kept for a boss not yet requested. In round index 1 with 3 left, one
        // reserved, cap 5 and 2 alive, this gives min(2, 2, 3) = 2; zero or less adds nobody.
        const int count = std::min(currentRound + 1, std::min(left - reserve, cap - totalAlive));
        for (int i = 0; i < count; ++i) {
            totalAlive += 1;
            StartSequence(DoGenBot(spacing * static_cast<float>(i)));
        }
    }
}

void ArenaLevelMap::NextRound() {
    WeaponManager::Instance->ClearUnuse();
    AIManager::Instance->ClearUnuse();
    BulletManager::Instance->ClearUnuse();
    // After the last goal the map's currentRound stays on the last round and remains a valid
    // index, although Check has already raised the player's own to the total.
    if (currentRound < GetTotalRound() - 1) {
        currentRound += 1;
        StartSequence(DoDelayNextRound());
        Show();
    } else {
        // The finish stays in view behind the banner: nobody is moved back to the start.
        StopAll();
        if (!isFinished) {
            isFinished = true;
            if (didBotArrive) {
                GameController::Instance->GameOver();
            } else {
                CountStar();
                achievedStars[0] = true;
                StartSequence(DoShowEndGame2());
                Event("Player_Arrived_" + AnalyticsManager::GetLevel(level));
            }
        }
    }
    GameUI::Instance->SetTriggerMarker(triggerDistances[static_cast<size_t>(currentRound)]);
    GameUI::Instance->UpdateTarget(this, isFinished);
}

Sequence ArenaLevelMap::DoDelayNextRound() {
    const float roundY = -20.0f * static_cast<float>(currentRound);
    // The player is moved at once, but the camera first shows the round and follows the bike 0.3
    // seconds later. New bots wait until the player has reached x = 15.
    Player().Ready();
    Player().SetPosition({-5.0f, roundY, 0.0f});
    CameraFlow::Instance->ShowRound(currentRound);
    co_await Seconds(0.3);
    CameraFlow::Instance->Follow(Player().GetRB(), goal[static_cast<size_t>(currentRound)], currentRound);
    if (currentRound == GetTotalRound() - 1 && GetTotalRound() > 1)
        GameUI::Instance->ShowMessage("FINAL LAP");
    co_await WaitWhile([] { return PlayerX() < 15.0f; });
    Refill(2, 2.0f);
}

// The sender's exact type tells what happened: a Goal means the player reached it, a
// PlayerController that the player died, a BotController that the bot owning `obj` reached its
// goal. Subclasses of these match no branch.
void ArenaLevelMap::Check(engine::Component* sender, engine::GameObject* obj) {
    if (sender == nullptr) return;
    const std::type_info& kind = typeid(*sender);
    if (kind == typeid(Goal)) {
        // Recorded before the round number goes up and the rider is moved, as the entry needs the
        // round being left and the place where it was left.
        roundChanges.push_back({&Player(), Player().currentRound, Player().BodyPosition()});
        Player().currentRound += 1;
        NextRound();
    } else if (kind == typeid(PlayerController)) {
        isFinished = true;
        StopAll();
        GameController::Instance->GameOver();
        Event("Player_Dead_" + AnalyticsManager::GetLevel(level));
        GameUI::Instance->ShowEndMessage("GAME OVER");
        Sound(SFX::youlose, 1.0f);
    } else if (kind == typeid(BotController)) {
        auto* bot = obj != nullptr ? obj->GetComponentInParent<BotController>() : nullptr;
        if (bot == nullptr) return;
        roundChanges.push_back({bot, bot->currentRound, bot->BodyPosition()});
        bot->currentRound += 1;
        if (bot->currentRound < GetTotalRound()) {
            bot->SetPosition({-5.0f, -20.0f * static_cast<float>(bot->currentRound), 0.0f});
            // A bot can be ahead of the player, so it switches on the round it enters itself.
            rounds[static_cast<size_t>(bot->currentRound)]->gameObject()->SetActive(true);
        } else {
            didBotArrive = true;
            bot->SetPosition({-5.0f, 0.0f, 0.0f});
            StopAll();
            // All riders are stopped either way, but a dead player or an ending already chosen
            // leaves no bot victory to announce.
            if (Player().isDead || isFinished) return;
            isFinished = true;
            StartSequence(DoShowBotWin(bot));
            Event("Bot_Arrived_" + AnalyticsManager::GetLevel(level));
        }
    }
}

void ArenaLevelMap::StopAll() {
    for (BotController* bot : bots) bot->isFinished = true;
    Player().isFinished = true;
}

// The counters change first because UpdateTarget and Refill work from them. A kill pays 30 + 5 per
// level, or 50 + 10 per level for a boss: 50 and 90 at level 4.
void ArenaLevelMap::OnKill(BotController* sender) {
    totalKill += 1;
    totalAlive -= 1;
    if (totalKill != totalBot) GameUI::Instance->SetKill();
    if (!didWin) {
        GameController::Instance->currentEarnedCoin +=
            sender->isBoss ? 50 + 10 * sender->level : 30 + 5 * sender->level;
    }
    GameUI::Instance->UpdateTarget(this, false);
    GameUI::Instance->UnRegisterPlayer(sender);
    if (sender->isBoss) {
        Sound(SFX::clap, 1.0f);
        Sound(SFX::warning, 1.0f);
        Sound(SFX::raceStart, 1.0f);
    }
    if (canGen) Refill(5, 1.5f);
    // isFinished is left unset here on purpose: DoShowEndGame sets it after its delay and until
    // then gives way to another ending.
    if (totalBot == totalKill) {
        GameController::Instance->BulletTime(sender->GetRB(), true);
        StopAll();
        achievedStars[0] = true;
        CountStar();
        StartSequence(DoShowEndGame());
        Event("Player_Won_KillAll_" + AnalyticsManager::GetLevel(level) + "_" + std::to_string(currentRound));
    }
}

// Adds the stars for kills and for at least half health; the first star is set by the callers.
// Stars are never taken away here, so a second call in the same play does no harm.
void ArenaLevelMap::CountStar() {
    if (totalKill >= killRequire) achievedStars[1] = true;
    if (Player().currentHealth / Player().maxHealth >= 0.5f) achievedStars[2] = true;
}

Sequence ArenaLevelMap::DoShowEndGame() {
    GameUI::Instance->ShowEndMessage("YOU WON");
    Sound(SFX::youwin, 1.0f);
    float timer = 2.0f;
    while (timer > 0.0f) {
        if (isFinished) co_return;  // a death or the last goal took over
        timer -= time().deltaTime;
        co_await NextFrame();
    }
    // Checked again because the flag may have been set during the last frame waited for, after
    // which the loop ends without another look.
    if (isFinished) co_return;
    isFinished = true;
    GameController::Instance->FinishLevel(achievedStars);
}

// Used when the player reaches the last goal. NextRound has already set isFinished, on which
// DoShowEndGame would quit at once, so this one does not test it.
Sequence ArenaLevelMap::DoShowEndGame2() {
    GameUI::Instance->ShowEndMessage("YOU WON");
    Sound(SFX::youwin, 1.0f);
    co_await Seconds(2.5);
    GameController::Instance->FinishLevel(achievedStars);
}

Sequence ArenaLevelMap::DoShowBotWin(BotController* bot) {
    // The back key is shut off first, so the player cannot open the pause menu while the result
    // plays out.
    if (BackButtonController::Instance != nullptr) BackButtonController::Instance->canBack = false;
    GameUI::Instance->canBack = false;
    co_await RealSeconds(1.0);
    // Check has parked the winner at the start of the first round, hence goal and round 0 whatever
    // round the player was on.
    CameraFlow::Instance->Follow(bot->GetRB(), goal[0], 0);
    if (level <= 0) {
        GameController::Instance->GameOver();
        co_return;
    }
    GameUI::Instance->ShowEndMessage("GAME OVER");
    Sound(SFX::youlose, 1.0f);
    co_await RealSeconds(2.5);
    if (MessagePanel::Instance != nullptr) {
        MessagePanel::Instance->SetUp("We have a winner and it's not YOU\nLet's try again", "You lost", true);
        // GameOver waits until the message is closed; with no message panel it follows directly.
        co_await WaitWhile([] {
            return MessagePanel::Instance != nullptr && MessagePanel::Instance->gameObject()->activeSelf();
        });
    }
    GameController::Instance->GameOver();
}

}  // namespace game
