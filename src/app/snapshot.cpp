// Builds the snapshot JSON from the runtime and the content's sections.
#include "app/snapshot.hpp"

#include <set>

#include "content/content.hpp"
#include "host/platform/log.hpp"
#include "host/time.hpp"
#include "host/ui/input.hpp"
#include "host/ui/widgets.hpp"

namespace app {

// Drops lines from the front: 10003 lines lose their first 3. The size check also keeps the
// iterator subtraction from reaching before begin().
static void KeepNewest(std::vector<std::string>& v) {
    if (v.size() > LogBuffer::kMaxLines) v.erase(v.begin(), v.end() - static_cast<std::ptrdiff_t>(LogBuffer::kMaxLines));
}

// An error goes into both lists, and each is trimmed on its own, so an old error can outlast its
// copy in `lines`.
void LogBuffer::Collect() {
    for (auto& l : host::platform::TakeCapturedLines()) {
        lines.push_back(l.text);
        if (l.error) errors.push_back(l.text);
    }
    KeepNewest(lines);
    KeepNewest(errors);
}

// Every visible button (the play areas aside) in draw order, with its rectangle on the canvas and whether a
// touch at its centre reaches it.
static nlohmann::ordered_json Buttons(host::Runtime& rt) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (host::GameObject* o : host::ui::WidgetsInDrawOrder(rt)) {
        const auto* b = o->GetComponent<host::ui::Button>();
        if (!b || b->playArea || host::ui::EffectiveAlpha(o) <= 0.001f) continue;
        host::ui::RectF r = host::ui::ComputeRect(o);
        nlohmann::ordered_json e;
        e["name"] = o->name();
        e["tag"] = o->tag();
        e["rect"] = {r.x, r.y, r.w, r.h};
        e["interactable"] = b->interactable;
        // False when the hit test at the centre finds another widget or nothing, for example when
        // something covers the button.
        e["reachable"] = host::ui::HitTest(rt, r.Center()) == o;
        out.push_back(std::move(e));
    }
    return out;
}

nlohmann::ordered_json MakeSnapshot(host::Runtime& rt, const LogBuffer& log) {
    nlohmann::ordered_json j;
    j["t"] = host::Time::time;
    j["frame"] = host::Time::frameCount;
    j["scene"] = rt.ActiveSceneName();
    j["log"] = log.lines;
    j["errors"] = log.errors;
    nlohmann::ordered_json labels = nlohmann::ordered_json::object();
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (host::GameObject* o : rt.LiveObjects()) {
        if (!o->activeInHierarchy()) continue;
        // Names are listed once, in the order first met, although several active objects may share
        // one.
        if (seen.insert(o->name()).second) names.push_back(o->name());
        // The first active object with a Text sets the label for its name; later ones with the
        // same name are ignored.
        if (auto* t = o->GetComponent<host::ui::Text>())
            if (!labels.contains(o->name())) labels[o->name()] = t->text;
    }
    j["labels"] = std::move(labels);
    j["objects"] = std::move(names);
    j["objectCount"] = rt.objectCount();
    j["buttons"] = Buttons(rt);
    nlohmann::ordered_json sections = content::SnapshotSections(rt);
    // Sections land at the top level beside the fields above, so a section with the same key as
    // one of them replaces it.
    for (auto& [key, value] : sections.items()) j[key] = value;
    return j;
}

// Each pass cuts one key off the path and steps one level down: "a.b[2].c" yields a, b, 2 and c.
// An empty path returns the root itself. The result points into `root`, so it must not be used
// after that object is changed or destroyed.
const nlohmann::ordered_json* LookUp(const nlohmann::ordered_json& root, const std::string& path) {
    const nlohmann::ordered_json* cur = &root;
    std::size_t i = 0;
    while (i < path.size()) {
        std::string key;
        if (path[i] == '[') {
            std::size_t close = path.find(']', i);
            if (close == std::string::npos) return nullptr;
            key = path.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            std::size_t end = path.find_first_of(".[", i);
            key = path.substr(i, end == std::string::npos ? std::string::npos : end - i);
            i = end == std::string::npos ? path.size() : end;
        }
        // Skips the dot after a plain key or a closing bracket, so a single trailing dot is
        // harmless: "a." finds the same value as "a".
        if (i < path.size() && path[i] == '.') ++i;
        if (cur->is_object()) {
            auto it = cur->find(key);
            if (it == cur->end()) return nullptr;
            cur = &*it;
        } else if (cur->is_array()) {
            char* endp = nullptr;
            long idx = std::strtol(key.c_str(), &endp, 10);
            // The whole key must be a number within the array: "2x", "-1" and an empty key all
            // give null, as does an index equal to the size.
            if (key.empty() || *endp != 0 || idx < 0 || static_cast<std::size_t>(idx) >= cur->size()) return nullptr;
            cur = &(*cur)[static_cast<std::size_t>(idx)];
        } else {
            // Path is left over but the current value is a plain one, such as a number or string,
            // with nothing below it.
            return nullptr;
        }
    }
    return cur;
}

}  // namespace app
