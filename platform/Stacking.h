#pragma once
// A control's peer where controls are no windows of the system but composed
// by the backend into their form's (Win32, the browser): its place in its
// parent and its children, bottom first, the order the window composes them
// in (Composed.h) and the pointer's routing reads from the top down
// (PointerRouting.h). TPeer is the backend's peer, derived from this one;
// what a window of the system does stays the backend's.
#include <algorithm>
#include <vector>

#include "Backend.h"
#include "Types.h"

template <class TPeer>
class TStackedPeer : public TControlPeer {
public:
    void StackUnder(TControlPeer& Sibling) override
    {
        if (!FParent)
            return;
        auto& List = FParent->FChildren;
        auto* Other = static_cast<TPeer*>(&Sibling);
        if (std::find(List.begin(), List.end(), Other) == List.end())
            return;
        std::erase(List, Self());
        List.insert(std::find(List.begin(), List.end(), Other), Self());
        Update();
    }
    void SetEnabled(bool Enabled) override
    {
        FEnabled = Enabled;
        Update();
    }
    bool IsWindow() const override { return FParent == nullptr; }

    // What the pointer's routing reads (PointerRouting.h).
    const std::vector<TPeer*>& Children() const { return FChildren; }
    bool Shown() const { return FVisible; }
    bool Enabled() const { return FEnabled; }
    // In its parent's logical pixels.
    TRect Bounds() const { return Rect(FLeft, FTop, FLeft + FWidth, FTop + FHeight); }

protected:
    // The window this peer's control lies in: the one peer up its parents
    // that has none.
    TPeer* Top()
    {
        TPeer* P = Self();
        while (P->FParent)
            P = P->FParent;
        return P;
    }
    // Over every sibling; false for a window, which has none.
    bool RaiseAmongSiblings()
    {
        if (!FParent)
            return false;
        std::erase(FParent->FChildren, Self());
        FParent->FChildren.push_back(Self());
        Update();
        return true;
    }
    // Out of its parent's children, and Parent its parent now, still without
    // it among its children (JoinParent adds it).
    void LeaveParent(TControlPeer* Parent)
    {
        if (FParent)
            std::erase(FParent->FChildren, Self());
        FParent = static_cast<TPeer*>(Parent);
    }
    // Over its new parent's children, which shows it.
    void JoinParent()
    {
        FParent->FChildren.push_back(Self());
        FParent->Update();
    }
    // As the peer goes: no longer its parent's child, nor its children's parent.
    void Detach()
    {
        if (FParent)
            std::erase(FParent->FChildren, Self());
        for (TPeer* Child : FChildren)
            Child->FParent = nullptr;
    }

    TPeer* FParent = nullptr;
    std::vector<TPeer*> FChildren;  // bottom first
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    bool FVisible = false;
    bool FEnabled = true;

private:
    TPeer* Self() { return static_cast<TPeer*>(this); }
};
