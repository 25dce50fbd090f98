// The page on every screen, driven as its player drives it. On a phone in
// portrait (360 x 740) and landscape (740 x 360) and on a tablet (768 x
// 1024), with touch alone: the window and the five controls inside the
// viewport, each control changing the well as its digit key does (a held one
// repeating), About opened, dragged and closed, a whole game to its box and
// the box closed, "_" and the restore bar, "X". On a desktop: no controls;
// the title strip dragged past each edge stays on the page, a resize from
// 1920 x 1000 to 700 x 500 and a zoom to 200 % mid-game keep the game whole
// on the page and going, drawn at the new density; the game-over box of a
// window dragged to the right opens inside. At a fitted scale on a phone of
// ratio 3, text is drawn at the device's density. Firefox has no touch to
// emulate: it runs the desktop and density cases. WebKitGTK runs the desktop
// case, less its zoom (`skipped` says why).
//   node e2e-touch.js PAGE-DIR OUT-DIR [chromium|firefox|webkit]
'use strict';
const fs = require('fs');
const path = require('path');
const {layout, point, serve, verdicts, until, within, open, at, run} = require('./harness');

const [pageDir, out, engine = 'chromium'] = process.argv.slice(2);
if (!pageDir || !out) {
  console.error('usage: node e2e-touch.js PAGE-DIR OUT-DIR [chromium|firefox|webkit]');
  process.exit(2);
}
fs.mkdirSync(out, {recursive: true});
const v = verdicts(`e2e-touch (${engine})`);
const {fail} = v;
const W = Number(layout.WINDOW_W);
const H = Number(layout.WINDOW_H);

// The cases an engine cannot run, and why; each is named in the output.
const skipped = {
  firefox: {
    touch: 'firefox-esr emulates no touch screen'
  },
  webkit: {
    touch: 'WebKitGTK\'s WebDriver delivers a touch pointer action as a mouse\'s (pointerType "mouse"), ' +
           'so the page never sees a finger; nor does it emulate a coarse pointer',
    zoom: 'a device pixel ratio is the whole WebKitGTK browser\'s (GDK_SCALE), fixed when it starts: ' +
          'a loaded page cannot be zoomed through WebDriver',
    density: 'MiniBrowser\'s window is never narrower than its toolbar (447 px): no 360 px phone'
  }
};
const runs = what => {
  const why = (skipped[engine] || {})[what];
  if (why) console.log(`${v.name}: skipped the ${what} case: ${why}`);
  return !why;
};

async function tap(page, [x, y]) { await page.touchscreen.tap(x, y); }
const control = digit => `#pad button[data-key="${digit}"]`;
async function centre(page, selector) {
  return page.$eval(selector, e => { const r = e.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; });
}
async function tapControl(page, digit) { await tap(page, await centre(page, control(digit))); }

// The window and the controls lie inside the viewport, the controls apart
// from the window and each a target a finger can take.
async function fitted(page, what) {
  const seen = await page.evaluate(() => ({
    game: box(game()),
    controls: Array.from(document.querySelectorAll('#pad button')).map(b => box(b)),
    view: [document.documentElement.clientWidth, document.documentElement.clientHeight],
    scroll: [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight]
  }));
  const inView = b => b[0] >= -0.5 && b[1] >= -0.5 && b[2] <= seen.view[0] + 0.5 && b[3] <= seen.view[1] + 0.5;
  if (!inView(seen.game)) fail(`${what}: the window lies at ${seen.game.map(Math.round)} in ${seen.view}`);
  if (seen.controls.length !== 5) fail(`${what}: ${seen.controls.length} controls, not 5`);
  for (const c of seen.controls) {
    if (!inView(c)) fail(`${what}: a control lies at ${c.map(Math.round)} in ${seen.view}`);
    if (c[2] - c[0] < 48 || c[3] - c[1] < 48) fail(`${what}: a control is ${c[2] - c[0]} x ${c[3] - c[1]} px`);
    const g = seen.game;
    if (c[0] < g[2] && g[0] < c[2] && c[1] < g[3] && g[1] < c[3]) fail(`${what}: a control covers the window`);
  }
  if (seen.scroll[0] > seen.view[0] || seen.scroll[1] > seen.view[1]) fail(`${what}: the page scrolls (${seen.scroll})`);
}

