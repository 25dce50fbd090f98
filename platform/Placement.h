#pragma once
// Where a window opens. Platform-private: only the platform's sources include Qt.
#include <QPoint>
#include <QSize>

class QWidget;

// The top-left corner that centres a window of Size on its monitor's free
// area: the monitor holding Game (the main window), or for the main window
// itself, or while Game is not shown, the one holding the pointer (the
// primary one when neither is known). A window larger than the area in a
// direction keeps its top or left edge on it, so that its caption stays in
// reach.
QPoint CentredPlace(const QWidget* Window, const QSize& Size, const QWidget* Game);
