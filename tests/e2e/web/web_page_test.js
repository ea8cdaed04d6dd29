#!/usr/bin/env node
// TERNO's web page in a real browser: Chromium, headless, driven by puppeteer-core.
//
// The page is served from this machine on a free port, and what it shows is read off the
// canvas's pixels, the way a player sees it: the text edition's variations menu, the
// games-per-match menu and the board, an X placed in the centre cell and the computer's O, an X
// placed by two clicks on another cell; the sound running after the first key; "Exit to DOS"
// and the notice that the game has ended, and a key starting it again; then the graphics
// edition chosen on the page: its title, then the cube with the opening's notes heard through
// Web Audio, and a move there too; on a touch screen the buttons of the keys it lacks, an X
// placed by two taps and the escape menu opened by its button and left by a tap on an item;
// last the keys kept from the browser and full screen. The page's console must show no error.
// The figures of the page's goals (its weight, the time to its first screen, the canvas draws a
// second while a move waits) are printed, never asserted.
//
//   web_page_test.js SITE TEST_DATA
//
// SITE is the built page (tools/web build makes build-web/page/site), TEST_DATA the screens the
// scenario tests compare with. The browser is TERNO_CHROMIUM, or chromium on the PATH. Exits 77
// (skipped) when the browser, puppeteer-core or the page is missing.
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const SKIP = 77;
const [site, testData] = process.argv.slice(2);

function skip(why) {
  console.log(`skipped: ${why}`);
  process.exit(SKIP);
}

if (!site || !testData) {
  console.error('usage: web_page_test.js SITE TEST_DATA');
  process.exit(2);
}
if (!fs.existsSync(path.join(site, 'index.html'))) skip(`no page in ${site} (tools/web build)`);

let puppeteer;
try {
  puppeteer = require('puppeteer-core');
} catch (error) {
  skip('puppeteer-core is not installed (tools/bootstrap installs it)');
}

function findChromium() {
  if (process.env.TERNO_CHROMIUM) return process.env.TERNO_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (error) {
        // not here
      }
    }
  }
  return null;
}

// ---- The page's server: the site's files, counting the bytes it sends.

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
};
const served = new Map();

