#pragma once
// The About window: the key table and the credit line, shown modally from the
// main window's "?" button. No logic of its own.
#include "Forms.h"

class TForm2 final : public TForm {
public:
    explicit TForm2(TComponent* AOwner);

    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* Label7 = nullptr;
    TLabel* Label8 = nullptr;
    TLabel* Label9 = nullptr;
    TLabel* Label10 = nullptr;
};

extern TForm2* Form2;
