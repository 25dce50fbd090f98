// The page in Debian's chromium, headless (or E2E_ENGINE's browser), driven
// as a player drives it: the shape, text on its baseline, "Jugar", the keys
// that move, turn and drop (a French keyboard's number row among them), "?"
// and Escape, the game-over box and its keys, the drag by the title strip,
// "_" and the restore bar, "X" and "Volver a empezar". Every step waits for
// what the page shows, with a deadline, never for a fixed time. Writes the game canvas's alpha at a
// device pixel ratio of 1 as OUT/shape-web.pgm (255: the window) and
// screenshots at ratios 1 and 2.
//   node e2e.js PAGE-DIR OUT-DIR
'use strict';
const fs = require('fs');
const path = require('path');

const [pageDir, out] = process.argv.slice(2);
if (!pageDir || !out) {
  console.error('usage: node e2e.js PAGE-DIR OUT-DIR');
  process.exit(2);
}
fs.mkdirSync(out, {recursive: true});

// The tests' copy of the windows' layout (tests/support/layout.env).
const {layout, well, helpers, serve, launch, build, fetched} = require('./harness');
// E2E_ENGINE=firefox: firefox-esr over WebDriver BiDi instead of chromium;
// webkit: WebKitGTK through WebKitWebDriver (webdriver.js). E2E_BUILD: which
// of the page's programs (harness.js).
const engine = process.env.E2E_ENGINE || 'chromium';
const program = build(engine);
// The page, served on 127.0.0.1 once the test starts.
let server = null;

let failures = 0;
const fail = what => { console.log(`e2e-web: FAIL: ${what}`); failures++; };
const DEADLINE = 10000;

// Waits for fn (run in the page, given Args) to give something true; false
// at the deadline, which fails the test unless Quiet. A check that cannot
// run in the page (one that names this file's variables) fails at once,
// saying why, rather than as a wait that never ends.
async function until(page, what, fn, ...args) {
  const quiet = args[0] === until.quiet;
  if (quiet) args.shift();
  try {
    await page.evaluate(fn, ...args);
  } catch (e) {
    fail(`the page cannot check ${what}: ${e.message} (code run in the page is given node's values as arguments)`);
    return false;
  }
  try {
    await page.waitForFunction(fn, {timeout: DEADLINE, polling: 20}, ...args);
    return true;
  } catch (e) {
    if (!quiet) fail(`waited ${DEADLINE} ms for ${what}`);
    return false;
  }
}
until.quiet = Symbol('quiet');

async function open(browser, ratio) {
  const page = await browser.newPage();
  page.on('pageerror', e => fail(`the page threw: ${e.message}`));
  await page.setViewport({width: 900, height: 700, deviceScaleFactor: ratio});
  await program.prepare(page);
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.evaluate(helpers, well);
  await until(page, 'the game drawn', () => window.game() && window.frames() > 0);
  return page;
}

// Where a point of the game's window is in the page.
async function at(page, [x, y]) {
  const r = await page.evaluate(() => { const b = game().getBoundingClientRect(); return [b.left, b.top]; });
  return [r[0] + x, r[1] + y];
}

async function click(page, name) {
  const [x, y] = await at(page, layout[name]);
  await page.mouse.click(x, y);
}

async function press(page, key, times = 1) {
  // ' ' is the space bar under both protocols; "Space" is CDP's alone.
  for (let i = 0; i < times; ++i) await page.keyboard.press(key === 'Space' ? ' ' : key);
}

// A key of a French (AZERTY) keyboard's number row, unshifted, as chromium
// on Linux reports it: the place of a digit, a symbol's character and key
// code. The game takes it by its place.
const french = {Digit4: ["'", 222], Digit6: ['-', 189]};
async function pressFrench(page, code, times = 1) {
  const [key, keyCode] = french[code];
  if (engine !== 'chromium') {
    // WebDriver (BiDi or classic) types a character, never a key of another
    // layout, and has no way to the browser's own input path: the event the
    // page would get from that key is made in the page instead.
    for (let i = 0; i < times; ++i)
      await page.evaluate((code, key, keyCode) => {
        for (const type of ['keydown', 'keyup'])
          document.dispatchEvent(new KeyboardEvent(type, {code, key, keyCode, bubbles: true}));
      }, code, key, keyCode);
    return;
  }
  const input = await page.createCDPSession();
  for (let i = 0; i < times; ++i) {
    await input.send('Input.dispatchKeyEvent', {type: 'keyDown', code, key, text: key, unmodifiedText: key,
                                                windowsVirtualKeyCode: keyCode});
    await input.send('Input.dispatchKeyEvent', {type: 'keyUp', code, key, windowsVirtualKeyCode: keyCode});
  }
  await input.detach();
}

