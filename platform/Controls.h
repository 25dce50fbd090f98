#pragma once
// Controls. Each owns a persistent surface in logical pixels that its canvas
// draws into at once, at any time; the screen only shows that surface.
// Windowless controls (TGraphicControl) start transparent, so their parent
// shows wherever they draw nothing; windowed ones (TWinControl) are filled with
// their Color and hold children, which lie above them.
//
// Paint is called by Repaint. A change of look (a property write, a new size,
// the end of loading) asks through RequestPaint: a control that can be seen
// repaints at once, one that cannot yet (its form still loading or hidden)
// paints once, when it is about to be seen or its canvas is used. So a window
// built while hidden paints each control once, at its first showing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes.h"
#include "Graphics.h"

class TWinControl;
struct TControlImpl;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftFlag : unsigned { ssShift = 1u, ssAlt = 2u, ssCtrl = 4u, ssLeft = 8u, ssRight = 16u, ssMiddle = 32u };
using TShiftState = unsigned;

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

// Virtual-key codes: keys by what they are, not by the character they type.
// The keypad's digits are VK_NUMPAD0 to VK_NUMPAD9 with Num Lock on; with it
// off they are the navigation keys, and its middle key is VK_CLEAR.
using Word = std::uint16_t;
constexpr Word VK_BACK = 0x08;
constexpr Word VK_TAB = 0x09;
constexpr Word VK_CLEAR = 0x0C;
constexpr Word VK_RETURN = 0x0D;
constexpr Word VK_ESCAPE = 0x1B;
constexpr Word VK_SPACE = 0x20;
constexpr Word VK_PRIOR = 0x21;
constexpr Word VK_NEXT = 0x22;
constexpr Word VK_END = 0x23;
constexpr Word VK_HOME = 0x24;
constexpr Word VK_LEFT = 0x25;
constexpr Word VK_UP = 0x26;
constexpr Word VK_RIGHT = 0x27;
constexpr Word VK_DOWN = 0x28;
constexpr Word VK_INSERT = 0x2D;
constexpr Word VK_DELETE = 0x2E;
constexpr Word VK_NUMPAD0 = 0x60;
constexpr Word VK_MULTIPLY = 0x6A;
constexpr Word VK_ADD = 0x6B;
constexpr Word VK_SUBTRACT = 0x6D;
constexpr Word VK_DECIMAL = 0x6E;
constexpr Word VK_DIVIDE = 0x6F;

// What a control is to assistive technology (screen readers, desktop
// automation). A Button without an OnClick handler is decoration and is
// presented as text.
enum class TAccessibleRole { Client, Window, Pane, Button, Label, Picture, GameArea };

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    void SetParent(TWinControl* AParent);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const
    {
        SettleSize();
        return FWidth;
    }
    int Height() const
    {
        SettleSize();
        return FHeight;
    }
    void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect ClientRect() const { return Rect(0, 0, Width(), Height()); }

    bool Visible() const { return FVisible; }
    // Showing measures first what waits to be measured.
    void SetVisible(bool Value);
    // Measures now what waits to be measured (a label's text) in this control
    // and in those it holds: before they are shown or their sizes read.
    virtual void SettleSizes() { SettleSize(); }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);

    TColor Color() const { return FColor; }
    // Stores and repaints; a windowed control fills with it before painting.
    void SetColor(TColor Value);

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);

    // The control's font. While ParentFont is true it follows the parent's
    // font; changing any part of it ends that.
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);

    TCanvas* Canvas() { return FCanvas.get(); }

    // Redraws at once, seen or not: clears the surface (transparent, or Color
    // for windowed controls), calls Paint, and schedules the screen update.
    // While loading it only marks the control, as RequestPaint does.
    virtual void Repaint();
    // What a change of look asks for: Repaint at once while the control can
    // be seen; otherwise the control (and a windowed one's children) is only
    // marked, and paints once before it is next shown or drawn on or read.
    void RequestPaint();
    // True unless the control, or a window it lies in, is hidden. A control
    // outside any window counts as seen: nothing would ever show it, and its
    // owner reads its surface directly.
    bool Showing() const;
    // Paints now if a paint is pending; the screen and the canvas call it
    // before they use the surface.
    void PaintIfPending();
    // Schedules a screen update of what the surface already holds.
    void Invalidate();

    // Pointer input, called by the platform for presses on this control (the
    // pointer is captured from the press on, so the release arrives even
    // outside). The base versions raise the matching events.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void Click();
    // The pointer starts and stops being over the control.
    virtual void CMMouseEnter() {}
    virtual void CMMouseLeave() {}

    // Keys reach a control that takes them (a form): every key pressed
    // (held keys repeat) by its virtual-key code, then the characters it
    // types. Others pass keys on to their parent.
    virtual bool TakesKeys() const { return false; }
    virtual void KeyDown(Word& Key, TShiftState Shift)
    {
        (void)Key;
        (void)Shift;
    }
    virtual void KeyPress(char& Key) { (void)Key; }
    // The window system closed the control's window (its close box, or the
    // toolkit on the program's request): it is hidden now.
    virtual void WindowClosed() { FVisible = false; }

    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

    // The name and role assistive technology announces; the name is the
    // Caption unless a control shows other text.
    virtual std::string AccessibleName() const { return FCaption; }
    virtual TAccessibleRole AccessibleRole() const
    {
        return IsWindowed() ? TAccessibleRole::Pane : TAccessibleRole::Client;
    }

    // Where the platform keeps the on-screen side of this control.
    TControlImpl& Impl() { return *FImpl; }
    const TControlImpl& Impl() const { return *FImpl; }

