// The page side of the web backend: Web Audio, localStorage, new tabs, event lines, and
// the pointer, keys, Back button and visibility handed to the game. Linked into app.js.
mergeInto(LibraryManager.library, {
  $clinic: {
    flushLines: function() {
      var text = UTF8ToString(_clinic_web_take_lines());
      if (!text) return;
      var lines = text.slice(0, -1).split('\n');
      lines.forEach(function(line) { console.log(line); });
      var pre = document.getElementById('events');
      if (pre) pre.appendChild(document.createTextNode(lines.join('\n') + '\n'));
    },
    audio: null,       // {ctx, music, effects, buffers, playing, musicSource, started, waiting}
    contexts: [],      // every AudioContext the page made
    holds: {},         // why the sound is held: 'hidden' (the page), 'gate' (the check)
    // Held: every context suspended. Let go: each one that is not running resumes (a
    // tablet's browser may have interrupted it behind a screen lock or a call).
    hold: function(reason, on) {
      if (on) clinic.holds[reason] = true; else delete clinic.holds[reason];
      clinic.contexts.forEach(function(ctx) {
        if (clinic.held()) { if (ctx.state === 'running') ctx.suspend(); }
        else if (ctx.state !== 'running') ctx.resume().catch(function() {});
      });
    },
    held: function() { return Object.keys(clinic.holds).length > 0; },
    gateUp: function() { return !!(clinic.gate && !clinic.gate.root.hidden); },
    buildGate: function() {
      var make = function(tag, css, text) {
        var e = document.createElement(tag);
        e.style.cssText = css;
        if (text !== undefined) e.textContent = text;
        return e;
      };
      var root = make('div', 'position:fixed;inset:0;z-index:10;display:flex;align-items:center;' +
        'justify-content:center;background:rgba(0,0,0,0.6);touch-action:none;user-select:none;' +
        '-webkit-user-select:none;-webkit-touch-callout:none;-webkit-tap-highlight-color:transparent;' +
        'font-family:sans-serif');
      root.id = 'grown-up-gate';
      root.setAttribute('role', 'dialog');
      root.setAttribute('aria-modal', 'true');
      root.setAttribute('aria-label', 'For grown-ups');
      var card = make('div', 'background:#fff;color:#123;border-radius:16px;padding:20px;max-width:min(90vw,420px);' +
        'max-height:94vh;overflow:auto;box-sizing:border-box;text-align:center;outline:none;' +
        'box-shadow:0 8px 30px rgba(0,0,0,0.4)');
      card.tabIndex = -1;
      var title = make('h2', 'margin:0 0 8px;font-size:22px', 'For grown-ups');
      var address = make('p', 'margin:0 0 12px;font-size:15px;color:#456;word-break:break-all');
      var question = make('p', 'margin:0 0 4px;font-size:20px;font-weight:bold');
      question.id = 'grown-up-gate-question';
      var hint = make('p', 'margin:0 0 8px;font-size:15px', 'Tap the digits of the answer.');
      var typed = make('p', 'margin:0 0 12px;font-size:28px;letter-spacing:6px;font-family:monospace');
      typed.setAttribute('aria-live', 'polite');
      var pad = make('div', 'display:grid;grid-template-columns:repeat(5,1fr);gap:8px;margin-bottom:12px');
      var button = function(label, css) {
        var b = make('button', 'font-size:22px;min-height:48px;min-width:48px;border-radius:10px;' +
          'border:2px solid #7ab;background:#eef7fb;color:#123;touch-action:manipulation;' + (css || ''), label);
        b.type = 'button';
        return b;
      };
      var keys = [];
      [1, 2, 3, 4, 5, 6, 7, 8, 9, 0].forEach(function(d) {
        var b = button(String(d));
        b.dataset.digit = String(d);
        b.addEventListener('click', function() { _clinic_web_gate_tap(d); });
        keys.push(b);
        pad.appendChild(b);
      });
      var cancel = button('Cancel', 'width:100%;background:#fbeeee;border-color:#c99');
      cancel.id = 'grown-up-gate-cancel';
      cancel.addEventListener('click', function() { _clinic_web_gate_cancel(); });
      [title, address, question, hint, typed, pad, cancel].forEach(function(e) { card.appendChild(e); });
      root.appendChild(card);
      // Taps beside the card go nowhere (and never to the game beneath).
      ['pointerdown', 'mousedown', 'touchstart'].forEach(function(type) {
        root.addEventListener(type, function(e) { if (e.target === root) e.preventDefault(); }, {passive: false});
      });
      root.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      document.body.appendChild(root);
      return {root: root, card: card, address: address, question: question, typed: typed, keys: keys};
    },
    gate: null,        // the grown-up check's overlay while it is up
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
    clinic.contexts.push(ctx);
    if (document.hidden) clinic.hold('hidden', true);
    // Browsers start sound only from a tap or a key, and tablets stop it behind a screen
    // lock or a call: every tap or key resumes what is not running, unless the page holds it.
    var resume = function() { if (ctx.state !== 'running' && !clinic.held()) ctx.resume().catch(function() {}); };
    ['pointerdown', 'touchstart', 'keydown'].forEach(function(type) {
      window.addEventListener(type, resume, {capture: true});
    });
    window.clinicAudio = a;  // for the page's tests
    window.clinicAudioContexts = clinic.contexts;
    return 1;
  },
  clinic_audio_hold__deps: ['$clinic'],
  clinic_audio_hold: function(held) { clinic.hold('gate', !!held); },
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

  // window.open with 'noopener' answers null even when the tab opened.
  clinic_open_tab: function(url) {
    var tab = window.open(UTF8ToString(url), '_blank');
    if (!tab) return 0;
    try { tab.opener = null; } catch (e) {}
    return 1;
  },

  // The grown-up check: a card over the paused game with the sum in words, the digits
  // tapped so far, a keypad and a cancel button. It takes every tap and key meant for the
  // game; Escape and the browser's Back cancel it.
  clinic_gate_show__deps: ['$clinic'],
  clinic_gate_show: function(url, question, typed) {
    var g = clinic.gate;
    if (!g) g = clinic.gate = clinic.buildGate();
    var address = UTF8ToString(url);
    try { address = new URL(address).host || address; } catch (e) {}
    g.address.textContent = 'This leaves the game for ' + address + '.';
    g.question.textContent = UTF8ToString(question);
    var digits = UTF8ToString(typed);
    g.typed.textContent = digits ? digits + ' _' : '_ _';
    g.root.hidden = false;
    g.root.style.display = 'flex';
    // The card takes the keys; no digit is singled out (the first is often the answer's).
    if (!digits) g.card.focus({preventScroll: true});
  },
  clinic_gate_hide__deps: ['$clinic'],
  clinic_gate_hide: function() {
    if (!clinic.gate) return;
    clinic.gate.root.hidden = true;
    clinic.gate.root.style.display = 'none';  // its own style would keep it shown
  },


  // Lines go out once the module hands control back to the page, in order, all that wait
  // taken from the module at once: a headless run is timed on the game alone, and the page
  // is written once rather than per line.
  clinic_lines_waiting__deps: ['$clinic'],
  clinic_lines_waiting: function() { setTimeout(clinic.flushLines, 0); },
  // window.clinicInputs: inputs given to the game by kind (began, moved, ended, key).
  // window.clinicPaint: frames presented, those that drew, the canvas's share they
  // repainted summed; window.clinicFirstFrame: when the first frame came, after the load.
  clinic_count_input: function(kind) {
    var n = window.clinicInputs = window.clinicInputs || [0, 0, 0, 0];
    n[kind]++;
  },
  clinic_count_paint: function(share) {
    if (!window.clinicFirstFrame) window.clinicFirstFrame = performance.now();
    var p = window.clinicPaint = window.clinicPaint || {frames: 0, drawn: 0, share: 0};
    p.frames++;
    if (share > 0) { p.drawn++; p.share += share; }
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
    var isBack = function(e) { return e.key === 'Escape' || e.key === 'Backspace'; };
    var answered = {};  // keys pressed at the check: their release is the check's too
    window.addEventListener('keyup', function(e) {
      if (answered[e.key]) { delete answered[e.key]; return; }
      if (!clinic.gateUp()) _clinic_web_key(isBack(e) ? 1 : 0);
    });
    window.addEventListener('keydown', function(e) {
      if (!clinic.gateUp()) return;
      answered[e.key] = true;
      if (e.key === 'Escape') _clinic_web_gate_cancel();
      if (!/^[0-9]$/.test(e.key)) return;
      e.preventDefault();
      _clinic_web_gate_tap(Number(e.key));
    });
    // The browser's Back button: one page of history of our own, given back each time.
    history.pushState({clinic: 1}, '');
    window.addEventListener('popstate', function() {
      history.pushState({clinic: 1}, '');
      if (clinic.gateUp()) _clinic_web_gate_cancel(); else _clinic_web_key(1);
    });
    // Hidden: a finger or button held is let go (the module lifts it in the game), the game
    // pauses, the sound is held and the settings are written. Shown: all of it comes back.
    var showing = function(visible) {
      if (!visible) { finger = null; mouse = false; }
      _clinic_web_visible(visible ? 1 : 0);
      clinic.hold('hidden', !visible);
    };
    document.addEventListener('visibilitychange', function() { showing(!document.hidden); });
    // A page going away (closed, navigated off, put in the back/forward cache) may never be
    // reported hidden first.
    window.addEventListener('pagehide', function() { showing(false); _clinic_web_save(); });
    window.addEventListener('pageshow', function(e) { if (e.persisted && !document.hidden) showing(true); });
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
    if (canvas.width === pw && canvas.height === ph) return 0;
    canvas.width = pw;
    canvas.height = ph;
    return 1;
  },
});
