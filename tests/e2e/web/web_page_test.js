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
// the keys kept from the browser and those left to it, full screen, and Esc held for the game
// there by the Keyboard Lock. Then the page as a web game: an emulated 390 x 844 phone in both
// orientations (the canvas's share, every target 44 CSS px or more) and a move, the variables
// form and the mute by taps alone; on the phone by taps alone too, the help pages and a whole
// game to its result, the live region telling the result and the prompt; the computer's four
// levels; the settings from the address, stored and restored by a reload; the leave warning
// only during a game; a timed
// game's clocks standing while the page is hidden; a key typed while the game loads; the plain
// sentences for a missing terno.wasm, no WebAssembly and no JavaScript; the offline reload from
// the service worker and Chromium's installability check; the wasm memory after a 7680 x 4320
// window; the live region's words through a move and a line, read from Chromium's accessibility
// tree, and the steady cursor; the cursor's blink over the canvas seen in a screenshot in both
// its looks, and the canvas blinking by itself where no worker can draw it. The page's console
// must show no error. The figures of the page's
// goals (its weight, the time to its first screen, the canvas draws, the renderer's CPU and
// wake-ups while a move waits, the phone's canvas, the memory, Lighthouse's scores) are
// printed, never asserted as timings.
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
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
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
    // Asked for afresh at every load, so that each is counted; kept for going back, as a
    // page's real server would let the back/forward cache keep it.
    response.writeHead(200, {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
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
    // While a move waits the cursor's other look lies over the canvas at its times.
    const blink = document.getElementById('blink');
    const over = blink && !blink.hidden && blink.ternoBlink;
    if (over && over.turns) {
      const now = performance.now();
      const turned = over.turns.filter((turn) => turn <= now).length;
      if ((turned % 2 === 1) !== over.otherFirst) {
        for (let y = 0; y < over.height; y += 1) {
          data.set(over.pixels.subarray(y * over.width * 4, (y + 1) * over.width * 4),
                   ((over.y + y) * width + over.x) * 4);
        }
      }
    }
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

// Each renderer process's CPU time (seconds, as Chromium counts it) and the wake-ups of its main
// thread, where the page's script and the game run: the times it went to sleep of its own
// accord, from the system's count (its voluntary context switches), keyed by the process's id.
// The renderers of Chromium's own pages (its WebUI, which works now and then on its own) are no
// page's: left out.
async function rendererUse(browser) {
  const session = await browser.target().createCDPSession();
  const {processInfo} = await session.send('SystemInfo.getProcessInfo');
  await session.detach();
  const use = new Map();
  for (const process of processInfo.filter((info) => info.type === 'renderer')) {
    let wakes = 0;
    try {
      const command = fs.readFileSync(`/proc/${process.id}/cmdline`, 'utf8');
      if (command.includes('--top-chrome-webui')) continue;
      const status = fs.readFileSync(`/proc/${process.id}/status`, 'utf8');
      wakes = Number((status.match(/^voluntary_ctxt_switches:\s*(\d+)/m) || [0, 0])[1]);
    } catch (error) {
      // not this machine's process table: no wake-ups counted
    }
    use.set(process.id, {cpu: process.cpuTime, wakes});
  }
  return use;
}

// The same for the processes `ids`, from the system's own counts alone (CPU time in seconds,
// summed over the process's threads, and the main thread's wake-ups), or null where this
// machine's process table does not show them. After Chromium is asked for its processes'
// figures each renderer draws its page afresh (a trace shows it): no look for a span asks it.
function processUse(ids) {
  if (!fs.existsSync('/proc/self/schedstat')) return null;
  const use = new Map();
  const threads = threadUse(ids);
  for (const id of ids) {
    let wakes = 0;
    try {
      const status = fs.readFileSync(`/proc/${id}/status`, 'utf8');
      wakes = Number((status.match(/^voluntary_ctxt_switches:\s*(\d+)/m) || [0, 0])[1]);
    } catch (error) {
      continue;  // a renderer that has ended meanwhile: it used nothing more
    }
    let ns = 0;
    for (const [key, used] of threads) {
      if (key.startsWith(`${id}/`)) ns += used.ns;
    }
    use.set(id, {cpu: ns / 1e9, wakes});
  }
  return use;
}

// What the renderers of `ids` used between two looks: CPU in per cent of one core, wake-ups a
// second.
function usedBetween(before, after, ids, seconds) {
  let cpu = 0;
  let wakes = 0;
  for (const id of ids) {
    if (!before.has(id) || !after.has(id)) continue;
    cpu += after.get(id).cpu - before.get(id).cpu;
    wakes += after.get(id).wakes - before.get(id).wakes;
  }
  return {cpu: (cpu * 100) / seconds, wakes: wakes / seconds};
}

// The sound at rest: no tone playing or due, the audio context suspended (or none made yet).
async function soundAtRest(page) {
  await waitFor('the sound at rest', 15000, () => page.evaluate(() => {
    const audio = Module.ternoAudio;
    const state = audio && audio.context ? audio.context.state : 'none';
    return state !== 'running' || `audio context ${state}`;
  }));
}

// A plain page of a canvas as large as the game's that changes a small square of it on the
// rhythm of `pauses` (milliseconds, in turn), as a blinking cursor does: what the browser
// itself costs for a canvas that changes so often.
function blinkingCanvasPage(width, height, pauses) {
  return 'data:text/html,' + encodeURIComponent(
      `<canvas id="c" width="${width}" height="${height}"></canvas><script>` +
      `const c = document.getElementById('c').getContext('2d', {alpha: false});` +
      `const pauses = ${JSON.stringify(pauses)}; let turn = 0;` +
      `function blink() { c.fillStyle = turn % 2 ? '#000' : '#fff'; c.fillRect(10, 10, 20, 20);` +
      ` setTimeout(blink, pauses[turn++ % pauses.length]); } blink();</script>`);
}

// The cursor's blink as the player sees it: the page's own picture (a screenshot) in the
// overlay's rectangle, taken well away from any turn, against the look due then (the other
// look, or what the canvas holds). Both looks must be seen right, each at least once.
async function blinkAsSeen(page) {
  const seen = new Set();
  for (let tries = 0; tries < 60 && seen.size < 2; tries += 1) {
    const before = await page.evaluate(() => performance.now());
    const shot = await page.screenshot({encoding: 'base64'});
    const after = await page.evaluate(() => performance.now());
    const look = await page.evaluate(async (shot, before, after) => {
      const overlay = document.getElementById('blink');
      const blink = !overlay.hidden && overlay.ternoBlink;
      if (!blink || !blink.turns) return {none: true};
      if (blink.turns.some((turn) => turn > before - 60 && turn < after + 60)) return {near: true};
      const other = (blink.turns.filter((turn) => turn <= before).length % 2 === 1) !==
                    blink.otherFirst;
      const image = new Image();
      image.src = `data:image/png;base64,${shot}`;
      await image.decode();
      const scratch = document.createElement('canvas');
      scratch.width = image.width;
      scratch.height = image.height;
      scratch.getContext('2d').drawImage(image, 0, 0);
      const canvas = document.getElementById('canvas');
      const box = canvas.getBoundingClientRect();
      const shown = scratch.getContext('2d').getImageData(Math.round(box.left) + blink.x,
          Math.round(box.top) + blink.y, blink.width, blink.height).data;
      const wanted = other ? blink.pixels :
          canvas.getContext('2d').getImageData(blink.x, blink.y, blink.width, blink.height).data;
      let differing = 0;
      for (let i = 0; i < shown.length; i += 4) {
        if (Math.abs(shown[i] - wanted[i]) > 85 || Math.abs(shown[i + 1] - wanted[i + 1]) > 85 ||
            Math.abs(shown[i + 2] - wanted[i + 2]) > 85) {
          differing += 1;
        }
      }
      return {other, differing, pixels: shown.length / 4};
    }, shot, before, after);
    if (look.none) throw new Error('no blink over the canvas while a move waits');
    if (look.near) continue;
    if (look.differing > 0) {
      throw new Error(`the blink's ${look.other ? 'other' : 'first'} look shown wrong: ` +
                      `${look.differing} of ${look.pixels} pixels differ`);
    }
    seen.add(look.other);
  }
  if (seen.size < 2) throw new Error(`only the blink's ${[...seen]} look was caught`);
}

// The threads of the processes `ids`, by name (the process's first thread as "main"): the CPU
// time each used (nanoseconds, from the system's scheduler, finer than the clock ticks Chromium
// counts by) and its context switches, summed over threads of the same name.
function threadUse(ids) {
  const use = new Map();
  for (const id of ids) {
    let threads = [];
    try {
      threads = fs.readdirSync(`/proc/${id}/task`);
    } catch (error) {
      continue;  // not this machine's process table
    }
    for (const thread of threads) {
      try {
        const dir = `/proc/${id}/task/${thread}`;
        const stat = fs.readFileSync(`${dir}/stat`, 'utf8');
        const name = thread === String(id) ? 'main' : stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
        const ns = Number(fs.readFileSync(`${dir}/schedstat`, 'utf8').split(' ')[0]);
        const status = fs.readFileSync(`${dir}/status`, 'utf8');
        const switches = ['voluntary', 'nonvoluntary'].reduce((sum, kind) =>
          sum + Number((status.match(new RegExp(`^${kind}_ctxt_switches:\\s*(\\d+)`, 'm')) || [0, 0])[1]), 0);
        const key = `${id}/${thread}`;
        use.set(key, {name, ns, switches});
      } catch (error) {
        // the thread ended meanwhile
      }
    }
  }
  return use;
}

// The threads that used anything over spans (each between two looks), busiest first: "name
// CPU % / switches a second", over `seconds` in all.
function threadsBetween(befores, afters, seconds) {
  const byName = new Map();
  befores.forEach((before, span) => {
    for (const [key, used] of afters[span]) {
      const was = before.get(key) || {ns: 0, switches: 0};
      const sum = byName.get(used.name) || {ns: 0, switches: 0};
      sum.ns += used.ns - was.ns;
      sum.switches += used.switches - was.switches;
      byName.set(used.name, sum);
    }
  });
  return [...byName].filter(([, used]) => used.ns > 0 || used.switches > 0)
      .sort((a, b) => b[1].ns - a[1].ns)
      .map(([name, used]) => `${name} ${(used.ns / 1e7 / seconds).toFixed(3)} %/` +
                             `${(used.switches / seconds).toFixed(1)}`)
      .join(', ');
}

// Over `windows` spans of `seconds` each: the canvas draws a second, the share of the time the
// page's main thread was busy, and the CPU and wake-ups of the game's renderer beside those of a
// blank page's and, given the game's blink rhythm, of a plain canvas page that blinks as often,
// all at the same time; each span's figures, then their means, then the game's renderer thread
// by thread. These pages stand in a browser window of their own, so that the game's page stays
// shown (a hidden page is a paused game).
async function idleFigures(page, seconds, windows, blinkPauses = null) {
  const browser = page.browser();
  // The pointer rests on the canvas: over a link of the page Chromium itself wakes every 50 ms
  // (its tracker of the links a pointer dwells on), which is no cost of the game.
  const canvas = await page.$eval('#canvas', (canvas) => {
    const box = canvas.getBoundingClientRect();
    return {x: box.left + box.width / 2, y: box.top + box.height / 2, width: canvas.width,
            height: canvas.height};
  });
  await page.mouse.move(canvas.x, canvas.y);
  // Each page in a browser context of its own, which shares no renderer with another, and with
  // it the renderers that came with it.
  const contexts = [];
  const known = [...(await rendererUse(browser)).keys()];
  const opened = async (address) => {
    contexts.push(await browser.createBrowserContext());
    await (await contexts[contexts.length - 1].newPage()).goto(address);
    await sleep(500);
    const added = [...(await rendererUse(browser)).keys()].filter((id) => !known.includes(id));
    known.push(...added);
    return added;
  };
  const gameRenderers = [...known];
  const pages = [['its renderer', gameRenderers], ["a blank page's", await opened('about:blank')]];
  if (blinkPauses) {
    pages.push([`a plain canvas page's blinking every ${blinkPauses.join('/')} ms`,
                await opened(blinkingCanvasPage(canvas.width, canvas.height, blinkPauses))]);
  }
  const draws = () => page.evaluate(() => Module.ternoPage.draws);
  const busy = async () => (await page.metrics()).TaskDuration;
  // The page's own figures are asked for before the first span and after the last only: each
  // asking is work of the page's.
  const [drawsBefore, busyBefore] = [await draws(), await busy()];
  const settle = 2;
  await sleep(settle * 1000);
  const ids = pages.flatMap(([, pageIds]) => pageIds);
  const look = async () => processUse(ids) || rendererUse(browser);
  const spans = [];
  const threadsBefore = [];
  const threadsAfter = [];
  for (let span = 0; span < windows; span += 1) {
    const before = await look();
    threadsBefore.push(threadUse(gameRenderers));
    await sleep(seconds * 1000);
    threadsAfter.push(threadUse(gameRenderers));
    const after = await look();
    spans.push(pages.map(([, pageIds]) => usedBetween(before, after, pageIds, seconds)));
  }
  const [drawsAfter, busyAfter] = [await draws(), await busy()];
  const threads = threadsBetween(threadsBefore, threadsAfter, seconds * windows);
  // The spans and the pause between the first asking and the first span.
  const elapsed = seconds * windows + settle;
  const shown = await page.evaluate(() => document.visibilityState);
  for (const context of contexts) await context.close();
  if (shown !== 'visible') throw new Error(`the game's page was ${shown} beside the blank page`);
  const mean = (figure) => spans.reduce((sum, span) => sum + figure(span), 0) / spans.length;
  const each = (figure, digits) => spans.map((span) => figure(span).toFixed(digits)).join(' ');
  const lines = [
    `${((drawsAfter - drawsBefore) / elapsed).toFixed(1)} canvas draws a second (goal about 5 ` +
    `at most), the page busy ${(((busyAfter - busyBefore) * 100) / elapsed).toFixed(1)} % of the time`];
  pages.forEach(([name], at) => {
    const cpu = (span) => span[at].cpu;
    const wakes = (span) => span[at].wakes;
    lines.push(`${name} ${mean(cpu).toFixed(2)} % CPU (${each(cpu, 2)}) and ` +
               `${mean(wakes).toFixed(1)} wake-ups a second (${each(wakes, 1)})` +
               (at === 0 ? ' (goal 0.3 %, 10)' : ''));
  });
  lines.push(`its threads (CPU, switches a second): ${threads}`);
  return `over ${windows} spans of ${seconds} s: ${lines.join('; ')}`;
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
  await soundAtRest(page);
  console.log(`figure: while a move waits (text edition): ${await idleFigures(page, 10, 3, [300, 600])}`);
  await blinkAsSeen(page);
  pass("the cursor's blink over the canvas shows the game's own pixels in both its looks");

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
  console.log(`figure: after the game has ended: ${await idleFigures(page, 10, 2)}`);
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
  await soundAtRest(page);
  console.log(`figure: while a move waits (graphics edition): ${await idleFigures(page, 10, 3, [240, 480])}`);
  await blinkAsSeen(page);
  pass("the graphics cursor's blink over the canvas shows the game's own pixels in both its looks");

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
  // X in the tapped cell and the computer's answer, counted as new against the cells marked
  // before: a blinking cursor that two frames 600 ms apart both caught lit may stand among
  // those, and is no new mark.
  const tappedAndAnswered = (cells) =>
    (cells.includes(tapped) && cells.filter((cell) => !before.includes(cell)).length >= 2) ||
    `marks in cells ${cells} (before: ${before})`;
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
    return tappedAndAnswered(await markedCells());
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
  await waitFor('the cube again after a tap on "Return to the Game"', 5000, async () =>
    tappedAndAnswered(await markedCells()));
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
  // In full screen the page holds the Keyboard Lock, and Esc is the game's: kept from the
  // browser, and full screen stays. (The test's keys come in past the browser's own handling of
  // Esc, so that a refused lock would show here only as the page's sentence.)
  await waitFor('the Keyboard Lock in full screen', 3000, () => page.evaluate(() =>
    Module.ternoPage.keysLocked || `not locked; the page says "${document.getElementById('notice').textContent}"`));
  await page.evaluate(() => {
    window.ternoKeptKeys = {};
  });
  await page.keyboard.press('Escape');
  await sleep(300);
  const escape = await page.evaluate(() => window.ternoKeptKeys.Escape);
  if (escape !== true || (await fullScreen()) !== 'stage') {
    throw new Error(`in full screen Esc was ${escape ? 'kept' : 'left'}, full screen ${await fullScreen()}`);
  }
  pass('in full screen the Keyboard Lock holds Esc for the game, and full screen stays');
}


// The problems the page's console showed; a quiet page is one whose faults are the test's own.
const problems = [];
async function newPage(browser, {quiet = false} = {}) {
  const page = await browser.newPage();
  if (!quiet) {
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
    });
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    page.on('requestfailed', (request) => problems.push(`request failed: ${request.url()}`));
  }
  return page;
}