// The level label's text, which has no descender, must end on the row above
// its baseline, one ascent of its font below the top of its cell: drawn
// anywhere else it is shifted, or clipped by its cell.
async function baseline(page) {
  const ink = await page.evaluate((crop, text) => {
    const [w, h, x, y] = crop;
    const d = game().getContext('2d').getImageData(x, y, w, h).data;
    let top = -1, bottom = -1;
    for (let r = 0; r < h; ++r)
      for (let k = 0; k < w; ++k) {
        const i = (r * w + k) * 4;
        // The label's yellow, its edges' blend with the black panel too.
        if (d[i] > 96 && d[i + 1] > 96 && d[i + 2] < 48) {
          if (top < 0) top = y + r;
          bottom = y + r;
        }
      }
    // The level label's Verdana, bold, 13 pixels high, as platform/web/Text.cpp asks the page for it.
    const measure = document.createElement('canvas').getContext('2d');
    measure.font = "bold 13px Verdana, 'DejaVu Sans', sans-serif";
    const ascent = measure.measureText('').fontBoundingBoxAscent;
    return {top, bottom, ascent, expected: text[1] + Math.round(ascent) - 1};
  }, layout.LEVEL_LABEL, layout.LEVEL_TEXT);
  if (ink.bottom < 0) fail('the level label shows no ink');
  else if (ink.bottom !== ink.expected && ink.bottom !== ink.expected + 1)
    fail(`text drawn off its baseline: the level label's ink spans rows ${ink.top} to ${ink.bottom}, ` +
         `not ending on row ${ink.expected} above its baseline (its cell at row ${layout.LEVEL_TEXT[1]}, ascent ${ink.ascent})`);
}

async function shape(page) {
  const alpha = await page.evaluate(() => {
    const c = game();
    return Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data.filter((_, i) => i % 4 === 3));
  });
  const [w, h] = [layout.WINDOW_W, layout.WINDOW_H];
  if (alpha.length !== w * h) fail(`the canvas holds ${alpha.length} pixels, not ${w} x ${h}`);
  const odd = alpha.filter(a => a !== 0 && a !== 255).length;
  if (odd) fail(`${odd} pixels of the shape are neither in nor out`);
  fs.writeFileSync(path.join(out, 'shape-web.pgm'), Buffer.concat([Buffer.from(`P5\n${w} ${h}\n255\n`), Buffer.from(alpha)]));
  // The corners and the seam between the panels show the page.
  for (const [x, y] of [[0, 0], [w - 1, 0], [0, h - 1], [w - 1, h - 1]])
    if (alpha[y * w + x] !== 0) fail(`the corner ${x},${y} is not see-through`);
  return alpha;
}

// One game to its end; the box then closes by Close (a key or its OK).
async function gameOver(page, close) {
  await click(page, 'JUGAR');
  if (!await until(page, 'a game to start', () => piece() !== null)) return;
  // Each drop lands the piece at once; the next comes with the timer. The
  // page's policy runs no eval: the waits call the helpers' over().
  const over = () => !!document.querySelector('dialog.box[open]');
  for (let i = 0; i < 40 && !await page.evaluate(over); ++i) {
    let grid = JSON.stringify(await page.evaluate(() => cells()));
    await press(page, 'Numpad5');
    if (!await until(page, 'the drop', g => over() || JSON.stringify(cells()) !== g, grid))
      return;
    grid = JSON.stringify(await page.evaluate(() => cells()));
    if (!await until(page, 'the next piece', g => over() || JSON.stringify(cells()) !== g, grid))
      return;
  }
  if (!await until(page, 'the game-over box', () => !!document.querySelector('dialog.box[open]'))) return;
  const box = await page.evaluate(() => {
    const d = document.querySelector('dialog.box').getBoundingClientRect();
    const g = game().getBoundingClientRect();
    return {text: document.querySelector('dialog.box p').textContent,
            dx: Math.abs((d.left + d.width / 2) - (g.left + g.width / 2)),
            dy: Math.abs((d.top + d.height / 2) - (g.top + g.height / 2))};
  });
  if (box.text !== 'El juego ha terminado') fail(`the box says "${box.text}"`);
  if (box.dx > 1 || box.dy > 1) fail(`the box is ${box.dx},${box.dy} off the game's centre`);
  // The game's keys reach neither the game nor the box while it is open.
  const before = JSON.stringify(await page.evaluate(() => cells()));
  await press(page, 'Numpad4');
  await press(page, 'ArrowLeft');
  await press(page, 'Digit8');
  if (!await page.evaluate(over)) fail('a game key closed the box');
  const after = JSON.stringify(await page.evaluate(() => cells()));
  if (after !== before) fail(`a game key reached the game behind its box: ${before} then ${after}`);
  if (close === 'OK') await page.click('dialog.box button');
  else await press(page, close);
  await until(page, `the box closed by ${close}`, () => !document.querySelector('dialog.box'));
}

