#pragma once
// The string list and the component base with owner-managed lifetime: an owner
// destroys the components it owns, the last one first.
#include <functional>
#include <string>
#include <vector>

#include "Types.h"

class TStringList : public TObject {
public:
    void Clear() { FItems.clear(); }
    int Add(const std::string& S);
    int Count() const { return static_cast<int>(FItems.size()); }
    // Throws EListError for an index outside 0 .. Count - 1.
    const std::string& Strings(int Index) const;
    const std::string& operator[](int Index) const { return Strings(Index); }
    // Replaces the content with a copy of Source's lines.
    void Assign(const TStringList& Source);
    const std::vector<std::string>& Items() const { return FItems; }

private:
    std::vector<std::string> FItems;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Runs a handler the platform calls for an event (a timer tick, a key, a
// click): an exception that escapes it goes to the error handler and never
// crosses into the toolkit. The application installs the handler that shows
// the error in a box; without one the error is dropped.
void Dispatch(const std::function<void()>& Handler);
void SetEventErrorHandler(std::function<void(const std::exception& E)> Handler);

enum TComponentStateFlag : unsigned { csLoading = 1u, csDesigning = 2u };

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value) { FName = Value; }

    unsigned ComponentState() const { return FState; }
    bool IsLoading() const { return (FState & csLoading) != 0; }
    // Marks this component and everything it owns as being read from a stored
    // layout (nothing paints), or ends that and lets each one react in Loaded.
    void BeginLoading();
    void EndLoading();
    void SetDesigning(bool Value);

    const std::vector<TComponent*>& Components() const { return FComponents; }

protected:
    virtual void Loaded() {}
    // Destroys the owned components, last first; safe to call more than once.
    void DestroyComponents();
    // Forgets the owned components without destroying them.
    void AbandonComponents() { FComponents.clear(); }

private:
    TComponent* FOwner = nullptr;
    std::string FName;
    unsigned FState = 0;
    std::vector<TComponent*> FComponents;
};
