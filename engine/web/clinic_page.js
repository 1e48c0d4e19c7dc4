// The page side of the web backend: Web Audio, localStorage, new tabs, event lines, and
// the pointer, keys, Back button and visibility handed to the game. Linked into app.js.
mergeInto(LibraryManager.library, {
  $clinic: {
    pending: [],
    flushLines: function() {
      var lines = clinic.pending;
      if (!lines.length) return;
      clinic.pending = [];
      lines.forEach(function(line) { console.log(line); });
      var pre = document.getElementById('events');
      if (pre) pre.appendChild(document.createTextNode(lines.join('\n') + '\n'));
    },
    audio: null,       // {ctx, music, effects, buffers, playing, musicSource, started, waiting}
    // One decode per file; plays wait for it.
    buffer: function(path) {
      var a = clinic.audio;
      if (!a.buffers[path]) {
        var bytes = FS.readFile(path);
        a.buffers[path] = a.ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length))
          .catch(function(e) { console.warn('sound ' + path + ': cannot be decoded (' + e + ')'); return null; });
      }
      return a.buffers[path];
    },
    // Until the first tap the browser holds the sound: a one-shot effect of that time is
    // let go (heard late it would be out of place), music and loops wait for the sound to
    // run. Starting nothing on a held context also spares the console a warning per sound.
    // False when the sound was let go.
    start: function(path, loop, gainNode, pan, onSource) {
      var a = clinic.audio;
      if (a.ctx.state !== 'running') {
        if (!loop) return false;
        a.waiting.push(function() { clinic.start(path, loop, gainNode, pan, onSource); });
        return true;
      }
      clinic.buffer(path).then(function(buffer) {
        if (!buffer) return;
        var source = a.ctx.createBufferSource();
        source.buffer = buffer;
        source.loop = loop;
        var out = gainNode;
        if (pan && a.ctx.createStereoPanner) {
          var panner = a.ctx.createStereoPanner();
          panner.pan.value = pan;
          panner.connect(gainNode);
          out = panner;
        }
        if (!onSource(source)) return;
        source.connect(out);
        source.start();
        a.started++;
      });
      return true;
    },
  },

  clinic_audio_open__deps: ['$clinic'],
  clinic_audio_open: function() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var ctx = new Context();
    var a = clinic.audio = {ctx: ctx, buffers: {}, playing: {}, musicSource: null, musicFile: '',
                            started: 0, waiting: [], music: ctx.createGain(), effects: ctx.createGain()};
    ctx.onstatechange = function() {
      if (ctx.state !== 'running') return;
      var waiting = a.waiting;
      a.waiting = [];
      waiting.forEach(function(play) { play(); });
    };
    a.music.connect(ctx.destination);
    a.effects.connect(ctx.destination);
    // Browsers start sound only from a tap or a key: resume on the first one.
    var resume = function() { if (ctx.state !== 'running') ctx.resume(); };
    ['pointerdown', 'touchstart', 'keydown'].forEach(function(type) {
      window.addEventListener(type, resume, {capture: true});
    });
    window.clinicAudio = a;  // for the page's tests
    return 1;
  },
  clinic_audio_music__deps: ['$clinic'],
  clinic_audio_music: function(path, loop) {
    var a = clinic.audio;
    if (!a) return;
    if (a.musicSource) { try { a.musicSource.stop(); } catch (e) {} a.musicSource = null; }
    var file = UTF8ToString(path);
    a.musicFile = file;
    clinic.start(file, !!loop, a.music, 0, function(source) {
      if (a.musicFile !== file || a.musicSource) return false;
      a.musicSource = source;
      return true;
    });
  },
  clinic_audio_effect__deps: ['$clinic'],
  clinic_audio_effect: function(id, path, loop, gain, pan) {
    var a = clinic.audio;
    if (!a) return;
    var node = a.ctx.createGain();
    node.gain.value = gain;
    node.connect(a.effects);
    a.playing[id] = 'pending';
    var started = clinic.start(UTF8ToString(path), !!loop, node, pan, function(source) {
      if (a.playing[id] !== 'pending') return false;  // stopped before it was decoded
      a.playing[id] = source;
      source.onended = function() { if (a.playing[id] === source) delete a.playing[id]; };
      return true;
    });
    if (!started) delete a.playing[id];
  },
  clinic_audio_stop: function(id) {
    var a = window.clinicAudio;
    if (!a || !(id in a.playing)) return;
    var s = a.playing[id];
    delete a.playing[id];
    if (s !== 'pending') { try { s.stop(); } catch (e) {} }
  },
  clinic_audio_stop_all__deps: ['clinic_audio_stop'],
  clinic_audio_stop_all: function() {
    var a = window.clinicAudio;
    if (!a) return;
    Object.keys(a.playing).forEach(function(id) { _clinic_audio_stop(id); });
  },
  clinic_audio_volume: function(music, v) {
    var a = window.clinicAudio;
    if (a) (music ? a.music : a.effects).gain.value = v;
  },

  clinic_storage_get: function(key) {
    try {
      var v = window.localStorage.getItem(UTF8ToString(key));
      return v === null ? -2147483648 : (parseInt(v, 10) | 0);
    } catch (e) { return -2147483648; }
  },
  clinic_storage_keys: function() {
    var keys = [];
    try { for (var i = 0; i < localStorage.length; i++) keys.push(localStorage.key(i)); } catch (e) {}
    var text = keys.join('\n');
    var size = lengthBytesUTF8(text) + 1, ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    return ptr;
  },
  clinic_storage_set: function(key, value) {
    try { window.localStorage.setItem(UTF8ToString(key), String(value)); return 1; }
    catch (e) { return 0; }
  },

  clinic_open_tab: function(url) {
    return window.open(UTF8ToString(url), '_blank', 'noopener') ? 1 : 0;
  },

  // Lines go out once the module hands control back to the page, in order: a headless run
  // is timed on the game alone, and the page is written once rather than per line.
  clinic_event_line__deps: ['$clinic'],
  clinic_event_line: function(text, length) {
    clinic.pending.push(UTF8ToString(text, length));
    if (clinic.pending.length === 1) setTimeout(clinic.flushLines, 0);
  },
  clinic_done__deps: ['$clinic'],
  clinic_done: function() {
    setTimeout(function() { clinic.flushLines(); document.body.dataset.done = '1'; }, 0);
  },

  // Pointer in design points (origin bottom-left); only the first finger counts.
  clinic_listen__deps: ['$clinic'],
  clinic_listen: function(designWidth, designHeight) {
    var canvas = Module.canvas;
    var finger = null, mouse = false;
    var send = function(kind, clientX, clientY) {
      var r = canvas.getBoundingClientRect();
      if (r.width <= 0 || r.height <= 0) return;
      var x = (clientX - r.left) / r.width * designWidth;
      var y = (1 - (clientY - r.top) / r.height) * designHeight;
      _clinic_web_touch(kind, x, y);
    };
    canvas.addEventListener('mousedown', function(e) {
      if (e.button !== 0 || finger !== null) return;
      mouse = true; send(0, e.clientX, e.clientY); e.preventDefault();
    });
    window.addEventListener('mousemove', function(e) { if (mouse) send(1, e.clientX, e.clientY); });
    window.addEventListener('mouseup', function(e) {
      if (e.button === 0 && mouse) { mouse = false; send(2, e.clientX, e.clientY); }
    });
    var touch = function(list) {
      for (var i = 0; i < list.length; i++) if (list[i].identifier === finger) return list[i];
      return null;
    };
    canvas.addEventListener('touchstart', function(e) {
      e.preventDefault();
      if (finger !== null || mouse) return;
      var t = e.changedTouches[0];
      finger = t.identifier; send(0, t.clientX, t.clientY);
    }, {passive: false});
    canvas.addEventListener('touchmove', function(e) {
      e.preventDefault();
      var t = touch(e.changedTouches);
      if (t) send(1, t.clientX, t.clientY);
    }, {passive: false});
    var lift = function(e) {
      e.preventDefault();
      var t = touch(e.changedTouches);
      if (t) { finger = null; send(2, t.clientX, t.clientY); }
    };
    canvas.addEventListener('touchend', lift, {passive: false});
    canvas.addEventListener('touchcancel', lift, {passive: false});
    window.addEventListener('keyup', function(e) {
      _clinic_web_key(e.key === 'Escape' || e.key === 'Backspace' ? 1 : 0);
    });
    // The browser's Back button: one page of history of our own, given back each time.
    history.pushState({clinic: 1}, '');
    window.addEventListener('popstate', function() {
      history.pushState({clinic: 1}, '');
      _clinic_web_key(1);
    });
    document.addEventListener('visibilitychange', function() {
      _clinic_web_visible(document.hidden ? 0 : 1);
    });
  },

  // The canvas as large as the window allows with the design's shape; bars around it.
  clinic_fit_canvas: function(designWidth, designHeight) {
    var canvas = Module.canvas;
    var vw = window.innerWidth, vh = window.innerHeight;
    var scale = Math.min(vw / designWidth, vh / designHeight);
    var w = Math.max(1, Math.floor(designWidth * scale)), h = Math.max(1, Math.floor(designHeight * scale));
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    var ratio = window.devicePixelRatio || 1;
    var pw = Math.round(w * ratio), ph = Math.round(h * ratio);
    if (canvas.width !== pw || canvas.height !== ph) { canvas.width = pw; canvas.height = ph; }
  },
});
