#include "Controls.h"

#include <algorithm>

#include "ControlImpl.h"
#include "Surface.h"

void (*PaintObserver)(TControl& Control) = nullptr;

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), FImpl(std::make_unique<TControlImpl>()), FSurface(std::make_unique<TSurface>(0, 0)),
      FCanvas(std::make_unique<TCanvas>(*FSurface))
{
    // Set before the peer is created, so a peer that looks for the surface during its creation
    // finds it.
    FImpl->Surface = FSurface.get();
    FImpl->Peer = CreateControlPeer(*this);
    // During PaintNow the flag holds these updates back; PaintNow asks for a single one at its
    // end.
    FSurface->Changed = [this] {
        if (!FImpl->Deferred)
            Invalidate();
    };
    // Drawing on a control, or reading it, first brings it up to date, so a
    // paint held back while it could not be seen never lands on top.
    FSurface->Prepare = [this] { PaintIfPending(); };
    FFont.OnChange = [this] {
        FParentFont = false;
        FontChanged();
    };
}

TControl::~TControl()
{
    // Owned controls go first, while this control's window still exists.
    DestroyComponents();
    // Leaves the parent's child list while the peer still exists, so the parent keeps no pointer
    // to a destroyed control.
    SetParent(nullptr);
    FImpl->Peer.reset();
}

void TControl::SetParent(TWinControl* AParent)
{
    // Setting the same parent again changes neither the child order nor the stacking.
    if (AParent == FParent)
        return;
    if (FParent) {
        auto& Siblings = FParent->FControls;
        Siblings.erase(std::remove(Siblings.begin(), Siblings.end(), this), Siblings.end());
    }
    FParent = AParent;
    TControlPeer* Peer = FImpl->Peer.get();
    if (!FParent) {
        if (Peer)
            Peer->SetParent(nullptr);
        return;
    }
    FParent->FControls.push_back(this);
    TControlPeer* ParentPeer = FParent->FImpl->Peer.get();
    if (Peer && ParentPeer) {
        Peer->SetParent(ParentPeer);
        Peer->SetGeometry(FLeft, FTop, FWidth, FHeight);
        // Windowed children lie above every windowless one of the same parent.
        if (IsWindowed()) {
            Peer->Raise();
        } else {
            // Children are listed in the order they were added, and windowed ones are raised as
            // they come, so the first windowed sibling is the lowest. With panels A and B already
            // there, a new label goes under A and so under B too.
            for (TControl* Sibling : FParent->FControls) {
                if (Sibling != this && Sibling->IsWindowed() && Sibling->FImpl->Peer) {
                    Peer->StackUnder(*Sibling->FImpl->Peer);
                    break;
                }
            }
        }
        // Shown only after its place and stacking are set.
        Peer->SetVisible(FVisible);
    }
    if (FParentFont)
        ParentFontChanged(FParent->FFont);
    if (Showing())
        SettleSizes();
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    // A mere move keeps the surface and its pixels; only a new size needs a resize and a paint.
    const bool Resized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (TControlPeer* Peer = FImpl->Peer.get())
        Peer->SetGeometry(FLeft, FTop, FWidth, FHeight);
    if (Resized) {
        FSurface->Resize(FWidth, FHeight);
        RequestPaint();
    }
}

// Only records where the window already is. Going through SetBounds would send the position back
// to the peer.
void PeerWindowMoved(TControl& Control, int Left, int Top)
{
    Control.FLeft = Left;
    Control.FTop = Top;
}

void TControl::SetVisible(bool Value)
{
    // Stored before measuring, because a label resized by SettleSizes asks Showing, which reads
    // this flag, whether to paint at once.
    FVisible = Value;
    if (Value)
        SettleSizes();
    // A control with neither a parent nor a window of its own only remembers the value; SetParent
    // hands it to the peer later.
    if (TControlPeer* Peer = FImpl->Peer.get(); Peer && (FParent || Peer->IsWindow()))
        Peer->SetVisible(Value);
}

void TControl::SetEnabled(bool Value)
{
    FEnabled = Value;
    if (TControlPeer* Peer = FImpl->Peer.get())
        Peer->SetEnabled(Value);
}

void TControl::SetColor(TColor Value)
{
    FColor = Value;
    RequestPaint();
}

void TControl::SetCaption(const std::string& Value)
{
    FCaption = Value;
    if (TControlPeer* Peer = FImpl->Peer.get())
        Peer->SetAccessibleName(Value);
    TextChanged();
}

void TControl::SetParentFont(bool Value)
{
    FParentFont = Value;
    if (FParentFont && FParent)
        ParentFontChanged(FParent->FFont);
}

void TControl::ParentFontChanged(const TFont& ParentFont)
{
    if (!FParentFont)
        return;
    FFont.Assign(ParentFont);
    FontChanged();
}

void TControl::FontChanged() { RequestPaint(); }

// EndLoading finishes owned components before their owner, so the owner is normally still loading
// when a component gets here, and the paint is left to the owner's request.
void TControl::Loaded()
{
    // A form asks for everything it owns once it has finished loading.
    if (!Owner() || !Owner()->IsLoading())
        RequestPaint();
}

std::uint32_t TControl::BackgroundPixel() const { return IsWindowed() ? ToPixel(FColor) : TransparentPixel; }

void TControl::Repaint()
{
    if (IsLoading()) {
        MarkPending();
        return;
    }
    PaintNow();
}

