// The main window as stored: every control in its stored order with the
// property values the stored form writes, some of them the class's defaults.
// The stored form's inert properties (anchors, tab order, font charsets) are
// left out: the window never resizes, takes no focus by tab and draws Unicode.
#include "Unit1.h"

#include "Version.h"

namespace {

// Builds the main window in code: CreateLayout sets the form's own properties, then creates the
// controls one by one and keeps each in its field. The form owns them all, while the parent,
// either the form or a panel, decides where they sit, so a panel has to exist before anything is
// placed in it. The helpers hold the settings that similar controls share. Events reach the form's
// methods through lambdas that capture the form, which works because the controls belong to it.
void SetFont(TFont& Font, const char* Name, int Height, TColor Color)
{
    Font.SetName(Name);
    Font.SetHeight(Height);
    Font.SetBold(true);
    Font.SetColor(Color);
}

// The strips that head the side boxes, the title strip and its neighbour:
// decoration only, they neither light up nor press.
THiperBoton* Strip(TForm1& Form, int L, int T, int W, int H, TColor Desde, TColor Hasta, const std::string& Caption,
                   int Redondeo)
{
    auto* B = new THiperBoton(&Form);
    B->SetParent(&Form);
    B->SetBounds(L, T, W, H);
    // The cast does no range check, so the caller has to pass a value that fits TPorciento; the
    // strips use 25, 30 and 50.
    B->SetRedondeoWidth(static_cast<THiperBoton::TPorciento>(Redondeo));
    B->SetColorDesde(Desde);
    B->SetColorHasta(Hasta);
    B->SetCaption(Caption);
    B->SetAnchoBorde(0);
    B->SetCambioAlClickear(false);
    B->SetCambioAlPasar(false);
    return B;
}

// "X", "_" and "?": small buttons with lime captions on the strip beside the title.
THiperBoton* CaptionButton(TForm1& Form, int L, int W, TColor Desde, const char* Caption, TNotifyEvent OnClick)
{
    auto* B = new THiperBoton(&Form);
    B->SetParent(&Form);
    // The three buttons sit six pixels inside the strip at 288 to 392: they start at 294 and end
    // at 355 + 31 = 386. Neighbours share one pixel column, as 294 + 31 = 325 while the next
    // starts at 324.
    B->SetBounds(L, 6, W, 19);
    B->SetColorDesde(Desde);
    B->SetColorHasta(0x80FFFF);
    B->SetCaption(Caption);
    B->SetAnchoBorde(0);
    B->SetColorNotOver(clLime);
    B->SetCambioAlClickear(false);
    B->SetCambioAlPasar(false);
    SetFont(B->Font(), "Verdana", -13, clLime);
    B->OnClick = std::move(OnClick);
    return B;
}

// A side box shares its left edge with the strip above it and overlaps it by one pixel row: the
// first strip ends at 31 + 19 = 50 and its box starts at 49. Moving one means moving the other.
THiperPanel* Box(TForm1& Form, int T, int W, TColor Borde)
{
    auto* P = new THiperPanel(&Form);
    P->SetParent(&Form);
    P->SetBounds(288, T, W, 99);
    P->SetRedondeoWidth(10);
    P->SetRedondeoHeight(10);
    P->SetAnchoInteriorW(10);
    P->SetAnchoInteriorH(10);
    P->SetBorde(4);
    P->SetColorBorde(Borde);
    P->SetColorFondo(clBlack);
    P->SetColorLuz(0x80FFFF);
    return P;
}

// The position is relative to the panel and centres the paint box to within a pixel: in a box of
// 104 by 99 it leaves 23 and 24 pixels at the sides, 18 and 19 above and below.
TPaintBox* Preview(TForm1& Form, THiperPanel& Parent)
{
    auto* B = new TPaintBox(&Form);
    B->SetParent(&Parent);
    B->SetBounds(23, 18, 57, 62);
    return B;
}

TLabel* Label(TForm1& Form, TWinControl& Parent, int L, int T, const char* Caption, const char* Face, TColor Color)
{
    auto* Lb = new TLabel(&Form);
    Lb->SetParent(&Parent);
    // Only the position is chosen here; the label's current width and height are handed back as
    // they are.
    Lb->SetBounds(L, T, Lb->Width(), Lb->Height());
    Lb->SetCaption(Caption);
    SetFont(Lb->Font(), Face, -13, Color);
    // With the parent's font in force the label would lose the face and colour just set.
    Lb->SetParentFont(false);
    Lb->SetTransparent(true);
    return Lb;
}

// The title strip spells the version out with a blank between its
// characters, as the stored form writes it.
std::string Spaced(const std::string& Text)
{
    std::string Result;
    for (const char Ch : Text) {
        // The test keeps a blank from leading the result, so "1.2" becomes "1 . 2" and an empty
        // text stays empty. It works byte by byte, so the text has to be plain ASCII.
        if (!Result.empty())
            Result += ' ';
        Result += Ch;
    }
    return Result;
}

}  // namespace

