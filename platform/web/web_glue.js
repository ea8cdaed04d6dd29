// The web host's side in the page: the canvas drawing, the page's states and the Web Audio
// output, as functions the game's module calls (an Emscripten JavaScript library). They reach
// the page through Module.ternoPage, which the page's script sets up before the module loads.

mergeInto(LibraryManager.library, {
  // Puts the changed rectangle of the canvas's pixels (kept in the module's memory, four bytes
  // each, red first) on the canvas.
  terno_web_draw: function (pixels, canvasWidth, canvasHeight, x, y, width, height) {
    var canvas = Module['canvas'];
    if (canvas.width !== canvasWidth || canvas.height !== canvasHeight) return;
    if (!canvas.ternoContext) canvas.ternoContext = canvas.getContext('2d', {alpha: false});
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, canvasWidth * canvasHeight * 4);
    var image = new ImageData(bytes, canvasWidth, canvasHeight);
    canvas.ternoContext.putImageData(image, 0, 0, x, y, width, height);
    Module['ternoPage']['drawn']();
  },

  // The game's blink while a move waits, shown over the canvas without the game: the other look
  // of the canvas's rectangle (x, y, width, height; its pixels as terno_web_draw takes them) is
  // shown from the first of the `count` turns (milliseconds from now, kept as doubles at
  // `turns`) to the next, from the third to the fourth and so on, or from now to the first turn
  // and so on when otherNow is set. A small canvas laid over the canvas is drawn by a worker of
  // its own, woken by its timer at each turn: its pictures go to the browser's compositor
  // straight from the worker, so neither the page's thread nor the page's own compositing wakes
  // for them. (An animated picture played by the compositor, an animated SVG, a stepped CSS
  // animation and a timer of the page's were each measured dearer.) A width of 0: no blink over
  // the canvas.
  terno_web_blink__deps: ['$ternoBlinkWorker'],
  terno_web_blink: function (pixels, x, y, width, height, otherNow, turns, count) {
    var overlay = document.getElementById('blink');
    var canvas = Module['canvas'];
    var worker = ternoBlinkWorker(overlay);
    if (!worker) return;
    var asked = performance.now();
    var blink = overlay.ternoBlink = {asked: asked};
    if (width === 0) {
      overlay.hidden = true;
      worker.postMessage({turns: []});
      return;
    }
    blink.x = x;
    blink.y = y;
    blink.width = width;
    blink.height = height;
    blink.pixels = new Uint8ClampedArray(HEAPU8.subarray(pixels, pixels + width * height * 4));
    blink.otherFirst = otherNow !== 0;
    blink.turns = Array.prototype.map.call(
        HEAPF64.subarray(turns >> 3, (turns >> 3) + count), function (time) {
          return asked + time;
        });
    // The worker's clock counts from its own start: the turns go to it as times of day.
    var origin = performance.timeOrigin;
    worker.postMessage({
      width: width, height: height, pixels: blink.pixels, otherFirst: blink.otherFirst,
      turns: blink.turns.map(function (turn) {
        return origin + turn;
      }),
    });
    var scale = canvas.clientWidth / canvas.width;
    overlay.style.left = canvas.offsetLeft + x * scale + 'px';
    overlay.style.top = canvas.offsetTop + y * scale + 'px';
    overlay.style.width = width * scale + 'px';
    overlay.style.height = height * scale + 'px';
    overlay.hidden = false;
  },

  // Whether the page can lay the blink over the canvas; where it cannot, the game draws its
  // blink on the canvas by the clock.
  terno_web_blink_over_canvas__deps: ['$ternoBlinkWorker'],
  terno_web_blink_over_canvas: function () {
    return ternoBlinkWorker(document.getElementById('blink')) ? 1 : 0;
  },

  // The worker that draws the overlay (made at the first ask, its canvas handed to it), or null
  // where the page has no overlay or the browser no canvas a worker can draw.
  $ternoBlinkWorker: function (overlay) {
    if (!overlay) return null;
    if (overlay.ternoWorker !== undefined) return overlay.ternoWorker;
    overlay.ternoWorker = null;
    if (typeof Worker !== 'function' || !overlay.transferControlToOffscreen) return null;
    // The worker's side: each message gives the looks from now on, and no turns shows nothing.
    function draw() {
      // A timer may fire a little before its turn as the worker's clock reckons it: a turn
      // this close is taken as come.
      var EARLY_MS = 4;
      var surface = null;
      var context = null;
      var other = null;
      var shown = false;  // whether the other look is on the overlay
      var timer = 0;
      function put(showOther) {
        // Only a change of look is drawn: each drawing is a picture for the compositor.
        if (showOther === shown) return;
        shown = showOther;
        if (showOther) {
          context.putImageData(other, 0, 0);
        } else {
          context.clearRect(0, 0, surface.width, surface.height);
        }
      }
      self.onmessage = function (event) {
        var blink = event.data;
        if (blink.surface) {
          surface = blink.surface;
          context = surface.getContext('2d');
          return;
        }
        clearTimeout(timer);
        if (blink.width) {
          // New pixels: the overlay is drawn afresh.
          put(false);
          if (surface.width !== blink.width) surface.width = blink.width;
          if (surface.height !== blink.height) surface.height = blink.height;
          other = new ImageData(blink.pixels, blink.width, blink.height);
        }
        var turns = blink.turns;
        var next = 0;
        function show() {
          var now = performance.timeOrigin + performance.now();
          while (next < turns.length && turns[next] <= now + EARLY_MS) next += 1;
          put(Boolean(blink.width) && (next % 2 === 1) !== blink.otherFirst);
          if (next < turns.length) timer = setTimeout(show, turns[next] - now);
        }
        show();
      };
    }
    var source = '(' + draw.toString() + ')();';
    try {
      var surface = overlay.transferControlToOffscreen();
      var worker = new Worker(URL.createObjectURL(new Blob([source], {type: 'text/javascript'})));
      worker.postMessage({surface: surface}, [surface]);
      overlay.ternoWorker = worker;
    } catch (error) {
      // no worker to be had (a page's policy): the game draws its blink itself
    }
    return overlay.ternoWorker;
  },

  // 0 for the text edition, 1 for the graphics edition.
  terno_web_chosen_edition: function () {
    return Module['ternoPage']['edition'] === 'graphics' ? 1 : 0;
  },

  terno_web_show_run: function (running) {
    Module['ternoPage']['showRun'](running !== 0);
  },

  // The page's settings (web_host.h, PageSetting, numbers them).
  terno_web_page_setting: function (which) {
    return Module['ternoPage']['setting'](which);
  },

  terno_web_show_game: function (soundOn, speed, inProgress, secondsX, secondsO, moveSeconds) {
    Module['ternoPage']['showGame'](soundOn, speed, inProgress !== 0,
                                    [secondsX, secondsO, moveSeconds]);
  },

  // The page gives its keys, presses and visibility to the host from now on (0: no more). A
  // key's two names are written into the host's buffer (names, size bytes), each ended by a
  // zero: a direct call, for a key must be answered before its event is over.
  terno_web_host_ready: function (host, names, size) {
    var page = Module['ternoPage'];
    if (!host) {
      page['connect'](null);
      return;
    }
    function wake() {
      if (Module['ternoWake']) Module['ternoWake']();
    }
    page['connect']({
      keyDown: function (code, key, modifiers, repeat) {
        var encoder = new TextEncoder();
        var bytes = encoder.encode(String(code || '') + '\0' + String(key || '') + '\0');
        if (bytes.length > size) return false;  // no key of the game has such names
        HEAPU8.set(bytes, names);
        var kept = Module['_terno_web_key_down'](host, modifiers, repeat ? 1 : 0) !== 0;
        wake();
        return kept;
      },
      pointerDown: function (x, y) {
        Module['_terno_web_pointer_down'](host, x, y);
        wake();
      },
      hidden: function (hidden) {
        Module['_terno_web_page_hidden'](host, hidden ? 1 : 0);
        wake();
      },
      wake: wake,
    });
  },

  // The host's wait: ends after `milliseconds` (giving 0), or as soon as the page has something
  // for the game (a key, a press, the page hidden or shown, a new size, a changed setting),
  // which calls Module.ternoWake (giving 1). A resumable import: the build lists it in ASYNCIFY_IMPORTS.
  terno_web_wait__deps: ['$Asyncify'],
  terno_web_wait: function (milliseconds) {
    return Asyncify.handleSleep(function (wakeUp) {
      var over = false;
      var timer = 0;
      function end(woken) {
        if (over) return;
        over = true;
        clearTimeout(timer);
        Module['ternoWake'] = null;
        wakeUp(woken);
      }
      timer = setTimeout(function () {
        end(0);
      }, milliseconds);
      // The game goes on once the event that woke it is over.
      Module['ternoWake'] = function () {
        Promise.resolve().then(function () {
          end(1);
        });
      };
    });
  },

  // For a screen reader (web_host.h).
  terno_web_announce: function (words) {
    Module['ternoPage']['announce'](UTF8ToString(words));
  },

  terno_web_screen_text: function (text) {
    Module['ternoPage']['screenText'] = UTF8ToString(text);
  },

  terno_web_toggle_full_screen: function () {
    Module['ternoPage']['toggleFullScreen']();
  },

  // The sound starts at the player's first key or click anywhere on the page, the first moment
  // a browser allows it, and is taken up again at a later one if the browser has suspended it
  // meanwhile. Module.ternoAudio.context is the audio context once there is one. The tones are
  // played by an audio worklet (web/terno-audio.js) that asks for each buffer by a message;
  // where there is none (a page not served securely), by a script processor node.
  terno_web_audio_listen: function (output) {
    var CHUNK = 1024;
    // A silence this long suspends the audio context; the next tone takes it up again.
    var REST_BEFORE_SUSPEND_MS = 1000;
    var audio = {context: null, node: null, start: null, tried: false, loudest: 0,
                 resting: false, restTimer: 0};
    Module['ternoAudio'] = audio;
    function next(frames) {
      var first = Module['_terno_web_audio_fill'](output, frames) >> 2;
      var samples = HEAPF32.slice(first, first + frames);
      for (var i = 0; i < samples.length; i += 16) {
        audio.loudest = Math.max(audio.loudest, Math.abs(samples[i]));
      }
      return samples;
    }
    function byScriptProcessor(context) {
      var node = context.createScriptProcessor(2048, 0, 1);
      node.onaudioprocess = function (event) {
        var samples = event.outputBuffer.getChannelData(0);
        samples.set(next(samples.length));
      };
      return node;
    }
    function byWorklet(context) {
      var node = new AudioWorkletNode(context, 'terno-tones', {
        numberOfInputs: 0, outputChannelCount: [1], processorOptions: {chunk: CHUNK}});
      node.port.onmessage = function (event) {
        var samples = next(event.data);
        node.port.postMessage(samples, [samples.buffer]);
        // Nothing to sound: the worklet plays silence without asking until the next tone,
        // and once the silence has lasted a while the audio context itself is suspended, so
        // that its threads sleep too.
        if (Module['_terno_web_audio_may_rest'](output)) {
          node.port.postMessage('rest');
          audio.resting = true;
          clearTimeout(audio.restTimer);
          audio.restTimer = setTimeout(function () {
            if (audio.resting && context.state === 'running') context.suspend();
          }, REST_BEFORE_SUSPEND_MS);
        }
      };
      return node;
    }
    audio.start = function () {
      if (audio.tried) {
        if (audio.context && audio.context.state === 'suspended' && !document.hidden &&
            !audio.resting) {
          audio.context.resume();
        }
        return;
      }
      audio.tried = true;
      var AudioContextType = window['AudioContext'] || window['webkitAudioContext'];
      if (!AudioContextType) return;  // no Web Audio: the game goes on without sound
      var context;
      try {
        context = new AudioContextType();
      } catch (error) {
        return;  // no sound to be had: the game goes on without it
      }
      audio.context = context;
      var ready = context.audioWorklet
          ? context.audioWorklet.addModule('terno-audio.js').then(function () {
              return byWorklet(context);
            }, function () {
              return byScriptProcessor(context);
            })
          : Promise.resolve(byScriptProcessor(context));
      ready.then(function (node) {
        if (Module['ternoAudio'] !== audio) return;  // closed meanwhile
        Module['_terno_web_audio_started'](output, context.sampleRate);
        node.connect(context.destination);
        audio.node = node;
        context.resume();
      });
    };
    window.addEventListener('keydown', audio.start, true);
    window.addEventListener('pointerdown', audio.start, true);
  },

  // A tone is coming: a resting worklet asks for its buffers again, in an audio context
  // running again (unless the page is hidden: the page's own pause, which its showing ends).
  terno_web_audio_wake: function () {
    var audio = Module['ternoAudio'];
    if (!audio || !audio.node || !audio.node.port) return;
    audio.resting = false;
    clearTimeout(audio.restTimer);
    if (audio.context.state === 'suspended' && !document.hidden) audio.context.resume();
    audio.node.port.postMessage('wake');
  },

  terno_web_audio_close: function () {
    var audio = Module['ternoAudio'];
    if (!audio) return;
    window.removeEventListener('keydown', audio.start, true);
    window.removeEventListener('pointerdown', audio.start, true);
    if (audio.node) audio.node.disconnect();
    if (audio.context) audio.context.close();
    Module['ternoAudio'] = null;
  },
});