// A piece that has room to turn, and the turn by the control: its box's
// width and height swap (the square never counts). Only a piece wholly in
// the well and clear of what lies below is taken: one too low for that is
// left to land by itself (a piece just come may still lie partly above the
// well, its box not yet its own). A square, or a piece that would not turn,
// is set aside at the left wall and dropped there, so the pieces tried
// after it come down a clear middle.
async function turnByTouch(page, what) {
  const trace = [];
  for (let tries = 0; tries < 6; ++tries) {
    const ready = await until(v, page, 'a piece two rows down', () => piece() && piece()[1] >= 2 && piece()[3] < 6,
                              until.quiet);
    const b = await page.evaluate(() => piece());
    trace.push(`${Date.now() % 100000} ${ready ? '' : 'not ready, '}${JSON.stringify(b)}`);
    if (!ready) continue;
    if (b[2] - b[0] !== b[3] - b[1]) {
      await tapControl(page, '8');
      if (await until(v, page, 'the piece turned', b => {
        const p = piece();
        return p && p[2] - p[0] === b[3] - b[1] && p[3] - p[1] === b[2] - b[0];
      }, until.quiet, b))
        return;
      trace.push(`${Date.now() % 100000} tapped, then ${JSON.stringify(await page.evaluate(() => piece()))}`);
    }
    for (let i = 0; i < b[0]; ++i) await tapControl(page, '4');
    await until(v, page, 'the piece at the left wall', () => piece() && piece()[0] === 0, until.quiet);
    const grid = JSON.stringify(await page.evaluate(() => cells()));
    await tapControl(page, '5');
    await until(v, page, 'the next piece', g => piece() && JSON.stringify(cells()) !== g, until.quiet, grid);
  }
  // What the page showed then, for a failure that does not come back.
  const held = await page.evaluate(() => Array.from(document.querySelectorAll('#pad button.held')).map(b => b.dataset.key));
  await page.screenshot({path: path.join(out, `touch-${what.replace(/ /g, '')}-no-turn.png`)});
  fail(`${what}: no piece turned by the turn control (controls held: ${held.join(' ') || 'none'}, ` +
       `the piece at ${JSON.stringify(await page.evaluate(() => piece()))}, a box ${await page.evaluate(() => over()) ? '' : 'not '}open; ` +
       `tries: ${trace.join('; ')})`);
}

