#include "Forms.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QRegion>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "ControlImpl.h"
#include "FixedWindow.h"
#include "Placement.h"
#include "Surface.h"

struct TRegion::Data {
    QRegion Region;
};

TRegion::TRegion() : FData(std::make_unique<Data>()) {}
TRegion::~TRegion() = default;
TRegion::TRegion(const TRegion& Other) : FData(std::make_unique<Data>(*Other.FData)) {}
TRegion& TRegion::operator=(const TRegion& Other)
{
    *FData = *Other.FData;
    return *this;
}
bool TRegion::Contains(int X, int Y) const { return FData->Region.contains(QPoint(X, Y)); }
bool TRegion::IsEmpty() const { return FData->Region.isEmpty(); }

HRGN CreateRoundRectRgn(int X1, int Y1, int X2, int Y2, int W, int H)
{
    auto Result = std::make_shared<TRegion>();
    const std::vector<TSpan> Spans = RoundRectSpans(X1, Y1, X2, Y2, W, H);
    std::vector<QRect> Rects;
    Rects.reserve(Spans.size());
    for (const TSpan& S : Spans)
        Rects.emplace_back(S.Left, S.Y, S.Right - S.Left, 1);
    Result->Get().Region.setRects(Rects.data(), static_cast<int>(Rects.size()));
    return Result;
}

