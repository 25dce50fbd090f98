// How soon the page shows the game, beside two floors: a page that draws one
// line of text into a canvas, and the smallest program built as the game is
// that hands one rectangle to a canvas (tests/web/floor, built by `make web`
// into build-web-cmake/floor). Each loaded ROUNDS times in headless
// chromium, turn about, from the navigation's start to the frame that first
// shows the drawing. Prints the medians and the game's ratio to each floor.
// Not a test: figures vary with the machine and its load.
//   node first-frame.js PAGE-DIR [ROUNDS [FLOOR-DIR]]
// FLOOR-DIR defaults to PAGE-DIR-cmake/floor (make web), else PAGE-DIR/../floor
// (make test-web).
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [pageDir, rounds = '15', floorArg] = process.argv.slice(2);
if (!pageDir) {
  console.error('usage: node first-frame.js PAGE-DIR [ROUNDS [FLOOR-DIR]]');
  process.exit(2);
}
const floorDir = floorArg || [path.resolve(pageDir) + '-cmake/floor', path.join(pageDir, '../floor')]
  .find(d => fs.existsSync(path.join(d, 'floor.wasm')));
if (!floorDir) {
  console.error('first-frame: no floor.wasm beside the page (make web builds it): give FLOOR-DIR');
  process.exit(2);
}

// The yardstick: one canvas, one fillText, nothing else.
const oneLine = `<!DOCTYPE html><html><head><meta charset="utf-8"><title>one line</title></head><body>
<canvas width="434" height="408"></canvas><script>
const c = document.querySelector('canvas').getContext('2d');
c.font = '13px Verdana, sans-serif';
c.fillText('Galdrix 1 . 0', 20, 20);
requestAnimationFrame(() => { window.firstFrame = performance.now(); });
</script></body></html>`;

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css',
               '.svg': 'image/svg+xml'};
const server = http.createServer((req, res) => {
  if (req.url === '/one-line.html') {
    res.writeHead(200, {'Content-Type': 'text/html'});
    res.end(oneLine);
    return;
  }
  const [dir, url] = req.url.startsWith('/floor/') ? [floorDir, req.url.slice(6)] : [pageDir, req.url];
  const file = path.join(dir, url === '/' ? 'index.html' : path.basename(url));
  fs.readFile(file, (err, data) => {
    if (err) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    res.end(data);
  });
});

// A program's first frame: the frame that shows what its canvas first took.
// Pixels taken in a frame's own callback (the game presents there) show in
// that frame; taken between frames, in the next.
const watchGame = () => {
  let frameNow = null;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = fn => request(t => {
    frameNow = performance.now();
    try { fn(t); } finally { Promise.resolve().then(() => { frameNow = null; }); }
  });
  new MutationObserver((_, observer) => {
    if (!document.querySelector('canvas[data-frames]')) return;
    observer.disconnect();
    if (frameNow !== null) window.firstFrame = frameNow;
    else request(() => { window.firstFrame = performance.now(); });
  }).observe(document, {subtree: true, attributes: true, attributeFilter: ['data-frames']});
};

async function load(browser, url, watch) {
  const page = await browser.newPage();
  if (watch) await page.evaluateOnNewDocument(watch);
  await page.goto(url);
  await page.waitForFunction(() => window.firstFrame !== undefined, {timeout: 20000, polling: 10});
  const ms = await page.evaluate(() => window.firstFrame);
  await page.close();
  return ms;
}

const median = a => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];

(async () => {
  await new Promise(r => server.listen(0, '127.0.0.1', r));
  const base = `http://127.0.0.1:${server.address().port}`;
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true, args});
  const line = [];
  const floor = [];
  const game = [];
  try {
    // One of each first, unmeasured: the browser's own start is no page's.
    await load(browser, `${base}/one-line.html`);
    await load(browser, `${base}/floor/`, watchGame);
    await load(browser, `${base}/`, watchGame);
    for (let i = 0; i < Number(rounds); ++i) {
      line.push(await load(browser, `${base}/one-line.html`));
      floor.push(await load(browser, `${base}/floor/`, watchGame));
      game.push(await load(browser, `${base}/`, watchGame));
    }
  } finally {
    await browser.close();
    server.close();
  }
  const l = median(line);
  const f = median(floor);
  const g = median(game);
  console.log(`first frame, median of ${rounds}: one line of text ${l.toFixed(0)} ms, the minimal wasm program ` +
              `${f.toFixed(0)} ms, the game ${g.toFixed(0)} ms; the game ${(g / l).toFixed(2)}x one line, ` +
              `${(g / f).toFixed(2)}x the minimal wasm program`);
})().catch(e => {
  console.error(e.stack);
  process.exit(1);
});
