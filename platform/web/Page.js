// The page's side of the browser backend: a canvas per window, the queue of
// the page's events that the program takes one at a time (Loop.cpp), timers,
// text drawn by the browser, the page's own message box, the restore bar and
// the page left when the game ends. Without a document (the unit tests under
// node) the windows are plain records and text is measured by a fixed rule,
// so that the program runs the same everywhere but draws no glyph.
mergeInto(LibraryManager.library, {
  $Page__postset: 'Page.start();',
  $Page: {
    windows: {},
    queue: [],
    wake: null,
    timers: {},
    pointer: [0, 0],
    box: null,
    top: 10,
    bar: null,
    measure: null,
    hasDocument: function() { return typeof document !== 'undefined' && !!document.body; },
    start: function() {
      if (typeof document === 'undefined') return;
      // Keys belong to the page as a whole: the program hands them to its
      // active window, as a window system does.
      document.addEventListener('keydown', function(e) {
        if (Page.box) return;
        const typed = e.key.length === 1 ? e.key.codePointAt(0) : 0;
        const row = /^Digit([0-9])$/.exec(e.code);
        const place = row ? (row[1] === '0' ? 10 : Number(row[1])) : 0;
        Page.push([1, 0, e.keyCode, typed, place, Page.shift(e), e.repeat ? 1 : 0, 0]);
        // The keys the game plays with would scroll the page.
        if (e.key.startsWith('Arrow') || e.key === ' ') e.preventDefault();
      });
      document.addEventListener('pointermove', function(e) { Page.pointer = [e.pageX, e.pageY]; }, true);
    },
    shift: function(e) {
      return (e.shiftKey ? 1 : 0) | (e.altKey ? 2 : 0) | (e.ctrlKey ? 4 : 0) |
             (e.buttons & 1 ? 8 : 0) | (e.buttons & 2 ? 16 : 0) | (e.buttons & 4 ? 32 : 0);
    },
    push: function(event) {
      Page.queue.push(event);
      if (Page.wake) {
        const wake = Page.wake;
        Page.wake = null;
        wake();
      }
    },
    // Pointer events of a window's canvas, in its own logical pixels.
    listen: function(id, canvas) {
      const send = function(kind, e) {
        const r = canvas.getBoundingClientRect();
        Page.pointer = [e.pageX, e.pageY];
        Page.push([kind, id, Math.floor(e.clientX - r.left), Math.floor(e.clientY - r.top),
                   e.button === 2 ? 1 : e.button === 1 ? 2 : 0, Page.shift(e), Math.round(e.pageX), Math.round(e.pageY)]);
      };
      canvas.addEventListener('pointerdown', function(e) {
        if (Page.box) return;
        canvas.setPointerCapture(e.pointerId);
        send(2, e);
        e.preventDefault();
      });
      canvas.addEventListener('pointerup', function(e) { send(3, e); });
      canvas.addEventListener('pointermove', function(e) { send(4, e); });
      canvas.addEventListener('pointerleave', function() { Page.push([5, id, 0, 0, 0, 0, 0, 0]); });
      canvas.addEventListener('lostpointercapture', function() { Page.push([9, id, 0, 0, 0, 0, 0, 0]); });
      canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    },
    font: function(face, size, bold) { return (bold ? 'bold ' : '') + size + 'px ' + face; },
    // Setting a context's font parses it: only when it changes.
    setFont: function(ctx, font) {
      if (ctx.lastFont === font) return;
      ctx.font = font;
      ctx.lastFont = font;
    },
    // The same text in the same font measures the same: each once.
    measured: {},
    context: function() {
      if (!Page.measure) {
        const c = typeof OffscreenCanvas !== 'undefined' ? new OffscreenCanvas(1, 1) :
                  Page.hasDocument() ? document.createElement('canvas') : null;
        Page.measure = c ? c.getContext('2d', {willReadFrequently: true}) : null;
      }
      return Page.measure;
    }
  },

  galdrix_device_ratio__deps: ['$Page'],
  galdrix_device_ratio: function() {
    return typeof window !== 'undefined' && window.devicePixelRatio ? window.devicePixelRatio : 1;
  },

  galdrix_viewport__deps: ['$Page'],
  galdrix_viewport: function(w, h) {
    HEAP32[w >> 2] = typeof window !== 'undefined' ? document.documentElement.clientWidth : 1024;
    HEAP32[h >> 2] = typeof window !== 'undefined' ? document.documentElement.clientHeight : 768;
  },

  galdrix_pointer__deps: ['$Page'],
  galdrix_pointer: function(x, y) {
    HEAP32[x >> 2] = Page.pointer[0];
    HEAP32[y >> 2] = Page.pointer[1];
  },

  galdrix_window_new__deps: ['$Page'],
  galdrix_window_new: function(id) {
    const w = {canvas: null, visible: false, minimised: false, title: '', left: 0, top: 0};
    if (Page.hasDocument()) {
      const c = document.createElement('canvas');
      c.style.position = 'absolute';
      c.style.display = 'none';
      c.style.touchAction = 'none';
      c.dataset.window = String(id);
      document.body.appendChild(c);
      Page.listen(id, c);
      w.canvas = c;
      // A framed window's title bar, above its canvas: the title and a close
      // box, which asks the program to close the window as the desktop's does.
      const frame = document.createElement('div');
      frame.className = 'frame';
      frame.style.display = 'none';
      const title = document.createElement('span');
      const close = document.createElement('button');
      close.type = 'button';
      close.textContent = '\u00d7';
      close.setAttribute('aria-label', 'Cerrar');
      close.addEventListener('click', function() { Page.push([10, id, 0, 0, 0, 0, 0, 0]); });
      frame.append(title, close);
      document.body.appendChild(frame);
      w.frame = frame;
    }
    Page.windows[id] = w;
  },

  galdrix_window_free__deps: ['$Page'],
  galdrix_window_free: function(id) {
    const w = Page.windows[id];
    if (w && w.canvas) w.canvas.remove();
    if (w && w.frame) w.frame.remove();
    if (w && w.bar) w.bar.remove();
    delete Page.windows[id];
  },

  galdrix_window_place__deps: ['$Page'],
  galdrix_window_place: function(id, left, top, width, height, scale) {
    const w = Page.windows[id];
    if (!w) return;
    w.left = left;
    w.top = top;
    const c = w.canvas;
    if (!c) return;
    c.style.left = left + 'px';
    c.style.top = top + 'px';
    w.frame.style.left = left + 'px';
    w.frame.style.top = top + 'px';
    w.frame.style.width = width + 'px';
    c.style.width = width + 'px';
    c.style.height = height + 'px';
    if (c.width !== width * scale) c.width = width * scale;
    if (c.height !== height * scale) c.height = height * scale;
  },

  galdrix_window_show__deps: ['$Page'],
  galdrix_window_show: function(id, visible, title) {
    const w = Page.windows[id];
    if (!w) return;
    w.visible = !!visible;
    w.title = UTF8ToString(title);
    if (w.canvas) {
      w.canvas.style.display = visible && !w.minimised ? 'block' : 'none';
      w.canvas.setAttribute('aria-label', w.title);
      w.frame.firstChild.textContent = w.title;
      w.frame.style.display = visible && w.framed && !w.minimised ? 'flex' : 'none';
    }
  },

  galdrix_window_frame__deps: ['$Page'],
  galdrix_window_frame: function(id, framed) {
    const w = Page.windows[id];
    if (!w) return;
    w.framed = !!framed;
    if (w.frame) w.frame.style.display = w.visible && w.framed && !w.minimised ? 'flex' : 'none';
  },

  galdrix_window_raise__deps: ['$Page'],
  galdrix_window_raise: function(id) {
    const w = Page.windows[id];
    if (w && w.canvas) w.canvas.style.zIndex = w.frame.style.zIndex = String(++Page.top);
  },

  // Pixels as the canvas takes them: RGBA, not premultiplied.
  galdrix_window_present__deps: ['$Page'],
  galdrix_window_present: function(id, pixels, width, height) {
    const w = Page.windows[id];
    if (!w || !w.canvas || w.canvas.width !== width || w.canvas.height !== height) return;
    const data = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
    w.canvas.getContext('2d').putImageData(data, 0, 0);
    w.canvas.dataset.frames = String(Number(w.canvas.dataset.frames || 0) + 1);
  },

  // Minimised: the window hides behind a bar at the page's foot that brings
  // it back.
  galdrix_window_minimise__deps: ['$Page'],
  galdrix_window_minimise: function(id, on) {
    const w = Page.windows[id];
    if (!w || w.minimised === !!on) return;
    w.minimised = !!on;
    if (!Page.hasDocument()) return;
    w.canvas.style.display = w.visible && !on ? 'block' : 'none';
    if (on) {
      const bar = document.createElement('button');
      bar.className = 'restore';
      bar.textContent = w.title;
      bar.title = 'Restaurar';
      bar.addEventListener('click', function() {
        bar.remove();
        w.bar = null;
        w.minimised = false;
        w.canvas.style.display = w.visible ? 'block' : 'none';
        Page.push([8, id, 0, 0, 0, 0, 0, 0]);
      });
      document.body.appendChild(bar);
      w.bar = bar;
    } else if (w.bar) {
      w.bar.remove();
      w.bar = null;
    }
  },

  galdrix_window_minimised__deps: ['$Page'],
  galdrix_window_minimised: function(id) {
    const w = Page.windows[id];
    return w && w.minimised ? 1 : 0;
  },

  // The page's own box, centred on the game's window and owned by it; its
  // OK, Enter, Space and Escape close it, and the program hears of that as
  // an event.
  galdrix_box_open__deps: ['$Page'],
  galdrix_box_open: function(text, title, error, game) {
    const message = UTF8ToString(text);
    if (!Page.hasDocument()) {
      Page.box = {message: message};
      return;
    }
    const d = document.createElement('dialog');
    d.className = error ? 'box error' : 'box';
    d.setAttribute('aria-label', UTF8ToString(title));
    const p = document.createElement('p');
    p.textContent = message;
    const ok = document.createElement('button');
    ok.textContent = 'OK';
    d.append(p, ok);
    document.body.appendChild(d);
    const w = Page.windows[game];
    if (w && w.canvas && w.visible && !w.minimised) {
      const r = w.canvas.getBoundingClientRect();
      d.style.margin = '0';
      d.style.position = 'fixed';
      d.showModal();
      const b = d.getBoundingClientRect();
      d.style.left = Math.round(r.left + (r.width - b.width) / 2) + 'px';
      d.style.top = Math.round(r.top + (r.height - b.height) / 2) + 'px';
    } else {
      d.showModal();
    }
    const close = function() {
      if (!Page.box) return;
      Page.box = null;
      d.remove();
      Page.push([7, 0, 0, 0, 0, 0, 0, 0]);
    };
    ok.addEventListener('click', close);
    d.addEventListener('cancel', function(e) { e.preventDefault(); close(); });
    d.addEventListener('keydown', function(e) {
      // The key that closes the box is the box's: it goes no further.
      e.stopPropagation();
      if (e.key === 'Enter' || e.key === ' ' || e.key === 'Escape') {
        e.preventDefault();
        close();
      }
    });
    ok.focus();
    Page.box = {message: message, close: close};
  },

  galdrix_box_close__deps: ['$Page'],
  galdrix_box_close: function() {
    if (Page.box && Page.box.close) Page.box.close();
    else if (Page.box) {
      Page.box = null;
      Page.push([7, 0, 0, 0, 0, 0, 0, 0]);
    }
  },

  galdrix_next_event__deps: ['$Page'],
  galdrix_next_event: function(event) {
    const e = Page.queue.shift();
    if (!e) return 0;
    HEAP32.set(e, event >> 2);
    return 1;
  },

  // The program waits here, its stack put aside, until the page has an event
  // for it (timers are events too).
  galdrix_wait__deps: ['$Page'],
  // Milliseconds < 0: for as long as it takes.
  galdrix_wait: function(ms) {
    return Asyncify.handleSleep(function(resume) {
      if (Page.queue.length || ms === 0) {
        setTimeout(resume, 0);
        return;
      }
      let timeout = 0;
      Page.wake = function() {
        clearTimeout(timeout);
        resume();
      };
      if (ms > 0) timeout = setTimeout(function() {
        Page.wake = null;
        resume();
      }, ms);
    });
  },

  // A tick is queued once: ticks that pile up while the program is busy
  // are one, as the desktop's timers are.
  galdrix_timer_start__deps: ['$Page'],
  galdrix_timer_start: function(id, ms) {
    if (Page.timers[id]) clearInterval(Page.timers[id].handle);
    const t = {pending: false, handle: 0};
    t.handle = setInterval(function() {
      if (t.pending) return;
      t.pending = true;
      Page.push([6, id, 0, 0, 0, 0, 0, 0]);
    }, ms);
    Page.timers[id] = t;
  },

  galdrix_timer_ticked__deps: ['$Page'],
  galdrix_timer_ticked: function(id) {
    if (Page.timers[id]) Page.timers[id].pending = false;
  },

  galdrix_timer_stop__deps: ['$Page'],
  galdrix_timer_stop: function(id) {
    if (!Page.timers[id]) return;
    clearInterval(Page.timers[id].handle);
    delete Page.timers[id];
  },

  // Text at Size device pixels: its advance and the font's cell height.
  // Without a canvas (node), a fixed rule stands in for the face.
  galdrix_text_measure__deps: ['$Page'],
  galdrix_text_measure: function(face, size, bold, text, width, height) {
    const ctx = Page.context();
    const s = UTF8ToString(text);
    if (!ctx) {
      HEAP32[width >> 2] = Math.ceil(s.length * size * (bold ? 0.62 : 0.56));
      HEAP32[height >> 2] = Math.ceil(size * 1.15);
      return;
    }
    const font = Page.font(UTF8ToString(face), size, bold);
    const key = font + '\n' + s;
    let wh = Page.measured[key];
    if (!wh) {
      Page.setFont(ctx, font);
      const m = ctx.measureText(s);
      wh = [Math.ceil(m.width), Math.ceil(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent)];
      Page.measured[key] = wh;
    }
    HEAP32[width >> 2] = wh[0];
    HEAP32[height >> 2] = wh[1];
  },

  // The text's coverage, a byte a pixel, Width x Height, the cell's top-left
  // at (0, 0): the glyphs drawn opaque on nothing, their alpha kept.
  galdrix_text_draw__deps: ['$Page'],
  galdrix_text_draw: function(face, size, bold, text, width, height, coverage) {
    const ctx = Page.context();
    if (width <= 0 || height <= 0) return;
    if (!ctx) {
      // Without a canvas each character but a space is a block of ink, in
      // the advance the fixed rule measured, so that text has its colour.
      const s = UTF8ToString(text);
      const advance = width / Math.max(1, s.length);
      for (let i = 0; i < s.length; ++i) {
        if (s[i] === ' ') continue;
        for (let y = Math.floor(height * 0.2); y < Math.ceil(height * 0.8); ++y)
          for (let x = Math.floor(i * advance) + 1; x < Math.floor((i + 1) * advance) - 1; ++x)
            HEAPU8[coverage + y * width + x] = 255;
      }
      return;
    }
    const c = ctx.canvas;
    // A canvas made larger forgets its context's state, the font among it.
    if (c.width < width || c.height < height) {
      c.width = Math.max(c.width, width);
      c.height = Math.max(c.height, height);
      ctx.lastFont = null;
    }
    ctx.clearRect(0, 0, width, height);
    Page.setFont(ctx, Page.font(UTF8ToString(face), size, bold));
    ctx.textBaseline = 'alphabetic';
    const m = ctx.measureText('');
    ctx.fillStyle = '#000';
    ctx.fillText(UTF8ToString(text), 0, Math.round(m.fontBoundingBoxAscent));
    const data = ctx.getImageData(0, 0, width, height).data;
    for (let i = 0; i < width * height; ++i) HEAPU8[coverage + i] = data[i * 4 + 3];
  },

  // The tests' side (tests/support/web/), linked into the tests alone: an
  // event queued as a listener queues it, the pointer placed, the box read.
  galdrix_test_push__deps: ['$Page'],
  galdrix_test_push: function(event) {
    Page.push(Array.from(HEAP32.subarray(event >> 2, (event >> 2) + 8)));
  },
  galdrix_test_pointer__deps: ['$Page'],
  galdrix_test_pointer: function(x, y) { Page.pointer = [x, y]; },
  galdrix_test_box__deps: ['$Page'],
  galdrix_test_box: function(text, size) {
    if (!Page.box) return 0;
    if (text && size > 0) stringToUTF8(Page.box.message, text, size);
    return 1;
  },

  // The program has ended: the page says so and offers a new game.
  galdrix_ended__deps: ['$Page'],
  galdrix_ended: function(title) {
    for (const id in Page.timers) clearInterval(Page.timers[id].handle);
    Page.timers = {};
    if (!Page.hasDocument()) return;
    const name = UTF8ToString(title);
    document.querySelectorAll('canvas, .restore, dialog').forEach(function(e) { e.remove(); });
    const end = document.getElementById('ended');
    if (end) {
      end.querySelector('.name').textContent = name;
      end.hidden = false;
    }
  }
});
