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
  // shown from each of the `count` turns (milliseconds from now, kept as doubles at `turns`) to
  // the next, beginning with the other look when otherNow is set. An opacity animation, which
  // the browser's compositor plays on its own, so the page's thread sleeps through it. A width
  // of 0: no blink over the canvas.
  terno_web_blink: function (pixels, x, y, width, height, otherNow, turns, count) {
    var overlay = document.getElementById('blink');
    var canvas = Module['canvas'];
    if (!overlay) return;
    if (overlay.ternoAnimation) overlay.ternoAnimation.cancel();
    overlay.ternoAnimation = null;
    if (width === 0) {
      overlay.hidden = true;
      return;
    }
    overlay.width = width;
    overlay.height = height;
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    overlay.getContext('2d', {alpha: false}).putImageData(new ImageData(bytes, width, height), 0, 0);
    // Where the rectangle lies, in the canvas's pixels (for the browser test's look at it) and
    // in the page's.
    overlay.ternoX = x;
    overlay.ternoY = y;
    var scale = canvas.clientWidth / canvas.width;
    overlay.style.left = canvas.offsetLeft + x * scale + 'px';
    overlay.style.top = canvas.offsetTop + y * scale + 'px';
    overlay.style.width = width * scale + 'px';
    overlay.style.height = height * scale + 'px';
    var times = HEAPF64.subarray(turns >> 3, (turns >> 3) + count);
    var look = otherNow ? 1 : 0;
    var total = (count > 0 ? times[count - 1] : 0) + 1;
    var frames = [{offset: 0, opacity: look, easing: 'step-end'}];
    for (var i = 0; i < count; i += 1) {
      look = 1 - look;
      frames.push({offset: Math.min(1, Math.max(0, times[i] / total)), opacity: look,
                   easing: 'step-end'});
    }
    frames.push({offset: 1, opacity: look});
    overlay.hidden = false;
    overlay.ternoAnimation = overlay.animate(frames, {duration: total, fill: 'forwards'});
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

  // The host's wait: ends after `milliseconds`, or as soon as the page has something for the
  // game (a key, a press, the page hidden or shown, a new size, a changed setting), which calls
  // Module.ternoWake. A resumable import: the build lists it in ASYNCIFY_IMPORTS.
  terno_web_wait__deps: ['$Asyncify'],
  terno_web_wait: function (milliseconds) {
    return Asyncify.handleSleep(function (wakeUp) {
      var over = false;
      var timer = 0;
      function wake() {
        if (over) return;
        over = true;
        clearTimeout(timer);
        Module['ternoWake'] = null;
        wakeUp();
      }
      timer = setTimeout(wake, milliseconds);
      // The game goes on once the event that woke it is over.
      Module['ternoWake'] = function () {
        Promise.resolve().then(wake);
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
