// Text drawn by the browser: measured and drawn by a canvas of its own with
// the same font (Page.js says what the libraries share).
mergeInto(LibraryManager.library, {
  $PageText: {
    measure: null,
    font: function(face, size, bold) { return (bold ? 'bold ' : '') + size + 'px ' + face; },
    // Setting a context's font parses it: only when it changes.
    setFont: function(ctx, font) {
      if (ctx.lastFont === font) return;
      ctx.font = font;
      ctx.lastFont = font;
    },
    // The same text in the same font measures the same: each once.
    measured: {},
    // A font's ascent, where the cell's baseline lies: asked once a font.
    ascents: {},
    // And draws the same: the coverage of the texts drawn last, by font and
    // text, so that a window painted again asks the canvas for none of them.
    drawn: null,
    drawnLimit: 256,
    context: function() {
      if (!PageText.measure) {
        const c = typeof OffscreenCanvas !== 'undefined' ? new OffscreenCanvas(1, 1) :
                  typeof document !== 'undefined' && document.body ? document.createElement('canvas') : null;
        PageText.measure = c ? c.getContext('2d', {willReadFrequently: true}) : null;
      }
      return PageText.measure;
    }
  },

  // Text at Size device pixels: its advance and the font's cell height.
  // Without a canvas (node), a fixed rule stands in for the face.
  galdrix_text_measure__deps: ['$PageText'],
  galdrix_text_measure: function(face, size, bold, text, width, height) {
    const ctx = PageText.context();
    const s = UTF8ToString(text);
    if (!ctx) {
      HEAP32[width >> 2] = Math.ceil(s.length * size * (bold ? 0.62 : 0.56));
      HEAP32[height >> 2] = Math.ceil(size * 1.15);
      return;
    }
    const font = PageText.font(UTF8ToString(face), size, bold);
    const key = font + '\n' + s;
    let wh = PageText.measured[key];
    if (!wh) {
      PageText.setFont(ctx, font);
      const m = ctx.measureText(s);
      wh = [Math.ceil(m.width), Math.ceil(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent)];
      PageText.measured[key] = wh;
      if (PageText.ascents[font] === undefined) PageText.ascents[font] = Math.round(m.fontBoundingBoxAscent);
    }
    HEAP32[width >> 2] = wh[0];
    HEAP32[height >> 2] = wh[1];
  },

  // The text's coverage, a byte a pixel, Width x Height, the cell's top-left
  // at (0, 0): the glyphs drawn opaque on nothing, their alpha kept.
  galdrix_text_draw__deps: ['$PageText'],
  galdrix_text_draw: function(face, size, bold, text, width, height, coverage) {
    const ctx = PageText.context();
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
    const font = PageText.font(UTF8ToString(face), size, bold);
    const s = UTF8ToString(text);
    const key = font + '\n' + width + 'x' + height + '\n' + s;
    if (!PageText.drawn) PageText.drawn = new Map();
    const kept = PageText.drawn.get(key);
    if (kept) {
      HEAPU8.set(kept, coverage);
      return;
    }
    ctx.clearRect(0, 0, width, height);
    PageText.setFont(ctx, font);
    ctx.textBaseline = 'alphabetic';
    let ascent = PageText.ascents[font];
    if (ascent === undefined) ascent = PageText.ascents[font] = Math.round(ctx.measureText('').fontBoundingBoxAscent);
    ctx.fillStyle = '#000';
    ctx.fillText(s, 0, ascent);
    const data = ctx.getImageData(0, 0, width, height).data;
    const bytes = new Uint8Array(width * height);
    for (let i = 0; i < bytes.length; ++i) bytes[i] = data[i * 4 + 3];
    HEAPU8.set(bytes, coverage);
    // The oldest goes first: a score that keeps changing leaves the rest.
    if (PageText.drawn.size >= PageText.drawnLimit) PageText.drawn.delete(PageText.drawn.keys().next().value);
    PageText.drawn.set(key, bytes);
  }
});
