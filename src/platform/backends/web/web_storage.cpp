/*
 * Keeps the storage folder in the browser's IndexedDB through Emscripten's IDBFS. MountStorage has
 * to finish before stored files are read; later changes live in memory until SaveStorage copies
 * them out, which it does without waiting.
 */
#include "platform/backends/web/web_storage.h"

#include <emscripten/emscripten.h>

#include <filesystem>
#include <system_error>
#include <vector>

// JavaScript, kept as written.
// clang-format off
EM_ASYNC_JS(void, MountAndLoad, (const char* folder), {
  const path = UTF8ToString(folder);
  FS.mkdir(path);
  FS.mount(IDBFS, {}, path);
  await new Promise(resolve => FS.syncfs(true, error => {
    if (error) console.warn('Ondrevi2: the browser keeps no files here:', error);
    resolve();
  }));
});

// One save at a time: a save asked for while one runs follows it.
EM_JS(void, StartSave, (), {
  if (!Module.ondrevi2Saves) Module.ondrevi2Saves = {running: false, again: false};
  const saves = Module.ondrevi2Saves;
  if (saves.running) {
    // A flag, not a count: five requests during one save lead to a single further save.
    saves.again = true;
    return;
  }
  const save = () => {
    saves.running = true;
    FS.syncfs(false, error => {
      if (error) console.warn('Ondrevi2: the browser did not keep video.dat:', error);
      saves.running = false;
      if (saves.again) {
        // Cleared before saving, so a request made during the follow-up save is noted again.
        saves.again = false;
        save();
      }
    });
  };
  save();
});
// clang-format on

namespace platform {

void MountStorage() {
  MountAndLoad(kStorageFolder);
}

void SaveStorage() {
  StartSave();
}

void ClearStorage() {
  std::error_code error;
  // Paths are collected first, because removing entries while iterating could upset the iteration.
  std::vector<std::filesystem::path> kept;
  for (const auto& entry : std::filesystem::directory_iterator(kStorageFolder, error)) {
    kept.push_back(entry.path());
  }
  for (const std::filesystem::path& path : kept) std::filesystem::remove_all(path, error);
  SaveStorage();
}

}  // namespace platform
