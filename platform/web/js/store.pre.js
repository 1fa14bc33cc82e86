// The game's store in IndexedDB: opened, and every record read, before the program starts,
// so that the store answers at once (platform/web/indexed_db_store.h).
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  var store = { db: null, records: [], problem: '' };
  Module['webStore'] = store;
  addRunDependency('webStore');
  var settled = false;
  function done(problem) {
    if (settled) return;
    settled = true;
    if (problem) {
      store.problem = problem;
      store.db = null;
    }
    removeRunDependency('webStore');
  }
  // A database that never answers (another tab holding it in an upgrade) must not keep the
  // game from starting; it then plays without saving.
  var patience = setTimeout(function () {
    done('the browser\'s storage did not answer');
  }, 5000);
  function finish(problem) {
    clearTimeout(patience);
    done(problem);
  }
  var request;
  try {
    request = indexedDB.open('wealth-run', 1);
  } catch (e) {
    finish('the browser gives this page no storage (' + e + ')');
    return;
  }
  request.onupgradeneeded = function () {
    request.result.createObjectStore('records');
  };
  request.onerror = function () {
    finish('the browser gives this page no storage (' + request.error + ')');
  };
  request.onblocked = function () {
    finish('another tab of the game holds the storage');
  };
  request.onsuccess = function () {
    if (settled) {
      request.result.close();
      return;
    }
    var db = request.result;
    var read = db.transaction('records', 'readonly').objectStore('records');
    var keys = read.getAllKeys();
    var values = read.getAll();
    read.transaction.oncomplete = function () {
      for (var i = 0; i < keys.result.length; ++i)
        store.records.push([keys.result[i], values.result[i]]);
      store.db = db;
      // A newer copy of the game in another tab asks for the database: let it go.
      db.onversionchange = function () {
        db.close();
        store.db = null;
        store.problem = 'a newer copy of the game took over the storage';
      };
      finish('');
    };
    read.transaction.onerror = function () {
      finish('the stored records cannot be read (' + read.transaction.error + ')');
    };
  };
});