// ---- The page as a web game: a phone's layout and taps, the settings, the pause, the loading.

// Every control a finger must hit, as the page shows it now: those under 44 CSS px either way
// and those cut off by the screen's edge.
async function targetSizes(page) {
  return page.evaluate(() => {
    const small = [];
    const cut = [];
    let smallest = Infinity;
    for (const element of document.querySelectorAll('button, summary, select, input, label')) {
      const box = element.getBoundingClientRect();
      if (box.width === 0 || box.height === 0 || element.closest('[hidden]')) continue;
      if (element.matches('input[type="checkbox"], input[type="radio"]')) continue;  // its label
      const name = element.id || element.textContent.trim().slice(0, 12) || element.tagName;
      smallest = Math.min(smallest, box.width, box.height);
      if (box.width < 44 || box.height < 44) small.push(`${name} ${box.width}x${box.height}`);
      if (box.right > innerWidth + 0.5 || box.bottom > innerHeight + 0.5 || box.left < 0) {
        cut.push(name);
      }
    }
    return {small, cut, smallest};
  });
}

async function phoneLayout(browser, address) {
  const page = await newPage(browser);
  const portrait = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
  await page.setViewport(portrait);
  await page.goto(`${address}?edition=text`);
  await waitFor('the variations menu on a phone', 10000, () => matchesVariations()(page));
  const measure = async (what, share) => {
    await sleep(300);
    const box = await page.evaluate(() => {
      const rect = document.getElementById('canvas').getBoundingClientRect();
      return {width: rect.width, height: rect.height, viewWidth: innerWidth, viewHeight: innerHeight,
              scrolls: document.scrollingElement.scrollHeight > innerHeight ||
                       document.scrollingElement.scrollWidth > innerWidth};
    });
    const targets = await targetSizes(page);
    const used = share(box);
    console.log(`figure: phone ${what}: canvas ${box.width.toFixed(0)} x ` +
                `${box.height.toFixed(0)} CSS px of ${box.viewWidth} x ${box.viewHeight}, ` +
                `${(used * 100).toFixed(0)} %; smallest target ${targets.smallest.toFixed(0)} px`);
    if (used < 0.9) throw new Error(`the canvas uses ${(used * 100).toFixed(0)} % in ${what}`);
    if (targets.small.length > 0) throw new Error(`targets under 44 px: ${targets.small}`);
    if (targets.cut.length > 0) throw new Error(`controls cut off: ${targets.cut}`);
    if (box.scrolls) throw new Error(`the page scrolls in ${what}`);
  };
  await measure('portrait', (box) => box.width / box.viewWidth);
  pass('on a phone in portrait the canvas has the width, every target is 44 px or more');
  await page.setViewport({...portrait, width: 844, height: 390});
  await measure('landscape', (box) => box.height / box.viewHeight);
  pass('on a phone in landscape the canvas has the height, every target is 44 px or more');
  await page.setViewport(portrait);
  await sleep(300);

  // By taps alone: a game begun and a move made, the variables form, the mute button.
  const tap = (code) => page.tap(`#touch-keys button[data-code="${code}"]`);
  await tap('Enter');
  await waitFor('the games-per-match menu by a tap', 5000, () =>
    matchesMenu('menus_games_per_match.txt', 10, 10, 14)(page));
  await tap('Enter');
  await waitFor('a game in progress after a tap on Enter', 10000, async () => {
    await tap('Enter');
    await sleep(500);
    return page.evaluate(() => Module.ternoPage.inProgress() || 'no game in progress');
  });
  pass('on a phone a game is begun and a mark placed by taps alone');
  await tap('Escape');
  await waitFor('the escape menu', 5000, () => matchesScreen(readScreen('menus_escape.txt'), 2)(page));
  await tap('Digit3');
  await waitFor('the variables form', 5000, () =>
    matchesScreen(readScreen('menus_variables.txt'), 4)(page));
  for (const code of ['Digit0', 'ArrowDown', 'Digit7', 'Digit5', 'Enter']) {
    await tap(code);
    await sleep(150);
  }
  await waitFor('sound 0 and speed 75 in the page', 5000, () => page.evaluate(() => {
    const stored = JSON.parse(localStorage.getItem('terno-settings') || '{}');
    return (stored.sound === 0 && stored.speed === 75) || JSON.stringify(stored);
  }));
  if ((await page.$eval('#mute', (button) => button.textContent)) !== 'Sound off') {
    throw new Error('the mute button does not show the sound off');
  }
  pass("the variables form by taps: the game's sound and speed are the page's settings");
  await page.tap('#mute');
  await waitFor("the game's sound on again after the mute button", 3000, () =>
    page.evaluate(() => Module.ternoPage.gameSound() === 1 || `sound ${Module.ternoPage.gameSound()}`));
  pass("the mute button sets the game's own sound");
  await page.close();
}

