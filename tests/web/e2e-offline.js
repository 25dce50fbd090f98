// The page as an installed app, served from a sub-path: once its service
// worker controls it, holding the one program the engine runs, the server
// is stopped and the page still loads and
// plays, after a reload and after "X" and "Volver a empezar"; a second build
// served at the same URL, by a host that lets its files be kept for an hour,
// is what the next load runs, and the first build's
// cache is gone; the manifest's icons load as the PNGs it names, and
// chromium's own check finds nothing that keeps the page from being
// installed; without a worker to register, the console says so and the game
// plays. Every step waits for what the page shows, with a deadline.
//   node e2e-offline.js PAGE-DIR OUT-DIR ENGINE CMAKE SERVICE-WORKER-SCRIPT
// ENGINE: chromium or firefox. The last two make the second build's sw.js
// as the build does (cmake -DPAGE=DIR -P SCRIPT).
'use strict';
const fs = require('fs');
const path = require('path');
const {execFileSync} = require('child_process');
const {layout, well, helpers, serve, verdicts, until, run} = require('./harness');

const [pageDir, out, engine, cmake, generator] = process.argv.slice(2);
if (!generator) {
  console.error('usage: node e2e-offline.js PAGE-DIR OUT-DIR ENGINE CMAKE SERVICE-WORKER-SCRIPT');
  process.exit(2);
}
fs.mkdirSync(out, {recursive: true});
const v = verdicts(`e2e-offline (${engine})`);
const {fail} = v;
const PREFIX = '/games/galdrix/';

// The cache a build's worker fills, as its sw.js names it.
const cacheOf = dir => JSON.parse(/^const PAGE = (.*);$/m.exec(fs.readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1]).cache;

async function drawn(page, what) {
  await page.evaluate(helpers, well);
  return until(v, page, `${what}: the game drawn`, () => window.game() && window.frames() > 0);
}

async function controlled(page, what) {
  return until(v, page, `${what}: the service worker in control`, () => !!navigator.serviceWorker.controller);
}

async function click(page, name) {
  const [x, y] = layout[name];
  const r = await page.evaluate(() => { const b = game().getBoundingClientRect(); return [b.left, b.top]; });
  await page.mouse.click(r[0] + x, r[1] + y);
}

// "Jugar", then 4 moves the piece one column left.
async function plays(page, what) {
  await click(page, 'JUGAR');
  if (!await until(v, page, `${what}: a piece after "Jugar"`, () => piece() !== null)) return false;
  const left = await page.evaluate(() => piece()[0]);
  await page.keyboard.press('4');
  return until(v, page, `${what}: the piece moved left by 4`, l => piece() !== null && piece()[0] === l - 1, left);
}

async function offline(browser) {
  const server = await serve(pageDir, {prefix: PREFIX});
  const page = await browser.newPage();
  page.on('pageerror', e => fail(`the page threw: ${e.message}`));
  await page.setViewport({width: 900, height: 700});
  await page.goto(`http://127.0.0.1:${server.address().port}${PREFIX}`);
  if (!await drawn(page, 'online') || !await controlled(page, 'online')) {
    await server.stop();
    return page.close();
  }
  // Of the two programs, the worker keeps the one this engine runs (JSPI in
  // both) and not the other.
  const kept = await page.evaluate(async () => {
    const names = [];
    for (const key of await caches.keys())
      for (const request of await (await caches.open(key)).keys()) names.push(request.url.split('/').pop());
    return names;
  });
  if (!kept.includes('galdrix-jspi.wasm') || !kept.includes('galdrix-jspi.js') || kept.includes('galdrix.wasm') ||
      kept.includes('galdrix.js'))
    fail(`the worker keeps ${kept.sort().join(', ')}: not the JSPI program alone`);
  await server.stop();
  try {
    await page.reload();
  } catch (e) {
    fail(`the reload with the server stopped: ${e.message.split('\n')[0]}`);
    return page.close();
  }
  if (!await drawn(page, 'reloaded with the server stopped')) return page.close();
  await plays(page, 'reloaded with the server stopped');
  await click(page, 'CLOSE');
  if (await until(v, page, 'the page after "X"', () => !document.getElementById('ended').hidden)) {
    await Promise.all([page.waitForNavigation(), page.click('#ended button')]);
    if (await drawn(page, '"Volver a empezar" with the server stopped'))
      await plays(page, '"Volver a empezar" with the server stopped');
  }
  await page.close();
}

