// Sound one-shots through the Web Audio API (platform/web/web_audio.h). Browsers start audio
// only after the player has touched the page: the context is resumed by the first touch,
// click or key, and sounds asked for before then are dropped, as on a muted phone.
mergeInto(LibraryManager.library, {
  $webAudio: { context: null, clips: {}, playing: [], limit: 24 },

  web_audio_open__deps: ['$webAudio'],
  web_audio_open: function () {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    try {
      webAudio.context = new Context();
    } catch (e) {
      err('No audio: ' + e);
      return 0;
    }
    var context = webAudio.context;
    var unlock = function () {
      if (context.state !== 'running' && !document.hidden) context.resume();
    };
    ['touchend', 'mousedown', 'keydown'].forEach(function (name) {
      window.addEventListener(name, unlock, true);
    });
    // A page in the background keeps quiet; it sounds again when it comes back.
    document.addEventListener('visibilitychange', function () {
      if (document.hidden) context.suspend();
      else if (navigator.userActivation === undefined || navigator.userActivation.hasBeenActive)
        context.resume();
    });
    return 1;
  },

  web_audio_load__deps: ['$webAudio', '$FS'],
  web_audio_load: function (path) {
    var name = UTF8ToString(path);
    var context = webAudio.context;
    if (!context) return;
    var bytes;
    try {
      bytes = FS.readFile(name);
    } catch (e) {
      err('Sound "' + name + '" could not be read: ' + e);
      return;
    }
    var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
    context.decodeAudioData(copy, function (buffer) {
      webAudio.clips[name] = buffer;
    }, function (e) {
      err('Sound "' + name + '" could not be decoded: ' + e);
    });
  },

  web_audio_play__deps: ['$webAudio'],
  web_audio_play: function (path, volume) {
    var context = webAudio.context;
    if (!context || context.state !== 'running') return;
    var buffer = webAudio.clips[UTF8ToString(path)];
    if (!buffer) return;
    // As many voices as the desktop mixer has channels: the oldest gives way.
    if (webAudio.playing.length >= webAudio.limit) webAudio.playing.shift().stop();
    var source = context.createBufferSource();
    source.buffer = buffer;
    var gain = context.createGain();
    gain.gain.value = volume;
    source.connect(gain).connect(context.destination);
    webAudio.playing.push(source);
    source.onended = function () {
      var at = webAudio.playing.indexOf(source);
      if (at >= 0) webAudio.playing.splice(at, 1);
    };
    source.start();
  },
});
