// The page's side of the tests' support (TestSupport.cpp), linked into the
// tests alone: an event queued as a listener queues it, the pointer placed,
// the box read, the queue's waiting events counted, a node found by name.
mergeInto(LibraryManager.library, {
  galdrix_test_push__deps: ['$Page'],
  galdrix_test_push: function(event) {
    Page.push(Array.from(HEAP32.subarray(event >> 2, (event >> 2) + 8)));
  },
  galdrix_test_pointer__deps: ['$Page'],
  galdrix_test_pointer: function(x, y) { Page.pointer = [x, y]; },
  // Events of a kind that wait in the queue, not yet taken by the program.
  galdrix_test_queued__deps: ['$Page'],
  galdrix_test_queued: function(kind) {
    return Page.queue.filter(function(e) { return e[0] === kind; }).length;
  },
  // The number of the page's node of the accessibility tree named Name (0:
  // none).
  galdrix_test_node__deps: ['$PageAccess'],
  galdrix_test_node: function(name) {
    const text = UTF8ToString(name);
    for (const id in PageAccess.nodes) if (PageAccess.nodes[id].name === text) return Number(id);
    return 0;
  },
  galdrix_test_box__deps: ['$Page'],
  galdrix_test_box: function(text, size) {
    if (!Page.box) return 0;
    if (text && size > 0) stringToUTF8(Page.box.message, text, size);
    return 1;
  }
});
