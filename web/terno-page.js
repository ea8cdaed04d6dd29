// The page round the game: the canvas sized to the largest 4:3 box of the window in device
// pixels, the choice of edition, full screen, and the notices (loading, the game has ended, a
// fault). The game's module (terno.js) reads and calls what is set up here as Module.ternoPage.
'use strict';

var Module = (function () {
  var canvas = document.getElementById('canvas');
  var stage = document.getElementById('stage');
  var notice = document.getElementById('notice');
  var choices = document.querySelectorAll('input[name="edition"]');

  function say(text) {
    notice.textContent = text;
    notice.hidden = text === '';
  }

  // The edition comes from the address (?edition=graphics), so that a reload keeps it.
  var wanted = new URLSearchParams(window.location.search).get('edition');
  var page = {
    edition: wanted === 'graphics' ? 'graphics' : 'text',
    // Figures for the browser test: canvas draws so far, and when the first one came.
    draws: 0,
    firstDrawMs: null,
    drawn: function () {
      page.draws += 1;
      if (page.firstDrawMs === null) page.firstDrawMs = performance.now();
    },
    // The last fault the game reported, shown with the notice that it has ended.
    fault: '',
    showRun: function (running) {
      if (running) {
        page.fault = '';
        say('');
        canvas.focus();
        return;
      }
      say((page.fault ? 'The game stopped: ' + page.fault + '. ' : 'The game has ended. ') +
          'Press a key or click to start it again.');
    },
    toggleFullScreen: function () {
      if (document.fullscreenElement) {
        document.exitFullscreen().catch(function () {});
      } else if (stage.requestFullscreen) {
        stage.requestFullscreen().catch(function () {});
      }
      canvas.focus();
    },
  };
  choices.forEach(function (choice) {
    choice.checked = choice.value === page.edition;
    choice.addEventListener('change', function () {
      page.edition = choice.value;
      var address = new URL(window.location.href);
      address.searchParams.set('edition', page.edition);
      window.history.replaceState(null, '', address);
      canvas.focus();
    });
  });
  document.getElementById('full-screen').addEventListener('click', page.toggleFullScreen);

  // The canvas takes the largest 4:3 box of the stage, and one backing pixel per device pixel,
  // so that the game's own scaling is what is seen.
  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var box = stage.getBoundingClientRect();
    var pixelsWide = Math.max(4, Math.floor(Math.min(box.width, (box.height * 4) / 3) * ratio));
    var pixelsHigh = Math.max(3, Math.floor((pixelsWide * 3) / 4));
    // The box is set in device pixels too, so that the browser never scales the canvas.
    canvas.style.width = pixelsWide / ratio + 'px';
    canvas.style.height = pixelsHigh / ratio + 'px';
    if (canvas.width !== pixelsWide) canvas.width = pixelsWide;
    if (canvas.height !== pixelsHigh) canvas.height = pixelsHigh;
  }
  new ResizeObserver(fit).observe(stage);
  window.addEventListener('resize', fit);
  fit();
  stage.addEventListener('pointerdown', function () {
    canvas.focus();
  });
  // The keys a touch screen lacks: each button types its key on the canvas, as the keyboard
  // would, and leaves the canvas the focus.
  document.querySelectorAll('#touch-keys button').forEach(function (button) {
    button.addEventListener('pointerdown', function (event) {
      event.preventDefault();
    });
    button.addEventListener('click', function () {
      var key = {code: button.dataset.code, key: button.dataset.key};
      canvas.dispatchEvent(new KeyboardEvent('keydown', Object.assign(key, {bubbles: true})));
      canvas.focus();
    });
  });
  canvas.focus();

  return {
    canvas: canvas,
    ternoPage: page,
    print: function (text) {
      console.log(text);
    },
    printErr: function (text) {
      console.error(text);
      page.fault = text;
    },
    onAbort: function (what) {
      say('The game stopped: ' + what);
    },
  };
})();
