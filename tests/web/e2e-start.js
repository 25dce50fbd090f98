// How the page starts, in chromium or firefox-esr. Each way it can fail to
// start shows its one line, in white on the page's blue, whole on a 320-wide
// phone: the program missing (galdrix.wasm, galdrix.js) or damaged, no
// WebAssembly, not enough memory, opened from disk (in chromium; firefox-esr
// plays from disk), and the program's abort once it has started. While the program is held
// back the page says it is loading, and the line goes with the first frame.
// Served with the page's own policy as a header, the game plays, shows About
// and closes it, ends by "X" and starts again by "Volver a empezar", and the
// page reports no breach of the policy.
//   node e2e-start.js PAGE-DIR OUT-DIR [chromium|firefox]
'use strict';
const fs = require('fs');
const path = require('path');
const {well, helpers, point, serve, build, verdicts, until, at, run} = require('./harness');

const [pageDir, out, engine = 'chromium'] = process.argv.slice(2);
if (!pageDir || !out) {
  console.error('usage: node e2e-start.js PAGE-DIR OUT-DIR [chromium|firefox]');
  process.exit(2);
}
fs.mkdirSync(out, {recursive: true});
const program = build(engine);
const v = verdicts(`e2e-start (${engine}, ${program.name})`);
// The files of the program this browser is given, as named on the page's
// line too.
const wasm = `${program.program}.wasm`, code = `${program.program}.js`;
const quoted = name => name.replace(/[.-]/g, '\\$&');
const {fail} = v;
const policy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self'";
const phone = {width: 320, height: 568};

// In the page: the line, as the player sees it.
const status = () => {
  const l = document.getElementById('status');
  if (!l || l.hidden) return null;
  // Where its words lie, which may reach past its own box.
  const words = document.createRange();
  words.selectNodeContents(l);
  const r = words.getBoundingClientRect();
  return {text: l.textContent, color: getComputedStyle(l).color, box: [r.left, r.top, r.right, r.bottom],
          tags: Array.from(l.querySelectorAll('*')).map(e => e.tagName.toLowerCase()),
          width: document.documentElement.clientWidth, height: document.documentElement.clientHeight};
};

// Run in the page before its own scripts: what each engine is made to lack.
function noWasm() { delete window.WebAssembly; }
function noMemory() {
  const refuse = () => Promise.reject(new RangeError('WebAssembly.instantiate(): Out of memory: Cannot allocate Wasm memory for new instance'));
  WebAssembly.instantiate = refuse;
  WebAssembly.instantiateStreaming = refuse;
}
// A compile error whose text would be markup, a new line and a turn of the
// writing direction if it were not shown as plain text.
function oddError() {
  const refuse = () => Promise.reject(new WebAssembly.CompileError('byte\n<b>7</b>\u202eoops'));
  WebAssembly.instantiate = refuse;
  WebAssembly.instantiateStreaming = refuse;
}

// Chromium fetches nothing from a file:// page; firefox-esr fetches a file
// beside it, and plays.
const fromDisk = engine === 'chromium'
  ? /^Esta página no puede cargar el programa del juego desde un archivo: ábrala con un servidor, por ejemplo make serve-web\.$/
  : null;

