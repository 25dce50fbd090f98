#pragma once
// The stacking of a window's controls where they are no windows of the
// system but composed by the backend (Win32, the browser): each peer keeps
// its children bottom first, the order the window composes them in and the
// pointer's routing reads from the top down (PointerRouting.h).
#include <algorithm>
#include <vector>

namespace Stacking {

// Child, one of Children, over all its siblings.
template <class TPeer>
void Raise(std::vector<TPeer*>& Children, TPeer* Child)
{
    std::erase(Children, Child);
    Children.push_back(Child);
}

// Child just under Sibling; false, with nothing moved, when Sibling is not
// one of Children.
template <class TPeer>
bool StackUnder(std::vector<TPeer*>& Children, TPeer* Child, TPeer* Sibling)
{
    if (std::find(Children.begin(), Children.end(), Sibling) == Children.end())
        return false;
    std::erase(Children, Child);
    Children.insert(std::find(Children.begin(), Children.end(), Sibling), Child);
    return true;
}

}  // namespace Stacking