// On the phone by taps alone, the fastest game the menus offer: against the computer with the
// fewest moves, at the fastest speed. First the help pages, from the games-per-match menu and
// back; then the game to its result, with the live region telling the result and the prompt
// (read from Chromium's accessibility tree).
async function touchAlone(browser, address) {
  const page = await newPage(browser);
  await page.setViewport({width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                          hasTouch: true});
  await page.goto(`${address}?edition=text&speed=1&hints=1`);
  await waitFor('the variations menu on a phone', 10000, () => matchesVariations()(page));
  const tap = async (code) => {
    await page.tap(`#touch-keys button[data-code="${code}"]`);
    await sleep(150);
  };
  const screenText = () => page.evaluate(() => Module.ternoPage.screenText);
  const shows = (what, wanted) => waitFor(what, 8000, async () => {
    const text = await screenText();
    return wanted.test(text) || `the screen reads "${text.replace(/\n/g, ' / ').slice(0, 160)}"`;
  });

  await tap('ArrowDown');
  await tap('ArrowDown');
  await shows('the limited-moves variation marked', /X Player vs Computer\nPlay with limited/);
  await tap('Enter');
  await shows('the moves menu', /SELECT LEVEL OF GAME MOVES/);
  // The fewest moves: the last of the levels.
  await tap('ArrowDown');
  await tap('ArrowDown');
  await shows('the fewest moves marked', /X Expert/);
  await tap('Enter');
  await shows('the games-per-match menu', /SELECT GAMES PER MATCH/);

  // The help pages by taps: each one's 'any key' a tap on Enter, until `back` is shown again.
  let pages = 0;
  const pageThrough = (what, back) => waitFor(what, 20000, async () => {
    const text = await screenText();
    if (back.test(text)) return true;
    if (/Press any key to Continue/.test(text)) {
      pages += 1;
      await tap('Enter');
    }
    await sleep(200);
    return `still paging: "${text.slice(0, 60)}"`;
  });
  // F1 in a menu: the help on what it sets.
  await tap('F1');
  await shows("the menu's help", /Press any key to Continue/);
  await pageThrough('the games-per-match menu after its help', /SELECT GAMES PER MATCH/);
  await tap('Enter');
  await shows('the board', /TOES/);
  // F1 in the game: the help menu, each subject read through by taps, and back to the game.
  await tap('F1');
  await shows('the help menu', /Help Menu/);
  for (const subject of ['Digit1', 'Digit2']) {
    await tap(subject);
    await shows(`help subject ${subject}`, /Press any key to Continue/);
    await pageThrough(`the help menu again after subject ${subject}`, /Help Menu/);
  }
  await tap('Digit3');
  await shows('the board after the help', /TOES/);
  pass(`on a phone the help pages are read by taps alone (${pages} pages) and left again`);

  // X's moves: the hint's button takes the cursor to a free cell, and Enter plays it.
  const prompt = /Press 'S'/;
  let taps = 0;
  await waitFor('the game played to its result by taps', 60000, async () => {
    if (prompt.test(await screenText())) return true;
    await tap('Slash');
    await sleep(300);
    await tap('Enter');
    await sleep(300);
    taps += 1;
    return `${taps} moves tried`;
  });
  pass(`on a phone a whole game is played by taps alone (${taps} taps of Enter)`);
  const result = /WINS|CATS|TIE/;
  await waitFor('the result and the prompt in the live region', 5000, async () => {
    const words = await liveWords(page);
    return (result.test(words) && /Press 'S' to Start New Game\./.test(words)) ||
           `heard "${words}"`;
  });
  pass(`the live region tells the result and the prompt ("${await liveWords(page)}")`);
  await page.close();
}

