#pragma once
// A fixed-size window among window systems that would change it.
// Platform-private: only the platform's sources include Qt.

class QWidget;

// Makes a fixed-size window answer what a window system asks of it: it
// turns down a maximised or full-screen state within the protocol, and
// follows a change of monitor or scale with its shape and size hints at the
// new density. Call once the window has its native handle; more calls do
// nothing.
void KeepFixedWindow(QWidget& Window);
