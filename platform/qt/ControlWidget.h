#pragma once
// The on-screen side of a control: a Qt widget that shows the control's
// surface and turns input into the control's own calls (a form's keys and
// close requests through the control's virtual hooks). Qt backend only.
#include <QWidget>

#include "Controls.h"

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

// The control a widget shows, if it is one of ours.
TControl* ControlOfWidget(QWidget* Widget);
// The widget that shows a control; null once it is gone.
QWidget* WidgetOf(const TControl& Control);
