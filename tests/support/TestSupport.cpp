/*
 * Plays a user's part against the Qt widgets behind the forms and controls, and reads back what
 * the window shows. Input helpers look up the widget with WidgetOf, build one Qt event and hand it
 * over with sendEvent, which returns only after the handlers have run, so a test can check the
 * outcome on its next line. Where there is no widget the input is dropped silently. Whatever
 * depends on the event loop, such as timers and queued repaints, needs WaitUntil, which keeps the
 * loop turning.
 */
#include "TestSupport.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QWindow>
#include <map>

#include "ControlWidget.h"
#include "QtSurface.h"

namespace {

Qt::MouseButton ToQt(TMouseButton Button)
{
    switch (Button) {
    case TMouseButton::mbRight: return Qt::RightButton;
    case TMouseButton::mbMiddle: return Qt::MiddleButton;
    default: return Qt::LeftButton;
    }
}

void SendMouse(TControl& Control, QEvent::Type Type, TMouseButton Button, int X, int Y)
{
    QWidget* Widget = WidgetOf(Control);
    if (!Widget)
        return;
    const QPointF Local(X, Y);
    const QPointF Global = Widget->mapToGlobal(Local);
    const Qt::MouseButton B = ToQt(Button);
    // Qt reports the buttons held after the event: a press includes its own button, a release has
    // none left. Only one button at a time can be played this way.
    const Qt::MouseButtons Held = Type == QEvent::MouseButtonPress ? Qt::MouseButtons(B) : Qt::NoButton;
    QMouseEvent Event(Type, Local, Global, B, Held, Qt::NoModifier);
    QApplication::sendEvent(Widget, &Event);
}

void SendQtKey(TForm& Form, int Code, Qt::KeyboardModifiers Modifiers, const QString& Text, bool AutoRepeat)
{
    if (QWidget* Widget = WidgetOf(Form)) {
        QKeyEvent Event(QEvent::KeyPress, Code, Modifiers, Text, AutoRepeat);
        QApplication::sendEvent(Widget, &Event);
    }
}

}  // namespace

void SendMouseEnter(TControl& Control)
{
    if (QWidget* Widget = WidgetOf(Control)) {
        QEnterEvent Event(QPointF(0, 0), QPointF(0, 0), Widget->mapToGlobal(QPointF(0, 0)));
        QApplication::sendEvent(Widget, &Event);
    }
}

void SendMouseLeave(TControl& Control)
{
    if (QWidget* Widget = WidgetOf(Control)) {
        QEvent Event(QEvent::Leave);
        QApplication::sendEvent(Widget, &Event);
    }
}

void SendMousePress(TControl& Control, TMouseButton Button, int X, int Y)
{
    SendMouse(Control, QEvent::MouseButtonPress, Button, X, Y);
}

void SendMouseRelease(TControl& Control, TMouseButton Button, int X, int Y)
{
    SendMouse(Control, QEvent::MouseButtonRelease, Button, X, Y);
}

// Both halves are delivered directly, with no turn of the event loop between them. If the press
// handler runs a loop of its own, the release waits until that handler returns.
void SendClick(TControl& Control, int X, int Y)
{
    SendMousePress(Control, TMouseButton::mbLeft, X, Y);
    SendMouseRelease(Control, TMouseButton::mbLeft, X, Y);
}

void SendKey(TForm& Form, char Key, bool AutoRepeat)
{
    // Qt names letter keys by their capitals, so 'a' goes out as code 0x41 with the text still
    // "a"; a digit such as '4' is its own code. Return and Escape have codes outside Latin-1 and
    // are set by hand.
    int Code = QChar::fromLatin1(Key).toUpper().unicode();
    if (Key == '\r')
        Code = Qt::Key_Return;
    else if (Key == '\x1b')
        Code = Qt::Key_Escape;
    SendQtKey(Form, Code, Qt::NoModifier, QString(QChar::fromLatin1(Key)), AutoRepeat);
}

void SendKeypadKey(TForm& Form, char Label, bool NumLock, bool AutoRepeat)
{
    // The keypad's second layer, as the X keyboard map has it.
    static const std::map<char, int> Navigation = {
        {'7', Qt::Key_Home},     {'8', Qt::Key_Up},     {'9', Qt::Key_PageUp}, {'4', Qt::Key_Left},
        {'5', Qt::Key_Clear},    {'6', Qt::Key_Right},  {'1', Qt::Key_End},    {'2', Qt::Key_Down},
        {'3', Qt::Key_PageDown}, {'0', Qt::Key_Insert}, {'.', Qt::Key_Delete},
    };
    const auto Nav = Navigation.find(Label);
    // With NumLock off '4' becomes Key_Left without text; with it on, Key_4 with the text "4".
    // Labels missing from the table, such as '+', type their character either way. The keypad
    // modifier is what tells these keys from the cursor keys and the number row.
    if (!NumLock && Nav != Navigation.end()) {
        SendQtKey(Form, Nav->second, Qt::KeypadModifier, QString(), AutoRepeat);
        return;
    }
    const int Code = Label == '\r' ? int(Qt::Key_Enter) : QChar::fromLatin1(Label).unicode();
    SendQtKey(Form, Code, Qt::KeypadModifier, QString(QChar::fromLatin1(Label)), AutoRepeat);
}

