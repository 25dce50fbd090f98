// A control's peer on Qt, the control's side: its widget made, parented,
// stacked, placed, shown and updated (the window's side is Window.cpp's).
#include <QString>

#include "ControlImpl.h"
#include "ControlWidget.h"

// Gives a control one TControlWidget and carries peer calls over to it. Qt deletes child widgets
// along with their parent, so a peer can outlive its widget; calls then do nothing.
std::unique_ptr<TControlPeer> CreateControlPeer(TControl& Control) { return std::make_unique<TWidgetPeer>(Control); }

QWidget* WidgetOf(const TControl& Control)
{
    const auto* Peer = static_cast<const TWidgetPeer*>(Control.Impl().Peer.get());
    return Peer ? Peer->Widget() : nullptr;
}

TWidgetPeer::TWidgetPeer(TControl& Control) : FWidget(new TControlWidget(Control)) {}

TWidgetPeer::~TWidgetPeer() { delete FWidget.data(); }

void TWidgetPeer::SetParent(TControlPeer* Parent)
{
    // Qt hides a widget whose parent changes, so it must be shown again afterwards; a null Parent
    // makes it top-level.
    if (FWidget)
        FWidget->setParent(Parent ? static_cast<TWidgetPeer*>(Parent)->Widget() : nullptr);
}

void TWidgetPeer::Raise()
{
    if (FWidget)
        FWidget->raise();
}

void TWidgetPeer::StackUnder(TControlPeer& Sibling)
{
    if (QWidget* Other = static_cast<TWidgetPeer&>(Sibling).Widget(); FWidget && Other)
        FWidget->stackUnder(Other);
}

void TWidgetPeer::SetGeometry(int Left, int Top, int Width, int Height)
{
    if (!FWidget)
        return;
    // For a window, move() places the outer frame and resize() sizes the inside; setGeometry()
    // would put the inside at Left, Top, with the title bar above it.
    if (FWidget->isWindow()) {
        FWidget->move(Left, Top);
        FWidget->resize(Width, Height);
    } else {
        FWidget->setGeometry(Left, Top, Width, Height);
        // Moved or resized, the control may meet a different part of the window's shape.
        static_cast<TControlWidget*>(FWidget.data())->FollowShape();
    }
}

void TWidgetPeer::SetVisible(bool Visible)
{
    if (FWidget)
        FWidget->setVisible(Visible);
}

void TWidgetPeer::SetEnabled(bool Enabled)
{
    if (FWidget)
        FWidget->setEnabled(Enabled);
}

bool TWidgetPeer::IsWindow() const { return FWidget && FWidget->isWindow(); }

void TWidgetPeer::SetAccessibleName(const std::string& Name)
{
    if (FWidget)
        FWidget->setAccessibleName(QString::fromStdString(Name));
}

void TWidgetPeer::Update()
{
    if (!FWidget)
        return;
    static_cast<TControlWidget*>(FWidget.data())->FollowOpacity();
    // Only queues a repaint: several calls before the event loop runs are merged.
    FWidget->update();
}
