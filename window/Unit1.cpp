#include "Unit1.h"

#include "SysUtils.h"
#include "Unit2.h"

TForm1* Form1 = nullptr;
int Level = 0;
int GameLines = 0;
int GamePoints = 0;
int SpeedBase = 0;

namespace {

const std::string LinesText = "Líneas : ";
const std::string PointsText = "Puntos : ";

// The shape a control gives the window: its bounds, rounded by the ellipse it
// paints its outermost figure with.
template <class TRounded>
HRGN RoundedRegion(const TRounded& C)
{
    return CreateRoundRectRgn(C.Left(), C.Top(), C.Left() + C.Width(), C.Top() + C.Height(),
                              Trunc(C.RedondeoWidth() * C.Width() / 100.0),
                              Trunc(C.RedondeoHeight() * C.Height() / 100.0));
}

}  // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner)
{
    BeginLoading();
    CreateLayout();
    EndLoading();
    DoCreate();
}

void TForm1::FormCreate(TObject* Sender)
{
    (void)Sender;
    // Fit the well into the panel's inner window with a 5-pixel margin, then
    // shrink it to whole cells.
    TDrommel& D = *Drommel1;
    const THiperPanel& P = *HiperPanel1;
    D.SetWidth(P.Width() - 4 * P.Borde() - 2 * P.AnchoInteriorW() - 10);
    D.SetHeight(P.Height() - 4 * P.Borde() - 2 * P.AnchoInteriorH() - 10);
    D.SetColumns(static_cast<std::uint8_t>(Trunc(static_cast<double>(D.Width()) / D.BlockSize())));
    D.SetRows(static_cast<std::uint8_t>(Trunc(static_cast<double>(D.Height()) / D.BlockSize())));
    D.SetLeft(2 * P.Borde() + P.AnchoInteriorW() + 5);
    D.SetTop(2 * P.Borde() + P.AnchoInteriorH() + 5);

    // Exclusive-or, not union: where a heading meets a panel the window has a
    // one-pixel see-through seam.
    const HRGN Shape = RoundedRegion(*HiperPanel1);
    for (const HRGN& Part : {RoundedRegion(*HiperBoton1), RoundedRegion(*HiperBoton4), RoundedRegion(*HiperBoton5),
                             RoundedRegion(*HiperBoton2), RoundedRegion(*HiperBoton6), RoundedRegion(*HiperPanel2),
                             RoundedRegion(*HiperPanel3), RoundedRegion(*HiperPanel4)})
        CombineRgn(Shape, Shape, Part, RGN_XOR);
    SetWindowRgn(Handle(), Shape, true);
}

int TForm1::WMNCHitTest()
{
    int Result = TForm::WMNCHitTest();
    TPoint P;
    GetCursorPos(P);
    // From the client area, not the frame: a window manager may frame the
    // window all the same, and its title bar would push the strip down.
    const TPoint Origin = ClientOrigin();
    const int X = P.X - Origin.X;
    const int Y = P.Y - Origin.Y;
    const THiperBoton& T = *HiperBoton1;
    if (T.Left() < X && X < T.Left() + T.Width() && T.Top() < Y && Y < T.Top() + T.Height())
        Result = HTCAPTION;
    return Result;
}

void TForm1::ShowScore()
{
    Label4->SetCaption(LinesText + IntToStr(LevelLines));
    Label5->SetCaption(PointsText + IntToStr(LevelPoints));
    Label2->SetCaption(LinesText + IntToStr(GameLines));
    Label3->SetCaption(PointsText + IntToStr(GamePoints));
}

void TForm1::HiperBoton3Click(TObject* Sender)
{
    (void)Sender;
    TStringList& Pieces = Drommel1->Pieces();
    Pieces.Clear();
    for (const char* Line : BasePieces)
        Pieces.Add(Line);
    SpeedBase = 0;
    LevelLines = 0;
    LevelPoints = 0;
    GameLines = 0;
    GamePoints = 0;
    Level = 1;
    Timer1->SetEnabled(false);
    Timer1->SetInterval(1000);
    Label1->SetCaption("Nivel" + IntToStr(Level));
    ShowScore();
    Drommel1->NewGame();
    Timer1->SetEnabled(true);
}

