// The page heard by a screen reader and played by a keyboard alone. The
// accessibility tree (chromium's own; in firefox, the nodes the page made)
// holds the four buttons in order, the labels' texts, the well and the
// score; Tab reaches "Jugar" first, with a ring around it that the screen
// shows, and Enter starts a game; digits move the piece with the focus on a
// button; the live region says the score once a line is cleared; the box's
// OK, "?" and About, "X" by Space and the ended page's "Volver a empezar"
// all by keys. axe-core finds nothing wrong at the start, with About shown,
// with the game-over box and on the ended page.
//   node e2e-access.js PAGE-DIR OUT-DIR [chromium|firefox]
'use strict';
const fs = require('fs');
const path = require('path');
const {serve, launch, verdicts, until, within, open} = require('./harness');

const [pageDir, out, engine = 'chromium'] = process.argv.slice(2);
if (!pageDir || !out) {
  console.error('usage: node e2e-access.js PAGE-DIR OUT-DIR [chromium|firefox]');
  process.exit(2);
}
fs.mkdirSync(out, {recursive: true});
const v = verdicts(`e2e-access (${engine})`);
const {fail} = v;
const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

// The tree as role and name, depth first: chromium's, or in firefox (whose
// tree WebDriver BiDi does not give) what the page's nodes say they are.
async function tree(page) {
  if (engine === 'chromium') {
    const flat = [];
    const walk = n => {
      flat.push({role: n.role, name: n.name || '', level: n.level, description: n.description});
      (n.children || []).forEach(walk);
    };
    walk(await page.accessibility.snapshot({interestingOnly: false}));
    return flat.filter(n => n.role !== 'InlineTextBox');
  }
  return page.evaluate(() => Array.from(document.querySelectorAll('main, h1, .nodes:not([style*="display: none"]) .node:not([hidden])'))
    .filter(e => e.offsetParent !== null || e.tagName === 'MAIN')
    .map(e => e.tagName === 'MAIN' ? {role: 'main', name: ''} : e.tagName === 'H1' ? {role: 'heading', name: e.textContent, level: 1}
      : e.tagName === 'BUTTON' ? {role: 'button', name: e.getAttribute('aria-label')}
      : e.getAttribute('role') === 'img' ? {role: 'image', name: e.getAttribute('aria-label')} : {role: 'StaticText', name: e.textContent}));
}

// The tree once ok(tree) holds, or as it is after 5 s: the page's nodes
// follow a window's first present, and chromium's tree follows the nodes.
async function treeWhen(page, ok) {
  const end = Date.now() + 5000;
  let t;
  do t = await tree(page);
  while (!ok(t) && Date.now() < end);
  return t;
}

async function axe(page, state) {
  await page.evaluate(axeSource);
  const found = await page.evaluate(async () => (await window.axe.run()).violations.map(
    x => `${x.id} (${x.help}) at ${x.nodes.map(n => n.target.join(' ')).join(', ')}`));
  for (const f of found) fail(`axe-core, ${state}: ${f}`);
}

// The focused element's name: its label, or its text.
const focused = page => page.evaluate(() => {
  const e = document.activeElement;
  return !e || e === document.body ? '(the page)' : e.getAttribute('aria-label') || e.textContent.trim();
});
async function tabTo(page, name) {
  for (let i = 0; i < 12; ++i) {
    await page.keyboard.press('Tab');
    if (await focused(page) === name) return true;
  }
  fail(`Tab never reached "${name}" (the focus is on "${await focused(page)}")`);
  return false;
}

// The ring: the band around the focused button comes to differ from what
// the same band showed before it had the focus (the screen takes a frame
// or two to show it). Shot within the viewport: a shot beyond it resizes
// the page, which fits the game anew.
async function ringShown(page, before, clip) {
  const end = Date.now() + 2000;
  let after = null;
  do {
    after = await page.screenshot({clip, encoding: 'base64', captureBeyondViewport: false});
    if (after !== before) return;
  } while (Date.now() < end);
  fs.writeFileSync(path.join(out, 'ring.png'), Buffer.from(after, 'base64'));
  fail(`a focused "Jugar" shows no ring: the pixels around it stayed as they were for 2 s (${out}/ring.png)`);
}
async function nodeBox(page, name) {
  return page.evaluate(n => {
    const b = Array.from(document.querySelectorAll('.nodes button')).find(e => e.getAttribute('aria-label') === n);
    if (!b) return null;
    const r = b.getBoundingClientRect();
    return {x: r.left - 6, y: r.top - 6, width: r.width + 12, height: r.height + 12};
  }, name);
}

