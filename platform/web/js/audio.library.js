// Sound through the Web Audio API (platform/web/web_audio.h): one-shots, and the music's loops
// cross-faded under them. Browsers start audio only after the player has touched the page:
// the context is resumed by the first touch, click or key, and one-shots asked for before
// then are dropped, as on a muted phone; the music asked for plays from then on.
//
// What the backend set is readable on the page as `Module.audio.music` (the loop wanted, the
// volume, and the gain nodes that carry them), so that a test can hear the game with its eyes.
mergeInto(LibraryManager.library, {
  $webAudio: {
    context: null,
    clips: {},
    playing: [],
    limit: 24,
    // Held by the game (its pause) or by the page being hidden: silent until both let go.
    paused: false,
    hidden: false,
    fadeSeconds: 0.5,   // a loop cross-fades into the next over this long
    rampSeconds: 0.05,  // volume changes glide over this, so that nothing clicks
    music: { gain: null, volume: 0, current: '', voices: {}, loops: {} },
    wake: function () {
      var context = webAudio.context;
      if (!context || webAudio.paused || webAudio.hidden || context.state === 'running') return;
      if (navigator.userActivation === undefined || navigator.userActivation.hasBeenActive)
        context.resume();
    },
    glide: function (param, value, seconds) {
      var now = webAudio.context.currentTime;
      param.cancelScheduledValues(now);
      param.setValueAtTime(param.value, now);
      param.linearRampToValueAtTime(value, now + seconds);
    },
    decode: function (name, done) {
      var bytes;
      try {
        bytes = FS.readFile(name);
      } catch (e) {
        err('Sound "' + name + '" could not be read: ' + e);
        return;
      }
      var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
      webAudio.context.decodeAudioData(copy, done, function (e) {
        err('Sound "' + name + '" could not be decoded: ' + e);
      });
    },
    // Fades the wanted loop in and every other out, once the wanted one can be heard: until
    // then the music before plays on.
    crossFade: function () {
      var music = webAudio.music, context = webAudio.context;
      var wanted = music.current;
      if (wanted && !music.voices[wanted]) {
        var buffer = music.loops[wanted];
        if (!buffer) return;
        var source = context.createBufferSource();
        source.buffer = buffer;
        source.loop = true;
        var fade = context.createGain();
        fade.gain.value = 0;
        source.connect(fade).connect(music.gain);
        source.start();
        music.voices[wanted] = { source: source, fade: fade };
      }
      Object.keys(music.voices).forEach(function (name) {
        var voice = music.voices[name];
        webAudio.glide(voice.fade.gain, name === wanted ? 1 : 0, webAudio.fadeSeconds);
        clearTimeout(voice.ending);
        if (name === wanted) return;
        // Gone once faded out, unless it is wanted again before then.
        voice.ending = setTimeout(function () {
          if (music.current === name || music.voices[name] !== voice) return;
          voice.source.stop();
          voice.source.disconnect();
          delete music.voices[name];
        }, webAudio.fadeSeconds * 1000 + 100);
      });
    },
  },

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
    webAudio.music.gain = context.createGain();
    webAudio.music.gain.gain.value = 0;
    webAudio.music.gain.connect(context.destination);
    Module['audio'] = webAudio;
    ['touchend', 'mousedown', 'keydown'].forEach(function (name) {
      window.addEventListener(name, webAudio.wake, true);
    });
    // A page in the background keeps quiet; it sounds again when it comes back.
    webAudio.hidden = document.hidden;
    document.addEventListener('visibilitychange', function () {
      webAudio.hidden = document.hidden;
      if (document.hidden) context.suspend();
      else webAudio.wake();
    });
    return 1;
  },

  web_audio_load__deps: ['$webAudio', '$FS'],
  web_audio_load: function (path) {
    var name = UTF8ToString(path);
    if (!webAudio.context) return;
    webAudio.decode(name, function (buffer) {
      webAudio.clips[name] = buffer;
    });
  },

  web_audio_play__deps: ['$webAudio'],
  web_audio_play: function (path, volume) {
    var context = webAudio.context;
    if (!context || webAudio.paused || context.state !== 'running') return;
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

  web_audio_play_music__deps: ['$webAudio', '$FS'],
  web_audio_play_music: function (path, volume) {
    var music = webAudio.music;
    if (!webAudio.context) return;
    var name = UTF8ToString(path);
    music.current = name;
    music.volume = volume;
    webAudio.glide(music.gain.gain, volume, webAudio.rampSeconds);
    if (music.loops[name] === undefined) {
      // Decoded once, in the background; it takes over when it is ready.
      music.loops[name] = null;
      webAudio.decode(name, function (buffer) {
        music.loops[name] = buffer;
        if (music.current === name) webAudio.crossFade();
      });
    }
    webAudio.crossFade();
  },

  web_audio_music_volume__deps: ['$webAudio'],
  web_audio_music_volume: function (volume) {
    if (!webAudio.context) return;
    webAudio.music.volume = volume;
    webAudio.glide(webAudio.music.gain.gain, volume, webAudio.rampSeconds);
  },

  web_audio_stop_music__deps: ['$webAudio'],
  web_audio_stop_music: function () {
    if (!webAudio.context) return;
    webAudio.music.current = '';
    webAudio.crossFade();
  },

  web_audio_pause__deps: ['$webAudio'],
  web_audio_pause: function (paused) {
    var context = webAudio.context;
    if (!context) return;
    webAudio.paused = !!paused;
    // A suspended context holds every sound, the music too, where it is.
    if (paused) context.suspend();
    else webAudio.wake();
  },
});