void TForm1::Timer1Timer(TObject* Sender)
{
    (void)Sender;
    Drommel1->MoveDown();
}

void TForm1::FormKeyPress(TObject* Sender, char& Key)
{
    (void)Sender;
    switch (Key) {
    case '4': Drommel1->MoveLeft(); break;
    case '6': Drommel1->MoveRight(); break;
    case '2': Drommel1->MoveDown(); break;
    case '5': Drommel1->Drop(); break;
    case '8': Drommel1->Rotate(0); break;
    default: break;
    }
}

void TForm1::FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift)
{
    // Keys that type no character: the cursor keys, and the keypad's own with
    // Num Lock off (Debian desktops start that way), whose middle key is
    // VK_CLEAR. Each does what the digit it stands for does, through the one
    // table of FormKeyPress. The digits themselves come through FormKeyPress,
    // so with Num Lock on the keypad acts once, not twice. Combinations with
    // Ctrl or Alt belong to the desktop.
    if (Shift & (ssCtrl | ssAlt))
        return;
    char Digit = 0;
    switch (Key) {
    case VK_LEFT: Digit = '4'; break;
    case VK_RIGHT: Digit = '6'; break;
    case VK_DOWN: Digit = '2'; break;
    case VK_CLEAR: Digit = '5'; break;
    case VK_UP: Digit = '8'; break;
    default: return;
    }
    FormKeyPress(Sender, Digit);
}

void TForm1::Drommel1LineFull(TObject* Sender, int Lines)
{
    (void)Sender;
    LevelLines += Lines;
    GameLines += Lines;
    const int Award = Drommel1->EmptyTopRows() + 5 * Lines - 1;
    LevelPoints += Award;
    GamePoints += Award;
    ShowScore();
    if (LevelPoints <= 299)
        return;

    Timer1->SetEnabled(false);
    ++Level;
    Label1->SetCaption("Nivel " + IntToStr(Level));
    if (Level == 6) {
        SpeedBase = 1200;
        for (const char* Line : ExtraPieces)
            Drommel1->Pieces().Add(Line);
    }
    // Compared as a signed number: from level 12 on the period is 0 or
    // negative, and read unsigned it would start a level that never ticks.
    const int Period = 1200 - 200 * Level + SpeedBase;
    Timer1->SetInterval(static_cast<std::uint32_t>(Period));
    LevelLines = 0;
    LevelPoints = 0;
    ShowScore();
    if (Period < 200) {
        ShowMessage("Enhorabuena, eres el mejor");
        return;
    }
    Drommel1->NewGame();
    Timer1->SetEnabled(true);
}

void TForm1::Drommel1GameEnd(TObject* Sender)
{
    (void)Sender;
    Timer1->SetEnabled(false);
    // The well still counts as playing until this returns: a key that
    // reached the game while its end is shown would end it again, inside the
    // last, one box deeper each time, until the stack ran out. One end, one
    // box.
    static bool Ending = false;
    if (Ending)
        return;
    Ending = true;
    ShowMessage("El juego ha terminado");
    Ending = false;
}

void TForm1::Drommel1NewPiece(TObject* Sender, int Piece)
{
    (void)Sender;
    (void)Piece;
    const TRect R = Rect(0, 0, NextWin->Width(), NextWin->Height());
    TCanvas& Next = *NextWin->Canvas();
    Next.Brush().Color = Drommel1->Color();
    Next.FillRect(R);
    Drommel1->PaintPieceOn(Next, 1, 1, Drommel1->NextIndex);
    TCanvas& Curr = *CurrWin->Canvas();
    Curr.Brush().Color = Drommel1->Color();
    Curr.FillRect(R);
    Drommel1->PaintPieceOn(Curr, 1, 1, Drommel1->CurrentIndex);
}

void TForm1::HiperBoton7Click(TObject* Sender)
{
    (void)Sender;
    Close();
}

void TForm1::HiperBoton8Click(TObject* Sender)
{
    (void)Sender;
    SetWindowState(TWindowState::wsMinimized);
}

void TForm1::HiperBoton9Click(TObject* Sender)
{
    (void)Sender;
    Form2->ShowModal();
}