function serve() {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(site, name === '/' ? 'index.html' : name);
    if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const body = fs.readFileSync(file);
    served.set(path.basename(file), body.length);
    response.writeHead(200, {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    response.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// ---- The screens the game is compared with.

// A fixture of the text screen: 25 lines of 80 characters.
function readScreen(name) {
  const lines = fs.readFileSync(path.join(testData, name), 'utf8').split('\n');
  return Array.from({length: 25}, (_, row) => Array.from((lines[row] || '').padEnd(80, ' ')));
}

// The board alone, as the graphics page draws it: a PBM of 720 x 348.
function readBoard() {
  const bytes = fs.readFileSync(path.join(testData, 'graphics_board.pbm'));
  let at = 0;
  const fields = [];
  while (fields.length < 3) {
    while (/\s/.test(String.fromCharCode(bytes[at]))) at += 1;
    let field = '';
    while (!/\s/.test(String.fromCharCode(bytes[at]))) field += String.fromCharCode(bytes[at++]);
    fields.push(field);
  }
  at += 1;
  const [magic, width, height] = [fields[0], Number(fields[1]), Number(fields[2])];
  if (magic !== 'P4' || width !== 720 || height !== 348) throw new Error('not the board fixture');
  const lit = [];
  const rowBytes = width / 8;
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) {
      if (bytes[at + y * rowBytes + (x >> 3)] & (0x80 >> (x & 7))) lit.push([x, y]);
    }
  }
  return lit;
}

// ---- Reading the canvas.

// The picture as the monitor shows it, one '1' or '0' per pixel of the text screen (720 x 350)
// or of the page (720 x 348), read at the middle of each pixel's share of the canvas, where
// the scaling never shades.
async function readFrame(page, rows) {
  const bits = await page.evaluate((rows) => {
    const canvas = document.getElementById('canvas');
    const width = canvas.width;
    const height = canvas.height;
    const data = canvas.getContext('2d').getImageData(0, 0, width, height).data;
    let pictureWidth = width;
    let pictureHeight = Math.floor((width * 3) / 4);
    if (pictureHeight > height) {
      pictureHeight = height;
      pictureWidth = Math.floor((height * 4) / 3);
    }
    const left = Math.floor((width - pictureWidth) / 2);
    const top = Math.floor((height - pictureHeight) / 2);
    const out = new Array(rows);
    for (let y = 0; y < rows; y += 1) {
      const cy = top + Math.floor(((y + 0.5) * pictureHeight) / rows);
      let line = '';
      for (let x = 0; x < 720; x += 1) {
        const cx = left + Math.floor(((x + 0.5) * pictureWidth) / 720);
        line += data[(cy * width + cx) * 4] > 85 ? '1' : '0';
      }
      out[y] = line;
    }
    return out;
  }, rows);
  return {bits, lit: (x, y) => bits[y][x] === '1'};
}

// The 9 x 14 pixels of a text cell (row and column from 1) as a string.
function cellPattern(frame, row, column) {
  let pattern = '';
  for (let line = 0; line < 14; line += 1) {
    pattern += frame.bits[(row - 1) * 14 + line].substr((column - 1) * 9, 9);
  }
  return pattern;
}

const inked = (pattern) => pattern.includes('1');

// The cells where the canvas has ink and the screen has none, or the other way round.
function inkDifferences(frame, screen, ignore = () => false) {
  const differences = [];
  for (let row = 1; row <= 25; row += 1) {
    for (let column = 1; column <= 80; column += 1) {
      if (ignore(row, column)) continue;
      const expected = screen[row - 1][column - 1] !== ' ';
      if (inked(cellPattern(frame, row, column)) !== expected) differences.push([row, column]);
    }
  }
  return differences;
}

// ---- Waiting for what the page shows.

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function waitFor(what, timeoutMs, probe) {
  const deadline = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await probe();
    if (last === true) return;
    if (Date.now() > deadline) {
      throw new Error(`${what}: not seen in ${timeoutMs} ms${last ? ` (${last})` : ''}`);
    }
    await sleep(100);
  }
}

// Where a point of the picture (x of its 720 columns, y of its `rows` rows: 350 for the text
// screen, 348 for the page) stands on the page, in CSS pixels, for the mouse and the finger.
async function pointOnPicture(page, x, y, rows) {
  return page.evaluate((x, y, rows) => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    let pictureWidth = canvas.width;
    let pictureHeight = Math.floor((canvas.width * 3) / 4);
    if (pictureHeight > canvas.height) {
      pictureHeight = canvas.height;
      pictureWidth = Math.floor((canvas.height * 4) / 3);
    }
    const canvasX = Math.floor((canvas.width - pictureWidth) / 2) + (x * pictureWidth) / 720;
    const canvasY = Math.floor((canvas.height - pictureHeight) / 2) + (y * pictureHeight) / rows;
    return {
      x: box.left + (canvasX * box.width) / canvas.width,
      y: box.top + (canvasY * box.height) / canvas.height,
    };
  }, x, y, rows);
}

// The lower-left corner of a cell's parallelogram on the page, as the cell-position table has it.
function cellCorner(cell) {
  const plane = Math.floor((cell - 1) / 9) + 1;
  const row = Math.floor(((cell - 1) % 9) / 3) + 1;
  const column = ((cell - 1) % 3) + 1;
  return [260 + 45 * (3 - row) + 90 * (column - 1), 111 + 113 * (plane - 1) - 34 * (3 - row)];
}

// The middle of a text cell (row and column from 1).
const onTextCell = (page, row, column) =>
  pointOnPicture(page, (column - 1) * 9 + 4.5, (row - 1) * 14 + 7, 350);