async function settingsAndLeaving(browser, address) {
  const page = await newPage(browser);
  await page.setViewport({width: 1024, height: 768, deviceScaleFactor: 1});
  await page.goto(`${address}?edition=graphics&computer=good&hints=1`);
  const levels = await page.evaluate(() =>
    [...document.querySelectorAll('#computer option')].map((option) => option.value).join(' '));
  if (levels !== 'easy classic good strong') throw new Error(`the computer's levels: ${levels}`);
  const shown = () => page.evaluate(() => {
    const form = document.getElementById('settings-form');
    return `${form.edition.value} ${form.computer.value} ${form.hints.checked}`;
  });
  if ((await shown()) !== 'graphics good true') throw new Error(`the address gave ${await shown()}`);
  await page.goto(address);
  if ((await shown()) !== 'graphics good true') throw new Error(`a reload gave ${await shown()}`);
  pass('the settings come from the address, are stored, and come back on a reload ' +
       `(the computer's levels: ${levels})`);
  await page.click('#settings summary');
  await page.select('#computer', 'classic');
  await page.click('#settings summary');  // a new computer closed the panel for the game
  await page.click('#steady');
  const search = await page.evaluate(() => window.location.search);
  if (!search.includes('edition=graphics') || search.includes('computer') ||
      !search.includes('steady=1')) {
    throw new Error(`the address reads ${search}`);
  }
  pass(`a change of the settings is carried in the address (${search})`);
  await page.evaluate(() => localStorage.clear());
  await page.close();
}

