#pragma once
// Where a game's windows stand among the monitors: where one opens, where one
// goes when its monitor goes away, and where the keyboard goes when one
// closes. Platform-private: only the platform's sources include Qt.
#include <QPoint>
#include <QSize>

class QWidget;
class QScreen;

// The monitor that holds Game (the main window) while it is shown, else the
// one holding the pointer, else the primary one; null without any.
QScreen* GameMonitor(const QWidget* Game);

// The top-left corner that centres a window of Size on its monitor's free
// area: the game's monitor (see GameMonitor), or for the main window itself
// the one holding the pointer (the primary one when neither is known). A
// window larger than the area in a direction keeps its top or left edge on
// it, so that its caption stays in reach.
QPoint CentredPlace(const QWidget* Window, const QSize& Size, const QWidget* Game);

// Whether a window shown again may keep its place: its centre lies on the
// game's monitor.
bool OnGameMonitor(const QWidget* Window, const QWidget* Game);

// From now on, whenever a monitor is added, removed, moved or resized, every
// shown window of the program that no longer lies wholly on the monitors is
// moved onto the nearest one's free area. Safe to call more than once.
void KeepWindowsOnMonitors();

// Gives the keyboard back after another window of the program has closed: to
// a window still shown modally, else to Game, also where no window manager
// would.
void ReturnFocus(QWidget* Game);