// A text screen that matches a fixture but for a few cells (a blinking cursor, a marker).
function matchesScreen(screen, allowed, ignore) {
  return async (page) => {
    const differences = inkDifferences(await readFrame(page, 350), screen, ignore);
    return differences.length <= allowed ||
           `${differences.length} cells differ, first at ${differences.slice(0, 3).join(' ')}`;
  };
}

// The cells of a menu's marker, which may stand beside any of its choices and blinks: the
// column where the fixture has its X, on the rows of the choices.
function markerCells(screen, markerRow, firstRow, lastRow) {
  const markerColumn = screen[markerRow - 1].indexOf('X') + 1;
  const isMarker = (row, column) => column === markerColumn && row >= firstRow && row <= lastRow;
  return {markerColumn, isMarker};
}

function matchesMenu(name, markerRow, firstRow, lastRow) {
  const screen = readScreen(name);
  return matchesScreen(screen, 0, markerCells(screen, markerRow, firstRow, lastRow).isMarker);
}

const matchesVariations = () => matchesMenu('menus_variations.txt', 8, 5, 20);

// The canvas draws a second over a few seconds, and the share of that time the page's main
// thread was busy.
async function idleFigures(page, seconds) {
  const draws = () => page.evaluate(() => Module.ternoPage.draws);
  const busy = async () => (await page.metrics()).TaskDuration;
  const [drawsBefore, busyBefore] = [await draws(), await busy()];
  await sleep(seconds * 1000);
  const [drawsAfter, busyAfter] = [await draws(), await busy()];
  const drawsPerSecond = (drawsAfter - drawsBefore) / seconds;
  const busyPercent = ((busyAfter - busyBefore) * 100) / seconds;
  return `${drawsPerSecond.toFixed(1)} canvas draws a second (goal about 5 at most), the page ` +
         `busy ${busyPercent.toFixed(1)} % of the time`;
}

// ---- The test.

function pass(what) {
  console.log(`ok: ${what}`);
}

