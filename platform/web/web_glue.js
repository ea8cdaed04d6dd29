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
  // and so on when otherNow is set. An animated picture of its own (an APNG) laid over the
  // canvas, which the browser's compositor plays, wakes the page's thread no more than a
  // picture that stands still; an animation of the overlay's style would have the compositor
  // redraw it at every frame. A width of 0: no blink over the canvas.
  terno_web_blink__deps: ['$ternoAnimatedPicture', '$ternoZlib'],
  terno_web_blink: function (pixels, x, y, width, height, otherNow, turns, count) {
    var overlay = document.getElementById('blink');
    var canvas = Module['canvas'];
    if (!overlay) return;
    var asked = performance.now();
    var blink = overlay.ternoBlink = {asked: asked};
    if (width === 0) {
      overlay.hidden = true;
      overlay.removeAttribute('src');
      return;
    }
    // The picture's rows as a PNG has them, each after its filter byte: the other look, and
    // nothing at all.
    var rowBytes = width * 4 + 1;
    var other = new Uint8Array(rowBytes * height);
    for (var row = 0; row < height; row += 1) {
      other.set(HEAPU8.subarray(pixels + row * width * 4, pixels + (row + 1) * width * 4),
                row * rowBytes + 1);
    }
    var times = Array.prototype.slice.call(HEAPF64.subarray(turns >> 3, (turns >> 3) + count));
    blink.x = x;
    blink.y = y;
    blink.width = width;
    blink.height = height;
    blink.pixels = new Uint8ClampedArray(HEAPU8.subarray(pixels, pixels + width * height * 4));
    blink.otherFirst = otherNow !== 0;
    blink.turns = times.map(function (time) {
      return asked + time;
    });
    var cache = overlay.ternoPacked;
    var packed;
    if (cache && cache.width === width && cache.height === height &&
        cache.other.length === other.length && cache.other.every(function (byte, i) {
          return byte === other[i];
        })) {
      packed = Promise.resolve(cache);
    } else {
      packed = Promise.all([ternoZlib(other), ternoZlib(new Uint8Array(rowBytes * height))])
          .then(function (both) {
            return overlay.ternoPacked = {width: width, height: height, other: other,
                                          packedOther: both[0], packedNothing: both[1]};
          });
    }
    packed.then(function (packed) {
      if (overlay.ternoBlink !== blink) return;  // a later blink, or none, came meanwhile
      // The looks from now on: a turn due within the shortest span a picture shows a frame for
      // is taken now.
      var now = performance.now();
      var looks = [];
      var look = blink.otherFirst;
      var since = now;
      blink.turns.forEach(function (turn) {
        if (turn - now < 20) {
          look = !look;
          return;
        }
        looks.push({other: look, milliseconds: Math.min(65535, Math.round(turn - since))});
        since = turn;
        look = !look;
      });
      looks.push({other: look, milliseconds: 1000});
      var picture = ternoAnimatedPicture(width, height, looks, packed.packedOther,
                                        packed.packedNothing);
      var old = overlay.src;
      overlay.src = URL.createObjectURL(new Blob([picture], {type: 'image/png'}));
      if (old && old.indexOf('blob:') === 0) URL.revokeObjectURL(old);
      blink.started = now;
      var scale = canvas.clientWidth / canvas.width;
      overlay.style.left = canvas.offsetLeft + x * scale + 'px';
      overlay.style.top = canvas.offsetTop + y * scale + 'px';
      overlay.style.width = width * scale + 'px';
      overlay.style.height = height * scale + 'px';
      overlay.hidden = false;
    });
  },

  // Bytes as a zlib stream: packed by the browser's own compressor, or stored unpacked where
  // there is none.
  $ternoZlib__deps: ['$ternoStoredZlib'],
  $ternoZlib: function (bytes) {
    if (typeof CompressionStream !== 'function') return Promise.resolve(ternoStoredZlib(bytes));
    var stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate'));
    return new Response(stream).arrayBuffer().then(function (buffer) {
      return new Uint8Array(buffer);
    }, function () {
      return ternoStoredZlib(bytes);
    });
  },

  // Bytes as a zlib stream of stored (unpacked) blocks.
  $ternoStoredZlib: function (bytes) {
    var BLOCK = 65535;
    var blocks = Math.max(1, Math.ceil(bytes.length / BLOCK));
    var out = new Uint8Array(2 + blocks * 5 + bytes.length + 4);
    out[0] = 0x78;
    out[1] = 0x01;
    var at = 2;
    for (var block = 0; block < blocks; block += 1) {
      var part = bytes.subarray(block * BLOCK, Math.min(bytes.length, (block + 1) * BLOCK));
      out[at] = block === blocks - 1 ? 1 : 0;
      out[at + 1] = part.length & 255;
      out[at + 2] = part.length >> 8;
      out[at + 3] = ~part.length & 255;
      out[at + 4] = (~part.length >> 8) & 255;
      out.set(part, at + 5);
      at += 5 + part.length;
    }
    var a = 1;
    var b = 0;
    for (var i = 0; i < bytes.length; i += 1) {
      a = (a + bytes[i]) % 65521;
      b = (b + a) % 65521;
    }
    out.set([(b >> 8) & 255, b & 255, (a >> 8) & 255, a & 255], at);
    return out;
  },

  // An animated PNG of `width` x `height` pixels that shows `looks` in turn, each for its
  // milliseconds, once: the other look (its rows packed in packedOther) or nothing (a see-through
  // picture, packed in packedNothing), the last look staying. The other look is taken away
  // (the picture's area cleared) when its time is over; nothing after it needs no pixels but
  // one.
  $ternoAnimatedPicture__deps: ['$ternoStoredZlib'],
  $ternoAnimatedPicture: function (width, height, looks, packedOther, packedNothing) {
    var crcTable = [];
    for (var n = 0; n < 256; n += 1) {
      var c = n;
      for (var k = 0; k < 8; k += 1) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
      crcTable[n] = c >>> 0;
    }
    var parts = [new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10])];
    function word(value) {
      return [(value >>> 24) & 255, (value >>> 16) & 255, (value >>> 8) & 255, value & 255];
    }
    function chunk(type, fields, data) {
      var body = new Uint8Array(4 + fields.length + (data ? data.length : 0));
      for (var i = 0; i < 4; i += 1) body[i] = type.charCodeAt(i);
      body.set(fields, 4);
      if (data) body.set(data, 4 + fields.length);
      var crc = 0xFFFFFFFF;
      for (var j = 0; j < body.length; j += 1) crc = crcTable[(crc ^ body[j]) & 255] ^ (crc >>> 8);
      parts.push(new Uint8Array(word(body.length - 4)), body,
                 new Uint8Array(word((crc ^ 0xFFFFFFFF) >>> 0)));
    }
    // One see-through pixel, its row's filter byte first.
    var onePixel = ternoStoredZlib(new Uint8Array(5));
    chunk('IHDR', word(width).concat(word(height), [8, 6, 0, 0, 0]));
    chunk('acTL', word(looks.length).concat(word(1)));
    var sequence = 0;
    looks.forEach(function (look, i) {
      var whole = i === 0 || look.other;
      var last = i === looks.length - 1;
      // dispose: 0 leaves the look, 1 clears the area; blend: 0 puts the pixels, 1 lays them over.
      chunk('fcTL', word(sequence++).concat(
          word(whole ? width : 1), word(whole ? height : 1), word(0), word(0),
          [(look.milliseconds >> 8) & 255, look.milliseconds & 255, 1000 >> 8, 1000 & 255],
          [look.other && !last ? 1 : 0, whole ? 0 : 1]));
      var data = look.other ? packedOther : (i === 0 ? packedNothing : onePixel);
      if (i === 0) {
        chunk('IDAT', [], data);
      } else {
        chunk('fdAT', word(sequence++), data);
      }
    });
    chunk('IEND', []);
    var size = parts.reduce(function (sum, part) {
      return sum + part.length;
    }, 0);
    var picture = new Uint8Array(size);
    var at = 0;
    parts.forEach(function (part) {
      picture.set(part, at);
      at += part.length;
    });
    return picture;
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