// The second build: a marker in the page and in the program, and its sw.js
// made again from what the folder now holds, as a build makes it.
function secondBuild() {
  const dir = path.join(out, 'second-build');
  fs.rmSync(dir, {recursive: true, force: true});
  fs.cpSync(pageDir, dir, {recursive: true});
  const index = path.join(dir, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<head>', '<head>\n<meta name="build" content="second">'));
  // Both programs: the browser runs one of them (start.js chooses).
  for (const code of ['galdrix.js', 'galdrix-jspi.js'])
    fs.appendFileSync(path.join(dir, code), '\nwindow.galdrixBuild = "second";\n');
  execFileSync(cmake, [`-DPAGE=${dir}`, '-P', generator], {stdio: 'inherit'});
  return dir;
}

async function update(browser) {
  const second = secondBuild();
  const [first, next] = [cacheOf(pageDir), cacheOf(second)];
  if (first === next) fail(`the second build's worker keeps the first's cache, ${first}`);
  // A host that lets its files be kept for an hour.
  const server = await serve(pageDir, {prefix: PREFIX, headers: {'Cache-Control': 'max-age=3600'}});
  const page = await browser.newPage();
  page.on('pageerror', e => fail(`the page threw: ${e.message}`));
  await page.goto(`http://127.0.0.1:${server.address().port}${PREFIX}`);
  if (await drawn(page, 'the first build') && await controlled(page, 'the first build')) {
    await until(v, page, `the first build's cache, ${first}`, async c => (await caches.keys()).includes(c), first);
    server.pageDir = second;
    await page.reload();
    if (await drawn(page, 'the second build')) {
      const seen = await page.evaluate(() => [!!document.querySelector('meta[name="build"]'), window.galdrixBuild]);
      if (!seen[0] || seen[1] !== 'second')
        fail(`one reload after the second build: its page ${seen[0] ? 'new' : 'old'}, its program ` +
             `${seen[1] === 'second' ? 'new' : 'old'}`);
    }
    if (!await until(v, page, `the caches left as ${next} alone`, async c => (await caches.keys()).join() === c, next))
      fail(`the caches are ${(await page.evaluate(() => caches.keys())).join(', ')}`);
  }
  await page.close();
  await server.stop();
}

// Each icon of the manifest: 200, image/png, and an image of the size named.
async function installable(browser) {
  const server = await serve(pageDir, {prefix: PREFIX});
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}${PREFIX}`);
  if (await drawn(page, 'installable') && await controlled(page, 'installable')) {
    const icons = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      const manifest = await (await fetch(link.href)).json();
      return Promise.all(manifest.icons.map(async icon => {
        const r = await fetch(new URL(icon.src, link.href), {cache: 'no-store'});
        const image = r.ok ? await createImageBitmap(await r.blob()) : null;
        return {src: icon.src, sizes: icon.sizes, status: r.status, type: r.headers.get('Content-Type'),
                size: image ? `${image.width}x${image.height}` : ''};
      }));
    });
    if (!icons.some(i => i.sizes === '192x192') || !icons.some(i => i.sizes === '512x512'))
      fail(`the manifest names no 192 or no 512 icon: ${icons.map(i => i.sizes)}`);
    for (const i of icons)
      if (i.status !== 200 || i.type !== 'image/png' || i.size !== i.sizes)
        fail(`the icon ${i.src}: ${i.status}, ${i.type}, ${i.size || 'no image'} for ${i.sizes}`);
    if (engine === 'chromium') {
      const cdp = await page.createCDPSession();
      const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
      if (installabilityErrors.length)
        fail(`chromium would not install the page: ${JSON.stringify(installabilityErrors)}`);
    }
  }
  await page.close();
  await server.stop();
}

// A worker that cannot be registered (no sw.js on the server): a line on the
// console, and the game plays as without one.
async function refused(browser) {
  const dir = path.join(out, 'no-worker');
  fs.rmSync(dir, {recursive: true, force: true});
  fs.cpSync(pageDir, dir, {recursive: true});
  fs.rmSync(path.join(dir, 'sw.js'));
  const server = await serve(dir, {prefix: PREFIX});
  const page = await browser.newPage();
  page.on('pageerror', e => fail(`the page threw: ${e.message}`));
  let said = null;
  const told = new Promise(r => { said = r; });
  page.on('console', m => { if (m.text().startsWith('Galdrix:')) said(m.text()); });
  await page.goto(`http://127.0.0.1:${server.address().port}${PREFIX}`);
  if (await drawn(page, 'no worker')) await plays(page, 'no worker');
  const line = await Promise.race([told, new Promise(r => setTimeout(r, 10000, null))]);
  if (!line) fail('waited 10000 ms for the console to say the worker was not registered');
  await page.close();
  await server.stop();
}

run(v, engine, async browser => {
  await offline(browser);
  await update(browser);
  await installable(browser);
  await refused(browser);
});