async function textEdition(page, address) {
  served.clear();
  await page.goto(`${address}?edition=text`);

  // (1) The variations menu, cell by cell. The marker stands beside one of the six choices.
  const variations = readScreen('menus_variations.txt');
  const {markerColumn, isMarker} = markerCells(variations, 8, 5, 20);
  await waitFor('the variations menu', 10000, () => matchesVariations()(page));
  const loadFigures = await page.evaluate(() => ({
    firstDrawMs: Module.ternoPage.firstDrawMs,
    loadedMs: performance.getEntriesByType('navigation')[0].loadEventEnd,
  }));
  const weight = [...served.values()].reduce((sum, bytes) => sum + bytes, 0);
  console.log(`figure: page weight ${weight} bytes in ${served.size} files ` +
              `(${[...served].map(([name, bytes]) => `${name} ${bytes}`).join(', ')}); goal 1 MB`);
  console.log(`figure: first screen drawn ${loadFigures.firstDrawMs.toFixed(0)} ms after the ` +
              `page was asked for (page loaded at ${loadFigures.loadedMs.toFixed(0)} ms); goal 1 s`);
  let frame = await readFrame(page, 350);
  const markers = [5, 8, 11, 14, 17, 20].filter((row) => inked(cellPattern(frame, row, markerColumn)));
  if (markers.length !== 1) throw new Error(`markers beside choices ${markers}, not one`);
  pass('the text edition shows the variations menu');

  // The glyphs, learnt from that menu: every character looks the same wherever it stands,
  // and no two look alike.
  const glyphs = new Map();
  for (let row = 1; row <= 25; row += 1) {
    for (let column = 1; column <= 80; column += 1) {
      const character = variations[row - 1][column - 1];
      if (character === ' ' || isMarker(row, column)) continue;
      const pattern = cellPattern(frame, row, column);
      if (glyphs.has(character) && glyphs.get(character) !== pattern) {
        throw new Error(`'${character}' at ${row},${column} is drawn unlike the others`);
      }
      glyphs.set(character, pattern);
    }
  }
  const patterns = new Set(glyphs.values());
  if (patterns.size !== glyphs.size) throw new Error('two characters are drawn alike');
  pass("the menu's characters are each drawn one way, and no two alike");

  // (2) The sound starts with the first key: there is no audio context before it.
  if (await page.evaluate(() => Module.ternoAudio.context !== null)) {
    throw new Error('an audio context before any key');
  }
  await page.keyboard.press('Enter');
  await waitFor('a running AudioContext after the first key', 3000, () =>
    page.evaluate(() => {
      const context = Module.ternoAudio.context;
      return (context !== null && context.state === 'running') || `state ${context && context.state}`;
    }));
  pass('an AudioContext runs after the first key');

  const perMatch = matchesMenu('menus_games_per_match.txt', 10, 10, 14);
  await waitFor('the games-per-match menu', 5000, () => perMatch(page));
  pass('Enter leads to the games-per-match menu');
  await page.keyboard.press('Enter');

  // (3) The board; the cursor starts in the centre cell, and Enter places X there.
  const cellAt = (cell) => {
    const plane = Math.floor((cell - 1) / 9) + 1;
    const row = Math.floor(((cell - 1) % 9) / 3) + 1;
    const column = ((cell - 1) % 3) + 1;
    return [3 + 2 * (row - 1) + 7 * (plane - 1), 32 + 5 * (column - 1) + 15 * (plane - 1)];
  };
  const marksOnBoard = async (glyph) => {
    const now = await readFrame(page, 350);
    const cells = [];
    for (let cell = 1; cell <= 27; cell += 1) {
      if (cellPattern(now, ...cellAt(cell)) === glyph) cells.push(cell);
    }
    return cells;
  };
  // The score on the left (its " X " in reverse), the empty cube on the right, the cursor
  // blinking beside the centre cell.
  const score = readScreen('gameplay_start.txt');
  const cube = readScreen('text_board_empty.txt');
  const start = score.map((line, row) => [...line.slice(0, 29), ...cube[row].slice(0, 51)]);
  const startIgnores = (row, column) =>
    (row === 7 && (column === 14 || column === 16)) || (row === 12 && column === 54);
  await waitFor('the board at the start of a game', 8000, () =>
    matchesScreen(start, 0, startIgnores)(page));
  pass('the board of a new game is drawn');
  // The marks as the score table below the cube draws them.
  frame = await readFrame(page, 350);
  const marks = {X: cellPattern(frame, 14, 12), O: cellPattern(frame, 14, 16)};
  if (marks.O !== glyphs.get('O') || !inked(marks.X) || marks.X === marks.O) {
    throw new Error("the score table's X and O are not letters as the menus draw them");
  }
  console.log(`figure: while a move waits (text edition): ${await idleFigures(page, 3)}`);

  await page.keyboard.press('Enter');
  await waitFor('X in the centre cell', 3000, async () => {
    const xs = await marksOnBoard(marks.X);
    return (xs.length === 1 && xs[0] === 14) || `X in cells ${xs}`;
  });
  pass('Enter places X in the centre cell, drawn in it');
  await waitFor("the computer's O", 10000, async () => {
    const os = await marksOnBoard(marks.O);
    return (os.length === 1 && os[0] !== 14) || `O in cells ${os}`;
  });
  pass('the computer answers with an O in another cell');

  // (3b) A click on a free cell takes the cursor there; a second click places X in it.
  const taken = [...(await marksOnBoard(marks.X)), ...(await marksOnBoard(marks.O))];
  const clicked = [1, 2, 3].find((cell) => !taken.includes(cell));
  const clickAt = await onTextCell(page, ...cellAt(clicked));
  await page.mouse.click(clickAt.x, clickAt.y);
  await sleep(400);
  if ((await marksOnBoard(marks.X)).includes(clicked)) throw new Error('one click placed a mark');
  await page.mouse.click(clickAt.x, clickAt.y);
  await waitFor(`X in cell ${clicked} after two clicks`, 3000, async () => {
    const xs = await marksOnBoard(marks.X);
    return (xs.length === 2 && xs.includes(clicked)) || `X in cells ${xs}`;
  });
  await waitFor("the computer's second O", 10000, async () => {
    const os = await marksOnBoard(marks.O);
    return os.length === 2 || `O in cells ${os}`;
  });
  pass('a click on a cell and a second on it place X there');

  // (4) Exit to DOS: the page says the game has ended, and a key starts it again.
  await page.keyboard.press('Escape');
  await waitFor('the escape menu', 5000, () => matchesScreen(readScreen('menus_escape.txt'), 2)(page));
  await page.keyboard.press('5');
  await waitFor('the notice that the game has ended', 5000, () =>
    page.evaluate(() => {
      const notice = document.getElementById('notice');
      return (!notice.hidden && notice.textContent.includes('The game has ended')) ||
             `notice "${notice.hidden ? '' : notice.textContent}"`;
    }));
  pass('after "Exit to DOS" the page says the game has ended');
  console.log(`figure: after the game has ended: ${await idleFigures(page, 2)}`);
  await page.keyboard.press('KeyS');
  await waitFor('the variations menu of a new run', 5000, () => matchesVariations()(page));
  if (await page.evaluate(() => !document.getElementById('notice').hidden)) {
    throw new Error('the notice stays up in the new run');
  }
  pass('a key starts the game again');
}