const failures = [
  {what: `${wasm} missing`, serve: {missing: [wasm]},
   says: new RegExp(`^No se ha podido cargar el programa del juego \\(${quoted(wasm)}: HTTP 404\\): copie de nuevo`)},
  {what: `${code} missing`, serve: {missing: [code]},
   says: new RegExp(`^No se ha podido cargar el programa del juego \\(${quoted(code)}: HTTP 404\\): copie de nuevo`)},
  {what: `${wasm} damaged`, serve: {files: {[wasm]: Buffer.from('\0asm\x01\0\0\0 not a program')}},
   says: new RegExp(`^No se ha podido cargar el programa del juego \\(${quoted(wasm)}: CompileError: .+\\): copie de nuevo`)},
  {what: 'a compile error with markup and control characters', before: oddError,
   says: new RegExp(`\\(${quoted(wasm)}: CompileError: byte\\\\u000a<b>7</b>\\\\u202eoops\\): copie de nuevo`)},
  {what: 'no WebAssembly', before: noWasm, says: /^Este navegador no ejecuta WebAssembly, que el juego necesita: /},
  {what: 'not enough memory', before: noMemory,
   says: /^No hay memoria suficiente para el juego: cierre otras pestañas o aplicaciones y recargue la página\.$/},
  {what: 'opened from disk', disk: true, says: fromDisk},
  // What the program's own abort() (emscripten's, as native code calls it)
  // says once the game is drawn.
  {what: 'the program aborting', during: () => { try { abort('native code called abort()'); } catch (e) {} },
   says: /^El juego se ha detenido por un error \(native code called abort\(\)\): recargue la página\.$/},
  // A trap in the program's own code once it has waited (F10 makes one, in
  // the test build alone): in the JSPI build it ends main's promise.
  {what: 'the program trapping', key: 'F10',
   says: /^El juego se ha detenido por un error \(RuntimeError: unreachable[^)]*\): recargue la página\.$/}
];

async function failure(browser, c) {
  const server = await serve(pageDir, c.serve);
  const page = await browser.newPage();
  try {
    await page.setViewport(phone);
    await program.prepare(page);
    if (c.before) await page.evaluateOnNewDocument(c.before);
    await page.goto(c.disk ? `file://${path.resolve(pageDir)}/index.html` : `http://127.0.0.1:${server.address().port}/`);
    if (!c.says || c.during || c.key) {
      // A page that must play first: from disk where the engine loads it as
      // from a server, or before the program stops.
      await page.evaluate(helpers, well);
      if (!await until(v, page, `${c.what}: the game drawn`, () => window.game() && window.frames() > 0)) return;
      if (!c.says) return;
      if (c.key) await page.keyboard.press(c.key);
      else await page.evaluate(c.during);
    }
    if (!await until(v, page, `${c.what}: its line`, src => {
      const l = document.getElementById('status');
      return l && !l.hidden && new RegExp(src).test(l.textContent);
    }, until.quiet, c.says.source)) {
      const seen = await page.evaluate(status);
      await page.screenshot({path: path.join(out, `start-${c.what.replace(/\W+/g, '-')}.png`)});
      fail(`${c.what}: the page says ${seen ? JSON.stringify(seen.text) : 'nothing'}, not ${c.says}`);
      return;
    }
    const seen = await page.evaluate(status);
    if (seen.color !== 'rgb(255, 255, 255)') fail(`${c.what}: the line is in ${seen.color}, not white on the blue`);
    if (seen.box[0] < 0 || seen.box[2] > seen.width || seen.box[3] > seen.height || seen.box[1] < 0)
      fail(`${c.what}: the line's words lie at ${seen.box.map(Math.round)}, not inside ${seen.width} x ${seen.height}`);
    if (seen.tags.some(t => t !== 'code')) fail(`${c.what}: the line holds elements ${seen.tags}`);
  } finally {
    await page.close();
    server.close();
  }
}

// The line says the program loads while galdrix.wasm is held back, and goes
// with the first frame.
async function loading(browser) {
  let release;
  const held = new Promise(r => { release = r; });
  const server = await serve(pageDir, {hold: {[wasm]: held}});
  const page = await browser.newPage();
  try {
    await page.setViewport(phone);
    await program.prepare(page);
    const going = page.goto(`http://127.0.0.1:${server.address().port}/`, {waitUntil: 'domcontentloaded'});
    const said = await until(v, page, 'the loading line while the program is held back', () => {
      const l = document.getElementById('status');
      return l && !l.hidden && l.textContent === 'Cargando Galdrix…' && getComputedStyle(l).color === 'rgb(255, 255, 255)';
    });
    release();
    await going;
    if (!said) return;
    await page.evaluate(helpers, well);
    if (!await until(v, page, 'the game drawn after the program came', () => window.game() && window.frames() > 0)) return;
    const left = await page.evaluate(status);
    if (left) fail(`the line still says ${JSON.stringify(left.text)} after the first frame`);
  } finally {
    release();
    await page.close();
    server.close();
  }
}

