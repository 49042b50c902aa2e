// A small demo of the host working end to end: a persistent counter, a routine, a button that changes scene.
#include <string>

#include "content/scenes/scenes.hpp"
#include "host/api.hpp"
#include "host/ui/widgets.hpp"

namespace content::scenes {

namespace {

// Counts seconds with a routine and shows them; survives scene changes, one instance only.
struct DemoClock : host::Behaviour {
    static inline host::Ref<host::GameObject> instance;
    host::Ref<host::ui::Text> label;
    int seconds = 0;
    void Awake() override {
        host::DontDestroyOnLoad(gameObject());
        if (instance) {
            host::Destroy(gameObject());
            return;
        }
        instance = gameObject();
    }
    void Start() override { StartRoutine(Tick()); }
    host::Routine Tick() {
        for (;;) {
            co_await host::Wait{1};
            ++seconds;
            if (auto* t = label.get()) t->text = std::to_string(seconds) + " s";
        }
    }
};

// Loads the other demo scene when clicked.
struct SceneSwitch : host::Behaviour {
    std::string target;
    void Go() {
        host::LogLine("switching to " + target);
        host::LoadScene(target);
    }
};

void BuildCommon(host::Runtime& rt, const char* title, const char* target) {
    host::GameObject* canvasObj = rt.NewObject("DemoCanvas");
    canvasObj->AddComponent<host::ui::Canvas>();
    // The clock persists, so it is a root of its own (persistence applies to whole root trees).
    host::GameObject* clockCanvas = rt.NewObject("DemoClockCanvas");
    clockCanvas->AddComponent<host::ui::Canvas>()->sortOrder = 1;
    host::GameObject* clock = rt.NewObject("DemoClock", clockCanvas);
    clock->AddComponent<host::ui::Rect>(host::ui::Rect::Centered({0.5f, 0.1f}, {300, 60}));
    auto* clockText = clock->AddComponent<host::ui::Text>();
    clockText->text = "0 s";
    clock->AddComponent<DemoClock>()->label = clockText;

    host::GameObject* titleObj = rt.NewObject("title", canvasObj);
    titleObj->AddComponent<host::ui::Rect>(host::ui::Rect::Centered({0.5f, 0.3f}, {500, 80}));
    titleObj->AddComponent<host::ui::Text>()->text = title;

    host::GameObject* button = rt.NewObject("next", canvasObj);
    button->AddComponent<host::ui::Rect>(host::ui::Rect::Centered({0.5f, 0.8f}, {300, 90}));
    auto* img = button->AddComponent<host::ui::Image>();
    img->color = host::Color::Bytes(255, 127, 39);
    img->cornerRadius = 28;
    auto* sw = button->AddComponent<SceneSwitch>();
    sw->target = target;
    button->AddComponent<host::ui::Button>()->onClick.Add(host::ui::Bind(sw, &SceneSwitch::Go));
}

}  // namespace

void BuildDemo(host::Runtime& rt) { BuildCommon(rt, "demo", "demo2"); }
void BuildDemo2(host::Runtime& rt) { BuildCommon(rt, "demo two", "demo"); }

}  // namespace content::scenes