(async () => {
  server = await serve(pageDir);
  const browser = await launch(engine);
  try {
    const page = await open(browser, 1);
    if (await page.title() !== 'Galdrix 1.0') fail(`the page's title is "${await page.title()}"`);
    if (!await page.$('link[rel="icon"][type="image/svg+xml"][href="galdrix.svg"]')) fail('no favicon');
    if (!await page.$('noscript')) fail('no <noscript> line');
    await page.screenshot({path: path.join(out, 'page-1x.png')});
    await shape(page);
    await baseline(page);
    // The page asked for the one program this browser is given, and no more
    // (WebKit fetches the wasm a second time beside its preload).
    const files = [...new Set(await page.evaluate(fetched))].sort().join(' ');
    if (files !== `${program.program}.js ${program.program}.wasm`)
      fail(`the ${program.name} build's page fetched ${files || 'nothing'}, not ${program.program}.js and .wasm alone`);

    // "Jugar", then the keys: to the walls by the keypad, the cursor keys and
    // the number row, a turn, a drop.
    await click(page, 'JUGAR');
    await until(page, 'a piece after "Jugar"', () => piece() !== null);
    await press(page, 'Numpad4', 8);
    await until(page, 'the piece at the left wall', () => piece() && piece()[0] === 0);
    await press(page, 'ArrowRight', 14);
    await until(page, 'the piece at the right wall', c => piece() && piece()[2] === c - 1, well.columns);
    await press(page, 'Digit4', 3);
    await until(page, 'the piece off the right wall', c => piece() && piece()[2] === c - 4, well.columns);
    await pressFrench(page, 'Digit4', 2);
    await until(page, `a French keyboard's number-row 4 (key "'", code Digit4) to move the piece left`,
                c => piece() && piece()[2] === c - 6, well.columns);
    await pressFrench(page, 'Digit6');
    await until(page, `a French keyboard's number-row 6 (key "-", code Digit6) to move the piece right`,
                c => piece() && piece()[2] === c - 5, well.columns);
    // A turn swaps the width and the height of every piece but the square;
    // a piece is turned once it has room above it.
    let turned = false;
    for (let tries = 0; tries < 6 && !turned; ++tries) {
      await until(page, 'a piece two rows down', () => piece() && piece()[1] >= 2 && piece()[3] < 6, until.quiet);
      const box = await page.evaluate(() => piece());
      if (box && box[2] - box[0] !== box[3] - box[1]) {
        await press(page, 'ArrowUp');
        turned = await until(page, 'the piece turned', b => {
          const p = piece();
          return p && p[2] - p[0] === b[3] - b[1] && p[3] - p[1] === b[2] - b[0];
        }, until.quiet, box);
      }
      if (!turned) {
        await press(page, 'Numpad5');
        await until(page, 'the next piece', () => piece() !== null, until.quiet);
      }
    }
    if (!turned) fail('no piece turned by the Up key');
    await press(page, 'Digit5');
    await until(page, 'a piece in the bottom row', r => cells()[r - 1].some(x => x), well.rows);

    // "?": About over the game, which takes no key meanwhile; Escape closes it.
    await click(page, 'HELP');
    if (await until(page, 'the About window', () => shown(about()))) {
      await page.screenshot({path: path.join(out, 'about-1x.png')});
      const before = await page.evaluate(() => piece());
      await press(page, 'Numpad4', 3);
      const after = await page.evaluate(() => piece());
      if (before && after && after[0] !== before[0]) fail('the game moved its piece behind the About window');
      await press(page, 'Escape');
      await until(page, 'About closed by Escape', () => !shown(about()));
      // Its title bar's close box closes it too.
      await click(page, 'HELP');
      await until(page, 'the About window again', () => shown(about()));
      const frame = await page.$('.frame:not([style*="display: none"]) button');
      if (!frame) fail('the About window has no close box');
      else await frame.click();
      await until(page, 'About closed by its close box', () => !shown(about()));
    }

    // The game-over box, closed each way it closes.
    for (const close of ['Enter', 'Space', 'Escape', 'OK']) await gameOver(page, close);
    await page.screenshot({path: path.join(out, 'over-1x.png')});

    // An exception no handler catches (F9 throws one from the key handler, in
    // the test build alone) shows its error box over the game, which plays on
    // once it is closed.
    await press(page, 'F9');
    if (await until(page, 'the error box of an exception from a handler',
                    () => !!document.querySelector('dialog.box.error[open]'))) {
      const said = await page.evaluate(() => document.querySelector('dialog.box.error p').textContent);
      if (said !== 'F9: a fault planted for the tests') fail(`the error box says "${said}"`);
      await page.click('dialog.box button');
      await until(page, 'the error box closed by its OK', () => !document.querySelector('dialog.box'));
      await click(page, 'JUGAR');
      await until(page, 'a game after the error box', () => piece() !== null);
    }

    // The title strip drags the window by the pointer's travel.
    const from = await page.evaluate(() => [game().offsetLeft, game().offsetTop]);
    const [tx, ty] = await at(page, layout.TITLE);
    await page.mouse.move(tx, ty);
    await page.mouse.down();
    for (let i = 1; i <= 5; ++i) await page.mouse.move(tx + 10 * i, ty + 6 * i);
    await page.mouse.up();
    await until(page, 'the window dragged by 50,30', f => game().offsetLeft === f[0] + 50 && game().offsetTop === f[1] + 30, from);

    // "_" hides the window behind the restore bar, which brings it back.
    await click(page, 'MINIMISE');
    if (await until(page, 'the restore bar', () => !shown(game()) && !!document.querySelector('.restore'))) {
      await page.click('.restore');
      await until(page, 'the window restored', () => shown(game()) && !document.querySelector('.restore'));
    }

    // "X" ends the game, leaving a page that says so and offers a new one.
    await click(page, 'CLOSE');
    await until(page, 'the page after "X"', () => !document.querySelector('canvas') &&
                !document.getElementById('ended').hidden && !!document.querySelector('#ended button'));
    // "Volver a empezar" loads the page again, and a new game plays there. The
    // ended page has no canvas: one drawn is the new page's.
    await page.click('#ended button');
    try {
      await page.waitForFunction(() => document.readyState === 'complete' && !!document.querySelector('canvas[data-window="1"]') &&
                                 Number(document.querySelector('canvas[data-window="1"]').dataset.frames || 0) > 0,
                                 {timeout: DEADLINE, polling: 20});
      await page.evaluate(helpers, well);
      await click(page, 'JUGAR');
      await until(page, 'a piece after "Jugar" on the page loaded again', () => piece() !== null);
    } catch (e) {
      fail(`waited ${DEADLINE} ms for the game after "Volver a empezar": ${e.message}`);
    }
    await page.close();

    // Crisp at twice the density: the canvas has four device pixels to a
    // logical one, and its shape is the 1x one, each pixel a 2x2 block.
    const page2 = await open(browser, 2);
    await page2.screenshot({path: path.join(out, 'page-2x.png')});
    const size = await page2.evaluate(() => [game().width, game().height]);
    if (size[0] !== 2 * layout.WINDOW_W || size[1] !== 2 * layout.WINDOW_H) fail(`the 2x canvas is ${size}`);
    const one = fs.readFileSync(path.join(out, 'shape-web.pgm')).subarray(-layout.WINDOW_W * layout.WINDOW_H);
    const blocks = await page2.evaluate(w => {
      const c = game();
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      const out = [];
      for (let y = 0; y < c.height; y += 2) for (let x = 0; x < w; ++x) {
        const a = [d[(y * c.width + 2 * x) * 4 + 3], d[(y * c.width + 2 * x + 1) * 4 + 3],
                   d[((y + 1) * c.width + 2 * x) * 4 + 3], d[((y + 1) * c.width + 2 * x + 1) * 4 + 3]];
        out.push(a.every(v => v === a[0]) ? a[0] : -1);
      }
      return out;
    }, layout.WINDOW_W);
    const differ = blocks.filter((a, i) => a !== one[i]).length;
    if (differ) fail(`the 2x shape differs from the 1x one in ${differ} logical pixels`);
    await page2.close();
  } finally {
    await browser.close();
    server.close();
  }
  console.log(failures ? `e2e-web: ${failures} failed` : 'e2e-web: all passed');
  process.exit(failures ? 1 : 0);
})().catch(e => {
  console.log(`e2e-web: ${e.stack}`);
  process.exit(1);
});
