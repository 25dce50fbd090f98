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
    // Read out with the box's name as it opens, before its OK.
    p.id = 'box-text';
    d.setAttribute('aria-describedby', p.id);
    const ok = document.createElement('button');
    ok.textContent = 'OK';
    d.append(p, ok);
    Page.main().appendChild(d);
    const w = Page.windows[game];
    // Centred on the game's window wherever it is, as far as the viewport
    // lets the whole box be seen.
    const place = function() {
      if (!w || !w.canvas || !w.visible || w.minimised) return;
      const r = w.canvas.getBoundingClientRect();
      const b = d.getBoundingClientRect();
      const root = document.documentElement;
      const within = function(at, size, room) { return Math.max(0, Math.min(Math.round(at), Math.floor(room - size))); };
      d.style.margin = '0';
      d.style.position = 'fixed';
      d.style.left = within(r.left + (r.width - b.width) / 2, b.width, root.clientWidth) + 'px';
      d.style.top = within(r.top + (r.height - b.height) / 2, b.height, root.clientHeight) + 'px';
    };
    d.showModal();
    place();
    const close = function() {
      if (!Page.box) return;
      Page.box = null;
      window.removeEventListener('resize', place);
      d.remove();
      Page.push([PageEvent.BoxClosed, 0, 0, 0, 0, 0, 0, 0]);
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
    Page.box = {message: message, close: close, place: place};
    window.addEventListener('resize', place);
  },

  galdrix_box_shown__deps: ['$Page'],
  galdrix_box_shown: function() { return Page.box ? 1 : 0; },

  galdrix_box_close__deps: ['$Page'],
  galdrix_box_close: function() {
    if (Page.box && Page.box.close) Page.box.close();
    else if (Page.box) {
      Page.box = null;
      Page.push([PageEvent.BoxClosed, 0, 0, 0, 0, 0, 0, 0]);
    }
  }
});
