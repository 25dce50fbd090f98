// The page's own message box (Page.js says what the libraries share).
mergeInto(LibraryManager.library, {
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
  }
});