protected:
    virtual void Paint() {}
    virtual bool IsWindowed() const { return false; }
    virtual void TextChanged() {}
    virtual void FontChanged();
    void Loaded() override;
    // What the surface is cleared to before Paint (a surface pixel).
    std::uint32_t BackgroundPixel() const;
    // Marks this control (a windowed one: with its children) as to be painted.
    virtual void MarkPending();
    // A size that comes from measuring (a label's text) may wait while the
    // control cannot be seen: DeferSize marks it, MeasureSize is called once
    // the size is read, painted or about to be seen.
    void DeferSize() { FSizePending = true; }
    virtual void MeasureSize() {}
    // MeasureSize at once; nothing waits any more.
    void MeasureNow();

private:
    friend class TWinControl;
    friend void PeerWindowMoved(TControl& Control, int Left, int Top);
    void ParentFontChanged(const TFont& ParentFont);
    // Erase, Paint and screen update of this control alone.
    void PaintNow();
    void SettleSize() const
    {
        if (FSizePending)
            const_cast<TControl*>(this)->MeasureNow();
    }

    std::unique_ptr<TControlImpl> FImpl;
    std::unique_ptr<TSurface> FSurface;
    std::unique_ptr<TCanvas> FCanvas;
    TWinControl* FParent = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    bool FVisible = true;
    bool FEnabled = true;
    TColor FColor = clBtnFace;
    std::string FCaption;
    TFont FFont;
    bool FParentFont = true;
    // Nothing has been painted yet, or a change is waiting to be seen.
    bool FPaintPending = true;
    bool FSizePending = false;
};

// A control without a window of its own: transparent where it draws nothing.
// Tests only (tests/support sets it, the game never does): told of every
// control that has just run its Paint. Unset, it costs one test per paint.
extern void (*PaintObserver)(TControl& Control);

class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner);
};

// A control with a window of its own that holds children.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;
    const std::vector<TControl*>& Controls() const { return FControls; }
    // Repaints itself and then every child, as a windowed control does.
    void Repaint() override;
    void SettleSizes() override;

protected:
    bool IsWindowed() const override { return true; }
    void FontChanged() override;
    void MarkPending() override;

private:
    friend class TControl;
    std::vector<TControl*> FControls;
};

class TCustomControl : public TWinControl {
public:
    using TWinControl::TWinControl;
};

// The platform panel; its own painting draws nothing beyond the Color fill
// (no bevels, no caption), so a derived panel's Paint replaces it entirely.
class TPanel : public TCustomControl {
public:
    explicit TPanel(TComponent* AOwner);
};

// Text that sizes itself to its caption while AutoSize is on.
class TLabel final : public TGraphicControl {
public:
    explicit TLabel(TComponent* AOwner);
    TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Label; }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);

protected:
    void Paint() override;
    void TextChanged() override;
    void FontChanged() override;
    void Loaded() override;
    void MeasureSize() override;

private:
    void AdjustSize();
    bool FAutoSize = true;
    bool FTransparent = false;
};

// A plain drawing area; its canvas may be drawn on at any time.
class TPaintBox final : public TGraphicControl {
public:
    explicit TPaintBox(TComponent* AOwner);
    TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Picture; }
    TNotifyEvent OnPaint;

protected:
    void Paint() override;
};