// Where a piece of these cells does best when dropped on the stack: rows it
// fills whole first, then the fewest holes left under it, then the lowest;
// its move along the well and that score.
function place(cellsOf, stack) {
  const left = Math.min(...cellsOf.map(c => c[1]));
  const right = Math.max(...cellsOf.map(c => c[1]));
  let best = {s: 0, score: -Infinity};
  for (let s = -left; s < stack[0].length - right; ++s) {
    if (!cellsOf.every(([y, x]) => !stack[y][x + s])) continue;
    let d = 0;
    while (cellsOf.every(([y, x]) => y + d + 1 < stack.length && !stack[y + d + 1][x + s])) ++d;
    const landed = stack.map(row => row.slice());
    for (const [y, x] of cellsOf) landed[y + d][x + s] = 1;
    const full = landed.filter(row => row.every(c => c)).length;
    let holes = 0;
    for (const [y, x] of cellsOf)
      for (let r = y + d + 1; r < landed.length && !landed[r][x + s]; ++r) ++holes;
    const score = 1000 * full - 10 * holes + cellsOf.reduce((sum, [y]) => sum + y + d, 0);
    if (score > best.score) best = {s, score};
  }
  return best;
}

// Plays by the keys alone until the score's label says a score (the page's
// node of it), and gives what the live region said then: each piece, once
// whole in the well, turned and moved along it to where it does best (the
// pieces are random, so a few games may pass), then dropped.
// The well as the frame after a key shows it: the page presents once a
// frame, so pixels read at once may be the last frame's.
const shownCells = page => page.evaluate(() => new Promise(r => requestAnimationFrame(() => r(cells()))));

