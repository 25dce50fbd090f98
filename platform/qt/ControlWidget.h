#pragma once
// The on-screen side of a control: a Qt widget that shows the control's
// surface and turns input into the control's own calls (a form's keys and
// close requests through the control's virtual hooks). Qt backend only.
#include <QPointer>
#include <QWidget>

#include "Backend.h"
#include "Controls.h"

class TControlWidget final : public QWidget {
public:
    explicit TControlWidget(TControl& Control);
    TControl& Control() const { return FControl; }
    // Tells Qt whether this widget paints every pixel of its rectangle, so
    // that an update of it spares what lies beneath. Called when its surface
    // changes; FollowShape when its place or the window's shape changes.
    void FollowOpacity();
    void FollowShape();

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
    // The part of the window's shape over this widget, in its own
    // coordinates, where the compositor does not cut the window itself;
    // empty where nothing needs clipping.
    QRegion ShapeClip() const;

    TControl& FControl;
    bool FPressed = false;
    // Whether the window's shape cuts this widget, as of its last paint,
    // move or new shape.
    bool FShapeCuts = false;
};

// The toolkit's word that the display could not give a window its pixels
// for lack of memory waits for the next paint of a control: a painter that
// cannot begin there ends the game with the one line that says so
// (ReportOutOfMemory), and the toolkit's words go unsaid; one that begins
// lets them follow. Line is written as it is.
void HoldUntilPainted(const std::string& Line);
// The same for what the toolkit says while a control's painter begins;
// false when no painter is beginning, and Line is not taken.
bool HoldWhilePainterBegins(const std::string& Line);

// The control a widget shows, if it is one of ours.
TControl* ControlOfWidget(QWidget* Widget);
// The widget that shows a control; null once it is gone.
QWidget* WidgetOf(const TControl& Control);

// A control's peer: its widget, which Qt may take away with a parent widget.
// The control's side is in WidgetPeer.cpp, the window's in Window.cpp.
class TWidgetPeer final : public TControlPeer {
public:
    explicit TWidgetPeer(TControl& Control);
    ~TWidgetPeer() override;
    TWidgetPeer(const TWidgetPeer&) = delete;
    TWidgetPeer& operator=(const TWidgetPeer&) = delete;

    QWidget* Widget() const { return FWidget; }

    void SetParent(TControlPeer* Parent) override;
    void Raise() override;
    void StackUnder(TControlPeer& Sibling) override;
    void SetGeometry(int Left, int Top, int Width, int Height) override;
    void SetVisible(bool Visible) override;
    void SetEnabled(bool Enabled) override;
    bool IsWindow() const override;
    void SetAccessibleName(const std::string& Name) override;
    void Update() override;

    void AcceptFocus() override;
    void SetTitle(const std::string& Title) override;
    void SetFrame(bool Frameless, bool SystemMenu, bool Minimize, bool Maximize) override;
    void SetFixedSize(int Width, int Height) override;
    TPeerState State() const override;
    void SetState(TPeerState State) override;
    void SetShape(const TRegion* Shape, bool Redraw) override;
    TPoint CentredPlace(int Width, int Height, const TControlPeer* Game) const override;
    bool OnGameMonitor(const TControlPeer* Game) const override;
    void BelongTo(TControlPeer& Owner) override;
    void KeepFixed() override;
    TPoint ClientOrigin() const override;
    void Activate() override;
    void Close() override;
    void TakeFocusBack() override;

private:
    QPointer<QWidget> FWidget;
};
