// How soon the page shows the game, beside a page that draws one line of
// text into a canvas: each loaded ROUNDS times in headless chromium, turn
// about, from the navigation's start to the frame that first shows the
// drawing. Prints both medians and their ratio. Not a test: figures vary
// with the machine and its load.
//   node first-frame.js PAGE-DIR [ROUNDS]
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [pageDir, rounds = '15'] = process.argv.slice(2);
if (!pageDir) {
  console.error('usage: node first-frame.js PAGE-DIR [ROUNDS]');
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
  const file = path.join(pageDir, req.url === '/' ? 'index.html' : path.basename(req.url));
  fs.readFile(file, (err, data) => {
    if (err) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    res.end(data);
  });
});

// The game's first frame: the frame after its canvas first took pixels.
const watchGame = () => {
  new MutationObserver((_, observer) => {
    if (!document.querySelector('canvas[data-frames]')) return;
    observer.disconnect();
    requestAnimationFrame(() => { window.firstFrame = performance.now(); });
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
  const game = [];
  try {
    // One of each first, unmeasured: the browser's own start is no page's.
    await load(browser, `${base}/one-line.html`);
    await load(browser, `${base}/`, watchGame);
    for (let i = 0; i < Number(rounds); ++i) {
      line.push(await load(browser, `${base}/one-line.html`));
      game.push(await load(browser, `${base}/`, watchGame));
    }
  } finally {
    await browser.close();
    server.close();
  }
  const l = median(line);
  const g = median(game);
  console.log(`first frame, median of ${rounds}: one line of text ${l.toFixed(0)} ms, the game ${g.toFixed(0)} ms, ratio ${(g / l).toFixed(2)}`);
})().catch(e => {
  console.error(e.stack);
  process.exit(1);
});
