// IndexedDB behind emscripten's file system in the browser (see persist.hpp); nothing to do elsewhere.
#include "host/platform/persist.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// A failed load still lets the game start, on an empty folder, rather than never.
EM_JS(void, qv_mount_idbfs, (const char* dir), {
    var path = UTF8ToString(dir);
    Module.qvPersist = {ready: false, busy: false, again: false};
    try { FS.mkdirTree(path); } catch (e) {}
    FS.mount(IDBFS, {}, path);
    FS.syncfs(true, function(err) {
        if (err) console.error("storage: cannot load saved files: " + err);
        Module.qvPersist.ready = true;
    });
});

EM_JS(int, qv_idbfs_ready, (), { return Module.qvPersist && Module.qvPersist.ready ? 1 : 0; });

EM_JS(void, qv_sync_idbfs, (), {
    var p = Module.qvPersist;
    if (!p || !p.ready) return;
    if (p.busy) { p.again = true; return; }
    p.busy = true;
    FS.syncfs(false, function(err) {
        p.busy = false;
        p.flushes = (p.flushes || 0) + 1;
        if (err) console.error("storage: cannot keep saved files: " + err);
        if (p.again) { p.again = false; _qv_sync_again(); }
    });
});

extern "C" EMSCRIPTEN_KEEPALIVE void qv_sync_again() { qv_sync_idbfs(); }

namespace host::platform {
void MountPersistentFolder(const std::string& dir) { qv_mount_idbfs(dir.c_str()); }
bool PersistentFolderReady() { return qv_idbfs_ready() != 0; }
void FlushPersistentFolder() { qv_sync_idbfs(); }
}  // namespace host::platform

#else

namespace host::platform {
void MountPersistentFolder(const std::string&) {}
bool PersistentFolderReady() { return true; }
void FlushPersistentFolder() {}
}  // namespace host::platform

#endif
