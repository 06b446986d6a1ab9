// The program's folder kept in the browser's IndexedDB, one record per file, in the layout the
// page's earlier storage (Emscripten's IDBFS) wrote: database and keys named by the path, store
// FILE_DATA, records {timestamp, mode, contents}. The folder itself lives in memory; only whole,
// named files are stored, once the program has put them in place, and every write is awaited
// to its end: a refused one (quota used up, storage blocked) is reported, never waited for.
// Included in ondrevi2.js (--pre-js); web_storage.cpp calls it.
Module.ondrevi2Storage = (() => {
  // Opening an existing database at a lower version fails: the version IDBFS gave it.
  const kVersion = 21;
  const kStore = 'FILE_DATA';
  // The temporary a file is written to before its rename: `.NAME.` and six letters or digits.
  const kTemporary = /^\..+\.[A-Za-z0-9]{6}$/;
  const databases = {};

  // Resolves to the database, or to null where the browser keeps nothing for this page.
  function open(folder) {
    if (!databases[folder]) {
      databases[folder] = new Promise(resolve => {
        let request;
        try {
          request = indexedDB.open(folder, kVersion);
        } catch (error) {
          console.warn('Ondrevi2: the browser keeps no files here:', error);
          resolve(null);
          return;
        }
        request.onupgradeneeded = () => {
          const database = request.result;
          const store = database.objectStoreNames.contains(kStore)
              ? request.transaction.objectStore(kStore) : database.createObjectStore(kStore);
          if (!store.indexNames.contains('timestamp')) {
            store.createIndex('timestamp', 'timestamp', {unique: false});
          }
        };
        request.onsuccess = () => {
          const database = request.result;
          // Another page that needs a newer layout is not held up by this one.
          database.onversionchange = () => {
            database.close();
            delete databases[folder];
          };
          resolve(database);
        };
        request.onerror = event => {
          event.preventDefault();
          console.warn('Ondrevi2: the browser keeps no files here:', request.error);
          resolve(null);
        };
      });
    }
    return databases[folder];
  }

  // Resolves to true once the transaction is complete, false when the browser refused it.
  function finished(transaction) {
    return new Promise(resolve => {
      transaction.oncomplete = () => resolve(true);
      transaction.onabort = () => {
        console.warn('Ondrevi2: the browser did not keep the files:', transaction.error);
        resolve(false);
      };
    });
  }

  function isTemporary(path, folder) {
    return kTemporary.test(path.slice(folder.length + 1));
  }

  // The regular files of the folder, by path.
  function filesIn(folder) {
    const files = {};
    for (const name of FS.readdir(folder)) {
      const path = folder + '/' + name;
      if (name === '.' || name === '..' || isTemporary(path, folder)) continue;
      const stat = FS.stat(path);
      if (FS.isFile(stat.mode)) files[path] = stat;
    }
    return files;
  }

  // A read-write transaction on the folder's store, or null where the browser refuses one.
  async function begin(folder) {
    const database = await open(folder);
    if (!database) return null;
    try {
      return database.transaction([kStore], 'readwrite');
    } catch (error) {
      console.warn('Ondrevi2: the browser keeps no files here:', error);
      return null;
    }
  }

  // Into the folder, what the browser holds; a stored temporary (an earlier version stored them
  // before their rename) is removed from the browser instead.
  async function load(folder) {
    const transaction = await begin(folder);
    if (!transaction) return false;
    const done = finished(transaction);
    transaction.objectStore(kStore).openCursor().onsuccess = event => {
      const cursor = event.target.result;
      if (!cursor) return;
      const path = String(cursor.key);
      if (path.startsWith(folder + '/') && !path.slice(folder.length + 1).includes('/')) {
        const entry = cursor.value;
        if (isTemporary(path, folder)) {
          cursor.delete();
        } else if (entry && entry.contents && FS.isFile(entry.mode)) {
          FS.writeFile(path, entry.contents);
        }
      }
      cursor.continue();
    };
    return done;
  }

  // Stores the folder's files and removes from the browser those the folder no longer has.
  async function save(folder) {
    const transaction = await begin(folder);
    if (!transaction) return false;
    const files = filesIn(folder);
    const done = finished(transaction);
    const store = transaction.objectStore(kStore);
    try {
      for (const path of Object.keys(files)) {
        const stat = files[path];
        store.put({timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path)}, path);
      }
    } catch (error) {
      transaction.abort();
      return done;
    }
    store.getAllKeys().onsuccess = event => {
      for (const key of event.target.result) {
        const path = String(key);
        if (path.startsWith(folder + '/') && !files[path]) store.delete(key);
      }
    };
    return done;
  }

  function removeFiles(folder) {
    for (const path of Object.keys(filesIn(folder))) FS.unlink(path);
  }

  // One after the other, in the order asked.
  let last = Promise.resolve();
  function queued(work) {
    last = last.then(work, work);
    return last;
  }

  return {
    mount(folder) {
      FS.mkdir(folder);
      return queued(() => load(folder));
    },
    save(folder) {
      return queued(() => save(folder));
    },
    // The folder as the browser holds it, after a save it refused (the page is told so).
    revert(folder) {
      return queued(async () => {
        removeFiles(folder);
        await load(folder);
      });
    },
  };
})();