async function graphicsEdition(page) {
  // (5) The graphics edition, chosen on the page: the title, the two menus, then the cube.
  await page.click('#settings summary');
  await page.click('input[value="graphics"]');
  const title = readScreen('title_screen.txt');
  await waitFor('the title', 8000, () => matchesScreen(title, 0)(page));
  if (!(await page.evaluate(() => window.location.search.includes('edition=graphics')))) {
    throw new Error('the address does not keep the edition chosen');
  }
  pass('choosing the graphics edition starts it with its title');

  // The title ends by itself (a key ends it only in its last seconds, and a key sent as it
  // ends would land in the menu); the menus are taken as they stand.
  await waitFor('the variations menu after the title', 20000, () => matchesVariations()(page));
  await page.keyboard.press('Enter');
  await waitFor('the games-per-match menu', 5000, () =>
    matchesMenu('menus_games_per_match.txt', 10, 10, 14)(page));
  // The loudest sample the page plays from now on: the opening's notes must reach Web Audio.
  await page.evaluate(() => {
    Module.ternoAudio.loudest = 0;
  });
  await page.keyboard.press('Enter');

  const board = readBoard();
  let missing = board.length;
  await waitFor('the cube', 15000, async () => {
    const frame = await readFrame(page, 348);
    missing = board.filter(([x, y]) => !frame.lit(x, y)).length;
    // The cursor blinking in the centre cell may cover a few of the board's pixels.
    return missing <= board.length / 100 || `${missing} of the board's ${board.length} pixels dark`;
  });
  pass(`the cube is drawn (${board.length - missing} of its ${board.length} pixels lit)`);
  await waitFor("the opening's notes in Web Audio", 5000, () =>
    page.evaluate(() => Module.ternoAudio.loudest > 0.05 ||
                        `loudest sample ${Module.ternoAudio.loudest}`));
  if (!(await page.evaluate(() => Module.ternoAudio.node instanceof AudioWorkletNode))) {
    throw new Error('the tones are not played by an audio worklet');
  }
  pass("the opening's notes are played through Web Audio, by an audio worklet");
  console.log(`figure: while a move waits (graphics edition): ${await idleFigures(page, 3)}`);

  // A mark stands in the middle of its cell's parallelogram, which the board leaves empty.
  const cellMiddleInk = (frame, cell) => {
    const [x, y] = cellCorner(cell);
    let ink = 0;
    for (let dy = -26; dy <= -8; dy += 1) {
      for (let dx = 45; dx <= 90; dx += 1) ink += frame.lit(x + dx, y + dy) ? 1 : 0;
    }
    return ink;
  };
  // Marks stay; the cursor blinks. A cell counts as marked when it has ink at two looks apart.
  const markedCells = async () => {
    const first = await readFrame(page, 348);
    await sleep(600);
    const second = await readFrame(page, 348);
    const cells = [];
    for (let cell = 1; cell <= 27; cell += 1) {
      if (cellMiddleInk(first, cell) > 20 && cellMiddleInk(second, cell) > 20) cells.push(cell);
    }
    return cells;
  };
  await page.keyboard.press('Enter');
  await waitFor('X in the centre cell of the cube', 5000, async () => {
    const cells = await markedCells();
    return cells.includes(14) || `marks in cells ${cells}`;
  });
  await waitFor("the computer's mark in the cube", 10000, async () => {
    const cells = await markedCells();
    return (cells.length === 2 && cells.includes(14)) || `marks in cells ${cells}`;
  });
  pass('in the cube too, X is placed and the computer answers');

  // (5b) A touch screen: the keys it lacks stand as buttons below the game, and a tap on a free
  // cell and a second tap place X there; the Esc button opens the escape menu, and a tap on an
  // item chooses it.
  const touchKeysShown = () =>
    page.evaluate(() => getComputedStyle(document.getElementById('touch-keys')).display !== 'none');
  if (await touchKeysShown()) throw new Error('the touch keys are shown without a touch screen');
  const touch = await page.target().createCDPSession();
  await touch.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
  await touch.send('Emulation.setEmitTouchEventsForMouse', {enabled: false});
  await waitFor('the touch keys on a touch screen', 3000,
                async () => (await touchKeysShown()) || 'hidden');
  await sleep(300);  // the canvas takes its new size
  const before = await markedCells();
  const tapped = [1, 2, 3, 4].find((cell) => !before.includes(cell));
  const [cornerX, cornerY] = cellCorner(tapped);
  const tapAt = await pointOnPicture(page, cornerX + 67, cornerY - 17, 348);
  // The canvas must see each tap as a touch, and never as a mouse press besides.
  await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    window.ternoPresses = {touchstart: 0, mousedown: 0};
    for (const type of Object.keys(window.ternoPresses)) {
      canvas.addEventListener(type, () => (window.ternoPresses[type] += 1));
    }
  });
  await page.touchscreen.tap(tapAt.x, tapAt.y);
  await sleep(400);
  if ((await markedCells()).includes(tapped)) throw new Error('one tap placed a mark');
  await page.touchscreen.tap(tapAt.x, tapAt.y);
  await waitFor(`X in cell ${tapped} after two taps, and the computer's answer`, 10000,
                async () => {
    const cells = await markedCells();
    return (cells.length === before.length + 2 && cells.includes(tapped)) ||
           `marks in cells ${cells}`;
  });
  const presses = await page.evaluate(() => window.ternoPresses);
  if (presses.touchstart !== 2 || presses.mousedown !== 0) {
    throw new Error(`two taps came as ${presses.touchstart} touches and ` +
                    `${presses.mousedown} mouse presses`);
  }
  pass('on a touch screen the keys it lacks are buttons, and two taps on a cell place X there');
  await page.tap('#touch-keys button[data-code="Escape"]');
  await waitFor('the escape menu from its button', 5000, () =>
    matchesScreen(readScreen('menus_escape.txt'), 2)(page));
  const returnItem = await onTextCell(page, 13, 30);  // "4 - Return to the Game"
  await page.touchscreen.tap(returnItem.x, returnItem.y);
  await waitFor('the cube again after a tap on "Return to the Game"', 5000, async () => {
    const cells = await markedCells();
    return (cells.length === before.length + 2) || `marks in cells ${cells}`;
  });
  pass('the Esc button opens the escape menu and a tap on its item goes back to the game');

  // (6) The keys the game takes are kept from the browser (help, full screen, its menu); the
  // browser's own are left to it: Tab (the page's other controls), F5 and Ctrl+R (reload), F6
  // and Alt+D (the address), Alt+Left (back). The test's own listener, after the page's,
  // notes what the page did and then keeps every key from the browser itself, so that no
  // reload or going back breaks the test.
  await page.evaluate(() => {
    window.ternoKeptKeys = {};
    window.addEventListener('keydown', (event) => {
      const name = (event.altKey ? 'Alt+' : '') + (event.ctrlKey ? 'Ctrl+' : '') + event.code;
      window.ternoKeptKeys[name] = event.defaultPrevented;
      if (event.code !== 'F11') event.preventDefault();
    });
  });
  const fullScreen = () =>
    page.evaluate(() => (document.fullscreenElement ? document.fullscreenElement.id : 'none'));
  const fullScreenIs = (wanted) => async () => (await fullScreen()) === wanted || await fullScreen();
  await page.keyboard.press('F11');
  await waitFor('full screen after F11', 3000, fullScreenIs('stage'));
  await page.keyboard.press('F11');
  await waitFor('the window again after a second F11', 3000, fullScreenIs('none'));
  const withModifier = async (modifier, key) => {
    await page.keyboard.down(modifier);
    await page.keyboard.press(key);
    await page.keyboard.up(modifier);
  };
  for (const key of ['F1', 'Escape', 'Tab', 'F5', 'F6']) await page.keyboard.press(key);
  await withModifier('Alt', 'ArrowLeft');
  await withModifier('Alt', 'KeyD');
  await withModifier('Control', 'KeyR');
  const kept = await page.evaluate(() => window.ternoKeptKeys);
  const wrong = Object.entries({F1: true, F11: true, Escape: true, Tab: false, F5: false,
                                F6: false, 'Alt+ArrowLeft': false, 'Alt+KeyD': false,
                                'Ctrl+KeyR': false})
                    .filter(([code, expected]) => kept[code] !== expected)
                    .map(([code]) => `${code} ${kept[code] ? 'kept' : 'left'}`);
  if (wrong.length > 0) throw new Error(`keys handled wrongly: ${wrong.join(', ')}`);
  pass('F11 switches the game to full screen and back');
  pass('F1, F11 and Esc are kept from the browser; Tab, F5, F6, Alt+Left, Alt+D and Ctrl+R ' +
       'are left to it');
  // Esc leaves the game's menu it opened; the escape menu is closed again by its item.
  await page.click('#full-screen');
  await waitFor('full screen from the button', 3000, fullScreenIs('stage'));
  if (await page.evaluate(() => document.activeElement.id !== 'canvas')) {
    throw new Error('the game has lost the keys to the button');
  }
  pass('the full-screen button switches the game to full screen and leaves it the keys');
}

