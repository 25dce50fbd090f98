#include "Classes.h"

#include <algorithm>
#include <utility>

int TStringList::Add(const std::string& S)
{
    FItems.push_back(S);
    return Count() - 1;
}

const std::string& TStringList::Strings(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return FItems[static_cast<std::size_t>(Index)];
}

void TStringList::Assign(const TStringList& Source)
{
    if (&Source != this)
        FItems = Source.FItems;
}

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner)
{
    if (FOwner) {
        FOwner->FComponents.push_back(this);
        // What a designer creates on its form is in design mode from the
        // start, and what a form creates while reading its stored layout is
        // being read with it.
        FState |= FOwner->FState & (csDesigning | csLoading);
    }
}

TComponent::~TComponent()
{
    DestroyComponents();
    if (FOwner) {
        auto& List = FOwner->FComponents;
        List.erase(std::remove(List.begin(), List.end(), this), List.end());
    }
}

void TComponent::DestroyComponents()
{
    // Each destructor takes itself out of the list, so always delete the last.
    while (!FComponents.empty())
        delete FComponents.back();
}

void TComponent::BeginLoading()
{
    FState |= csLoading;
    for (TComponent* C : FComponents)
        C->BeginLoading();
}

void TComponent::EndLoading()
{
    for (TComponent* C : FComponents)
        C->EndLoading();
    if (IsLoading()) {
        FState &= ~static_cast<unsigned>(csLoading);
        Loaded();
    }
}

void TComponent::SetDesigning(bool Value)
{
    if (Value)
        FState |= csDesigning;
    else
        FState &= ~static_cast<unsigned>(csDesigning);
}

namespace {

std::function<void(const std::exception& E)>& EventErrorHandler()
{
    static std::function<void(const std::exception& E)> Handler;
    return Handler;
}

void Report(const std::exception& E)
{
    if (const auto& Handler = EventErrorHandler())
        Handler(E);
}

}  // namespace

void SetEventErrorHandler(std::function<void(const std::exception& E)> Handler)
{
    EventErrorHandler() = std::move(Handler);
}

void Dispatch(const std::function<void()>& Handler)
{
    try {
        Handler();
    } catch (const std::exception& E) {
        Report(E);
    } catch (...) {
        Report(Exception("Unknown error"));
    }
}
