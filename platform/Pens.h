#pragma once
// What a canvas draws with: brush, pen and font.
#include <functional>
#include <string>

#include "Colors.h"

enum class TBrushStyle { bsSolid, bsClear };
enum class TPenStyle { psSolid, psClear };

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
    bool operator==(const TBrush&) const = default;
};

struct TPen {
    TColor Color = clBlack;
    TPenStyle Style = TPenStyle::psSolid;
    bool operator==(const TPen&) const = default;
};

// A negative Height is the character height in pixels. Face names of the
// stored layouts are of a kind each, in one table of the core (StoredFaces.h),
// which each backend maps to its own stand-ins.
class TFont {
public:
    const std::string& Name() const { return FName; }
    int Height() const { return FHeight; }
    bool Bold() const { return FBold; }
    TColor Color() const { return FColor; }
    void SetName(const std::string& Value)
    {
        FName = Value;
        Changed();
    }
    void SetHeight(int Value)
    {
        FHeight = Value;
        Changed();
    }
    void SetBold(bool Value)
    {
        FBold = Value;
        Changed();
    }
    void SetColor(TColor Value)
    {
        FColor = Value;
        Changed();
    }
    // Copies every attribute without raising OnChange.
    void Assign(const TFont& Source);
    bool operator==(const TFont& Other) const;

    std::function<void()> OnChange;

private:
    void Changed()
    {
        if (OnChange)
            OnChange();
    }
    std::string FName = "MS Sans Serif";
    int FHeight = -11;
    bool FBold = false;
    TColor FColor = clWindowText;
};