async function main() {
  const chromium = findChromium();
  if (!chromium) skip('no chromium (set TERNO_CHROMIUM to a Chromium or Chrome)');
  const server = await serve();
  const address = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'terno-web-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  // Chromium's sandbox refuses to run as root; for anyone else it stays.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args,
  });
  const problems = [];
  let failed = null;
  try {
    const page = await browser.newPage();
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
    });
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    page.on('requestfailed', (request) => problems.push(`request failed: ${request.url()}`));
    // A canvas of 1500 x 1125: every pixel of the picture is two or more canvas pixels wide.
    await page.setViewport({width: 1500, height: 1200, deviceScaleFactor: 1});
    await textEdition(page, address);
    await graphicsEdition(page);
    if (problems.length > 0) throw new Error(problems.join('; '));
    pass("the page's console shows no error");
  } catch (error) {
    failed = error;
    const shot = path.join(os.tmpdir(), 'terno-web-failure.png');
    const pages = await browser.pages();
    if (pages.length > 0) {
      await pages[pages.length - 1].screenshot({path: shot}).then(
          () => console.error(`the page at the failure: ${shot}`), () => {});
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  if (failed) {
    console.error(`FAIL: ${failed.message}`);
    if (problems.length > 0) console.error(problems.join('\n'));
    process.exit(1);
  }
  console.log('the web page in Chromium: all checks passed');
}

main().catch((error) => {
  console.error(`FAIL: ${error.stack || error}`);
  process.exit(1);
});
