#pragma once
// Dragging a window by the part of it that a form answers HTCAPTION for.
// Platform-private.

// From now on a press where a form answers HTCAPTION drags its window: by
// hand on X11, through the system's move elsewhere. Safe to call more than
// once; needs the toolkit started.
void InstallCaptionDrag();