async function clearALine(page) {
  const boxOpen = () => !!document.querySelector('dialog.box[open]');
  let stack = null;
  for (let i = 0; i < 150; ++i) {
    if (await page.evaluate(boxOpen)) {
      await page.keyboard.press('Enter');
      await until(v, page, 'the box closed', () => !document.querySelector('dialog.box'));
      await tabTo(page, 'Jugar');
      await page.keyboard.press('Enter');
      stack = null;
    }
    if (!await until(v, page, 'a piece', () => piece() !== null || !!document.querySelector('dialog.box[open]'))) return null;
    // The piece comes in from above the well: down until it is whole.
    for (let k = 0; k < 5 && await page.evaluate(() => piece() && piece()[1] < 1); ++k) {
      const top = await page.evaluate(() => piece()[1]);
      await page.keyboard.press('2');
      // Or stopped by the stack: it is played where it is.
      await within(2000, v, page, 'the piece one row down', t => !piece() || piece()[1] > t, until.quiet, top);
    }
    const grid = await shownCells(page);
    if (!stack) stack = grid.map(row => row.map(() => 0));
    // The well as the last drop left it tells the piece apart, unless the
    // next piece came before it was read: then the piece is what lies in
    // the top rows.
    if (grid.every((row, y) => row.every((c, x) => c <= stack[y][x])))
      stack = grid.map((row, y) => row.map(c => y < 5 ? 0 : c));
    const cellsOf = [];
    grid.forEach((row, y) => row.forEach((c, x) => { if (c && !stack[y][x]) cellsOf.push([y, x]); }));
    if (await page.evaluate(boxOpen)) continue;
    if (!cellsOf.length) {
      // The stack is near the top: a drop ends the game sooner.
      const now = JSON.stringify(grid);
      await page.keyboard.press('5');
      if (!await until(v, page, 'the drop', g => JSON.stringify(cells()) !== g || !!document.querySelector('dialog.box[open]'), now))
        return null;
      continue;
    }
    // Each way the piece turns is tried where it lands; it is turned to the
    // best, then moved to its best place.
    const lit = async () => {
      const now = [];
      (await shownCells(page)).forEach((row, y) => row.forEach((c, x) => { if (c && !stack[y][x]) now.push([y, x]); }));
      return now;
    };
    const shapes = [cellsOf];
    for (let r = 1; r < 4; ++r) {
      const was = JSON.stringify(shapes[r - 1]);
      await page.keyboard.press('8');
      const turned = await within(500, v, page, 'the piece turned', (w, st) => {
        const now = [];
        cells().forEach((row, y) => row.forEach((c, x) => { if (c && !st[y][x]) now.push([y, x]); }));
        return JSON.stringify(now) !== w;
      }, until.quiet, was, stack);
      if (!turned) break;
      shapes.push(await lit());
    }
    const tries = shapes.map(shape => place(shape, stack));
    const pick = tries.indexOf(tries.reduce((a, b) => (b.score > a.score ? b : a)));
    for (let k = 0; k < (pick - (shapes.length - 1) + 4) % 4 && shapes.length > 1; ++k) await page.keyboard.press('8');
    const shape = shapes.length > 1 ? await lit() : cellsOf;
    if (!shape.length) continue;
    const left = Math.min(...shape.map(c => c[1]));
    const best = place(shape, stack);
    for (let k = 0; k < Math.abs(best.s); ++k) await page.keyboard.press(best.s < 0 ? '4' : '6');
    // A piece the stack stops on its way is dropped where it is.
    await within(2000, v, page, 'the piece moved', (l, st) => {
      const lit = [];
      cells().forEach((row, y) => row.forEach((c, x) => { if (c && !st[y][x]) lit.push(x); }));
      return !lit.length || Math.min(...lit) === l;
    }, until.quiet, left + best.s, stack);
    const before = JSON.stringify(await shownCells(page));
    await page.keyboard.press('5');
    if (!await until(v, page, 'the drop', g => JSON.stringify(cells()) !== g || !!document.querySelector('dialog.box[open]'), before))
      return null;
    stack = await shownCells(page);
    const scored = () => Array.from(document.querySelectorAll('.nodes .node')).some(e => /^Puntos : [1-9]/.test(e.textContent));
    if (await page.evaluate(scored)) {
      // The region speaks once the labels are set, at the latest with the frame.
      await until(v, page, 'the live region to say the score', () => /Puntos : [1-9]/.test(document.getElementById('announce').textContent));
      return page.$eval('#announce', e => e.textContent);
    }
  }
  return null;
}

