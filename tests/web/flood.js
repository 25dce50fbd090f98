// A flood of keys: 50,000 moving keys (4 and 6 by turns) sent to the page
// mid-game and to a plain page that moves a square on each key, turn about,
// ROUNDS times each, in headless chromium. Prints for each the time the keys
// took to drain, the canvas's presents and the frames the page made
// meanwhile. Fails unless the game drains within 1.5 times the plain page
// (medians) and never presents more often than the page made frames. Not
// part of `make test`: `make web-flood` (after `make web`).
//   node flood.js PAGE-DIR [ROUNDS [KEYS]]
'use strict';
const {serve, launch, helpers, well, layout, at} = require('./harness');

const [pageDir, rounds = '2', count = '50000'] = process.argv.slice(2);
if (!pageDir) {
  console.error('usage: node flood.js PAGE-DIR [ROUNDS [KEYS]]');
  process.exit(2);
}
const KEYS = Number(count);
// Keys in flight at once: enough that the page, not the protocol, sets the pace.
const WINDOW = 256;

// The yardstick: a square that moves on each key, drawn at once.
const square = `<!DOCTYPE html><html><head><meta charset="utf-8"><title>square</title></head><body>
<canvas data-window="1" width="434" height="408"></canvas><script src="square.js"></script></body></html>`;
const squareJs = `const c = document.querySelector('canvas');
const g = c.getContext('2d');
let x = 200;
document.addEventListener('keydown', e => {
  x += e.key === '4' ? -10 : e.key === '6' ? 10 : 0;
  g.fillStyle = '#fff';
  g.fillRect(0, 0, c.width, c.height);
  g.fillStyle = '#800';
  g.fillRect(x, 200, 20, 20);
  c.dataset.frames = String(Number(c.dataset.frames || 0) + 1);
});`;

// In the page from its start: the keys it has heard and the frames it made.
const counters = () => {
  window.heard = 0;
  window.made = 0;
  document.addEventListener('keydown', () => { window.heard++; }, true);
  const tick = () => { window.made++; requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
};

const readCounts = page => page.evaluate(() => ({
  heard: window.heard, made: window.made,
  presents: Number(document.querySelector('canvas[data-window="1"]').dataset.frames || 0)
}));

async function flood(page) {
  const client = await page.target().createCDPSession();
  const key = i => {
    const d = i % 2 ? '6' : '4';
    return {key: d, code: `Digit${d}`, windowsVirtualKeyCode: d.charCodeAt(0), text: d, unmodifiedText: d};
  };
  const before = await readCounts(page);
  const start = Date.now();
  const inFlight = new Set();
  for (let i = 0; i < KEYS; ++i) {
    const k = key(i);
    const sent = client.send('Input.dispatchKeyEvent', {type: 'keyDown', ...k})
      .then(() => client.send('Input.dispatchKeyEvent', {type: 'keyUp', key: k.key, code: k.code,
                                                         windowsVirtualKeyCode: k.windowsVirtualKeyCode}));
    inFlight.add(sent);
    sent.then(() => inFlight.delete(sent));
    if (inFlight.size >= WINDOW) await Promise.race(inFlight);
  }
  await Promise.all(inFlight);
  await page.waitForFunction(n => window.heard >= n, {timeout: 600000, polling: 10}, before.heard + KEYS);
  const drain = Date.now() - start;
  // The frame that shows the last key.
  await page.evaluate(() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))));
  const after = await readCounts(page);
  await client.detach();
  return {drain, presents: after.presents - before.presents, frames: after.made - before.made};
}

const median = a => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];

(async () => {
  const server = await serve(pageDir, {files: {'square.html': square, 'square.js': squareJs}});
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch('chromium');
  const results = {square: [], game: []};
  let failed = false;
  try {
    for (let r = 0; r < Number(rounds); ++r) {
      for (const which of ['square', 'game']) {
        const page = await browser.newPage();
        page.on('pageerror', e => { console.log(`flood: FAIL: the page threw: ${e.message}`); failed = true; });
        await page.setViewport({width: 800, height: 600});
        await page.evaluateOnNewDocument(counters);
        await page.goto(which === 'square' ? `${base}square.html` : base);
        if (which === 'game') {
          await page.evaluate(helpers, well);
          await page.waitForFunction(() => window.game() && window.frames() > 0, {timeout: 20000, polling: 20});
          const [x, y] = await at(page, layout.JUGAR);
          await page.mouse.click(x, y);
          await page.waitForFunction(() => window.piece() !== null, {timeout: 10000, polling: 20});
        }
        const f = await flood(page);
        if (which === 'game' && await page.evaluate(() => window.over())) {
          console.log('flood: FAIL: the game ended mid-flood, so later keys were not the game\'s');
          failed = true;
        }
        console.log(`flood: ${which}, round ${r + 1}: ${KEYS} keys drained in ${(f.drain / 1000).toFixed(1)} s, ` +
                    `${f.presents} presents in ${f.frames} frames`);
        results[which].push(f);
        if (which === 'game' && f.presents > f.frames) {
          console.log(`flood: FAIL: the game presented ${f.presents} times in ${f.frames} frames`);
          failed = true;
        }
        await page.close();
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
  const s = median(results.square.map(f => f.drain));
  const g = median(results.game.map(f => f.drain));
  console.log(`flood: median drain: the plain page ${(s / 1000).toFixed(1)} s, the game ${(g / 1000).toFixed(1)} s, ` +
              `ratio ${(g / s).toFixed(2)} (at most 1.5)`);
  if (g > 1.5 * s) {
    console.log('flood: FAIL: the game drains more than 1.5 times slower than the plain page');
    failed = true;
  }
  console.log(failed ? 'flood: failed' : 'flood: passed');
  process.exit(failed ? 1 : 0);
})().catch(e => {
  console.error(e.stack);
  process.exit(1);
});