void SendNumberRowKey(TForm& Form, int Place, const std::string& Typed, TShiftState Shift, bool AutoRepeat)
{
    QWidget* Widget = WidgetOf(Form);
    if (!Widget)
        return;
    Qt::KeyboardModifiers Modifiers;
    if (Shift & ssShift)
        Modifiers |= Qt::ShiftModifier;
    if (Shift & ssCtrl)
        Modifiers |= Qt::ControlModifier;
    if (Shift & ssAlt)
        Modifiers |= Qt::AltModifier;
    // Each byte becomes one character, so Typed must be Latin-1, not UTF-8. When it is empty the
    // code falls back to the digit of the place: 3 gives Key_3, and 10 gives Key_0 because of the
    // remainder.
    const QString Text = QString::fromLatin1(Typed.data(), static_cast<qsizetype>(Typed.size()));
    // The key is named by what its layout makes it, its place by its X keycode.
    const int Code = Text.isEmpty() ? Qt::Key_0 + Place % 10 : Text[0].toUpper().unicode();
    // Place 1 gives scan code 10 and place 10 gives 19, whatever character the layout puts there.
    QKeyEvent Event(QEvent::KeyPress, Code, Modifiers, static_cast<quint32>(Place + 9), 0, 0, Text, AutoRepeat);
    QApplication::sendEvent(Widget, &Event);
}

void SendCursorKey(TForm& Form, TCursorKey Key, bool AutoRepeat)
{
    static const std::map<TCursorKey, int> Codes = {
        {TCursorKey::Left, Qt::Key_Left},     {TCursorKey::Right, Qt::Key_Right},
        {TCursorKey::Up, Qt::Key_Up},         {TCursorKey::Down, Qt::Key_Down},
        {TCursorKey::Home, Qt::Key_Home},     {TCursorKey::End, Qt::Key_End},
        {TCursorKey::PageUp, Qt::Key_PageUp}, {TCursorKey::PageDown, Qt::Key_PageDown},
        {TCursorKey::Insert, Qt::Key_Insert}, {TCursorKey::Delete, Qt::Key_Delete},
    };
    // A key missing from the table throws std::out_of_range instead of sending a wrong code.
    SendQtKey(Form, Codes.at(Key), Qt::NoModifier, QString(), AutoRepeat);
}

void SetCursorPos(int X, int Y) { QCursor::setPos(X, Y); }

// A widget has no window handle until its native window exists, so the answer is false before
// then. Ownership alone is not enough: the form must also be a dialog window.
bool WindowOwnedBy(TForm& Form, TForm& Owner)
{
    QWidget* Widget = WidgetOf(Form);
    QWidget* OwnerWidget = WidgetOf(Owner);
    return Widget && OwnerWidget && Widget->windowHandle() && OwnerWidget->windowHandle() &&
           Widget->windowHandle()->transientParent() == OwnerWidget->windowHandle() &&
           Widget->windowType() == Qt::Dialog;
}

std::unique_ptr<TBitmap> GrabWindow(TForm& Form)
{
    auto Result = std::make_unique<TBitmap>(Form.Width(), Form.Height());
    Form.SettleSizes();
    if (QWidget* Widget = WidgetOf(Form)) {
        // Render ignores the window's shape, so the picture shows the whole client area.
        const QRegion Mask = Widget->mask();
        // The mask is put back after rendering, and only if there was one: an unshaped window
        // reports an empty region.
        Widget->clearMask();
        // A new bitmap is transparent throughout already.
        QImage Image = ImageOf(Result->Surface());
        Widget->render(&Image);
        if (!Mask.isEmpty())
            Widget->setMask(Mask);
    }
    return Result;
}

// The base filter returns false, so each event still reaches the form. Only paints of the form's
// own widget are counted, not those of child widgets, and only from the counter's construction on.
// Qt drops a destroyed filter by itself, so the counter may go before the form.
struct TFrameCounter::TImpl final : QObject {
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint)
            ++Frames;
        return QObject::eventFilter(Watched, Event);
    }
    int Frames = 0;
};

TFrameCounter::TFrameCounter(TForm& Form) : FImpl(std::make_unique<TImpl>())
{
    if (QWidget* Widget = WidgetOf(Form))
        Widget->installEventFilter(FImpl.get());
}

// Defined here because unique_ptr needs the complete TImpl to delete it.
TFrameCounter::~TFrameCounter() = default;

int TFrameCounter::Frames() const { return FImpl->Frames; }

// The condition is tested before the clock, so one that already holds succeeds even with a timeout
// of 0, and the last round of events still counts. The time is checked only between rounds, so a
// slow handler can overrun it.
bool WaitUntil(const std::function<bool()>& Condition, int TimeoutMs)
{
    QElapsedTimer Clock;
    Clock.start();
    while (!Condition()) {
        if (Clock.elapsed() >= TimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

TModalInfo ActiveModal()
{
    TModalInfo Info;
    QWidget* Modal = QApplication::activeModalWidget();
    if (!Modal)
        return Info;
    Info.Open = true;
    Info.Caption = Modal->windowTitle().toStdString();
    // Text, Buttons and HasIcon are filled for message boxes alone; another modal window leaves
    // them at their defaults.
    if (auto* Box = qobject_cast<QMessageBox*>(Modal)) {
        Info.Text = Box->text().toStdString();
        Info.Buttons = static_cast<int>(Box->buttons().size());
        Info.HasIcon = Box->icon() != QMessageBox::NoIcon;
    }
    return Info;
}

// A message box is accepted without any of its buttons being clicked. Another modal window gets a
// close request, which its close event may refuse. With no modal open nothing happens, since the
// cast of a null pointer is null too.
void CloseActiveModal()
{
    QWidget* Modal = QApplication::activeModalWidget();
    if (auto* Box = qobject_cast<QMessageBox*>(Modal))
        Box->accept();
    else if (Modal)
        Modal->close();
}

std::string GlyphsDifferBecause() { return {}; }
