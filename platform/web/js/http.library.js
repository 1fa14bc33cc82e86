// HTTP GET through fetch for platform/web/fetch_http_client.cpp. The body is read piece by
// piece so that a server sending more than the caller's cap is cut off there.
mergeInto(LibraryManager.library, {
  web_http_get__deps: ['malloc', 'free'],
  web_http_get: function (client, id, urlPointer, maxBytes, timeoutMs) {
    var url = UTF8ToString(urlPointer);
    var abort = new AbortController();
    var timer = setTimeout(function () {
      abort.abort();
    }, timeoutMs);
    var answered = false;
    function answer(kind, status, bytes, error) {
      if (answered) return;
      answered = true;
      clearTimeout(timer);
      var body = 0, length = 0;
      if (bytes) {
        length = bytes.length;
        body = _malloc(Math.max(length, 1));
        HEAPU8.set(bytes, body);
      }
      var text = allocateUTF8(error || '');
      _web_http_answered(client, id, kind, status, body, length, text);
      _free(text);
      if (body) _free(body);
    }
    function failed(e) {
      if (abort.signal.aborted && !answered) answer(1, 0, null, 'timed out after ' + timeoutMs + ' ms');
      else answer(1, 0, null, String(e && e.message ? e.message : e));
    }
    fetch(url, { cache: 'no-store', redirect: 'follow', credentials: 'omit', signal: abort.signal })
      .then(function (response) {
        var reader = response.body ? response.body.getReader() : null;
        var parts = [], total = 0;
        function finish() {
          var bytes = new Uint8Array(total), at = 0;
          parts.forEach(function (part) {
            bytes.set(part, at);
            at += part.length;
          });
          answer(0, response.status, bytes, '');
        }
        if (!reader) return finish();
        function pump() {
          return reader.read().then(function (piece) {
            if (piece.done) return finish();
            total += piece.value.length;
            if (total > maxBytes) {
              answer(1, 0, null, 'the answer is larger than ' + maxBytes + ' bytes');
              abort.abort();
              return;
            }
            parts.push(piece.value);
            return pump();
          });
        }
        return pump();
      })
      .catch(failed);
  },
});