// The leave warning, the clocks stopped while hidden: a timed game in the text edition.
async function pauseAndLeaving(browser, address) {
  const page = await newPage(browser);
  await page.setViewport({width: 1024, height: 768, deviceScaleFactor: 1});
  await page.goto(`${address}?edition=text&speed=1`);
  await waitFor('the variations menu', 10000, () => matchesVariations()(page));
  const warns = () => page.evaluate(() => {
    const event = new Event('beforeunload', {cancelable: true});
    window.dispatchEvent(event);
    return event.defaultPrevented;
  });
  if (await warns()) throw new Error('a leave warning before any game');
  // The timed variation against the computer, then Enter through its menus to the board.
  await page.keyboard.press('ArrowDown');
  const clocks = () => page.evaluate(() => Module.ternoPage.clocks.join(' '));
  await waitFor('a timed game', 10000, async () => {
    await page.keyboard.press('Enter');
    await sleep(700);
    const before = await clocks();
    await sleep(1500);
    return (await clocks()) !== before || `clocks ${before}`;
  });
  await waitFor('a game in progress', 10000, async () => {
    await page.keyboard.press('Enter');
    await sleep(500);
    return page.evaluate(() => Module.ternoPage.inProgress() || 'none');
  });
  if (!(await warns())) throw new Error('no leave warning during a game');
  pass('the page warns before it is left during a game, and only then');
  const setHidden = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => hidden});
    Object.defineProperty(document, 'visibilityState', {configurable: true,
                                                         get: () => (hidden ? 'hidden' : 'visible')});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  const stopped = await clocks();
  await sleep(3000);
  const afterHidden = await clocks();
  const audio = await page.evaluate(() => Module.ternoAudio.context && Module.ternoAudio.context.state);
  if (afterHidden !== stopped) throw new Error(`the clocks ran while hidden: ${stopped} to ${afterHidden}`);
  if (audio !== 'suspended') throw new Error(`the audio context is ${audio} while hidden`);
  await setHidden(false);
  await waitFor('the clocks running again once shown', 4000, async () =>
    (await clocks()) !== stopped || `clocks ${stopped}`);
  pass(`while the page is hidden the clocks stand (${stopped}) and the sound is suspended; ` +
       'shown again, they run on');
  // The tones keep the game's clock, which stood while hidden: the next ones are heard.
  await page.evaluate(() => {
    Module.ternoAudio.loudest = 0;
  });
  await waitFor('a tone after the page was hidden', 10000, async () => {
    await page.keyboard.press('Enter');
    await sleep(700);
    return page.evaluate(() => Module.ternoAudio.loudest > 0.05 ||
                               `loudest sample ${Module.ternoAudio.loudest}`);
  });
  pass('after the page was hidden the tones are heard again');
  await page.close();
}

