// Files kept in the browser (IndexedDB, web_storage.js) in one folder, so that video.dat lasts
// from one visit to the next as it would on a disk.
#pragma once

namespace frontends {

inline constexpr char kStorageFolder[] = "/ondrevi2";

// Makes the folder and loads what the browser kept in it; waits (ASYNCIFY) until it is loaded.
// Where the browser keeps nothing (storage refused), the folder still works for this visit.
void MountStorage();

// Saves the folder to the browser and waits (ASYNCIFY) until the browser holds it. Returns
// false where the browser refused to keep it.
bool SaveStorage();

// After a refused save: the folder as the browser holds it, the page told that the browser
// does not keep the program's file.
void RevertStorage();

// Removes every file of the folder, here and in the browser.
void ClearStorage();

}  // namespace frontends
