#pragma once
// The on-screen side of a control: a Qt widget that shows the control's
// surface and turns input into the control's own calls. Platform-private.
#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "Controls.h"

class TSurface;
class TRegion;

class TControlWidget final : public QWidget {
public:
    explicit TControlWidget(TControl& Control);
    TControl& Control() const { return FControl; }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void moveEvent(QMoveEvent* Event) override;

private:
    TControl& FControl;
    bool FPressed = false;
};

struct TControlImpl {
    QPointer<TControlWidget> Widget;
    TSurface* Surface = nullptr;
    // Drawing inside Repaint schedules one screen update at its end.
    bool Deferred = false;
    // The widget is showing the surface now: painting needs no further update.
    bool InPaintEvent = false;
    // Forms: the running modal loop, and the shape given to the window.
    QEventLoop* ModalLoop = nullptr;
    std::unique_ptr<TRegion> WindowRegion;
};

// Told of every control that has just painted (tests count them).
extern std::function<void(TControl& Control)> PaintObserver;

// The form whose window holds Widget, if any.
class TForm;
TForm* FormOfWidget(QWidget* Widget);

// The top-left corner that centres a window of Size on its monitor's free
// area: the monitor holding the main window, or for the main window itself
// the one holding the pointer (the primary one when neither is known). A
// window larger than the area keeps its top-left corner on it.
QPoint CentredPlace(const QWidget* Window, const QSize& Size);

// On an X display too shallow to draw on, says so in one line on standard
// error, naming the display and the depth needed, and exits with status 1.
void RefuseShallowDisplay();

// Lets assistive technology see every control by its own name and role.
void InstallAccessibility();
