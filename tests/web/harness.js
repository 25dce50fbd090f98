// What the page's end-to-end tests share: the page served on 127.0.0.1, the
// browser launched (Debian's chromium, firefox-esr over WebDriver BiDi, or
// WebKitGTK's MiniBrowser through WebKitWebDriver, webdriver.js),
// waits on what the page shows with a deadline, the window's layout from
// tests/support/layout.env, and helpers run in the page that read the game's
// canvas: the well's lit cells and the falling piece.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');

// The tests' copy of the windows' layout, tests/support/layout.env: each
// value a number, or a list of them ("214 386", "57x62+311+67").
const layout = {};
for (const line of fs.readFileSync(path.join(__dirname, '../support/layout.env'), 'utf8').split('\n')) {
  const m = /^([A-Z_]+)="?([^"]*)"?$/.exec(line.trim());
  if (!m) continue;
  const numbers = m[2].split(/[ x+]/).map(Number);
  layout[m[1]] = numbers.length === 1 ? numbers[0] : numbers;
}
// A point of the layout, x and y in the window.
const point = name => {
  if (!Array.isArray(layout[name])) throw new Error(`the layout has no point ${name}`);
  return layout[name];
};

const engines = {
  chromium: '/usr/bin/chromium',
  firefox: '/usr/bin/firefox-esr',
  webkit: require('./webdriver').DRIVER
};

