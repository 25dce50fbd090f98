/*
 * Builds the About window entirely in its constructor: form properties first, then ten labels made
 * by one helper, which differ only in place, height, colour and text. The form owns the labels,
 * and nothing here reacts to input. Form2 starts as null and the constructor does not set it.
 */
#include "Unit2.h"

TForm2* Form2 = nullptr;

namespace {

TLabel* Line(TForm2& Form, int L, int T, int Height, TColor Color, const char* Caption)
{
    auto* Lb = new TLabel(&Form);
    Lb->SetParent(&Form);
    Lb->SetLeft(L);
    Lb->SetTop(T);
    Lb->SetTransparent(true);
    Lb->Font().SetName("MS Sans Serif");
    Lb->Font().SetHeight(Height);
    Lb->Font().SetBold(true);
    Lb->Font().SetColor(Color);
    Lb->SetParentFont(false);
    Lb->SetCaption(Caption);
    return Lb;
}

}  // namespace

// The About window as stored. Its inert properties (font charsets) are left
// out: the window draws Unicode whatever the charset.
TForm2::TForm2(TComponent* AOwner) : TForm(AOwner)
{
    BeginLoading();
    SetName("Form2");
    SetBorderStyle(TFormBorderStyle::bsSingle);
    // With the system menu as the only icon, the window can be closed but offers no minimise or
    // maximise button.
    SetBorderIcons(biSystemMenu);
    SetCaption("Acerca de ...");
    SetClientWidth(427);
    SetClientHeight(259);
    SetColor(0xE2FEE7);
    Font().SetName("MS Sans Serif");
    Font().SetHeight(-11);
    Font().SetColor(clWindowText);
    SetPosition(TPosition::poScreenCenter);

    Label1 = Line(*this, 8, 16, -19, clMaroon, "Controles (Teclado numérico):");
    // The key names are plain text in rows 24 pixels apart; a change to the keys the main window
    // handles has to be repeated here.
    Label2 = Line(*this, 304, 16, -19, clNavy, "4 Izquierda");
    Label3 = Line(*this, 304, 40, -19, clNavy, "6 Derecha");
    Label4 = Line(*this, 304, 64, -19, clNavy, "2 Abajo");
    Label5 = Line(*this, 304, 88, -19, clNavy, "5 Caer");
    Label6 = Line(*this, 304, 112, -19, clNavy, "8 Rotar");
    Label7 = Line(*this, 16, 152, -19, clPurple, "Programado por ");
    // The credit goes to the project itself, not to a person.
    Label8 = Line(*this, 192, 152, -19, clTeal, "el equipo Galdrix");
    Label9 = Line(*this, 80, 192, -16, clFuchsia, "Web: la página del proyecto");
    Label10 = Line(*this, 120, 224, -16, clFuchsia, "Correo: ver el README");
    // Closes the BeginLoading above, and DoCreate follows only once all labels exist.
    EndLoading();
    DoCreate();
}
