// WebKitGTK for the page's end-to-end tests: Debian's WebKitWebDriver and its
// MiniBrowser, on an Xvfb of their own (MiniBrowser has no headless mode),
// driven by W3C WebDriver's plain HTTP calls and given the few calls of
// puppeteer's Browser and Page that the tests make, so that their cases run
// here unchanged.
//
// What WebDriver classic cannot do is done otherwise or refused by name:
// - a device pixel ratio is the whole browser's (GDK_SCALE), so a page asking
//   for another gets a browser of its own, before it loads; a loaded page
//   cannot change it (setViewport throws, saying so);
// - the viewport is the window less MiniBrowser's toolbar, measured;
// - there are no page events: errors thrown in the page are gathered by
//   listeners put in it once it has loaded, and reported as 'pageerror' at
//   the next call into it (one thrown while it loads goes unseen);
// - no touch screen is emulated (isMobile and hasTouch are not honoured).
'use strict';
const {spawn} = require('child_process');
const fs = require('fs');
const net = require('net');

const DRIVER = '/usr/bin/WebKitWebDriver';
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
const START_DEADLINE = 30000;

const sleep = ms => new Promise(r => setTimeout(r, ms));

// What this file started, ended with node however it ends: a test that
// throws before closing its browser leaves no X server or browser behind
// (MiniBrowser ends with its display).
const started = new Set();
function track(child) {
  started.add(child);
  child.on('exit', () => started.delete(child));
  return child;
}
process.on('exit', () => { for (const child of started) child.kill(); });

// Waits until fn gives something true, or throws naming What at the deadline.
async function poll(what, fn, ms = START_DEADLINE) {
  const end = Date.now() + ms;
  let last = null;
  while (Date.now() < end) {
    try {
      const r = await fn();
      if (r) return r;
    } catch (e) { last = e; }
    await sleep(50);
  }
  throw new Error(`webkit: waited ${ms} ms for ${what}${last ? ` (last: ${last.message})` : ''}`);
}

// An X server that picks its own free display and says which.
function xvfb() {
  const x = track(spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '3840x2400x24', '-nolisten', 'tcp', '-noreset'],
                        {stdio: ['ignore', 'ignore', 'pipe', 'pipe']}));
  let said = '', err = '';
  x.stderr.on('data', d => { err += d; });
  return new Promise((resolve, reject) => {
    x.stdio[3].on('data', d => {
      said += d;
      if (said.includes('\n')) resolve({process: x, display: `:${said.trim()}`});
    });
    x.on('error', e => reject(new Error(`webkit: no Xvfb: ${e.message}`)));
    x.on('exit', code => reject(new Error(`webkit: Xvfb ended (${code}) before it named a display: ${err}`)));
  });
}

function freePort() {
  return new Promise(r => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => r(p)); });
  });
}

const keys = {
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
  Escape: '\uE00C', Enter: '\uE007', Tab: '\uE004', Backspace: '\uE003', Space: ' ', F9: '\uE039'
};
// A key as puppeteer names it, as WebDriver's key actions send it.
function keyValue(key) {
  if (keys[key]) return keys[key];
  let m = /^Numpad([0-9])$/.exec(key);
  if (m) return String.fromCharCode(0xE01A + Number(m[1]));
  m = /^(?:Digit|Key)(.)$/.exec(key);
  if (m) return m[1].toLowerCase();
  if ([...key].length === 1) return key;
  throw new Error(`webkit: no WebDriver key for "${key}"`);
}

