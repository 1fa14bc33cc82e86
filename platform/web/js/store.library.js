// The writes of platform/web/indexed_db_store.cpp: each its own IndexedDB transaction,
// committed at once with strict durability (on disk before it completes).
mergeInto(LibraryManager.library, {
  $webStoreWrite: function (what, change) {
    var store = Module['webStore'];
    if (!store || !store.db) return;
    try {
      var tx = store.db.transaction('records', 'readwrite', { durability: 'strict' });
      change(tx.objectStore('records'));
      tx.onabort = function () {
        store.problem = 'the browser refused to ' + what + ' (' + tx.error + ')';
        err('Saving failed: ' + store.problem);
      };
      if (tx.commit) tx.commit();
    } catch (e) {
      store.problem = 'the browser refused to ' + what + ' (' + e + ')';
      err('Saving failed: ' + store.problem);
    }
  },

  web_store_load__deps: ['malloc', 'free'],
  web_store_load: function (self) {
    var store = Module['webStore'];
    if (!store) return;
    store.records.forEach(function (record) {
      var key = record[0], value = record[1];
      var keyPointer = allocateUTF8(String(key));
      if (typeof key !== 'string' || value === null || typeof value !== 'object') {
        _web_store_loaded(self, keyPointer, 0, 0, 0, 0);
        _free(keyPointer);
        return;
      }
      var type = typeof value.t === 'string' && value.t.length === 1 ? value.t.charCodeAt(0) : 0;
      var number = typeof value.v === 'number' ? value.v : NaN;
      var bytes = 0, length = 0;
      if (value.v instanceof Uint8Array) {
        length = value.v.length;
        bytes = _malloc(Math.max(length, 1));
        HEAPU8.set(value.v, bytes);
      } else if (value.t === 's') {
        type = 0;
      }
      _web_store_loaded(self, keyPointer, type, number, bytes, length);
      if (bytes) _free(bytes);
      _free(keyPointer);
    });
    // What was read is the program's now.
    store.records = [];
  },

  web_store_put_number__deps: ['$webStoreWrite'],
  web_store_put_number: function (key, type, value) {
    var name = UTF8ToString(key);
    var record = { t: String.fromCharCode(type), v: value };
    webStoreWrite('save "' + name + '"', function (records) {
      records.put(record, name);
    });
  },

  web_store_put_bytes__deps: ['$webStoreWrite'],
  web_store_put_bytes: function (key, bytes, length) {
    var name = UTF8ToString(key);
    var record = { t: 's', v: HEAPU8.slice(bytes, bytes + length) };
    webStoreWrite('save "' + name + '"', function (records) {
      records.put(record, name);
    });
  },

  web_store_delete__deps: ['$webStoreWrite'],
  web_store_delete: function (key) {
    var name = UTF8ToString(key);
    webStoreWrite('delete "' + name + '"', function (records) {
      records.delete(name);
    });
  },

  web_store_clear__deps: ['$webStoreWrite'],
  web_store_clear: function () {
    webStoreWrite('erase the progress', function (records) {
      records.clear();
    });
  },

  web_store_problem__deps: [],
  web_store_problem: function () {
    var store = Module['webStore'];
    var problem = store ? store.problem : 'the page did not open the storage';
    return problem ? allocateUTF8(problem) : 0;
  },
});