(async () => {
  const server = await serve(pageDir);
  const browser = await launch(engine);
  try {
    const page = await open(v, browser, `http://127.0.0.1:${server.address().port}/`, {width: 900, height: 700});

    const start = await treeWhen(page, t => t.filter(n => n.role === 'button').length === 4 && t.some(n => n.name === 'Próxima pieza'));
    const buttons = start.filter(n => n.role === 'button').map(n => n.name);
    if (JSON.stringify(buttons) !== JSON.stringify(['Jugar', '?', '_', 'X']))
      fail(`the tree's buttons are ${JSON.stringify(buttons)}, not "Jugar", "?", "_", "X" in that order`);
    const texts = start.filter(n => n.role === 'StaticText').map(n => n.name);
    for (const [text, count] of [['Nivel 1', 1], ['Líneas : 0', 2], ['Puntos : 0', 2], ['Puntuación', 1], ['Próxima pieza', 1]])
      if (texts.filter(t => t === text).length !== count) fail(`the tree holds "${text}" ${texts.filter(t => t === text).length} times, not ${count}`);
    if (!start.some(n => n.role === 'image' && n.name === 'Tablero')) fail('the tree has no image "Tablero"');
    if (start.filter(n => n.role === 'main').length !== 1) fail('the tree has no one main landmark');
    if (!start.some(n => n.role === 'heading' && n.level === 1)) fail('the tree has no heading of level 1');
    await axe(page, 'at the start');

    // Tab first reaches "Jugar", with a ring; Enter starts a game.
    const ring = await nodeBox(page, 'Jugar');
    const unfocused = ring && await page.screenshot({clip: ring, encoding: 'base64', captureBeyondViewport: false});
    await page.keyboard.press('Tab');
    if (await focused(page) !== 'Jugar') fail(`the first Tab focuses "${await focused(page)}", not "Jugar"`);
    if (ring) await ringShown(page, unfocused, ring);
    else fail('no button of the page is named "Jugar"');
    await page.screenshot({path: path.join(out, 'focused.png'), captureBeyondViewport: false});
    await page.keyboard.press('Enter');
    if (await until(v, page, 'a game started by Enter on "Jugar"', () => piece() !== null)) {
      // The focus stays on the button, and the digits still play.
      const from = await page.evaluate(() => piece()[0]);
      for (let i = 0; i < 3; ++i) await page.keyboard.press('4');
      await until(v, page, 'the piece moved left by "4" with the focus on "Jugar"',
                  f => piece() && piece()[0] === Math.max(0, f - 3), from);
    }
    const said = await clearALine(page);
    if (said === null) fail('no line cleared by the keys');
    else if (!/Puntos : [1-9]/.test(said)) fail(`the live region says "${said}", not the score`);

    // To the game-over box, then its OK by Enter.
    for (let i = 0; i < 60 && !await page.evaluate(() => !!document.querySelector('dialog.box[open]')); ++i) {
      const grid = JSON.stringify(await shownCells(page));
      await page.keyboard.press('5');
      if (!await until(v, page, 'the drop', g => JSON.stringify(cells()) !== g || !!document.querySelector('dialog.box[open]'), grid))
        break;
    }
    if (await until(v, page, 'the game-over box', () => !!document.querySelector('dialog.box[open]'))) {
      if (await focused(page) !== 'OK') fail(`the box opens with the focus on "${await focused(page)}", not its OK`);
      const box = engine === 'chromium' ? (await treeWhen(page, t => t.some(n => n.role === 'dialog' && n.description))).find(n => n.role === 'dialog')
        : await page.evaluate(() => {
          const d = document.querySelector('dialog.box[open]');
          const text = document.getElementById(d.getAttribute('aria-describedby'));
          return {name: d.getAttribute('aria-label'), description: text && text.textContent};
        });
      if (!box || box.name !== 'Galdrix 1.0' || box.description !== 'El juego ha terminado')
        fail(`the box is read as ${JSON.stringify(box)}, not "Galdrix 1.0", "El juego ha terminado"`);
      await axe(page, 'with the game-over box');
      await page.keyboard.press('Enter');
      await until(v, page, 'the box closed by Enter', () => !document.querySelector('dialog.box'));
    }

    // "?" by Enter: About, its texts in the tree and the game's buttons out
    // of reach; Escape closes it.
    if (await tabTo(page, '?')) {
      await page.keyboard.press('Enter');
      if (await until(v, page, 'About opened by Enter on "?"', () => shown(about()))) {
        const wanted = ['Controles (Teclado numérico):', '5 Caer', 'Correo: ver el README'];
        const texts = (await treeWhen(page, t => wanted.every(w => t.some(n => n.name === w)))).map(n => n.name);
        for (const text of wanted)
          if (!texts.includes(text)) fail(`About's "${text}" is not in the tree after 5 s`);
        if (!await within(5000, v, page, 'the game\'s buttons disabled behind About',
                          () => Array.from(document.querySelectorAll('.nodes button')).every(b => b.disabled), until.quiet))
          fail('the game\'s buttons take keys behind About');
        await axe(page, 'with About shown');
        await page.keyboard.press('Escape');
        await until(v, page, 'About closed by Escape', () => !shown(about()));
      }
    }

    // "X" by Space, then the ended page's button by Enter.
    if (await tabTo(page, 'X')) {
      await page.keyboard.press(' ');
      if (await until(v, page, 'the page ended by Space on "X"', () => !document.getElementById('ended').hidden)) {
        await axe(page, 'on the ended page');
        if (await tabTo(page, 'Volver a empezar')) {
          await page.keyboard.press('Enter');
          await until(v, page, 'a new game after Enter on "Volver a empezar"',
                      () => !!document.querySelector('canvas[data-window="1"]') && document.getElementById('ended').hidden);
        }
      }
    }
    await page.close();
  } finally {
    await browser.close();
    server.close();
  }
  console.log(v.failures ? `${v.name}: ${v.failures} failed` : `${v.name}: all passed`);
  process.exit(v.failures ? 1 : 0);
})().catch(e => {
  console.log(`${v.name}: ${e.stack}`);
  process.exit(1);
});
