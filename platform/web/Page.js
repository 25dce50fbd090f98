// The page's side of the browser backend, in the libraries the program's
// link takes in: this one, the page and the queue of its events that the
// program takes one at a time (Loop.cpp), its timers and the page left when
// the game ends; PageFit.js, the desktop the windows lie on, fitted to the
// screen; PageTouch.js, the controls a touch screen plays with;
// PageWindows.js, a canvas per window and the restore bar; PageAccess.js,
// the windows' controls in the accessibility tree; PageBox.js, the
// page's own message box; PageText.js, text drawn by the browser. Without a document (the unit tests under node) the windows are
// plain records and text is measured by a fixed rule, so that the program
// runs the same everywhere but draws no glyph.
mergeInto(LibraryManager.library, {
  $Page__deps: ['$PageEvent'],
  $Page__postset: 'Page.start();',
  $Page: {
    windows: {},
    queue: [],
    wake: null,
    // A Frame event is asked for at the next animation frame.
    framing: false,
    timers: {},
    pointer: [0, 0],
    box: null,
    top: 10,
    bar: null,
    // The desktop's element, where it lies in the viewport and how many CSS
    // pixels a logical pixel of it takes (PageFit.js).
    desktop: null,
    origin: [0, 0],
    scale: 1,
    hasDocument: function() { return typeof document !== 'undefined' && !!document.body; },
    // Where the page's content goes: its main landmark.
    main: function() { return document.querySelector('main') || document.body; },
    start: function() {
      if (typeof document === 'undefined') return;
      Page.desktop = document.createElement('div');
      Page.desktop.id = 'desktop';
      Page.main().appendChild(Page.desktop);
      // Keys belong to the page as a whole: the program hands them to its
      // active window, as a window system does.
      document.addEventListener('keydown', function(e) {
        if (Page.box) return;
        // Tab moves the focus, and a focused button takes the keys that
        // press it: the game hears neither.
        if (e.key === 'Tab') return;
        if ((e.key === 'Enter' || e.key === ' ') && e.target.closest && e.target.closest('button')) return;
        const typed = e.key.length === 1 ? e.key.codePointAt(0) : 0;
        const row = /^Digit([0-9])$/.exec(e.code);
        const place = row ? (row[1] === '0' ? 10 : Number(row[1])) : 0;
        Page.push([PageEvent.KeyDown, 0, e.keyCode, typed, place, Page.shift(e), 0, 0]);
        // The keys the game plays with would scroll the page.
        if (e.key.startsWith('Arrow') || e.key === ' ') e.preventDefault();
      });
      document.addEventListener('pointermove', function(e) { Page.pointer = Page.at(e); }, true);
    },
    // Fn on a press released over Element, by any pointer, or on the keys
    // that press a button: a finger's tap is one even where the browser
    // makes no click of it (a tap soon after a drag).
    activate: function(element, fn) {
      let pressed = false;
      element.addEventListener('pointerdown', function(e) { pressed = e.button === 0; });
      element.addEventListener('pointercancel', function() { pressed = false; });
      element.addEventListener('pointerup', function(e) {
        if (!pressed) return;
        pressed = false;
        const r = element.getBoundingClientRect();
        if (e.clientX >= r.left && e.clientX < r.right && e.clientY >= r.top && e.clientY < r.bottom) fn();
      });
      element.addEventListener('click', function(e) { if (e.detail === 0) fn(); });
    },
    // Where a pointer event is on the desktop, in its logical pixels.
    at: function(e) {
      return [Math.round((e.clientX - Page.origin[0]) / Page.scale), Math.round((e.clientY - Page.origin[1]) / Page.scale)];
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
        Page.pointer = Page.at(e);
        Page.push([kind, id, Math.floor((e.clientX - r.left) / Page.scale), Math.floor((e.clientY - r.top) / Page.scale),
                   e.button === 2 ? 1 : e.button === 1 ? 2 : 0, Page.shift(e), Page.pointer[0], Page.pointer[1]]);
      };
      canvas.addEventListener('pointerdown', function(e) {
        if (Page.box) return;
        canvas.setPointerCapture(e.pointerId);
        send(PageEvent.PointerDown, e);
        e.preventDefault();
      });
      canvas.addEventListener('pointerup', function(e) { send(PageEvent.PointerUp, e); });
      canvas.addEventListener('pointermove', function(e) { send(PageEvent.PointerMove, e); });
      canvas.addEventListener('pointerleave', function() { Page.push([PageEvent.PointerLeft, id, 0, 0, 0, 0, 0, 0]); });
      canvas.addEventListener('lostpointercapture', function() { Page.push([PageEvent.CaptureLost, id, 0, 0, 0, 0, 0, 0]); });
      canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    }
  },

  galdrix_pointer__deps: ['$Page'],
  galdrix_pointer: function(x, y) {
    HEAP32[x >> 2] = Page.pointer[0];
    HEAP32[y >> 2] = Page.pointer[1];
  },

  galdrix_next_event__deps: ['$Page'],
  galdrix_next_event: function(event) {
    const e = Page.queue.shift();
    if (!e) return 0;
    HEAP32.set(e, event >> 2);
    return 1;
  },

  // The program waits here, its stack put aside, until the page has an event
  // for it (timers are events too): by Asyncify, or, in the build without it,
  // by the browser, on the promise returned (jspi-link.js imports it so).
  galdrix_wait__deps: ['$Page'],
  // Milliseconds < 0: for as long as it takes.
  galdrix_wait: function(ms) {
#if ASYNCIFY
    return Asyncify.handleSleep(function(resumeProgram) {
      // The program runs on from here, so what stops it on the way (a trap
      // in its code) ends here too: told as its abort, as the JSPI build's
      // end of main tells it (jspi-link.js); its end by exit is no fault.
      const resume = function() {
        try {
          resumeProgram();
        } catch (e) {
          if (!(e instanceof ExitStatus) && e !== 'unwind') abort(e);
        }
      };
#else
    return new Promise(function(resume) {
#endif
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

  // The screen shows a canvas no more often than it makes frames: the
  // program presents once in each frame's callback, whatever came between.
  // Without frames (node) it presents at once; a hidden page has no frames
  // until it is shown again, and is presented then.
  galdrix_frame_ask__deps: ['$Page'],
  galdrix_frame_ask: function() {
    if (typeof requestAnimationFrame !== 'function') return 0;
    if (!Page.framing) {
      Page.framing = true;
      requestAnimationFrame(function() {
        Page.framing = false;
        Page.push([PageEvent.Frame, 0, 0, 0, 0, 0, 0, 0]);
      });
    }
    return 1;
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
      Page.push([PageEvent.TimerTick, id, 0, 0, 0, 0, 0, 0]);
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

  // The program has ended: the page says so and offers a new game.
  galdrix_ended__deps: ['$Page'],
  galdrix_ended: function(title) {
    for (const id in Page.timers) clearInterval(Page.timers[id].handle);
    Page.timers = {};
    if (!Page.hasDocument()) return;
    const name = UTF8ToString(title);
    document.querySelectorAll('canvas, .restore, dialog, #desktop, #pad').forEach(function(e) { e.remove(); });
    const end = document.getElementById('ended');
    if (end) {
      end.querySelector('.name').textContent = name;
      end.hidden = false;
    }
  }
});
