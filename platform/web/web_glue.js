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

  // 0 for the text edition, 1 for the graphics edition.
  terno_web_chosen_edition: function () {
    return Module['ternoPage']['edition'] === 'graphics' ? 1 : 0;
  },

  terno_web_show_run: function (running) {
    Module['ternoPage']['showRun'](running !== 0);
  },

  terno_web_toggle_full_screen: function () {
    Module['ternoPage']['toggleFullScreen']();
  },

  // The sound starts at the player's first key or click anywhere on the page, the first moment
  // a browser allows it, and is taken up again at a later one if the browser has suspended it
  // meanwhile. Module.ternoAudio.context is the audio context once there is one.
  terno_web_audio_listen: function (output) {
    var audio = {context: null, node: null, start: null, tried: false};
    Module['ternoAudio'] = audio;
    audio.start = function () {
      if (audio.tried) {
        if (audio.context && audio.context.state === 'suspended') audio.context.resume();
        return;
      }
      audio.tried = true;
      var AudioContextType = window['AudioContext'] || window['webkitAudioContext'];
      if (!AudioContextType) return;  // no Web Audio: the game goes on without sound
      try {
        var context = new AudioContextType();
        var node = context.createScriptProcessor(2048, 0, 1);
        Module['_terno_web_audio_started'](output, context.sampleRate);
        node.onaudioprocess = function (event) {
          var samples = event.outputBuffer.getChannelData(0);
          var first = Module['_terno_web_audio_fill'](output, samples.length) >> 2;
          samples.set(HEAPF32.subarray(first, first + samples.length));
        };
        node.connect(context.destination);
        context.resume();
        audio.context = context;
        audio.node = node;
      } catch (error) {
        audio.context = null;  // no sound to be had: the game goes on without it
      }
    };
    window.addEventListener('keydown', audio.start, true);
    window.addEventListener('pointerdown', audio.start, true);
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