// One WebKitWebDriver with its session, its browser drawn at Scale device
// pixels a CSS pixel.
async function session(display, scale) {
  const port = await freePort();
  const driver = track(spawn(DRIVER, [`--port=${port}`], {stdio: ['ignore', 'ignore', 'pipe'],
                                                         env: {...process.env, DISPLAY: display, GDK_SCALE: String(scale)}}));
  let log = '';
  driver.stderr.on('data', d => { log = (log + d).slice(-2000); });
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, path, body) => {
    const r = await fetch(base + path, {method, headers: {'content-type': 'application/json'},
                                        body: body === undefined ? undefined : JSON.stringify(body)});
    const j = await r.json();
    if (j.value && j.value.error) {
      const e = new Error(`webkit: ${method} ${path}: ${j.value.error}: ${j.value.message}`);
      e.webdriver = j.value.error;
      throw e;
    }
    return j.value;
  };
  await poll(`WebKitWebDriver on port ${port}${log ? `: ${log}` : ''}`, async () => (await call('GET', '/status')).ready);
  const s = await call('POST', '/session', {capabilities: {alwaysMatch: {'webkitgtk:browserOptions': {args: ['--automation']}}}});
  const id = s.sessionId;
  await call('POST', `/session/${id}/timeouts`, {script: 60000});
  const inSession = (method, path, body) => call(method, `/session/${id}${path}`, body);
  const keeper = await inSession('GET', '/window');
  return {
    scale,
    call: inSession,
    // A new window, made current; made from the blank one, which stays.
    open: async () => {
      await inSession('POST', '/window', {handle: keeper});
      const {handle} = await inSession('POST', '/window/new', {type: 'window'});
      await inSession('POST', '/window', {handle});
      return handle;
    },
    close: async () => {
      await inSession('DELETE', '').catch(() => {});
      driver.kill();
    }
  };
}

class Page {
  constructor(browser) {
    this.browser = browser;
    this.listeners = {pageerror: []};
    this.loaded = false;
    this.size = null;
    this.mouse = {
      move: (x, y) => this.pointer('mouse', [{type: 'pointerMove', x, y, origin: 'viewport', duration: 0}]),
      down: () => this.pointer('mouse', [{type: 'pointerDown', button: 0}]),
      up: () => this.pointer('mouse', [{type: 'pointerUp', button: 0}]),
      click: (x, y) => this.pointer('mouse', [{type: 'pointerMove', x, y, origin: 'viewport', duration: 0},
                                              {type: 'pointerDown', button: 0}, {type: 'pointerUp', button: 0}])
    };
    this.keyboard = {
      press: key => {
        const value = keyValue(key);
        return this.send([{type: 'key', id: 'keyboard', actions: [{type: 'keyDown', value}, {type: 'keyUp', value}]}]);
      }
    };
    this.touchscreen = {
      tap: (x, y) => this.pointer('finger', [{type: 'pointerMove', x, y, origin: 'viewport', duration: 0},
                                             {type: 'pointerDown', button: 0}, {type: 'pointerUp', button: 0}]),
      touchStart: (x, y) => this.pointer('finger', [{type: 'pointerMove', x, y, origin: 'viewport', duration: 0},
                                                    {type: 'pointerDown', button: 0}]),
      touchMove: (x, y) => this.pointer('finger', [{type: 'pointerMove', x, y, origin: 'viewport', duration: 0}]),
      touchEnd: () => this.pointer('finger', [{type: 'pointerUp', button: 0}])
    };
  }

  // A window of its own in the session of its device pixel ratio.
  async bind(scale) {
    if (this.session) await this.session.call('DELETE', '/window').catch(() => {});
    this.session = await this.browser.session(scale);
    this.handle = await this.session.open();
  }

  on(event, fn) {
    if (!this.listeners[event]) throw new Error(`webkit: pages give no '${event}' event`);
    this.listeners[event].push(fn);
  }

  async send(actions) {
    await this.session.call('POST', '/actions', {actions});
    await this.drain();
  }

  pointer(kind, actions) {
    for (const a of actions) if (a.x !== undefined) { a.x = Math.round(a.x); a.y = Math.round(a.y); }
    return this.send([{type: 'pointer', id: kind, parameters: {pointerType: kind === 'finger' ? 'touch' : 'mouse'}, actions}]);
  }

  async setViewport({width, height, deviceScaleFactor = 1}) {
    if (deviceScaleFactor !== this.session.scale) {
      if (this.loaded)
        throw new Error(`webkit: a loaded page cannot change its device pixel ratio (${this.session.scale} to ` +
                        `${deviceScaleFactor}): it is the whole browser's, set when it starts`);
      await this.bind(deviceScaleFactor);
    }
    // The window's size less its toolbar's, which is known once drawn.
    let inner = [0, 0];
    for (let tries = 0; tries < 4; ++tries) {
      const rect = await this.session.call('GET', '/window/rect');
      inner = await this.raw('return [innerWidth, innerHeight]');
      if (inner[0] === width && inner[1] === height) break;
      await this.session.call('POST', '/window/rect', {width: rect.width + width - inner[0], height: rect.height + height - inner[1]});
      await poll('the window resized', async () => {
        const now = await this.raw('return [innerWidth, innerHeight]');
        return now[0] !== inner[0] || now[1] !== inner[1] || (now[0] === width && now[1] === height);
      }, 5000).catch(() => {});
    }
    inner = await this.raw('return [innerWidth, innerHeight]');
    if (inner[0] !== width || inner[1] !== height) throw new Error(`webkit: the viewport is ${inner}, not ${width},${height}`);
    this.size = {width, height, deviceScaleFactor};
  }

