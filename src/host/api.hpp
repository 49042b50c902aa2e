// The host's operations as the game calls them: Find, Instantiate, Destroy, LoadScene... on the current Runtime.
#pragma once
#include <string>
#include <string_view>

#include "host/runtime.hpp"
#include "host/time.hpp"
#include "host/random.hpp"
#include "host/log.hpp"

namespace host {

// Forwards free functions to whichever Runtime is current. Nothing is kept here: each call asks
// for the current Runtime again, so a change of Runtime takes effect at once. The pointer is
// dereferenced unchecked, so a Runtime must be current before any of these is called.
inline Runtime& CurrentRuntime() { return *Runtime::Current(); }

inline GameObject* Find(std::string_view name) { return CurrentRuntime().Find(name); }
inline GameObject* FindWithTag(std::string_view tag) { return CurrentRuntime().FindWithTag(tag); }
inline std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
    return CurrentRuntime().FindGameObjectsWithTag(tag);
}
template <class T>
T* FindComponent(std::string_view objectName) {
    // Looks at the one object Find returns; if that has no T, others of the same name are not
    // tried. Null when no object is found.
    GameObject* o = Find(objectName);
    return o ? o->GetComponent<T>() : nullptr;
}

inline GameObject* Instantiate(const GameObject* source, const Vec3& position, const Quat& rotation,
                               Transform* parent = nullptr) {
    return CurrentRuntime().Instantiate(source, position, rotation, parent);
}
inline GameObject* Instantiate(const GameObject* source, Transform* parent = nullptr) {
    return CurrentRuntime().Instantiate(source, parent);
}
inline void Destroy(GameObject* object) { CurrentRuntime().Destroy(object); }
inline void Destroy(GameObject* object, float seconds) { CurrentRuntime().Destroy(object, seconds); }
inline void DestroyImmediate(GameObject* object) { CurrentRuntime().DestroyImmediate(object); }
inline void DontDestroyOnLoad(GameObject* object) { CurrentRuntime().DontDestroyOnLoad(object); }

inline void LoadScene(std::string name) { CurrentRuntime().LoadScene(std::move(name)); }
// Passes on a reference; copy the name to keep it across a scene change.
inline const std::string& ActiveSceneName() { return CurrentRuntime().ActiveSceneName(); }

}  // namespace host
