// Runs inside the program's script before it starts, beside pre.js: the data folder's copy in the
// browser's IndexedDB. One tab plays at a time: it holds a Web Lock for as long as it lives, and a
// second tab waits for it with a word on its cover. Each save is one IndexedDB transaction, written by
// this page's own code, that carries the folder's changed files and moves a generation number on; a tab
// that finds the number moved by another tab (a browser without Web Locks) stops saving at once, so a
// stale tab never writes over a newer save. A save that fails or hangs leaves the last good save as it
// was and tells the game, which shows its dialog.
//
// The copy keeps IDBFS's layout (database named after the folder, store FILE_DATA, one entry a path),
// so the start reads it with IDBFS and a save from an earlier build reads as it always did.
(function () {
  var storeName = 'FILE_DATA';
  var lockName = 'orvanta-data-folder';
  var generationName = 'save-generation';
  // A save has this long to be written; the browser may still finish it later, and the next save waits.
  var saveTimeoutMilliseconds = 10000;
  var fileMode = 33206; // a regular file, rw-rw-rw-

  var folder = null;
  var database = null;
  // What the browser holds: each path's modification time, and the generation this tab wrote last.
  var written = {};
  var generation = 0;
  var stale = false;
  var failing = false;
  var saveAgain = false;

  Module['orvantaSaving'] = false;
  Module['orvantaSaves'] = 0;
  Module['orvantaSavedBytes'] = 0;
  Module['orvantaSaveFailures'] = 0;

  function generationPath() {
    return folder + '/' + generationName;
  }

  // Every file and folder under the data folder with its stat, the generation's entry left out.
  function listFolder() {
    var found = {};
    var pending = [folder];
    while (pending.length) {
      var parent = pending.pop();
      FS.readdir(parent).forEach(function (name) {
        if (name === '.' || name === '..')
          return;
        var path = parent + '/' + name;
        if (path === generationPath())
          return;
        var stat = FS.stat(path);
        found[path] = stat;
        if (FS.isDir(stat.mode))
          pending.push(path);
      });
    }
    return found;
  }

  function readStoredGeneration(entry) {
    if (!entry || !entry.contents)
      return 0;
    return Number(new TextDecoder().decode(entry.contents)) || 0;
  }

  // The tab gets the folder when no other tab has it; until then its cover says why it waits.
  function claimTab(onClaimed) {
    if (!navigator.locks) {
      console.warn('orvanta: this browser has no Web Locks; a second tab is caught when it saves');
      onClaimed();
      return;
    }
    var holdForever = function () { return new Promise(function () {}); };
    navigator.locks.request(lockName, { ifAvailable: true }, function (lock) {
      if (lock) {
        onClaimed();
        return holdForever();
      }
      console.log('orvanta: the game is open in another tab; waiting for it to close');
      Module['orvantaTabWaiting'] = true;
      Module['orvantaFailure']('このゲームは\n別のタブで開いています。\n' +
        'そのタブを閉じると、\nここで続きから始まります。');
      navigator.locks.request(lockName, function () {
        Module['orvantaTabWaiting'] = false;
        onClaimed();
        return holdForever();
      });
      return undefined;
    });
  }

  function openDatabase(callback) {
    if (database)
      return callback(null, database);
    var request = indexedDB.open(folder);
    request.onsuccess = function () {
      database = request.result;
      // Another build asking for a new layout: let it, and open again at the next save.
      database.onversionchange = function () {
        database.close();
        database = null;
      };
      callback(null, database);
    };
    request.onerror = function (event) {
      event.preventDefault();
      callback(request.error);
    };
    request.onblocked = function () {
      callback(new Error('the saved data is held by another page'));
    };
  }

  // Claims the tab, then reads the saved folder into memory (IDBFS) and notes what it holds.
  Module['orvantaLoadDataFolder'] = function (path, done) {
    folder = path;
    claimTab(function () {
      FS.syncfs(true, function (error) {
        if (error)
          return done(error);
        var stats = listFolder();
        Object.keys(stats).forEach(function (name) { written[name] = stats[name].mtime.getTime(); });
        try {
          generation = Number(FS.readFile(generationPath(), { encoding: 'utf8' })) || 0;
        } catch (missing) {
          generation = 0;
        }
        done(null);
      });
    });
  };

  function stopAsStale() {
    stale = true;
    console.error('orvanta: another tab saved the game after this one opened it; this tab saves nothing more');
    if (Module['pauseMainLoop'])
      Module['pauseMainLoop']();
    Module['orvantaFailure']('別のタブで記録が進みました。\n' +
      'このタブの内容は記録しません。\n読み込み直すと、\n最新の記録から続けられます。');
  }

  function reportOutcome(error) {
    if (!error) {
      Module['orvantaSaves']++;
      if (failing)
        console.log('orvanta: the data folder is saved again');
      failing = false;
      return;
    }
    Module['orvantaSaveFailures']++;
    console.error('orvanta: the data folder could not be saved: ' + error);
    // The dialog once for each run of failures, as the desktop's once for a full disk.
    if (!failing && Module['calledRun'])
      Module['_orvanta_save_failed']();
    failing = true;
  }

  // One transaction: the generation checked and moved on, the changed files put, the removed deleted.
  function writeChanges(db, onWritten, onEnded) {
    var stats = listFolder();
    var changed = Object.keys(stats).filter(function (path) {
      return written[path] !== stats[path].mtime.getTime();
    });
    var removed = Object.keys(written).filter(function (path) { return !(path in stats); });
    var entries = {};
    var bytes = 0;
    changed.forEach(function (path) {
      var stat = stats[path];
      var entry = { timestamp: stat.mtime, mode: stat.mode };
      if (FS.isFile(stat.mode)) {
        entry.contents = FS.readFile(path);
        bytes += entry.contents.length;
      }
      entries[path] = entry;
    });
    var next = generation + 1;
    var transaction = db.transaction([storeName], 'readwrite');
    var store = transaction.objectStore(storeName);
    transaction.oncomplete = function () {
      generation = next;
      changed.forEach(function (path) { written[path] = stats[path].mtime.getTime(); });
      removed.forEach(function (path) { delete written[path]; });
      Module['orvantaSavedBytes'] = bytes;
      onWritten(null);
      onEnded();
    };
    transaction.onabort = function () {
      // A stale tab's own abort is no failure to tell the game of: its cover already says why.
      if (!stale)
        onWritten(transaction.error || new Error('the browser gave up the transaction'));
      onEnded();
    };
    var reading = store.get(generationPath());
    reading.onsuccess = function () {
      if (readStoredGeneration(reading.result) !== generation) {
        stopAsStale();
        transaction.abort();
        return;
      }
      Object.keys(entries).forEach(function (path) { store.put(entries[path], path); });
      removed.forEach(function (path) { store.delete(path); });
      store.put({ timestamp: new Date(), mode: fileMode, contents: new TextEncoder().encode(String(next)) },
        generationPath());
    };
    return transaction;
  }

  // One save at a time; a request that comes while one runs makes one more after it.
  Module['orvantaSaveDataFolder'] = function () {
    if (stale || !folder)
      return;
    if (Module['orvantaSaving']) {
      saveAgain = true;
      return;
    }
    Module['orvantaSaving'] = true;
    var reported = false;
    var transaction = null;
    function report(error) {
      if (reported)
        return;
      reported = true;
      clearTimeout(timer);
      reportOutcome(error);
    }
    function ended() {
      Module['orvantaSaving'] = false;
      if (saveAgain) {
        saveAgain = false;
        Module['orvantaSaveDataFolder']();
      }
    }
    var timer = setTimeout(function () {
      if (stale)
        return;
      report(new Error('no answer from the browser\'s storage in ' + saveTimeoutMilliseconds / 1000 + ' s'));
      if (transaction) {
        try { transaction.abort(); } catch (finished) { /* it ended meanwhile */ }
      }
    }, saveTimeoutMilliseconds);
    openDatabase(function (error, db) {
      if (error) {
        report(error);
        ended();
        return;
      }
      try {
        transaction = writeChanges(db, report, ended);
      } catch (thrown) {
        report(thrown);
        ended();
      }
    });
  };

  // Asked once a page, at the player's first touch or key: without it Safari may clear a site's
  // storage after seven days without a visit, and other browsers when the disk runs short.
  function askForPersistentStorage() {
    window.removeEventListener('pointerdown', askForPersistentStorage, true);
    window.removeEventListener('keydown', askForPersistentStorage, true);
    if (!navigator.storage || !navigator.storage.persist)
      return;
    navigator.storage.persisted().then(function (persisted) {
      return persisted || navigator.storage.persist();
    }).then(function (granted) {
      Module['orvantaStoragePersisted'] = granted;
      console.log('orvanta: persistent storage ' + (granted ? 'granted' : 'not granted'));
    }, function (error) {
      console.warn('orvanta: persistent storage not asked: ' + error);
    });
  }
  window.addEventListener('pointerdown', askForPersistentStorage, true);
  window.addEventListener('keydown', askForPersistentStorage, true);
})();