async function touchSize(browser, base, [width, height, ratio]) {
  const what = `${width} x ${height}`;
  const page = await open(v, browser, base, {width, height, deviceScaleFactor: ratio, isMobile: true, hasTouch: true});
  if (!await until(v, page, `${what}: the controls`, () => document.querySelectorAll('#pad button').length === 5 &&
                   getComputedStyle(document.getElementById('pad')).display !== 'none')) {
    await page.close();
    return;
  }
  await until(v, page, `${what}: the window fitted`, () => inside(box(game())), until.quiet);
  await fitted(page, what);
  await page.screenshot({path: path.join(out, `touch-${width}x${height}.png`)});

  // "Jugar" at the fitted scale, then each control as its key.
  await tap(page, await at(page, point('JUGAR')));
  if (!await until(v, page, `${what}: a piece after a tap on "Jugar"`, () => piece() !== null)) {
    await page.close();
    return;
  }
  // Three rows down by three taps, while the new piece is high enough to be
  // seen there, sooner than the timer's ticks (a second each) could bring it.
  // (A new piece may start partly above the well: first it shows whole.)
  await until(v, page, `${what}: the first piece whole in the well`, () => piece() && piece()[1] >= 1);
  let b = await page.evaluate(() => piece());
  if (!b || b[3] > 4) fail(`${what}: the first piece lies at ${b}`);
  else {
    for (let i = 0; i < 3; ++i) await tapControl(page, '2');
    await within(1500, v, page, `${what}: the piece three rows down`, b => piece() && piece()[1] >= b[1] + 3, b);
  }
  b = await page.evaluate(() => piece());
  await tapControl(page, '4');
  await until(v, page, `${what}: the piece one column left`, b => piece() && piece()[0] === b[0] - 1, b);
  b = await page.evaluate(() => piece());
  await tapControl(page, '6');
  await until(v, page, `${what}: the piece one column right`, b => piece() && piece()[0] === b[0] + 1, b);
  await turnByTouch(page, what);
  let grid = JSON.stringify(await page.evaluate(() => cells()));
  await tapControl(page, '5');
  await until(v, page, `${what}: the piece dropped`, g => cells()[15].some(x => x) && JSON.stringify(cells()) !== g, grid);
  // Held, the left control repeats as a held key does: the next piece goes
  // all the way to the wall on one press.
  if (await until(v, page, 'the next piece', () => piece() !== null && piece()[0] >= 2, until.quiet)) {
    const [x, y] = await centre(page, control('4'));
    await page.touchscreen.touchStart(x, y);
    await until(v, page, `${what}: the piece at the left wall while the control is held`, () => piece() && piece()[0] === 0);
    await page.touchscreen.touchEnd();
  }

  // "?": About over the game, inside the page, dragged by its bar and closed
  // by its close box, all by touch.
  await tap(page, await at(page, point('HELP')));
  if (await until(v, page, `${what}: About`, () => shown(about()))) {
    const bar = '.frame:not([style*="display: none"])';
    const seen = await page.evaluate(bar => ({about: box(about()), bar: box(document.querySelector(bar)),
                                             close: box(document.querySelector(bar + ' button'))}), bar);
    for (const k in seen)
      if (!await page.evaluate(b => inside(b), seen[k])) fail(`${what}: About's ${k} lies at ${seen[k].map(Math.round)}`);
    await page.screenshot({path: path.join(out, `touch-${width}x${height}-about.png`)});
    const from = await page.evaluate(() => [about().offsetLeft, about().offsetTop]);
    const [bx, by] = [seen.bar[0] + 40, (seen.bar[1] + seen.bar[3]) / 2];
    await page.touchscreen.touchStart(bx, by);
    for (let i = 1; i <= 4; ++i) await page.touchscreen.touchMove(bx - 3 * i, by + 5 * i);
    await page.touchscreen.touchEnd();
    await until(v, page, `${what}: About dragged down by its bar`, f => about().offsetTop > f[1], from);
    await tap(page, await centre(page, bar + ' button'));
    await until(v, page, `${what}: About closed by its close box`, () => !shown(about()));
  }

  // A whole game by the drop control, to its box, which a tap closes.
  for (let i = 0; i < 60 && !await page.evaluate(() => over()); ++i) {
    grid = JSON.stringify(await page.evaluate(() => cells()));
    await tapControl(page, '5');
    if (!await until(v, page, `${what}: the drop`, g => over() || JSON.stringify(cells()) !== g, grid)) break;
    grid = JSON.stringify(await page.evaluate(() => cells()));
    if (!await until(v, page, `${what}: the next piece`, g => over() || JSON.stringify(cells()) !== g, grid)) break;
  }
  if (await until(v, page, `${what}: the game-over box`, () => over())) {
    const d = await page.evaluate(() => box(document.querySelector('dialog.box')));
    if (!await page.evaluate(d => inside(d), d)) fail(`${what}: the game-over box lies at ${d.map(Math.round)}`);
    await page.screenshot({path: path.join(out, `touch-${width}x${height}-over.png`)});
    await tap(page, await centre(page, 'dialog.box button'));
    await until(v, page, `${what}: the box closed by a tap`, () => !document.querySelector('dialog.box'));
  }

  // "_" and the restore bar, then "X".
  await tap(page, await at(page, point('MINIMISE')));
  if (await until(v, page, `${what}: the restore bar`, () => !shown(game()) && !!document.querySelector('.restore'))) {
    const r = await page.evaluate(() => box(document.querySelector('.restore')));
    if (!await page.evaluate(r => inside(r), r)) fail(`${what}: the restore bar lies at ${r.map(Math.round)}`);
    await tap(page, await centre(page, '.restore'));
    await until(v, page, `${what}: the window restored`, () => shown(game()) && !document.querySelector('.restore'));
  }
  await tap(page, await at(page, point('CLOSE')));
  await until(v, page, `${what}: the page after "X"`, () => !document.querySelector('canvas') &&
              !document.getElementById('ended').hidden);
  await page.close();
}

