// A window's controls as the page's accessibility tree holds them: each
// control with a name a node over its pixels, told to the page as it
// changes, and a node's button pressed by a key as the pointer clicks it,
// so that a hidden, covered or disabled control is pressed by neither.
#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "Peer.h"
#include "Web.h"

namespace {

// The role a screen reader announces; nullptr: no node (a panel, the window
// itself, whose canvas the page names). A button with no handler is
// decoration, and text.
const char* RoleOf(const TControl& Control)
{
    switch (Control.AccessibleRole()) {
    case TAccessibleRole::Button: return Control.OnClick ? "button" : "text";
    case TAccessibleRole::Label: return "text";
    case TAccessibleRole::Picture:
    case TAccessibleRole::GameArea: return "img";
    default: return nullptr;
    }
}

struct TPlaced {
    TWebPeer* Peer;
    TRect Bounds;
    bool Shown;
    bool Enabled;
};

// Every control under Parent, with its box in the window (Parent's at X, Y),
// whether it and all it lies in are shown, and enabled.
void Collect(const TWebPeer& Parent, int X, int Y, bool Shown, bool Enabled, std::vector<TPlaced>& Out)
{
    for (TWebPeer* Child : Parent.Children()) {
        const TRect B = Child->Bounds();
        const TRect InWindow = Rect(X + B.Left, Y + B.Top, X + B.Right, Y + B.Bottom);
        const bool ChildShown = Shown && Child->Shown();
        const bool ChildEnabled = Enabled && Child->Enabled();
        Out.push_back({Child, InWindow, ChildShown, ChildEnabled});
        Collect(*Child, InWindow.Left, InWindow.Top, ChildShown, ChildEnabled, Out);
    }
}

}  // namespace

void TWebPeer::SyncNodes()
{
    std::vector<TPlaced> Placed;
    Collect(*this, 0, 0, true, Enabled() && !Disabled, Placed);
    std::erase_if(Placed, [](const TPlaced& P) {
        return !RoleOf(P.Peer->Control()) || P.Peer->Control().AccessibleName().empty();
    });
    // Read as the window is: from the top, left to right; what lies wholly
    // in the strip that drags a frameless window comes last, as a window's
    // own buttons follow what it holds.
    const auto Key = [this](const TPlaced& P) {
        const bool InStrip = !FFramed && P.Bounds.Bottom <= Grip;
        return std::make_tuple(InStrip, P.Bounds.Top, P.Bounds.Left);
    };
    // A window names a handful of controls: an insertion sort, which keeps
    // the order of those in one place, is all it needs.
    for (std::size_t I = 1; I < Placed.size(); ++I)
        for (std::size_t J = I; J > 0 && Key(Placed[J]) < Key(Placed[J - 1]); --J)
            std::swap(Placed[J], Placed[J - 1]);
    static int NextNode = 0;
    int Order = 0;
    for (const TPlaced& P : Placed) {
        TWebPeer& Peer = *P.Peer;
        const TNode Node{RoleOf(Peer.FControl), Peer.FControl.AccessibleName(), P.Bounds, Order++, P.Shown, P.Enabled};
        if (Peer.FNode && Peer.FNodeShown == Node)
            continue;
        if (!Peer.FNode)
            Peer.FNode = ++NextNode;
        Peer.FNodeShown = Node;
        galdrix_node(FId, Peer.FNode, Node.Order, Node.Role.c_str(), Node.Name.c_str(), Node.Bounds.Left,
                     Node.Bounds.Top, Node.Bounds.Width(), Node.Bounds.Height(), Node.Shown, Node.Enabled);
    }
}

void TWebPeer::PressNode(int Node)
{
    const auto Found =
        std::find_if(Peers().begin(), Peers().end(), [&](TWebPeer* P) { return P->FNode == Node && P->Top() == this; });
    if (Found == Peers().end())
        return;
    const std::shared_ptr<bool> Alive = FAlive;
    const TWebPeer& Target = **Found;
    int X = Target.FWidth / 2;
    int Y = Target.FHeight / 2;
    for (const TWebPeer* P = &Target; P->FParent; P = P->FParent) {
        X += P->FLeft;
        Y += P->FTop;
    }
    Pointer(Web::PointerDown, X, Y, 0, ssLeft, FLeft + X, FTop + Y);
    if (*Alive)
        Pointer(Web::PointerUp, X, Y, 0, 0, FLeft + X, FTop + Y);
    // The pointer was never there: nothing stays lit under it.
    if (*Alive)
        PointerLeft();
}
