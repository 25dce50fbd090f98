// The page's accessibility tree over the canvases (Page.js says what the
// libraries share): each window's layer (PageWindows.js) holds a node for
// each control the program names, over its pixels, in reading order. The
// buttons are the page's own, reached by Tab and pressed by Enter or Space
// (or by assistive technology), which the program takes as a click at the
// button's centre; the labels are text, and what they say anew is read out
// through the page's one polite live region.
mergeInto(LibraryManager.library, {
  $PageAccess__deps: ['$Page'],
  $PageAccess: {
    nodes: {},
    // The texts changed since the live region last spoke.
    said: [],
    element: function(role, window, node) {
      if (role === 'button') {
        const b = document.createElement('button');
        b.type = 'button';
        // A click's own path: a pointer never reaches a node (the canvas
        // below has it), so this is a key or assistive technology.
        b.addEventListener('click', function() {
          Page.push([PageEvent.NodePress, window, node, 0, 0, 0, 0, 0]);
        });
        return b;
      }
      const e = document.createElement('div');
      if (role === 'img') e.setAttribute('role', 'img');
      return e;
    },
    // The node in its window's layer, the Order-th: moved only when it is
    // out of place, as a move takes the focus away.
    order: function(layer, e, order) {
      e.dataset.order = String(order);
      const after = Array.from(layer.children).find(function(o) { return o !== e && Number(o.dataset.order) > order; });
      if (after ? e.nextElementSibling !== after : e.parentNode !== layer || layer.lastElementChild !== e)
        layer.insertBefore(e, after || null);
    },
    speak: function(text) {
      if (PageAccess.said.indexOf(text) < 0) PageAccess.said.push(text);
      if (PageAccess.said.length > 1) return;
      // Every label a change of the game sets, said at once.
      Promise.resolve().then(function() {
        const region = document.getElementById('announce');
        if (region) region.textContent = PageAccess.said.join(', ');
        PageAccess.said = [];
      });
    }
  },

  galdrix_node__deps: ['$PageAccess'],
  galdrix_node: function(window, node, order, role, name, left, top, width, height, shown, enabled) {
    const w = Page.windows[window];
    const kind = UTF8ToString(role);
    const text = UTF8ToString(name);
    let n = PageAccess.nodes[node];
    if (n && (n.window !== window || n.role !== kind)) {
      if (n.element) n.element.remove();
      n = null;
    }
    if (!n) n = PageAccess.nodes[node] = {window: window, role: kind, name: null, element: null};
    const said = n.name !== null && n.name !== text && kind === 'text' && shown && w && w.visible;
    n.name = text;
    n.shown = !!shown;
    n.enabled = !!enabled;
    if (!w || !w.layer) return;
    if (!n.element) n.element = PageAccess.element(kind, window, node);
    const e = n.element;
    e.className = 'node';
    if (kind === 'text') e.textContent = text;
    else e.setAttribute('aria-label', text);
    e.style.left = left + 'px';
    e.style.top = top + 'px';
    e.style.width = width + 'px';
    e.style.height = height + 'px';
    e.hidden = !shown;
    if (kind === 'button') e.disabled = !enabled;
    PageAccess.order(w.layer, e, order);
    if (said) PageAccess.speak(text);
  },

  galdrix_node_free__deps: ['$PageAccess'],
  galdrix_node_free: function(node) {
    const n = PageAccess.nodes[node];
    if (n && n.element) n.element.remove();
    delete PageAccess.nodes[node];
  }
});
