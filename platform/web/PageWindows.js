// The windows in the page: each a canvas of its own, absolutely placed, with
// a title bar of the page's above it when framed, a layer over it that holds
// its nodes of the accessibility tree (PageAccess.js), and a bar at the
// desktop's foot while minimised (Page.js says what the libraries share).
mergeInto(LibraryManager.library, {
  galdrix_window_new__deps: ['$Page'],
  galdrix_window_new: function(id) {
    const w = {canvas: null, visible: false, minimised: false, title: '', left: 0, top: 0};
    if (Page.hasDocument()) {
      const c = document.createElement('canvas');
      c.style.position = 'absolute';
      c.style.display = 'none';
      c.style.touchAction = 'none';
      c.dataset.window = String(id);
      Page.desktop.appendChild(c);
      Page.listen(id, c);
      w.canvas = c;
      // What the canvas shows, the layer says: the canvas itself is left out
      // of the tree.
      c.setAttribute('aria-hidden', 'true');
      const layer = document.createElement('div');
      layer.className = 'nodes';
      layer.setAttribute('role', 'group');
      layer.style.display = 'none';
      Page.desktop.appendChild(layer);
      w.layer = layer;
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
      Page.activate(close, function() { Page.push([PageEvent.CloseBox, id, 0, 0, 0, 0, 0, 0]); });
      frame.append(title, close);
      Page.desktop.appendChild(frame);
      w.frame = frame;
      // The bar drags the window as the title strip of a frameless one
      // does: the program moves it, and keeps it on the desktop.
      let dragging = false;
      const drag = function(kind, e) { Page.push([kind, id, 0, 0, 0, Page.shift(e)].concat(Page.at(e))); };
      frame.addEventListener('pointerdown', function(e) {
        if (Page.box || e.button !== 0 || e.target.closest('button')) return;
        e.preventDefault();
        frame.setPointerCapture(e.pointerId);
        dragging = true;
        drag(PageEvent.FramePress, e);
      });
      frame.addEventListener('pointermove', function(e) { if (dragging) drag(PageEvent.PointerMove, e); });
      frame.addEventListener('pointerup', function(e) {
        if (!dragging) return;
        dragging = false;
        drag(PageEvent.PointerUp, e);
      });
      frame.addEventListener('lostpointercapture', function() {
        if (!dragging) return;
        dragging = false;
        Page.push([PageEvent.CaptureLost, id, 0, 0, 0, 0, 0, 0]);
      });
    }
    Page.windows[id] = w;
  },

  galdrix_window_free__deps: ['$Page'],
  galdrix_window_free: function(id) {
    const w = Page.windows[id];
    if (w && w.canvas) w.canvas.remove();
    if (w && w.frame) w.frame.remove();
    if (w && w.layer) w.layer.remove();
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
    w.layer.style.left = c.style.left;
    w.layer.style.top = c.style.top;
    w.layer.style.width = c.style.width;
    w.layer.style.height = c.style.height;
    if (c.width !== width * scale) c.width = width * scale;
    if (c.height !== height * scale) c.height = height * scale;
    if (Page.box && Page.box.place) Page.box.place();
  },

  galdrix_window_show__deps: ['$Page'],
  galdrix_window_show: function(id, visible, title) {
    const w = Page.windows[id];
    if (!w) return;
    w.visible = !!visible;
    w.title = UTF8ToString(title);
    if (w.canvas) {
      w.canvas.style.display = w.layer.style.display = visible && !w.minimised ? 'block' : 'none';
      w.layer.setAttribute('aria-label', w.title);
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
    if (w && w.canvas) w.canvas.style.zIndex = w.frame.style.zIndex = w.layer.style.zIndex = String(++Page.top);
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
    w.canvas.style.display = w.layer.style.display = w.visible && !on ? 'block' : 'none';
    if (on) {
      const bar = document.createElement('button');
      bar.className = 'restore';
      bar.textContent = w.title;
      bar.title = 'Restaurar';
      Page.activate(bar, function() {
        if (!w.bar) return;
        bar.remove();
        w.bar = null;
        w.minimised = false;
        w.canvas.style.display = w.layer.style.display = w.visible ? 'block' : 'none';
        Page.push([PageEvent.Restored, id, 0, 0, 0, 0, 0, 0]);
      });
      Page.desktop.appendChild(bar);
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
  }
});
