#pragma once
// The main window: a frameless window cut to the shape of its decorated
// buttons and panels, with the well, the two preview boxes, the score labels
// and its own caption buttons. It turns the play button, the timer, the
// digit keys and the arrow keys into commands for the well, and scores what
// the well reports: points and lines per level and per game, levels that
// change the period of the timer and, from level 6, the piece set.
#include <cstdint>
#include <string>

#include "Drommel.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "GamePieces.h"
#include "HiperBoton.h"
#include "HiperPanel.h"

class TForm1 final : public TForm {
public:
    explicit TForm1(TComponent* AOwner);

    // The panel around the well, holding it, "Jugar" and the level and
    // per-level score labels; the well; the timer that lowers its piece.
    THiperPanel* HiperPanel1 = nullptr;
    TDrommel* Drommel1 = nullptr;
    TTimer* Timer1 = nullptr;
    // The boxes of the next piece and of the falling one, each with the
    // paint box that shows the piece.
    THiperPanel* HiperPanel2 = nullptr;
    TPaintBox* NextWin = nullptr;
    THiperPanel* HiperPanel3 = nullptr;
    TPaintBox* CurrWin = nullptr;
    // "Jugar", which starts a game.
    THiperBoton* HiperBoton3 = nullptr;
    // The strips heading the next-piece box ("Próxima pieza") and the
    // falling-piece box ("Pieza actual").
    THiperBoton* HiperBoton4 = nullptr;
    THiperBoton* HiperBoton5 = nullptr;
    // The level ("Nivel 1") in the well's panel.
    TLabel* Label1 = nullptr;
    // The game's score box and its strip ("Puntuación").
    THiperPanel* HiperPanel4 = nullptr;
    THiperBoton* HiperBoton6 = nullptr;
    // The game's lines and points, in the score box.
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    // The level's lines and points, above the well.
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    // The title strip, by which the window is dragged, and the strip beside
    // it that carries the caption buttons.
    THiperBoton* HiperBoton1 = nullptr;
    THiperBoton* HiperBoton2 = nullptr;
    // The caption buttons: "X" closes, "_" minimises, "?" shows the About window.
    THiperBoton* HiperBoton7 = nullptr;
    THiperBoton* HiperBoton8 = nullptr;
    THiperBoton* HiperBoton9 = nullptr;

    // Points and rows of the level being played.
    int LevelPoints = 0;
    int LevelLines = 0;

    void FormCreate(TObject* Sender);
    void FormKeyPress(TObject* Sender, char& Key);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void Timer1Timer(TObject* Sender);
    void HiperBoton3Click(TObject* Sender);
    void HiperBoton7Click(TObject* Sender);
    void HiperBoton8Click(TObject* Sender);
    void HiperBoton9Click(TObject* Sender);
    void Drommel1LineFull(TObject* Sender, int Lines);
    void Drommel1GameEnd(TObject* Sender);
    void Drommel1NewPiece(TObject* Sender, int Piece);

    // The title strip, less its outermost column and row, acts as the caption.
    int WMNCHitTest() override;

private:
    void CreateLayout();
    void ShowScore();
};

extern TForm1* Form1;
// The game as a whole; zero when the program starts.
extern int Level;
extern int GameLines;
extern int GamePoints;
extern int SpeedBase;