void TForm1::CreateLayout()
{
    SetName("Form1");
    SetBorderStyle(TFormBorderStyle::bsNone);
    // The literals are joined at compile time, so GALDRIX_VERSION has to be a macro that expands
    // to a string literal.
    SetCaption("Galdrix " GALDRIX_VERSION);
    SetClientWidth(434);
    SetClientHeight(408);
    SetPosition(TPosition::poScreenCenter);
    SetColor(clBtnFace);
    SetFont(Font(), "System", -11, clWindowText);
    // The form sees keys before the focused control does, so the game keys still reach it when a
    // button has the focus.
    SetKeyPreview(true);
    OnCreate = [this](TObject* S) { FormCreate(S); };
    OnKeyPress = [this](TObject* S, char& Key) { FormKeyPress(S, Key); };
    OnKeyDown = [this](TObject* S, Word& Key, TShiftState Shift) { FormKeyDown(S, Key, Shift); };

    HiperBoton4 = Strip(*this, 288, 31, 104, 19, clNavy, 0x80FFFF, "Próxima pieza", 30);
    HiperBoton5 = Strip(*this, 288, 147, 104, 19, 0x004000, 0x80FFFF, "Pieza actual", 30);
    HiperBoton6 = Strip(*this, 288, 281, 145, 26, 0x000040, 0x80FFFF, "Puntuación", 30);
    SetFont(HiperBoton6->Font(), "System", -13, clWindowText);
    HiperBoton1 = Strip(*this, 0, 0, 288, 31, 0x400040, clAqua, "Galdrix " + Spaced(GALDRIX_VERSION), 25);
    SetFont(HiperBoton1->Font(), "System", -13, clWindowText);
    HiperBoton2 = Strip(*this, 288, 0, 104, 31, 0x400040, clAqua, "", 50);
    HiperBoton7 = CaptionButton(*this, 355, 31, 0x400080, "X", [this](TObject* S) { HiperBoton7Click(S); });
    HiperBoton8 = CaptionButton(*this, 324, 32, 0x404000, "_", [this](TObject* S) { HiperBoton8Click(S); });
    HiperBoton9 = CaptionButton(*this, 294, 31, 0x400040, "?", [this](TObject* S) { HiperBoton9Click(S); });

    HiperPanel1 = new THiperPanel(this);
    HiperPanel1->SetParent(this);
    HiperPanel1->SetBounds(0, 31, 288, 374);
    HiperPanel1->SetRedondeoWidth(10);
    HiperPanel1->SetRedondeoHeight(10);
    HiperPanel1->SetAnchoInteriorW(30);
    HiperPanel1->SetAnchoInteriorH(40);
    HiperPanel1->SetBorde(4);
    HiperPanel1->SetColorBorde(0x400040);
    HiperPanel1->SetColorFondo(clBlack);
    HiperPanel1->SetColorLuz(clAqua);

    Drommel1 = new TDrommel(this);
    Drommel1->SetParent(HiperPanel1);
    // The size follows from the grid set below: 16 columns of 16 pixels plus one make 257, and 19
    // rows of 16 plus one make 305. A change to the block size, rows or columns needs new bounds.
    Drommel1->SetBounds(30, 43, 257, 305);
    Drommel1->SetColor(clBlack);
    Drommel1->SetGridColor(clWhite);
    Drommel1->SetBlockSize(16);
    Drommel1->SetRows(19);
    Drommel1->SetColumns(16);
    Drommel1->SetDrawGrid(false);
    TStringList Base;
    for (const char* Line : BasePieces)
        Base.Add(Line);
    Drommel1->SetPieces(Base);
    Drommel1->SetUseDefaultPieces(false);
    // The handlers are attached after the well is set up, so no property set above can call them
    // while the score labels and preview boxes are still null.
    Drommel1->OnLineFull = [this](TObject* S, int Lines) { Drommel1LineFull(S, Lines); };
    Drommel1->OnGameEnd = [this](TObject* S) { Drommel1GameEnd(S); };
    Drommel1->OnNewPiece = [this](TObject* S, int Piece) { Drommel1NewPiece(S, Piece); };

    HiperBoton3 = new THiperBoton(this);
    HiperBoton3->SetParent(HiperPanel1);
    HiperBoton3->SetBounds(190, 343, 49, 24);
    HiperBoton3->SetColorDesde(0x004000);
    HiperBoton3->SetColorHasta(0x80FFFF);
    HiperBoton3->SetColorMouseEncima(0x004000);
    HiperBoton3->SetCaption("Jugar");
    HiperBoton3->SetCambioAlClickear(false);
    HiperBoton3->OnClick = [this](TObject* S) { HiperBoton3Click(S); };

    Label1 = Label(*this, *HiperPanel1, 31, 349, "Nivel 1", "Verdana", clYellow);
    Label4 = Label(*this, *HiperPanel1, 31, 12, "Líneas : 0", "Verdana", clYellow);
    Label5 = Label(*this, *HiperPanel1, 153, 12, "Puntos : 0", "Verdana", clYellow);

    HiperPanel2 = Box(*this, 49, 104, clNavy);
    NextWin = Preview(*this, *HiperPanel2);
    HiperPanel3 = Box(*this, 165, 104, 0x004000);
    CurrWin = Preview(*this, *HiperPanel3);
    HiperPanel4 = Box(*this, 306, 145, 0x000040);
    Label2 = Label(*this, *HiperPanel4, 18, 24, "Líneas : 0", "System", clLime);
    Label3 = Label(*this, *HiperPanel4, 18, 55, "Puntos : 0", "System", clLime);

    Timer1 = new TTimer(this);
    // A TTimer starts out enabled; switching it off keeps ticks away until other code turns it on.
    Timer1->SetEnabled(false);
    Timer1->OnTimer = [this](TObject* S) { Timer1Timer(S); };
}
