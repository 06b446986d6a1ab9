#include "frontends/web/web_storage.h"

#include <emscripten/emscripten.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "frontends/web/page_api.h"

// JavaScript, kept as written.
// clang-format off
EM_ASYNC_JS(void, MountAndLoad, (const char* folder), {
  await Module.ondrevi2Storage.mount(UTF8ToString(folder));
});

// The program goes on once the browser holds the file, so a reload or a closed tab right after
// cannot lose it.
EM_ASYNC_JS(int, Save, (const char* folder), {
  return await Module.ondrevi2Storage.save(UTF8ToString(folder)) ? 1 : 0;
});

EM_ASYNC_JS(void, Revert, (const char* folder, const char* refused), {
  await Module.ondrevi2Storage.revert(UTF8ToString(folder));
  ondrevi2Tell(UTF8ToString(refused), null, false);
});
// clang-format on

namespace frontends {

void MountStorage() {
  MountAndLoad(kStorageFolder);
}

bool SaveStorage() {
  return Save(kStorageFolder) != 0;
}

void RevertStorage() {
  Revert(kStorageFolder, page_event::kStorageRefused);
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