  async goto(url) {
    await this.session.call('POST', '/url', {url});
    this.loaded = true;
    await this.drain();
  }

  raw(script, args = []) { return this.session.call('POST', '/execute/sync', {script, args}); }

  // Errors the page threw since the last look, to the 'pageerror' listeners;
  // the listeners put in a page loaded anew (a reload, a click on a link).
  async drain() {
    if (!this.loaded) return;
    const errors = await this.raw(`if (!window.__errors) {
      window.__errors = [];
      addEventListener('error', e => __errors.push(e.message || String(e.error)));
      addEventListener('unhandledrejection', e => __errors.push(String(e.reason && e.reason.message || e.reason)));
    }
    return __errors.splice(0)`);
    for (const message of errors) for (const fn of this.listeners.pageerror) fn(new Error(message));
  }

  async evaluate(fn, ...args) {
    // An expression is made part of the script, never eval'd: the page's
    // policy, which forbids eval, binds what runs in the page but not the
    // driver's own script.
    const body = typeof fn === 'function' ? `return (${fn}).apply(null, arguments)` : `return (${fn});`;
    const value = await this.raw(body, args);
    await this.drain();
    return value === null ? undefined : value;
  }

  async waitForFunction(fn, {timeout = 30000, polling = 100} = {}, ...args) {
    // A page between two documents may refuse a script: it is tried again.
    const end = Date.now() + timeout;
    let refused = null;
    for (;;) {
      try {
        const value = await this.evaluate(fn, ...args);
        if (value) return value;
        refused = null;
      } catch (e) { refused = e; }
      if (Date.now() >= end) {
        const e = new Error(`Waiting failed: ${timeout}ms exceeded${refused ? ` (${refused.message})` : ''}`);
        e.name = 'TimeoutError';
        throw e;
      }
      await sleep(typeof polling === 'number' ? polling : 20);
    }
  }

  title() { return this.evaluate(() => document.title); }
  $eval(selector, fn, ...args) {
    return this.evaluate(`(${fn})(document.querySelector(${JSON.stringify(selector)}), ...${JSON.stringify(args)})`);
  }

  async $(selector) {
    try {
      const found = await this.session.call('POST', '/element', {using: 'css selector', value: selector});
      const id = found[ELEMENT];
      return {click: async () => { await this.session.call('POST', `/element/${id}/click`, {}); await this.drain(); }};
    } catch (e) {
      if (e.webdriver === 'no such element') return null;
      throw e;
    }
  }

  async click(selector) {
    const e = await this.$(selector);
    if (!e) throw new Error(`webkit: no element matches ${selector}`);
    await e.click();
  }

  async screenshot({path}) {
    const png = Buffer.from(await this.session.call('GET', '/screenshot'), 'base64');
    if (path) fs.writeFileSync(path, png);
    return png;
  }

  async close() {
    await this.drain().catch(() => {});
    await this.session.call('DELETE', '/window').catch(() => {});
    this.session = null;
  }
}

// A browser: its X server, and one session for each device pixel ratio asked
// for, each kept with a blank window of its own so that closing a page never
// ends it.
async function launch() {
  if (!fs.existsSync(DRIVER)) throw new Error(`webkit: no ${DRIVER} (webkit2gtk-driver)`);
  const x = await xvfb();
  const sessions = new Map();
  const browser = {
    session: async scale => {
      if (!sessions.has(scale)) sessions.set(scale, session(x.display, scale));
      return sessions.get(scale);
    },
    newPage: async () => {
      const page = new Page(browser);
      await page.bind(1);
      return page;
    },
    close: async () => {
      for (const s of sessions.values()) await (await s).close();
      x.process.kill();
    }
  };
  await browser.session(1);
  return browser;
}

module.exports = {launch, DRIVER};