// The page's folder on 127.0.0.1. Options: prefix, the path the folder is
// served under ('/games/galdrix/': anything else is 404); headers, sent with
// every answer ({'Cache-Control': 'max-age=3600'}); for the tests of how the
// page starts, missing, names answered 404; files, names answered with these
// bytes instead; hold, names answered only once their promise settles. The
// server's folder may be swapped (server.pageDir = DIR) and server.stop()
// closes it with its open connections, so that the next request is refused.
function serve(pageDir, options = {}) {
  const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml',
                 '.css': 'text/css'};
  const {headers = {}, missing = [], files = {}, hold = {}} = options;
  const prefix = options.prefix || '/';
  const server = http.createServer(async (req, res) => {
    const url = req.url.split('?')[0];
    if (!url.startsWith(prefix)) { res.writeHead(404); res.end(); return; }
    const name = url.slice(prefix.length) === '' ? 'index.html' : path.basename(url.slice(prefix.length));
    const file = path.join(server.pageDir, name);
    if (hold[name]) await hold[name];
    const answer = (err, data) => {
      if (err || missing.includes(name)) { res.writeHead(404, headers); res.end(); return; }
      res.writeHead(200, {...headers, 'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
      res.end(data);
    };
    if (files[name]) answer(null, files[name]);
    else fs.readFile(file, answer);
  });
  server.pageDir = pageDir;
  server.stop = () => new Promise(r => { server.close(r); server.closeAllConnections(); });
  return new Promise(r => server.listen(0, '127.0.0.1', () => r(server)));
}

// Which of the page's two programs a test runs: E2E_BUILD=asyncify, the
// Asyncify build, in chromium or firefox too, their JSPI hidden from the page
// before it loads; jspi, the build the browser suspends, where it can (not in
// WebKitGTK, which has no JSPI and so runs the Asyncify build of itself).
// Gives the files' stem and what to do to each page before it loads.
function build(engine) {
  const chosen = process.env.E2E_BUILD || (engine === 'webkit' ? 'asyncify' : 'jspi');
  if (chosen !== 'jspi' && chosen !== 'asyncify') throw new Error(`no build '${chosen}' (jspi or asyncify)`);
  if (chosen === 'jspi' && engine === 'webkit') throw new Error('WebKitGTK has no JSPI: it runs the Asyncify build');
  const hidden = () => { delete WebAssembly.Suspending; };
  return {
    name: chosen,
    program: chosen === 'jspi' ? 'galdrix-jspi' : 'galdrix',
    prepare: page => chosen === 'asyncify' && engine !== 'webkit' ? page.evaluateOnNewDocument(hidden) : undefined
  };
}

// The program files the page asked for, by name.
const fetched = () => performance.getEntriesByType('resource').map(e => e.name.split('/').pop())
  .filter(n => /^galdrix.*\.(js|wasm)$/.test(n));

function launch(engine) {
  if (engine === 'webkit') return require('./webdriver').launch();
  if (engine === 'firefox')
    return puppeteer.launch({browser: 'firefox', executablePath: engines.firefox, headless: true});
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  return puppeteer.launch({executablePath: engines.chromium, headless: true, args});
}

// A test's verdicts: each failure a line, the count at the end.
function verdicts(name) {
  const v = {failures: 0, name};
  v.fail = what => { console.log(`${name}: FAIL: ${what}`); v.failures++; };
  return v;
}

const DEADLINE = 10000;

// Waits for fn (run in the page) to give something true; false at the
// deadline, which fails the test unless until.quiet comes first.
async function until(v, page, what, fn, ...args) {
  return within(DEADLINE, v, page, what, fn, ...args);
}
until.quiet = Symbol('quiet');

// The same with a deadline of Ms: for what must come sooner than the game's
// timer could bring it.
async function within(ms, v, page, what, fn, ...args) {
  const quiet = args[0] === until.quiet;
  if (quiet) args.shift();
  try {
    await page.waitForFunction(fn, {timeout: ms, polling: 20}, ...args);
    return true;
  } catch (e) {
    if (!quiet) v.fail(`waited ${ms} ms for ${what}`);
    return false;
  }
}

// What the page's own code is given of the layout: code run in the page
// sees none of this file's names, only its arguments.
const well = {x: layout.WELL_X, y: layout.WELL_Y, cell: layout.CELL, columns: layout.WELL_COLUMNS, rows: layout.WELL_ROWS};

// In the page: the game's canvas and the well's lit cells, row by row, the
// falling piece, the box, and where elements lie in the viewport.
function helpers(well) {
  window.game = () => document.querySelector('canvas[data-window="1"]');
  window.about = () => document.querySelector('canvas[data-window="2"]');
  window.shown = c => !!c && c.style.display !== 'none';
  window.cells = () => {
    const c = game();
    const s = c.width / parseInt(c.style.width);
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const grid = [];
    for (let r = 0; r < well.rows; ++r) {
      const row = [];
      for (let k = 0; k < well.columns; ++k) {
        const x = Math.floor((well.x + k * well.cell + well.cell / 2) * s);
        const y = Math.floor((well.y + r * well.cell + well.cell / 2) * s);
        const i = (y * c.width + x) * 4;
        row.push(d[i] + d[i + 1] + d[i + 2] > 60 ? 1 : 0);
      }
      grid.push(row);
    }
    return grid;
  };
  // The falling piece's box in the top half: [left, top, right, bottom], or null.
  window.piece = () => {
    const g = cells();
    let l = 99, t = 99, r = -1, b = -1;
    for (let y = 0; y < well.rows / 2; ++y) for (let x = 0; x < well.columns; ++x)
      if (g[y][x]) { l = Math.min(l, x); t = Math.min(t, y); r = Math.max(r, x); b = Math.max(b, y); }
    return r < 0 ? null : [l, t, r, b];
  };
  window.frames = () => Number(game().dataset.frames || 0);
  window.over = () => !!document.querySelector('dialog.box[open]');
  // An element's box in the viewport, and whether it lies inside it.
  window.box = e => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
  window.inside = (b, slack = 0.5) => b[0] >= -slack && b[1] >= -slack &&
    b[2] <= document.documentElement.clientWidth + slack && b[3] <= document.documentElement.clientHeight + slack;
  // The title strip's box in the viewport: the game's top rows, as wide as it is.
  window.strip = () => {
    const b = box(game());
    return [b[0], b[1], b[2], b[1] + 31 * (b[2] - b[0]) / parseInt(game().style.width)];
  };
}

async function open(v, browser, base, viewport) {
  const page = await browser.newPage();
  page.on('pageerror', e => v.fail(`the page threw: ${e.message}`));
  await page.setViewport(viewport);
  await page.goto(base);
  await page.evaluate(helpers, well);
  await until(v, page, 'the game drawn', () => window.game() && window.frames() > 0);
  return page;
}

// Where a point of the game's window (its logical pixels) is in the viewport,
// through the desktop's scale.
async function at(page, [x, y], which = 'game') {
  return page.evaluate((x, y, which) => {
    const c = window[which]();
    const r = c.getBoundingClientRect();
    const s = r.width / parseInt(c.style.width);
    return [r.left + x * s, r.top + y * s];
  }, x, y, which);
}

// A test's main: the browser launched, the cases run with it, the browser
// closed, and the verdict the exit status (a throw fails the test, named).
function run(v, engine, cases) {
  (async () => {
    const browser = await launch(engine);
    try {
      await cases(browser);
    } finally {
      await browser.close();
    }
    console.log(v.failures ? `${v.name}: ${v.failures} failed` : `${v.name}: all passed`);
    process.exit(v.failures ? 1 : 0);
  })().catch(e => {
    console.log(`${v.name}: ${e.stack}`);
    process.exit(1);
  });
}

module.exports = {layout, well, helpers, point, serve, launch, build, fetched, verdicts, until, within, open, at, run};
