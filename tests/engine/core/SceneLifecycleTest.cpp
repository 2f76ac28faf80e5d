#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.hpp"

using namespace engine;

namespace {

// Records every callback it receives into a shared journal.
class Recorder : public Component {
public:
    explicit Recorder(std::vector<std::string>* journal, std::string id = "r")
        : log(journal), tag_(std::move(id)) {}
    std::vector<std::string>* log;
    std::string tag_;
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void Update() override { Add("Update"); }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    void Add(const std::string& what) { log->push_back(tag_ + "." + what); }
};

}  // namespace

TEST(SceneLifecycle, FirstFrameRunsCallbacksInOrder) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still reports
    Scene scene;
    GameObject* go = scene.CreateObject("a");
    auto* r = go->AddComponent<Recorder>(&log);
    r->Invoke("Tick", 0.0f, [&] { log.push_back("invoke"); });
    r->StartSequence([](std::vector<std::string>* l) -> Sequence {
        l->push_back("seq.begin");
        co_await NextFrame();
        l->push_back("seq.frame");
    }(&log));
    scene.Frame(0.02f);  // exactly one fixed step
    const std::vector<std::string> expected = {"r.Awake",   "r.OnEnable",    "seq.begin",
                                               "r.Start",   "r.FixedUpdate", "r.Update",
                                               "seq.frame", "invoke",        "r.LateUpdate"};
    EXPECT_EQ(log, expected);
}

TEST(SceneLifecycle, FixedStepsFollowAccumulatedScaledTime) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still reports
    Scene scene;
    scene.CreateObject("a")->AddComponent<Recorder>(&log);
    auto fixedCount = [&] { return std::count(log.begin(), log.end(), std::string("r.FixedUpdate")); };
    scene.Step(60, 1.0f / 60.0f);  // one second: fifty steps
    EXPECT_EQ(fixedCount(), 50);
    log.clear();
    scene.time.timeScale = 0.0f;
    scene.Step(30, 1.0f / 60.0f);
    EXPECT_EQ(fixedCount(), 0);
    scene.time.timeScale = 0.3f;
    scene.time.fixedDeltaTime = 0.02f * 0.3f;  // bullet time keeps fifty steps per real second
    scene.Step(60, 1.0f / 60.0f);
    EXPECT_NEAR(fixedCount(), 50, 1);
}

TEST(SceneLifecycle, InactiveObjectWakesOnFirstActivation) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still reports
    Scene scene;
    GameObject* parent = scene.CreateObject("parent");
    GameObject* child = scene.CreateObject("child", parent);
    parent->SetActive(false);
    child->AddComponent<Recorder>(&log);
    EXPECT_TRUE(log.empty());
    scene.Frame(0.02f);
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    log.clear();
    child->SetActive(false);
    child->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnDisable"}));
    EXPECT_TRUE(child->activeSelf() == false && parent->activeInHierarchy());
}

TEST(SceneLifecycle, BuildScopeDefersAwakeUntilFieldsAreSet) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still reports
    Scene scene;
    struct Probe : Component {
        int value = 0;
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    Probe* p = nullptr;
    {
        auto scope = scene.Build();
        p = scene.CreateObject("x")->AddComponent<Probe>();
        p->value = 7;
        EXPECT_EQ(p->seenInAwake, -1);
    }
    EXPECT_EQ(p->seenInAwake, 7);
}

TEST(SceneLifecycle, DestroyEndsComponentAndFreesAtFrameEnd) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still reports
    Scene scene;
    GameObject* go = scene.CreateObject("a");
    GameObject* child = scene.CreateObject("b", go);
    child->AddComponent<Recorder>(&log, "child");
    scene.Frame(0.0f);
    log.clear();
    scene.Destroy(go);
    EXPECT_EQ(log, (std::vector<std::string>{"child.OnDisable", "child.OnDestroy"}));
    EXPECT_EQ(scene.Find("a"), nullptr);
    scene.Frame(0.016f);
    EXPECT_EQ(scene.objectCount(), 0u);
    EXPECT_EQ(scene.componentCount(), 0u);
}

TEST(SceneLifecycle, DisabledComponentSkipsUpdatesButKeepsObject) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still reports
    Scene scene;
    auto* r = scene.CreateObject("a")->AddComponent<Recorder>(&log);
    scene.Frame(0.0f);
    log.clear();
    r->SetEnabled(false);
    scene.Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnDisable"}));
    log.clear();
    r->SetEnabled(true);
    scene.Frame(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnEnable", "r.Update", "r.LateUpdate"}));
}

// Frames call only started components, yet always in the order they were made, whenever
// each woke; one destroyed mid-frame is not called again, even before the list is tidied.
TEST(SceneLifecycle, UpdatesFollowCreationOrderWhateverOrderComponentsStartIn) {
    // Destroys its victim and wakes a sleeper during its own update, once.
    struct Destroyer : Component {
        GameObject* victim = nullptr;
        GameObject* sleeper = nullptr;
        void Update() override {
            if (victim == nullptr) return;
            scene().Destroy(victim);
            sleeper->SetActive(true);
            victim = nullptr;
        }
    };
    std::vector<std::string> log;  // outlives the scene, whose teardown still reports
    Scene scene;
    GameObject* c = scene.CreateObject("c");
    c->SetActive(false);
    c->AddComponent<Recorder>(&log, "c");
    GameObject* b = scene.CreateObject("b");
    b->SetActive(false);
    b->AddComponent<Recorder>(&log, "b");
    scene.CreateObject("a")->AddComponent<Recorder>(&log, "a");
    auto* destroyer = scene.CreateObject("x")->AddComponent<Destroyer>();
    GameObject* d = scene.CreateObject("d");
    d->AddComponent<Recorder>(&log, "d");
    auto updates = [&] {
        std::vector<std::string> out;
        for (const std::string& e : log)
            if (e.ends_with(".Update")) out.push_back(e.substr(0, e.find('.')));
        log.clear();
        return out;
    };
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(updates(), (std::vector<std::string>{"a", "d"}));
    b->SetActive(true);  // wakes after a and d, made before them
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(updates(), (std::vector<std::string>{"b", "a", "d"}));
    destroyer->victim = d;
    destroyer->sleeper = c;
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(updates(), (std::vector<std::string>{"b", "a"})) << "d was destroyed before its turn";
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(updates(), (std::vector<std::string>{"c", "b", "a"}));
}
