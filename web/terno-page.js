// The page round the game: the canvas sized to the largest 4:3 box beside the page's controls
// in device pixels, the settings panel (stored, and carried in the address), the mute button,
// the keys a touch screen lacks, full screen, a hidden page's pause, and the notices (loading,
// the game has ended, a fault). The game's module (terno.js) reads and calls what is set up
// here as Module.ternoPage; until it is ready, the keys and taps made are kept for it. The
// page's first screen waits for neither script: this one runs once the page is read, and loads
// the module.
'use strict';

var Module = (function () {
  var canvas = document.getElementById('canvas');
  var stage = document.getElementById('stage');
  var notice = document.getElementById('notice');
  var form = document.getElementById('settings-form');
  var muteButton = document.getElementById('mute');
  var spoken = document.getElementById('spoken');

  // The computer's levels, as the --computer option names them, weakest first: one line each,
  // in the order the game numbers them (the page tells the game a level by its place here).
  var COMPUTERS = [
    ['easy', 'Easy'],
    ['classic', 'Classic'],
    ['good', 'Good'],
    ['strong', 'Strong'],
  ];
  // The largest canvas backing store, a 4K screen's: a larger canvas is scaled by the browser.
  var MOST_PIXELS_WIDE = 3840;
  var MOST_PIXELS_HIGH = 2880;
  var STORE = 'terno-settings';
  var FAILED = 'The game could not be loaded: a file of the page is missing or broken. ' +
               'Reload the page, or try again later.';

  function say(text) {
    notice.textContent = text;
    notice.hidden = text === '';
  }

  // ---- The settings: stored in the browser, carried in the address, the address first.

  var defaults = {edition: 'text', computer: 'classic', hints: false, sound: -1, speed: -1,
                  steady: false};
  var settings = Object.assign({}, defaults);
  function readSettings() {
    try {
      Object.assign(settings, JSON.parse(window.localStorage.getItem(STORE) || '{}'));
    } catch (error) {
      // nothing stored, or storage refused: the defaults stand
    }
    var address = new URLSearchParams(window.location.search);
    if (address.has('edition')) settings.edition = address.get('edition');
    if (address.has('computer')) settings.computer = address.get('computer');
    if (address.has('hints')) settings.hints = address.get('hints') === '1';
    if (address.has('sound')) settings.sound = address.get('sound') === '0' ? 0 : 1;
    if (address.has('speed')) settings.speed = Number(address.get('speed'));
    if (address.has('steady')) settings.steady = address.get('steady') === '1';
    // Whatever came in, only what the game knows stays.
    if (settings.edition !== 'graphics') settings.edition = 'text';
    if (!COMPUTERS.some(function (c) { return c[0] === settings.computer; })) {
      settings.computer = defaults.computer;
    }
    var speed = Math.floor(Number(settings.speed));
    settings.speed = speed >= 0 && speed <= 999 ? speed : -1;
    if (settings.sound !== 0 && settings.sound !== 1) settings.sound = -1;
    settings.hints = settings.hints === true;
    settings.steady = settings.steady === true;
  }
  function storeSettings() {
    try {
      window.localStorage.setItem(STORE, JSON.stringify(settings));
    } catch (error) {
      // storage refused (a private window): the address still carries them
    }
    var address = new URL(window.location.href);
    Object.keys(defaults).forEach(function (name) {
      var value = settings[name];
      if (value === defaults[name]) {
        address.searchParams.delete(name);
      } else {
        address.searchParams.set(name, typeof value === 'boolean' ? (value ? '1' : '0') : value);
      }
    });
    window.history.replaceState(null, '', address);
    wakeGame();
  }
  // The game sleeps until the page has something for it: a changed setting or size is taken up
  // at once.
  function wakeGame() {
    if (host) host.wake();
  }
  readSettings();
  storeSettings();  // a link's settings become the page's own

  COMPUTERS.forEach(function (computer) {
    var option = document.createElement('option');
    option.value = computer[0];
    option.textContent = computer[1];
    form.computer.appendChild(option);
  });
  // Only what differs is written: the game tells its settings at every look, and each write
  // of a control, even of the value it has, costs the page its work for assistive technology.
  function put(object, property, value) {
    if (object[property] !== value) object[property] = value;
  }
  function showSettings() {
    put(form.edition, 'value', settings.edition);
    put(form.computer, 'value', settings.computer);
    put(form.hints, 'checked', settings.hints);
    put(form.sound, 'checked', settings.sound !== 0);
    put(form.speed, 'value', settings.speed >= 0 ? String(settings.speed) : '');
    put(form.steady, 'checked', settings.steady);
    put(muteButton, 'textContent', settings.sound !== 0 ? 'Sound on' : 'Sound off');
  }

  // ---- The page's states, for the game's module.

  var host = null;  // the game's ways in, once it is ready
  var early = [];   // the keys and presses made before that, in order
  var running = false;
  var inProgress = false;
  var shownGame = null;  // the game's sound and speed as last told in this run
  var page = {
    edition: settings.edition,
    // Counts the player's changes of edition or computer: each starts a new run.
    choice: 0,
    // Figures for the browser test: canvas draws so far, and when the first one came.
    draws: 0,
    firstDrawMs: null,
    drawn: function () {
      page.draws += 1;
      if (page.firstDrawMs === null) page.firstDrawMs = performance.now();
    },
    // The last fault the game reported, shown with the notice that it has ended.
    fault: '',
    // Whether the browser has given the page Esc in full screen (the Keyboard Lock).
    keysLocked: false,
    setting: function (which) {
      switch (which) {
        case 0: return page.choice;
        case 1: return COMPUTERS.findIndex(function (c) { return c[0] === settings.computer; });
        case 2: return settings.hints ? 1 : 0;
        case 3: return settings.sound;
        case 4: return settings.speed;
        case 5: return settings.steady ? 1 : 0;
        default: return -1;
      }
    },
    // The game's sound and speed, and whether a game is in progress. A change the game made
    // itself (its variables form) is the player's new setting.
    // For a screen reader: the words of what changed, in the live region; the screen's text,
    // read out on request (Insert).
    announce: function (words) {
      spoken.textContent = words;
    },
    screenText: '',
    // For the browser test.
    inProgress: function () {
      return inProgress;
    },
    gameSound: function () {
      return shownGame ? shownGame.sound : -1;
    },
    // The timed variation's clocks as the game holds them: X's, O's and the move's seconds.
    clocks: [],
    showGame: function (soundOn, speed, gameInProgress, clocks) {
      page.clocks = clocks;
      if (shownGame && (soundOn !== shownGame.sound || speed !== shownGame.speed)) {
        if (soundOn !== shownGame.sound) settings.sound = soundOn;
        if (speed !== shownGame.speed) settings.speed = speed;
        storeSettings();
      }
      shownGame = {sound: soundOn, speed: speed};
      showSettings();
      inProgress = gameInProgress;
    },
    showRun: function (isRunning) {
      running = isRunning;
      shownGame = null;
      inProgress = false;
      followAudio();
      if (isRunning) {
        page.fault = '';
        say('');
        return;
      }
      say((page.fault ? 'The game stopped: ' + page.fault + '. ' : 'The game has ended. ') +
          'Press a key or tap to start it again.');
    },
    connect: function (ways) {
      host = ways;
      if (!host) return;
      host.hidden(document.hidden);
      var kept = early;
      early = [];
      kept.forEach(function (event) {
        if (event.press) {
          host.pointerDown(event.x, event.y);
        } else {
          host.keyDown(event.code, event.key, event.modifiers, false);
        }
      });
    },
    failed: function () {
      say(FAILED);
    },
    toggleFullScreen: function () {
      if (document.fullscreenElement) {
        document.exitFullscreen().catch(function () {});
      } else if (stage.requestFullscreen) {
        stage.requestFullscreen().then(lockKeys, function () {});
      }
      canvas.focus();
    },
  };
  showSettings();

  // ---- Changes of the settings.

  // A change that starts a new run asks first while a game is in progress.
  function mayAbandon() {
    return !inProgress ||
           window.confirm('This change ends the game in progress. Change it all the same?');
  }
  form.addEventListener('change', function (event) {
    var field = event.target;
    if (field.name === 'edition' || field.name === 'computer') {
      if (!mayAbandon()) {
        showSettings();
        return;
      }
      settings[field.name] = field.value;
      page.edition = settings.edition;
      page.choice += 1;
      // The new run is what the player wants now: the panel closes, the keys go to the game.
      document.getElementById('settings').open = false;
      canvas.focus({preventScroll: true});
    } else if (field.name === 'hints' || field.name === 'steady') {
      settings[field.name] = field.checked;  // both taken up by the game at once
    } else if (field.name === 'sound') {
      settings.sound = field.checked ? 1 : 0;
    } else if (field.name === 'speed') {
      var speed = field.value === '' ? -1 : Math.floor(Number(field.value));
      if (!(speed >= -1 && speed <= 999)) {
        showSettings();
        return;
      }
      settings.speed = speed;
    }
    storeSettings();
    showSettings();
  });
  form.addEventListener('submit', function (event) {
    event.preventDefault();
  });
  muteButton.addEventListener('click', function () {
    settings.sound = settings.sound === 0 ? 1 : 0;
    storeSettings();
    showSettings();
  });

  // A reload or a closed tab during a game would lose it: the browser asks first.
  window.addEventListener('beforeunload', function (event) {
    if (!inProgress) return;
    event.preventDefault();
    event.returnValue = '';
  });

  // ---- The canvas: the largest 4:3 box of the stage, one backing pixel per device pixel (the
  // game's own scaling is what is seen), up to a 4K screen's.

  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var box = stage.getBoundingClientRect();
    var pixelsWide = Math.max(4, Math.floor(Math.min(box.width, (box.height * 4) / 3) * ratio));
    var pixelsHigh = Math.max(3, Math.floor((pixelsWide * 3) / 4));
    // The box is set in device pixels too, so that the browser never scales the canvas.
    canvas.style.width = pixelsWide / ratio + 'px';
    canvas.style.height = pixelsHigh / ratio + 'px';
    pixelsWide = Math.min(pixelsWide, MOST_PIXELS_WIDE);
    pixelsHigh = Math.min(pixelsHigh, MOST_PIXELS_HIGH, Math.floor((pixelsWide * 3) / 4));
    if (canvas.width !== pixelsWide) canvas.width = pixelsWide;
    if (canvas.height !== pixelsHigh) canvas.height = pixelsHigh;
    wakeGame();
  }
  new ResizeObserver(fit).observe(stage);
  window.addEventListener('resize', fit);
  fit();

  // ---- Keys and presses.

  // A control of the page that takes this key itself: a text field every key, the others
  // the keys that work them.
  function controlWants(target, event) {
    if (!target || target === canvas || !target.closest) return false;
    if (target.closest('input[type="number"], input[type="text"], textarea')) return true;
    if (!target.closest('button, select, summary, input, a')) return false;
    return [' ', 'Enter', 'Tab', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight',
            'Home', 'End', 'PageUp', 'PageDown'].indexOf(event.key) >= 0;
  }
  function modifiersOf(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
           (event.metaKey ? 8 : 0);
  }
  function giveKey(code, key, modifiers, repeat) {
    if (host) return host.keyDown(code, key, modifiers, repeat);
    // Not ready yet: kept for the game, unless it is plainly the browser's.
    if (modifiers & (2 | 4 | 8)) return false;
    if (['Tab', 'F5', 'F6', 'F11', 'F12'].indexOf(code) >= 0) return false;
    early.push({code: code, key: key, modifiers: modifiers});
    return true;
  }
  window.addEventListener('keydown', function (event) {
    if (controlWants(event.target, event)) return;
    if (event.code === 'Insert' && !modifiersOf(event)) {
      readScreenAloud();
      event.preventDefault();
      return;
    }
    if (giveKey(event.code, event.key, modifiersOf(event), event.repeat)) event.preventDefault();
  });

  // A press on the canvas, in its CSS pixels: a mouse button or a finger, once each.
  canvas.addEventListener('pointerdown', function (event) {
    if (event.button !== 0) return;
    event.preventDefault();  // no mouse press made of a touch besides, and no text selected
    canvas.focus();
    var box = canvas.getBoundingClientRect();
    var x = event.clientX - box.left;
    var y = event.clientY - box.top;
    if (host) {
      host.pointerDown(x, y);
    } else {
      early.push({press: true, x: x, y: y});
    }
  });
  // A click on the page that no control takes leaves the keys with the game.
  document.addEventListener('pointerup', function (event) {
    if (!event.target.closest || !event.target.closest('header, nav, form, details')) {
      canvas.focus({preventScroll: true});
    }
  });

  // The keys a touch screen lacks: each button types its key, as the keyboard would. The
  // button never takes the focus, so a player's keyboard goes on reaching the game.
  document.querySelectorAll('#touch-keys button').forEach(function (button) {
    button.addEventListener('pointerdown', function (event) {
      event.preventDefault();
    });
    button.addEventListener('click', function () {
      giveKey(button.dataset.code, button.dataset.key, 0, false);
      canvas.focus({preventScroll: true});
    });
  });

  // ---- Full screen: Esc belongs to the game there, where the browser lets the page have it.

  function lockKeys() {
    if (navigator.keyboard && navigator.keyboard.lock) {
      navigator.keyboard.lock(['Escape']).then(function () {
        page.keysLocked = true;
      }, function () {
        say('Esc leaves full screen here; press it once more for the game.');
      });
    } else {
      say('Esc leaves full screen here; press it once more for the game.');
    }
  }
  document.getElementById('full-screen').addEventListener('click', page.toggleFullScreen);
  document.getElementById('leave-full-screen').addEventListener('click', page.toggleFullScreen);
  document.addEventListener('fullscreenchange', function () {
    if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock) {
      navigator.keyboard.unlock();
      page.keysLocked = false;
    }
    if (running && notice.textContent.indexOf('full screen') >= 0) say('');
  });

  // ---- A hidden page is a paused game, and silent; so is one whose game has ended.

  function followAudio() {
    var audio = Module.ternoAudio;
    if (!audio || !audio.context) return;
    if (document.hidden || !running) {
      audio.context.suspend().catch(function () {});
    } else if (!audio.resting) {  // a resting output is woken by its next tone
      audio.context.resume().catch(function () {});
    }
  }
  document.addEventListener('visibilitychange', function () {
    if (host) host.hidden(document.hidden);
    followAudio();
  });

  // ---- For a screen reader: the screen's text on request.

  function readScreenAloud() {
    var text = page.screenText;
    spoken.textContent = '';
    window.setTimeout(function () {
      spoken.textContent = text || notice.textContent;
    }, 50);
  }

  var NO_WASM = 'This browser cannot run WebAssembly, which the game needs: open the page in ' +
                'a current browser.';
  if (typeof WebAssembly !== 'object') say(NO_WASM);
  if ('serviceWorker' in navigator && window.location.protocol !== 'file:') {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('terno-worker.js').catch(function () {});
    });
  }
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
      if (typeof WebAssembly !== 'object') {
        say(NO_WASM);
      } else {
        say(host ? 'The game stopped: ' + what : FAILED);
      }
    },
  };
})();

(function () {
  var script = document.createElement('script');
  script.src = 'terno.js';
  script.async = true;
  script.onerror = function () {
    Module.ternoPage.failed();
  };
  document.body.appendChild(script);
})();