void TControl::PaintNow()
{
    // Measuring can resize the surface, so it has to happen before the frame begins.
    SettleSize();
    // Cleared before Paint, so a mark set while painting is kept for later.
    FPaintPending = false;
    FImpl->Deferred = true;
    // A paint that draws what it drew last time, on a surface nothing else
    // has touched since, leaves the pixels as they are.
    FCanvas->BeginFrame(BackgroundPixel());
    try {
        Paint();
    } catch (...) {
        // The flag must be dropped on failure too: left set, it would block pending paints and
        // screen updates for this control from then on. What was drawn so far is still shown, and
        // the caller gets the exception.
        FCanvas->EndFrame(false);
        FImpl->Deferred = false;
        Invalidate();
        throw;
    }
    FCanvas->EndFrame();
    FImpl->Deferred = false;
    if (PaintObserver)
        PaintObserver(*this);
    Invalidate();
}

void TControl::RequestPaint()
{
    if (!IsLoading() && Showing())
        Repaint();
    else
        MarkPending();
}

void TControl::MarkPending() { FPaintPending = true; }

void TControl::MeasureNow()
{
    // Cleared first, because MeasureSize may read Width or Height, which would otherwise start
    // measuring again without end.
    FSizePending = false;
    MeasureSize();
}

bool TControl::Showing() const
{
    for (const TControl* C = this; C; C = C->FParent) {
        if (!C->FVisible)
            return false;
    }
    return true;
}

void TControl::PaintIfPending()
{
    // Not from inside this control's own paint, and never while loading.
    if (FPaintPending && !FImpl->Deferred && !IsLoading())
        PaintNow();
}

void TControl::Invalidate()
{
    if (FImpl->InPaintEvent)
        return;
    if (TControlPeer* Peer = FImpl->Peer.get())
        Peer->Update();
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Calling an empty std::function throws, so every event is tested before it is raised.
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y)
{
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl()
{
    // Done here as well as in the base destructor, because owned children take themselves out of
    // FControls, which is gone by the time the base destructor runs.
    DestroyComponents();
    // Children owned elsewhere outlive this window: they lose their parent.
    while (!FControls.empty())
        FControls.back()->SetParent(nullptr);
}

void TWinControl::Repaint()
{
    if (IsLoading()) {
        MarkPending();
        return;
    }
    // The control comes first and its children follow in list order, each through its own Repaint,
    // so nested windows repaint their children as well.
    TControl::Repaint();
    for (TControl* Child : FControls)
        Child->Repaint();
}

void TWinControl::MarkPending()
{
    // Repainting a windowed control repaints its children, so holding it back
    // holds them back too.
    TControl::MarkPending();
    for (TControl* Child : FControls)
        Child->MarkPending();
}

void TWinControl::SettleSizes()
{
    TControl::SettleSizes();
    for (TControl* Child : FControls)
        Child->SettleSizes();
}

void TWinControl::FontChanged()
{
    TControl::FontChanged();
    // A child that follows its parent's font copies it and runs its own FontChanged, so the change
    // travels down until it meets a child with ParentFont off.
    for (TControl* Child : FControls)
        Child->ParentFontChanged(Font());
}

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) { SetBounds(0, 0, 185, 41); }

// A new label has no parent and so counts as showing: unless its owner is loading, it is measured
// here with an empty caption, which gives width 0.
TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) { AdjustSize(); }

void TLabel::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    AdjustSize();
}

void TLabel::SetTransparent(bool Value)
{
    FTransparent = Value;
    RequestPaint();
}

void TLabel::AdjustSize()
{
    if (!FAutoSize) {
        RequestPaint();
        return;
    }
    // A stored layout sets caption and font one after the other, and a hidden
    // window may never be shown: measure the text once, when it matters.
    if (IsLoading() || !Showing()) {
        DeferSize();
        MarkPending();
        return;
    }
    MeasureNow();
}

void TLabel::MeasureSize()
{
    // AutoSize may have been turned off while the measuring waited; the size then stays as it is.
    if (!FAutoSize)
        return;
    // Measured with the same font that Paint uses, so the size fits the drawn text.
    Canvas()->Font().Assign(Font());
    const int W = Caption().empty() ? 0 : Canvas()->TextWidth(Caption());
    const int H = Canvas()->TextHeight(Caption());
    // SetBounds paints only when the size changes. A caption going from "12" to "21" may measure
    // the same, and without this request the old text would stay.
    if (W == Width() && H == Height())
        RequestPaint();
    else
        SetBounds(Left(), Top(), W, H);
}

void TLabel::TextChanged() { AdjustSize(); }

void TLabel::FontChanged() { AdjustSize(); }

// Sizing to the text asks for the paint as well.
void TLabel::Loaded() { AdjustSize(); }

void TLabel::Paint()
{
    TCanvas& C = *Canvas();
    C.Font().Assign(Font());
    if (FTransparent) {
        C.Brush().Style = TBrushStyle::bsClear;
    } else {
        C.Brush().Style = TBrushStyle::bsSolid;
        C.Brush().Color = Color();
        C.FillRect(ClientRect());
        // The solid brush serves the fill alone; the text is drawn with a clear one in both cases.
        C.Brush().Style = TBrushStyle::bsClear;
    }
    C.TextOut(0, 0, Caption());
}

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 105, 105); }

void TPaintBox::Paint()
{
    // Without a handler nothing is drawn, and the surface stays as PaintNow cleared it.
    if (OnPaint)
        OnPaint(this);
}