// Keys typed while the game loads reach it; a missing file, no WebAssembly and no JavaScript
// each have their plain sentence.
async function loadingAndFailing(browser, address) {
  let page = await newPage(browser, {quiet: true});
  await page.setViewport({width: 1500, height: 1200, deviceScaleFactor: 1});
  await page.setRequestInterception(true);
  let release;
  const held = new Promise((resolve) => (release = resolve));
  page.on('request', async (request) => {
    if (request.url().endsWith('terno.wasm')) await held;
    request.continue();
  });
  await page.goto(`${address}?edition=text`, {waitUntil: 'domcontentloaded'});
  await page.keyboard.press('Enter');  // the variations menu's choice, before the game is there
  release();
  await waitFor('the games-per-match menu from the key typed while loading', 10000, () =>
    matchesMenu('menus_games_per_match.txt', 10, 10, 14)(page));
  pass('a key typed while the game loads reaches it');
  await page.close();

  const noticeText = (page) => page.evaluate(() => document.getElementById('notice').textContent);
  // A context of its own, where no service worker of an earlier visit answers for the server.
  const fresh = await browser.createBrowserContext();
  page = await newPage(fresh, {quiet: true});
  await page.setRequestInterception(true);
  page.on('request', (request) => request.url().endsWith('terno.wasm')
      ? request.respond({status: 404, body: ''}) : request.continue());
  await page.goto(address);
  await waitFor('the plain message for a missing file', 5000, async () =>
    (await noticeText(page)).startsWith('The game could not be loaded') || await noticeText(page));
  pass(`a missing terno.wasm: "${await noticeText(page)}"`);
  await page.close();

  page = await newPage(fresh, {quiet: true});
  await page.evaluateOnNewDocument(() => {
    delete window.WebAssembly;
  });
  await page.goto(address);
  await waitFor('the plain message for no WebAssembly', 5000, async () =>
    (await noticeText(page)).includes('WebAssembly') || await noticeText(page));
  pass(`no WebAssembly: "${await noticeText(page)}"`);
  await page.close();

  page = await newPage(fresh, {quiet: true});
  await page.setJavaScriptEnabled(false);
  await page.goto(address);
  const words = await page.evaluate(() => document.body.innerText);
  if (!words.includes('TERNO needs JavaScript')) throw new Error(`without JavaScript: ${words}`);
  pass('without JavaScript the page says the game needs it');
  await page.close();
  await fresh.close();
}