async function desktop(browser, base) {
  const page = await open(v, browser, base, {width: 1920, height: 1000, deviceScaleFactor: 1});
  const pad = await page.evaluate(() => Array.from(document.querySelectorAll('#pad button')).filter(b => b.getClientRects().length).length);
  if (pad) fail(`a desktop shows ${pad} touch controls`);
  const click = async name => { const [x, y] = await at(page, point(name)); await page.mouse.click(x, y); };
  await click('JUGAR');
  if (!await until(v, page, 'a piece after "Jugar"', () => piece() !== null)) {
    await page.close();
    return;
  }

  // Past each edge, released out there (firefox's WebDriver moves no
  // pointer off the viewport: there, to its very edge): the strip stays on
  // the page, and a press takes the window again.
  const reach = engine === 'chromium' ? (a, _) => a : (a, room) => Math.max(0, Math.min(room - 1, a));
  for (const [name, dx, dy] of [['left', -3000, 0], ['top', 0, -3000], ['right', 3000, 0], ['bottom', 0, 3000]]) {
    const [x, y] = await at(page, point('TITLE'));
    await page.mouse.move(x, y);
    await page.mouse.down();
    for (let i = 1; i <= 4; ++i) await page.mouse.move(reach(x + dx * i / 4, 1920), reach(y + dy * i / 4, 1000));
    await page.mouse.up();
    if (!await until(v, page, `the strip on the page after a drag past the ${name} edge`, () => inside(strip()))) {
      const s = await page.evaluate(() => strip());
      fail(`the strip lies at ${s.map(Math.round)}`);
    }
    const [sx, sy] = await at(page, point('TITLE'));
    const from = await page.evaluate(() => [game().offsetLeft, game().offsetTop]);
    const ddx = name === 'right' ? -20 : 20, ddy = name === 'bottom' ? -20 : 20;
    await page.mouse.move(sx, sy);
    await page.mouse.down();
    await page.mouse.move(sx + ddx, sy + ddy);
    await page.mouse.up();
    await until(v, page, `the window taken again after the ${name} edge`,
                (f, d) => game().offsetLeft === f[0] + d[0] && game().offsetTop === f[1] + d[1], from, [ddx, ddy]);
  }

  // About's bar dragged past the foot stays on the page; closed there, About
  // opens again whole on the page.
  await click('HELP');
  if (await until(v, page, 'About', () => shown(about()))) {
    const bar = '.frame:not([style*="display: none"])';
    const [bx, by] = await page.evaluate(bar => { const b = box(document.querySelector(bar)); return [b[0] + 40, b[1] + 12]; }, bar);
    await page.mouse.move(bx, by);
    await page.mouse.down();
    for (let i = 1; i <= 4; ++i) await page.mouse.move(bx, reach(by + 750 * i, 1000));
    await page.mouse.up();
    await until(v, page, "About's bar on the page at its foot", bar => {
      const b = box(document.querySelector(bar));
      return inside(b) && b[3] > document.documentElement.clientHeight - 30;
    }, bar);
    await page.keyboard.press('Escape');
    await until(v, page, 'About closed by Escape', () => !shown(about()));
    await click('HELP');
    await until(v, page, 'About open again, whole on the page', bar => shown(about()) && inside(box(about())) &&
                inside(box(document.querySelector(bar))), bar);
    await page.keyboard.press('Escape');
    await until(v, page, 'About closed again', () => !shown(about()));
  }

  // The game-over box of a window at the right edge opens inside the page.
  for (let i = 0; i < 60 && !await page.evaluate(() => over()); ++i) {
    let grid = JSON.stringify(await page.evaluate(() => cells()));
    await page.keyboard.press('Numpad5');
    if (!await until(v, page, 'the drop', g => over() || JSON.stringify(cells()) !== g, grid)) break;
    grid = JSON.stringify(await page.evaluate(() => cells()));
    if (!await until(v, page, 'the next piece', g => over() || JSON.stringify(cells()) !== g, grid)) break;
  }
  if (await until(v, page, 'the game-over box', () => over())) {
    const d = await page.evaluate(() => box(document.querySelector('dialog.box')));
    if (!await page.evaluate(d => inside(d, 0), d)) fail(`the game-over box lies at ${d.map(Math.round)}`);
    await page.keyboard.press('Enter');
    await until(v, page, 'the box closed', () => !document.querySelector('dialog.box'));
  }

  // Mid-game, a smaller browser window and then a zoom to 200 % (the page
  // sees half the CSS pixels at twice the density): the game stays whole on
  // the page, is drawn at the new density, and goes on.
  const [x, y] = await at(page, point('TITLE'));
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(300, 200);
  await page.mouse.up();
  await until(v, page, 'the window back on the page', () => inside(box(game())));
  await click('JUGAR');
  await until(v, page, 'a new game', () => piece() !== null && cells()[15].every(x => !x));
  for (const [w, h, ratio, what] of [[700, 500, 1, 'a resize to 700 x 500'], [960, 500, 2, 'a zoom to 200 %']]) {
    if (ratio !== 1 && !runs('zoom')) continue;
    const before = await page.evaluate(() => piece());
    await page.setViewport({width: w, height: h, deviceScaleFactor: ratio});
    await until(v, page, `the window whole on the page after ${what}`, () => inside(box(game())));
    await until(v, page, `the canvas at ${ratio} device pixels a pixel after ${what}`,
                (r, w) => game().width === r * w && frames() > 0, ratio, W);
    // What was drawn on the previews outside any paint comes across.
    const lit = await page.evaluate(([w, h, x, y]) => {
      const c = game();
      const s = c.width / parseInt(c.style.width);
      const d = c.getContext('2d').getImageData(x * s, y * s, w * s, h * s).data;
      let n = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] > 200) ++n;
      return n / (s * s);
    }, layout.NEXT_BOX);
    if (lit < 100) fail(`the next piece's preview is blank after ${what} (${lit} lit pixels)`);
    if (before && !await until(v, page, `the game going on after ${what}`, b => { const p = piece(); return p && JSON.stringify(p) !== JSON.stringify(b); }, before))
      continue;
    const b = await page.evaluate(() => piece());
    await page.keyboard.press(b && b[0] > 0 ? 'Numpad4' : 'Numpad6');
    await until(v, page, `a key moving the piece after ${what}`, b => piece() && piece()[0] !== b[0], b);
    await page.screenshot({path: path.join(out, `desktop-${w}x${h}@${ratio}.png`)});
  }
  await page.close();
}