int CombineRgn(const HRGN& Dest, const HRGN& Src1, const HRGN& Src2, int Mode)
{
    if (!Dest || !Src1 || !Src2)
        return 0;
    const QRegion& A = Src1->Get().Region;
    const QRegion& B = Src2->Get().Region;
    QRegion R;
    switch (Mode) {
    case RGN_AND: R = A.intersected(B); break;
    case RGN_OR: R = A.united(B); break;
    case RGN_XOR: R = A.xored(B); break;
    case RGN_DIFF: R = A.subtracted(B); break;
    default: return 0;
    }
    Dest->Get().Region = R;
    if (R.isEmpty())
        return NULLREGION;
    return R.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int SetWindowRgn(HWND Window, const HRGN& Region, bool Redraw)
{
    if (!Window)
        return 0;
    std::unique_ptr<TRegion>& Shape = Window->FWindowRegion;
    Shape = Region ? std::make_unique<TRegion>(*Region) : nullptr;
    if (QWidget* Widget = Window->Impl().Widget) {
        // On Wayland the shape only takes the input; the window's pixels
        // outside it must be see-through, which needs an alpha channel from
        // the start.
        if (Shape && !Widget->testAttribute(Qt::WA_WState_Created) &&
            QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            Widget->setAttribute(Qt::WA_TranslucentBackground);
        if (Shape)
            Widget->setMask(Shape->Get().Region);
        else
            Widget->clearMask();
        if (Redraw)
            Widget->update();
    }
    return 1;
}

bool GetCursorPos(TPoint& Point)
{
    const QPoint P = QCursor::pos();
    Point = TPoint{P.x(), P.y()};
    return true;
}

namespace {

void Own(QWidget& Widget, const TForm* Form)
{
    // Every other form belongs to the main one, as a dialog of it: no
    // taskbar entry of its own, kept above its owner (the transient parent on
    // X11, a child toplevel on Wayland). Set before the window first shows,
    // since that is when the display server is told.
    TForm* Main = Application->MainForm();
    if (!Main || Main == Form || !Main->Impl().Widget)
        return;
    QWidget* Owner = Main->Impl().Widget;
    Widget.setWindowFlags((Widget.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    Owner->winId();
    Widget.winId();
    Widget.windowHandle()->setTransientParent(Owner->windowHandle());
}

}  // namespace

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner)
{
    SetVisible(false);
    Impl().Widget->setFocusPolicy(Qt::StrongFocus);
    SetBorderStyle(TFormBorderStyle::bsSizeable);
}

TForm::~TForm() = default;

void TForm::SetBorderStyle(TFormBorderStyle Value)
{
    FBorderStyle = Value;
    SetBorderIcons(FBorderIcons);
}

void TForm::SetBorderIcons(TBorderIcons Value)
{
    FBorderIcons = Value;
    QWidget* Widget = Impl().Widget;
    if (!Widget)
        return;
    Qt::WindowFlags Flags = Qt::Window;
    if (FBorderStyle == TFormBorderStyle::bsNone) {
        Flags |= Qt::FramelessWindowHint;
    } else {
        Flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (FBorderIcons & biSystemMenu)
            Flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (FBorderIcons & biMinimize)
            Flags |= Qt::WindowMinimizeButtonHint;
        if ((FBorderIcons & biMaximize) && FBorderStyle == TFormBorderStyle::bsSizeable)
            Flags |= Qt::WindowMaximizeButtonHint;
    }
    Widget->setWindowFlags(Flags);
}

TWindowState TForm::WindowState() const
{
    const QWidget* Widget = const_cast<TForm*>(this)->Impl().Widget;
    if (Widget && Widget->isMinimized())
        return TWindowState::wsMinimized;
    if (Widget && Widget->isMaximized())
        return TWindowState::wsMaximized;
    return TWindowState::wsNormal;
}

void TForm::SetWindowState(TWindowState Value)
{
    QWidget* Widget = Impl().Widget;
    if (!Widget)
        return;
    switch (Value) {
    case TWindowState::wsMinimized: Widget->showMinimized(); break;
    case TWindowState::wsMaximized: Widget->showMaximized(); break;
    case TWindowState::wsNormal: Widget->showNormal(); break;
    }
}

const TRegion* TForm::WindowRegion() const { return FWindowRegion.get(); }

void TForm::Show()
{
    QWidget* Widget = Impl().Widget;
    if (!Widget)
        return;
    Widget->setWindowTitle(QString::fromStdString(Caption()));
    const bool Fixed = FBorderStyle != TFormBorderStyle::bsSizeable;
    if (Fixed)
        Widget->setFixedSize(Width(), Height());
    TForm* Main = Application->MainForm();
    const QWidget* Game = Main ? Main->Impl().Widget.data() : nullptr;
    // Nothing centres a window without a window manager: do it here. Shown
    // again, a window keeps where the player left it while that is on the
    // game's monitor; a game dragged to another monitor takes it along.
    if (FPosition == TPosition::poScreenCenter && (!FPlaced || (Game != Widget && !OnGameMonitor(Widget, Game)))) {
        const QPoint Place = CentredPlace(Widget, QSize(Width(), Height()), Game);
        SetBounds(Place.x(), Place.y(), Width(), Height());
    }
    if (!FPlaced) {
        Own(*Widget, this);
        if (Fixed) {
            Widget->winId();
            KeepFixedWindow(*Widget);
        }
    }
    FPlaced = true;
    SetVisible(true);
    Widget->raise();
    Widget->activateWindow();
    Widget->setFocus();
}

void TForm::Hide() { SetVisible(false); }

void TForm::Close()
{
    if (QWidget* Widget = Impl().Widget)
        Widget->close();
}

TModalResult TForm::ShowModal()
{
    QWidget* Widget = Impl().Widget;
    if (!Widget)
        return TModalResult::mrCancel;
    QEventLoop Loop;
    QPointer<QWidget> Guard(Widget);
    Widget->setWindowModality(Qt::ApplicationModal);
    FEndModal = [&Loop] { Loop.quit(); };
    Show();
    Loop.exec();
    if (Guard) {
        FEndModal = nullptr;
        Widget->setWindowModality(Qt::NonModal);
        Hide();
        TForm* Main = Application->MainForm();
        if (Main && Main != this)
            ReturnFocus(Main->Impl().Widget);
    }
    return TModalResult::mrCancel;
}

int TForm::WMNCHitTest() { return HTCLIENT; }

void TForm::KeyDown(Word& Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
    // As the desktop's dialogs do; a form shown modally blocks everything
    // else, and not every desktop draws it a close box.
    if (Key == VK_ESCAPE && FEndModal)
        Close();
}

void TForm::WindowClosed()
{
    TWinControl::WindowClosed();
    if (FEndModal)
        FEndModal();
    if (this == Application->MainForm())
        QCoreApplication::quit();
}

void TForm::KeyPress(char& Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

void TForm::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

void TForm::TextChanged()
{
    if (QWidget* Widget = Impl().Widget)
        Widget->setWindowTitle(QString::fromStdString(Caption()));
}

void TForm::Loaded() { RequestPaint(); }