// A reload with the network cut plays, from the service worker's store.
async function offline(browser, address) {
  const page = await newPage(browser);
  await page.setViewport({width: 1500, height: 1200, deviceScaleFactor: 1});
  await page.goto(`${address}?edition=text`);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await waitFor('the page controlled by its service worker', 5000, async () => {
    await page.reload();
    return page.evaluate(() => navigator.serviceWorker.controller !== null || 'no worker');
  });
  const installability = await (await page.target().createCDPSession())
                               .send('Page.getInstallabilityErrors');
  const errors = installability.installabilityErrors.map((error) => error.errorId);
  console.log(`figure: Chromium's installability check: ${errors.length ? errors.join(', ') : 'passed'}`);
  if (errors.length > 0) throw new Error(`not installable: ${errors}`);
  pass("the page is installable by Chromium's own check");
  await page.setOfflineMode(true);
  await page.reload();
  await waitFor('the variations menu offline', 10000, () => matchesVariations()(page));
  await page.setOfflineMode(false);
  pass('with the network cut a reload plays, from the service worker');
  await page.close();
}

// The wasm memory stays bounded whatever the window: the peak after a 7680 x 4320 one.
async function boundedMemory(browser, address) {
  const page = await newPage(browser);
  await page.setViewport({width: 7680, height: 4320, deviceScaleFactor: 1});
  await page.goto(`${address}?edition=text`);
  await waitFor('the variations menu in a huge window', 15000, () => matchesVariations()(page));
  const figures = await page.evaluate(() => ({
    memory: Module.HEAP8.length,
    canvas: `${document.getElementById('canvas').width} x ${document.getElementById('canvas').height}`,
  }));
  console.log(`figure: wasm memory after a 7680 x 4320 window: ${(figures.memory / 1048576).toFixed(1)} MB ` +
              `(canvas backing store ${figures.canvas})`);
  if (figures.memory > 64 * 1048576) throw new Error('the wasm memory grew with the window');
  pass('the canvas backing store stays a 4K screen\'s, and the memory with it');
  await page.close();
}

