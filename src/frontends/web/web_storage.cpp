#include "frontends/web/web_storage.h"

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

// Saves one after the other, each awaited: the program goes on once the browser holds the file,
// so a reload or a closed tab right after cannot lose it.
EM_ASYNC_JS(void, Save, (), {
  const previous = Module.ondrevi2LastSave || Promise.resolve();
  Module.ondrevi2LastSave = previous.then(() => new Promise(resolve => FS.syncfs(false, error => {
    if (error) console.warn('Ondrevi2: the browser did not keep video.dat:', error);
    resolve();
  })));
  await Module.ondrevi2LastSave;
});
// clang-format on

namespace frontends {

void MountStorage() {
  MountAndLoad(kStorageFolder);
}

void SaveStorage() {
  Save();
}

void ClearStorage() {
  std::error_code error;
  std::vector<std::filesystem::path> kept;
  for (const auto& entry : std::filesystem::directory_iterator(kStorageFolder, error)) {
    kept.push_back(entry.path());
  }
  for (const std::filesystem::path& path : kept) std::filesystem::remove_all(path, error);
  SaveStorage();
}

}  // namespace frontends
