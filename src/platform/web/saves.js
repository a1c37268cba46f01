// The saved-data folder of the page, kept in IndexedDB (linked before the game's code with --pre-js).
//
// The folder lives in the page's file system; each push writes every file of it to IndexedDB in one
// transaction, which first checks the generation stored beside the files: a push from a tab whose saves
// are older than the stored ones (another tab saved since this one read them) is refused and never
// overwrites them. Only one tab plays at a time (a Web Lock): a tab that finds the game open elsewhere
// offers to play here, and a tab that another one took over stops and never pushes again.
//
// The database is the one the page always used (named after the folder, files keyed by their path), so
// saves made before carry over. Without IndexedDB, or when the browser refuses it, the game plays on the
// folder in memory, and the player is told once that progress is kept only for this visit. A database
// closed under the page (the site's data cleared), before or during a push, is opened anew and the push
// made once more.
Module["sidekickSaves"] = (function() {
  var kStoreName = "FILE_DATA";
  var kVersion = 21;
  var kLock = "sidekick-play";
  var state = Module["sidekickStorage"] = {
    running: false, again: false, pushes: 0, failures: 0, refused: 0,
    generation: 0, stale: false, lost: false, available: true, persistent: null, warned: false
  };
  var folder = null;
  var database = null;

  function tell(text) {
    console.warn("sidekick: " + text);
  }

  // Tells the player once, on screen, that progress cannot be kept.
  function warnOnce(text) {
    if (state.warned) return;
    state.warned = true;
    if (Module["showNotice"]) Module["showNotice"](text);
  }

  function openDatabase(done) {
    if (database) return done(null, database);
    var request;
    try {
      if (typeof indexedDB === "undefined" || !indexedDB) return done("this browser has no IndexedDB");
      request = indexedDB.open(folder, kVersion);
    } catch (e) {
      return done(e);
    }
    request.onupgradeneeded = function() {
      var db = request.result;
      var files = db.objectStoreNames.contains(kStoreName) ? request.transaction.objectStore(kStoreName)
                                                          : db.createObjectStore(kStoreName);
      if (!files.indexNames.contains("timestamp")) files.createIndex("timestamp", "timestamp", {unique: false});
    };
    request.onsuccess = function() {
      var db = request.result;
      // Closed under us (the site's data cleared, the browser's storage pressure): open anew next time.
      db.onclose = function() { if (database === db) database = null; };
      db.onversionchange = function() { db.close(); if (database === db) database = null; };
      database = db;
      done(null, db);
    };
    request.onerror = function(event) {
      if (event && event.preventDefault) event.preventDefault();
      done(request.error || "cannot open IndexedDB");
    };
    request.onblocked = function() { tell("IndexedDB is held by another tab's older page"); };
  }

  var generationKey = function() { return folder + "#generation"; };
  var inFolder = function(key) { return typeof key === "string" && key.indexOf(folder + "/") === 0; };

  // Every file and folder under the saved-data folder: path -> {timestamp, mode[, contents]}.
  function localEntries() {
    var entries = {};
    (function walk(path) {
      FS.readdir(path).forEach(function(name) {
        if (name === "." || name === "..") return;
        var child = path + "/" + name;
        var stat = FS.stat(child);
        if (FS.isDir(stat.mode)) {
          entries[child] = {timestamp: stat.mtime, mode: stat.mode};
          walk(child);
        } else if (FS.isFile(stat.mode)) {
          entries[child] = {timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(child)};
        }
      });
    })(folder);
    return entries;
  }

  // Drops the connection: the next read or write opens the database anew.
  function forgetDatabase() {
    var db = database;
    database = null;
    if (db) try { db.close(); } catch (e) {}
  }

  // A read or write that fails is made again, on a connection opened anew, after a pause (ms each time).
  // The site's data cleared while the page starts or a push runs closes the connection under it: the
  // transaction is aborted (Chromium: UnknownError, "force close"), or the opening that makes the store anew
  // is (AbortError), or the transaction cannot start (InvalidStateError); for a few milliseconds after,
  // while the browser deletes the data, an opening is aborted too. The database made anew then takes the
  // folder whole. Only one that fails every time counts as failed (a full or refused store); a browser with
  // no IndexedDB at all is not asked again, nor is a tab taken over.
  var kRetryPauses = [50, 250, 1000];

  function persevere(operation, finished) {
    var retries = 0;
    (function attempt() {
      operation(function(error, stale) {
        var again = !!error && retries < kRetryPauses.length && !state.lost && typeof indexedDB !== "undefined" &&
                    !!indexedDB;
        if (!again) return finished(error, stale);
        forgetDatabase();
        setTimeout(attempt, kRetryPauses[retries++]);
      });
    })();
  }

  // One transaction of that mode on the files' store: use(transaction, files), or done(error) when the
  // database cannot be opened or the transaction cannot start.
  function inTransaction(mode, done, use) {
    openDatabase(function(error, db) {
      if (error) return done(error);
      var transaction;
      try {
        transaction = db.transaction([kStoreName], mode);
      } catch (e) {
        return done(e);
      }
      use(transaction, transaction.objectStore(kStoreName));
    });
  }

  // Reads the stored files into the folder; done(error) with an empty error when they are in.
  function readAll(done) {
    inTransaction("readonly", done, function(transaction, files) {
      var read = [];
      files.openCursor().onsuccess = function(event) {
        var cursor = event.target.result;
        if (!cursor) return;
        read.push([cursor.key, cursor.value]);
        cursor.continue();
      };
      transaction.oncomplete = function() {
        read.sort(function(a, b) { return a[0] < b[0] ? -1 : 1; });
        read.forEach(function(entry) {
          var key = entry[0], value = entry[1];
          if (key === generationKey()) state.generation = value.generation || 0;
          if (!inFolder(key) || !value) return;
          try {
            if (FS.isDir(value.mode)) {
              FS.mkdirTree(key);
            } else if (value.contents) {
              FS.mkdirTree(key.substring(0, key.lastIndexOf("/")));
              FS.writeFile(key, value.contents, {canOwn: true});
            }
          } catch (e) {
            tell("cannot restore " + key + ": " + e);
          }
        });
        done("");
      };
      transaction.onabort = function() { done(transaction.error || "the read was abandoned"); };
    });
  }

  // Writes the folder to IndexedDB in one transaction, unless the stored generation is not the one this
  // tab read: then nothing is written and the tab is stale. done(error, stale).
  function writeAll(done) {
    inTransaction("readwrite", done, function(transaction, files) {
      var entries = localEntries();
      var stale = false;
      var request = files.get(generationKey());
      request.onsuccess = function() {
        var stored = request.result ? request.result.generation || 0 : 0;
        if (request.result && stored !== state.generation) {
          stale = true;
          transaction.abort();
          return;
        }
        files.getAllKeys().onsuccess = function(event) {
          event.target.result.forEach(function(key) {
            if (inFolder(key) && !entries[key]) files.delete(key);
          });
          for (var key in entries) files.put(entries[key], key);
          files.put({timestamp: new Date(), generation: state.generation + 1}, generationKey());
        };
      };
      transaction.oncomplete = function() {
        state.generation++;
        done(null, false);
      };
      transaction.onabort = function() {
        if (stale) return done(null, true);
        done(transaction.error || "the write was abandoned");
      };
    });
  }

  // One push at a time; a request during a push makes one more after it.
  function push() {
    if (!folder || !state.available || state.stale || state.lost) {
      if (folder && (state.stale || state.lost)) state.refused++;
      return;
    }
    if (state.running) {
      state.again = true;
      return;
    }
    state.running = true;
    persevere(writeAll, function after(error, stale) {
      state.pushes++;
      if (stale) {
        state.stale = true;
        state.refused++;
        tell("the saved data is newer in another tab: this tab no longer saves");
        if (Module["showElsewhere"]) Module["showElsewhere"]("saved");
      } else if (error) {
        state.failures++;
        tell("cannot write the saved data to IndexedDB: " + error);
        warnOnce("Your progress cannot be saved in this browser (storage is full or refused). It is kept until you close the page.");
      }
      // (A tab taken over meanwhile drops the push asked for behind this one: the tab that took over may
      // have read the saves since, and a write now would make its saves the older ones.)
      if (state.again && state.lost) state.refused++;
      if (state.again && !state.stale && !state.lost) {
        state.again = false;
        persevere(writeAll, after);
      } else {
        state.again = false;
        state.running = false;
      }
    });
  }

  // Asks the browser to keep the site's data under storage pressure (granted to installed or
  // much-used sites).
  function askPersistent() {
    try {
      if (navigator.storage && navigator.storage.persist) {
        navigator.storage.persist().then(function(granted) { state.persistent = granted; },
                                         function() { state.persistent = false; });
      }
    } catch (e) {}
  }

  // Plays in this tab once no other holds the game (steal: take it from the one that does). Calls
  // granted() when this tab may play, busy() when another tab plays and this one did not take it,
  // lost() when another tab takes it later.
  function claim(steal, granted, busy, lost) {
    var locks = navigator.locks;
    if (!locks || !locks.request) return granted();
    var held = false;
    locks.request(kLock, steal ? {steal: true} : {ifAvailable: true}, function(lock) {
      if (!lock) {
        busy();
        return null;
      }
      held = true;
      granted();
      return new Promise(function() {});  // held as long as the page lives
    }).catch(function(e) {
      if (!held) return granted();  // no locks to be had here: play
      state.lost = true;
      lost();
    });
  }

  return {
    // Makes the folder, reads the stored files into it; ready(error): an empty error when they are in.
    open: function(path, ready) {
      FS.mkdirTree(path);
      folder = FS.lookupPath(path).path;
      askPersistent();
      persevere(readAll, function(error) {
        if (error) {
          state.available = false;
          tell("cannot read the saved data from IndexedDB: " + error);
          warnOnce("Your progress cannot be saved in this browser. It is kept until you close the page.");
        }
        ready(error ? String(error) : "");
      });
    },
    push: push,
    claim: claim
  };
})();
