// Keeps the data folder from one visit to the next where files do not last on their own (the browser: its
// memory file system is copied to and from IndexedDB). On the desktop every call is a no-op, the folder ready at once.
#pragma once
#include <string>

namespace host::platform {

// Starts loading the persistent copy of `dir` into the file system; PersistentFolderReady() turns true when done
// (at once where files persist by themselves).
void MountPersistentFolder(const std::string& dir);
bool PersistentFolderReady();

// Copies the folder's changes to persistent storage, in the background. Calls made while a copy is running
// are folded into one more copy after it.
void FlushPersistentFolder();

}  // namespace host::platform
