#pragma once
// What a control keeps of its on-screen side: the toolkit widget that shows
// its surface, and how painting and showing meet. Platform-private: only the
// platform's sources include Qt.
#include <QPointer>
#include <QWidget>

class TControl;
class TSurface;

struct TControlImpl {
    QPointer<QWidget> Widget;
    TSurface* Surface = nullptr;
    // Drawing inside Repaint schedules one screen update at its end.
    bool Deferred = false;
    // The widget is showing the surface now: painting needs no further update.
    bool InPaintEvent = false;
};

// The widget that shows Control's surface and turns the toolkit's input into
// Control's own calls (ControlWidget.cpp).
QWidget* CreateControlWidget(TControl& Control);