// Lighthouse's scores for the built page, printed.
async function lighthouseScores(browser, address) {
  let lighthouse;
  try {
    lighthouse = (await import('lighthouse')).default;
  } catch (error) {
    console.log('figure: Lighthouse is not installed (npm install in the test folder)');
    return;
  }
  const port = Number(new URL(browser.wsEndpoint()).port);
  const result = await lighthouse(address, {port, output: 'json', logLevel: 'error',
    onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo']});
  const scores = Object.values(result.lhr.categories)
                       .map((category) => `${category.title} ${Math.round(category.score * 100)}`);
  console.log(`figure: Lighthouse (a phone, its CPU 4x slowed): ${scores.join(', ')}`);
  const paints = ['first-contentful-paint', 'largest-contentful-paint', 'total-byte-weight']
                     .map((id) => `${result.lhr.audits[id].title} ${result.lhr.audits[id].displayValue}`);
  console.log(`figure: Lighthouse: ${paints.join(', ')}`);
  const failing = Object.values(result.lhr.audits)
                        .filter((audit) => audit.score !== null && audit.score < 1 &&
                                           audit.scoreDisplayMode === 'binary')
                        .map((audit) => audit.id);
  if (failing.length > 0) console.log(`figure: Lighthouse audits not passed: ${failing.join(', ')}`);
}

// The live region's words as Chromium's accessibility tree has them.
async function liveWords(page) {
  const session = await page.target().createCDPSession();
  const {nodes} = await session.send('Accessibility.getFullAXTree');
  const live = nodes.find((node) => (node.properties || []).some(
      (property) => property.name === 'live' && property.value.value === 'polite') &&
      !(node.properties || []).some((property) => property.name === 'atomic' && !property.value.value) &&
      node.role && node.role.value !== 'status');
  if (!live) return '';
  const words = [];
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const walk = (node) => {
    if (node.role && node.role.value === 'StaticText' && node.name) words.push(node.name.value);
    for (const child of node.childIds || []) if (byId.has(child)) walk(byId.get(child));
  };
  walk(live);
  await session.detach();
  return words.join(' ');
}

async function screenReader(browser, address) {
  const page = await newPage(browser);
  await page.setViewport({width: 1024, height: 768, deviceScaleFactor: 1});
  await page.goto(`${address}?edition=text&speed=1&steady=1`);
  await waitFor('the variations menu', 10000, () => matchesVariations()(page));
  const hears = (what, wanted) => waitFor(what, 5000, async () => {
    const words = await liveWords(page);
    return wanted.test(words) || `heard "${words}"`;
  });
  // Player against player, the cube to be filled: three X in a row make a line.
  // The fourth choice is three presses down. One press at a time, each waiting for its words:
  // the menu may take a key or two before it reads them, and what counts here is that the
  // marked choice is said once the bar reaches it.
  let marked = false;
  for (let press = 0; press < 6 && !marked; press += 1) {
    const before = await liveWords(page);
    await page.keyboard.press('ArrowDown');
    const started = Date.now();
    for (;;) {
      const words = await liveWords(page);
      if (/Player vs Player/.test(words)) { marked = true; break; }
      if (words !== before || Date.now() - started > 2500) break;
      await sleep(100);
    }
  }
  await hears('the marked choice', /Player vs Player/);
  await page.keyboard.press('Enter');
  await waitFor('the board', 10000, async () => {
    if (/TOES/.test(await page.evaluate(() => Module.ternoPage.screenText))) return true;
    await page.keyboard.press('Enter');
    await sleep(700);
    return await liveWords(page);
  });
  await sleep(500);
  // The cursor stands in the centre cell; X and O in turn along its row: X 14, O 13 ... .
  const play = async (keys, heard) => {
    for (const key of keys) await page.keyboard.press(key);
    await page.keyboard.press('Enter');
    await hears(heard.source, heard);
  };
  await play([], /X played plane 2, row 2, column 2\. O to move, cursor at plane 2, row 2, column 2/);
  pass('the live region says the move played and whose turn it is, with the cursor');
  // X along plane 2's middle row (13, 14, 15), O on plane 1.
  await play(['PageUp'], /O played plane 1, row 2, column 2\. X to move/);
  await play(['PageDown', 'ArrowLeft'], /X played plane 2, row 2, column 1\. O to move/);
  await play(['PageUp'], /O played plane 1, row 2, column 1/);
  await play(['PageDown', 'ArrowRight', 'ArrowRight'],
             /X played plane 2, row 2, column 3\. X completed a line; X 1 line, O 0 lines\. O to move/);
  pass('the live region says the line completed and the lines of both');

  const text = await page.evaluate(() => Module.ternoPage.screenText);
  if (!/Marks: .*X at plane 2, row 2, column 2;/.test(text)) throw new Error(`the screen's text: ${text}`);
  pass('the screen\'s text is there on request, the marks among it');

  // The steady cursor: back on the centre cell, the cursor's own column keeps its ink at every
  // look, through more than one whole blink of the game's.
  await page.keyboard.press('ArrowLeft');
  await sleep(300);
  const looks = [];
  for (let i = 0; i < 8; i += 1) {
    looks.push(inked(cellPattern(await readFrame(page, 350), 12, 54)));
    await sleep(300);
  }
  if (looks.includes(false)) throw new Error(`the cursor blinks or is gone: ${looks}`);
  pass('with the steady cursor set, the cursor does not blink');
  await page.close();
}

// Where no worker can draw a canvas (an older browser), the game draws its blink on the canvas
// by the clock: no overlay is shown, and the cursor's cell goes on and off in the canvas's own
// pixels.
async function blinkWithoutWorker(browser, address) {
  const page = await newPage(browser);
  await page.evaluateOnNewDocument(() => {
    delete HTMLCanvasElement.prototype.transferControlToOffscreen;
  });
  await page.setViewport({width: 1024, height: 768, deviceScaleFactor: 1});
  // The cursor blinking, whatever an earlier part left stored.
  await page.goto(`${address}?edition=text&steady=0`);
  await waitFor('the variations menu', 10000, () => matchesVariations()(page));
  await page.keyboard.press('Enter');
  await waitFor('the board', 10000, async () => {
    if (/TOES/.test(await page.evaluate(() => Module.ternoPage.screenText))) return true;
    await page.keyboard.press('Enter');
    await sleep(700);
    return 'no board yet';
  });
  await sleep(500);
  // The cursor stands beside the centre cell.
  const looks = new Set();
  for (let i = 0; i < 20 && looks.size < 2; i += 1) {
    looks.add(inked(cellPattern(await readFrame(page, 350), 12, 54)));
    await sleep(130);
  }
  if (looks.size < 2) throw new Error(`without a worker the cursor is always ${[...looks]}`);
  if (!(await page.evaluate(() => document.getElementById('blink').hidden))) {
    throw new Error('a blink over the canvas without a worker to draw it');
  }
  pass('without a worker to draw the blink, the canvas itself blinks the cursor');
  await page.close();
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
  let failed = null;
  try {
    // The browser's first tab is left empty: closed, so that only the test's pages have a
    // renderer of their own.
    for (const page of await browser.pages()) await page.close();
    const only = process.env.TERNO_WEB_ONLY;  // one part alone, while working on it
    if (!only) {
      const page = await newPage(browser);
      // A canvas of 1500 x 1125: every pixel of the picture is two or more canvas pixels wide.
      await page.setViewport({width: 1500, height: 1200, deviceScaleFactor: 1});
      await textEdition(page, address);
      await graphicsEdition(page);
      await page.close();
    }
    const parts = {phoneLayout, touchAlone, settingsAndLeaving, pauseAndLeaving, loadingAndFailing, offline,
                   boundedMemory, screenReader, blinkWithoutWorker, lighthouseScores};
    for (const [name, part] of Object.entries(parts)) {
      if (!only || only === name) await part(browser, address);
    }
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