// On a 360-wide phone at ratio 3 the desktop is scaled to 360 / 434 of its
// size: 2.5 device pixels to a logical one, so the canvas is drawn at 3, and
// the title's text has detail within the 3 x 3 blocks of a logical pixel,
// which a picture drawn at 1 and scaled up never has.
async function density(browser, base) {
  const page = await open(v, browser, base, {width: 360, height: 740, deviceScaleFactor: 3});
  await until(v, page, 'the window fitted to 360 px', () => inside(box(game())));
  const seen = await page.evaluate(() => {
    const c = game();
    const s = c.width / parseInt(c.style.width);
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let detailed = 0;
    for (let y = 0; y < 31; ++y) for (let x = 0; x < 288; ++x) {
      const at = (x * s + (y * s) * c.width) * 4;
      for (let k = 0; k < s * s; ++k) {
        const i = (x * s + k % s + (y * s + Math.floor(k / s)) * c.width) * 4;
        if (Math.abs(d[i] - d[at]) + Math.abs(d[i + 1] - d[at + 1]) + Math.abs(d[i + 2] - d[at + 2]) > 24) { ++detailed; break; }
      }
    }
    return {ratio: s, scale: box(c)[2] - box(c)[0], detailed};
  });
  if (seen.ratio !== 3) fail(`the fitted canvas has ${seen.ratio} device pixels to a logical one, not 3`);
  if (Math.abs(seen.scale - 360) > 1) fail(`the window is ${seen.scale} px wide on a 360 px phone`);
  if (seen.detailed < 100) fail(`only ${seen.detailed} logical pixels of the title have detail of their own`);
  await page.close();
}

run(v, engine, async browser => {
  const server = await serve(pageDir);
  const base = `http://127.0.0.1:${server.address().port}/`;
  try {
    if (runs('touch'))
      for (const size of [[360, 740, 3], [740, 360, 3], [768, 1024, 2]]) await touchSize(browser, base, size);
    await desktop(browser, base);
    if (runs('density')) await density(browser, base);
  } finally {
    server.close();
  }
});