// Every breach of the policy a document reports, kept in it.
function watchPolicy() {
  window.breaches = [];
  document.addEventListener('securitypolicyviolation', e => window.breaches.push(`${e.violatedDirective} ${e.blockedURI}`));
}

async function breaches(page, logged, when) {
  const seen = (await page.evaluate(() => window.breaches)).concat(logged.splice(0));
  if (seen.length) fail(`${when}: the policy was breached: ${seen.join('; ')}`);
}

async function clickAt(page, name) {
  const [x, y] = await at(page, point(name));
  await page.mouse.click(x, y);
}

async function strict(browser) {
  const server = await serve(pageDir, {headers: {'Content-Security-Policy': policy}});
  const page = await browser.newPage();
  const logged = [];
  page.on('console', m => {
    if (/Content.Security.Policy|Refused to/i.test(m.text())) logged.push(m.text().split(/\. /)[0]);
  });
  page.on('pageerror', e => fail(`under the policy the page threw: ${e.message}`));
  try {
    await program.prepare(page);
    await page.evaluateOnNewDocument(watchPolicy);
    await page.setViewport({width: 900, height: 700});
    const response = await page.goto(`http://127.0.0.1:${server.address().port}/`);
    if (response.headers()['content-security-policy'] !== policy) fail('the policy was not sent as a header');
    await page.evaluate(helpers, well);
    if (!await until(v, page, 'the game drawn under the policy', () => window.game() && window.frames() > 0)) return;
    const icon = await page.evaluate(() => new Promise(r => {
      const i = new Image();
      i.onload = () => r(i.naturalWidth);
      i.onerror = () => r(0);
      i.src = document.querySelector('link[rel="icon"]').href;
    }));
    if (!icon) fail('the favicon does not load as an image');

    await clickAt(page, 'JUGAR');
    if (await until(v, page, 'a piece after "Jugar"', () => piece() !== null)) {
      const from = await page.evaluate(() => piece());
      await page.keyboard.press('Numpad4');
      await until(v, page, 'the piece moved left by the key', l => piece() && piece()[0] === l - 1, from[0]);
    }
    await clickAt(page, 'HELP');
    if (await until(v, page, 'the About window', () => shown(about()))) {
      const close = await page.evaluate(() => {
        const b = Array.from(document.querySelectorAll('.frame')).find(f => f.style.display !== 'none');
        const r = b && b.querySelector('button').getBoundingClientRect();
        return r && [r.left + r.width / 2, r.top + r.height / 2];
      });
      if (!close) fail('the About window has no close box');
      else {
        await page.mouse.click(close[0], close[1]);
        await until(v, page, 'About closed by its close box', () => !shown(about()));
      }
    }
    await clickAt(page, 'CLOSE');
    if (!await until(v, page, 'the page after "X"', () => !document.querySelector('canvas') &&
                     !document.getElementById('ended').hidden)) return;
    await breaches(page, logged, 'before "Volver a empezar"');
    const button = await page.$('#ended button');
    const [reloaded] = await Promise.allSettled([page.waitForNavigation({timeout: 10000}), button.click()]);
    if (reloaded.status !== 'fulfilled') {
      fail(`"Volver a empezar" did not start the page again (${reloaded.reason.message})`);
      return;
    }
    await page.evaluate(helpers, well);
    await until(v, page, 'the game drawn again after "Volver a empezar"', () => window.game() && window.frames() > 0);
    await breaches(page, logged, 'after "Volver a empezar"');
  } finally {
    await page.close();
    server.close();
  }
}

run(v, engine, async browser => {
  for (const c of failures) await failure(browser, c);
  await loading(browser);
  await strict(browser);
});
