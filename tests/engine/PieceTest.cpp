// Piece definitions: fields, bits, turns, and reading whole definition lists
// with every default and error.
#include <gtest/gtest.h>

#include "Piece.h"
#include "WellFixture.h"

namespace {

// Follows a piece definition from text to a playable piece, first through the plain functions and
// then through the well. GetField cuts a line at its separators, BitsToMatrix lays the bit field
// out in a 5 x 5 matrix and RotateMatrix turns the used square inside it. The ParseTest cases
// install lines with UseDefinitions and then call ParsePieces, or NewGame, which parses too.
// Installing lines alone leaves the parsed list as it was, so a test has to parse before it reads
// PieceCount or PieceList.
TEST(GetFieldTest, CutsAtEverySeparatorAndGivesEmptyBeyondTheLast)
{
    struct Case {
        const char* Text;
        const char* Separator;
        std::uint16_t N;
        const char* Field;
    };
    // Fields count from 1, and field 0 is empty. Neighbouring separators are not merged: in "a;;b"
    // field 2 is empty and "b" is field 3. A separator of several characters is matched as a
    // whole.
    const Case Cases[] = {
        {"a;;b", ";", 1, "a"},
        {"a;;b", ";", 2, ""},
        {"a;;b", ";", 3, "b"},
        {"a;;b", ";", 4, ""},
        {"a;;b", ";", 0, ""},
        {"Inverse L;clYellow", ";", 1, "Inverse L"},
        {"no separator", ";", 1, "no separator"},
        {"no separator", ";", 2, ""},
        {"3,4", ",", 2, "4"},
        {"a;b;", ";", 3, ""},
        {"a::b::c", "::", 3, "c"},
        {"", ";", 1, ""},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(GetField(C.Text, C.Separator, C.N), C.Field) << C.Text << " field " << C.N;
}

TEST(BitsToMatrixTest, ReadsRowByRowPadsAndIgnoresTheRest)
{
    struct Case {
        const char* Bits;
        int Size;
        const char* Rows;  // as MatrixText writes the 5 x 5 matrix
    };
    // Counting from 0, bit K goes to column K % Size + 1 and row K / Size + 1. For "010010011"
    // with size 3, bits 1, 4, 7 and 8 fill (2, 1), (2, 2), (2, 3) and (3, 3). Smaller squares sit
    // in the top left corner and the rest of the matrix stays empty.
    const Case Cases[] = {
        {"1111", 2, "11000/11000/00000/00000/00000"},
        {"0100010001000100", 4, "01000/01000/01000/01000/00000"},
        {"010010011", 3, "01000/01000/01100/00000/00000"},
        {"011", 3, "01100/00000/00000/00000/00000"},  // padded with "0"
        {"1x1y", 2, "10000/10000/00000/00000/00000"},  // only "1" fills
        {"11111", 2, "11000/11000/00000/00000/00000"},  // the fifth is ignored
        {"0000000000000000000000001", 5, "00000/00000/00000/00000/00001"},
        {"", 3, "00000/00000/00000/00000/00000"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(MatrixText(BitsToMatrix(C.Bits, C.Size), 5), C.Rows) << C.Bits << " size " << C.Size;
}

TEST(RotateMatrixTest, TurnsTheSquareAboutItsCentre)
{
    // Direction 0 turns anticlockwise and direction 1 clockwise. In a square of even size the
    // centre lies between cells, so the Stick's column 2 becomes row 4 + 1 - 2 = 3 one way and row
    // 2 the other.
    const TPieceMatrix Stick = BitsToMatrix("0100010001000100", 4);
    EXPECT_EQ(MatrixText(RotateMatrix(Stick, 4, 0), 4), "0000/0000/1111/0000");
    EXPECT_EQ(MatrixText(RotateMatrix(Stick, 4, 1), 4), "0000/1111/0000/0000");

    const TPieceMatrix Tee = BitsToMatrix("010111000", 3);
    EXPECT_EQ(MatrixText(RotateMatrix(Tee, 3, 0), 3), "010/110/010");
    EXPECT_EQ(MatrixText(RotateMatrix(Tee, 3, 1), 3), "010/011/010");

    const TPieceMatrix Square = BitsToMatrix("1111", 2);
    // Whole matrices are compared, so the cells outside the 2 x 2 square must stay empty as well.
    EXPECT_EQ(RotateMatrix(Square, 2, 0), Square);
    EXPECT_EQ(RotateMatrix(Square, 2, 1), Square);

    // An undefined direction must not lose the blocks.
    EXPECT_EQ(RotateMatrix(Tee, 3, 2), Tee);
}

TEST(RotateMatrixTest, FourTurnsEitherWayGiveTheShapeBackAndOppositeTurnsCancel)
{
    for (const std::string& Line : GameDefinitions) {
        // Field 3 of a definition is the size and field 4 the bits. The size is also what the turn
        // needs to find its centre.
        const int Size = std::stoi(GetField(Line, ";", 3));
        const TPieceMatrix Start = BitsToMatrix(GetField(Line, ";", 4), Size);
        for (std::uint8_t Direction : {std::uint8_t{0}, std::uint8_t{1}}) {
            TPieceMatrix M = Start;
            for (int Turn = 1; Turn <= 4; ++Turn) {
                // Each turn works on the result of the one before, so a single misplaced cell
                // would still show after the fourth.
                M = RotateMatrix(M, Size, Direction);
                // A quarter turn changes every shape but the square one.
                if (Turn == 1 && Line.rfind("Block", 0) != 0) {
                    EXPECT_NE(M, Start) << Line << " turn " << Turn;
                }
            }
            EXPECT_EQ(M, Start) << Line << " direction " << int(Direction);
        }
        EXPECT_EQ(RotateMatrix(RotateMatrix(Start, Size, 0), Size, 1), Start) << Line;
    }
}

TEST(CopyPieceTest, CopiesEveryField)
{
    TPiece Source;
    Source.Name = "Q";
    Source.Color = clTeal;
    Source.Size = 3;
    Source.Matrix = BitsToMatrix("001111100", 3);
    Source.X = 2;
    Source.Y = 5;
    TPiece Destination;
    // The target starts with all 25 cells filled, so a copy that only added the five source blocks
    // would leave the others behind and be noticed.
    Destination.Matrix = BitsToMatrix("1111111111111111111111111", 5);
    CopyPiece(Destination, Source);
    EXPECT_EQ(Destination.Name, "Q");
    EXPECT_EQ(Destination.Color, clTeal);
    EXPECT_EQ(Destination.Size, 3);
    EXPECT_EQ(Destination.Matrix, Source.Matrix);
    EXPECT_EQ(Destination.X, 2);
    EXPECT_EQ(Destination.Y, 5);
}

// Reading definition lists through the well.
class ParseTest : public WellTest {
protected:
    // Replaces the whole definition list with one line and parses it. EXPECT is used because
    // GoogleTest's ASSERT macros only work in functions returning void. If no piece was parsed,
    // PieceList(0) throws EListError. Use the result before the next call, which builds the list
    // anew.
    const TPiece& ParseOne(const std::string& Line)
    {
        UseDefinitions({Line});
        EXPECT_TRUE(D.ParsePieces());
        EXPECT_EQ(D.PieceCount(), 1);
        return D.PieceList(0);
    }
};

TEST_F(ParseTest, FieldsAndTheirDefaults)
{
    struct Case {
        const char* Line;
        const char* Name;
        TColor Color;
        int Size;
        int X;
        int Y;
    };
    // A size is clamped to 1..5, and one that cannot be read becomes 4. An unknown colour becomes
    // clWhite, while names keep their spaces. The last pair counts only if both numbers are there
    // and within 0..5; otherwise both become 0, so "6,1" gives 0, 0 and not 0, 1. Further fields
    // are ignored.
    const Case Cases[] = {
        {"Block;clRed;2;1111", "Block", clRed, 2, 0, 0},
        {" two words ;clred;1;1", " two words ", clRed, 1, 0, 0},
        {";$00FF8000;1;1", "", 0x00FF8000, 1, 0, 0},
        {"Q;no colour;1;1", "Q", clWhite, 1, 0, 0},
        {"Q;clBtnFace;1;1", "Q", clBtnFace, 1, 0, 0},
        {"Q;clRed;0;1", "Q", clRed, 1, 0, 0},
        {"Q;clRed;-2;1", "Q", clRed, 1, 0, 0},
        {"Q;clRed;9;1", "Q", clRed, 5, 0, 0},
        {"Q;clRed;;1", "Q", clRed, 4, 0, 0},
        {"Q;clRed;four;1", "Q", clRed, 4, 0, 0},
        {"Q;clRed;1;1;3,4", "Q", clRed, 1, 3, 4},
        {"Q;clRed;1;1;0,5", "Q", clRed, 1, 0, 5},
        {"Q;clRed;1;1;5,0;more;fields", "Q", clRed, 1, 5, 0},
        {"Q;clRed;1;1;3", "Q", clRed, 1, 0, 0},
        {"Q;clRed;1;1;6,1", "Q", clRed, 1, 0, 0},
        {"Q;clRed;1;1;1,6", "Q", clRed, 1, 0, 0},
        {"Q;clRed;1;1;a,1", "Q", clRed, 1, 0, 0},
        {"Q;clRed;1;1;1,a", "Q", clRed, 1, 0, 0},
        {"Q;clRed;1;1;-1,2", "Q", clRed, 1, 0, 0},
        {"Q;clRed;1;1;", "Q", clRed, 1, 0, 0},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Line);
        const TPiece& P = ParseOne(C.Line);
        EXPECT_EQ(P.Name, C.Name);
        EXPECT_EQ(P.Color, C.Color);
        EXPECT_EQ(P.Size, C.Size);
        EXPECT_EQ(P.X, C.X);
        EXPECT_EQ(P.Y, C.Y);
    }
}

TEST_F(ParseTest, MatrixFollowsTheClampedSize)
{
    // A size that cannot be read counts as 4, so 16 bits are read.
    EXPECT_EQ(MatrixText(ParseOne("Q;clRed;x;0000000000000001").Matrix, 5), "00000/00000/00000/00010/00000");
    // A size of 9 reads 25 bits.
    EXPECT_EQ(MatrixText(ParseOne("Q;clRed;9;0000000000000000000000001").Matrix, 5), "00000/00000/00000/00000/00001");
    // Short bit strings are padded and characters other than "1" stay empty here too, just as when
    // BitsToMatrix is called directly.
    EXPECT_EQ(MatrixText(ParseOne("Q;clRed;3;011").Matrix, 3), "011/000/000");
    EXPECT_EQ(MatrixText(ParseOne("Q;clRed;2;1x1y").Matrix, 2), "10/10");
}

TEST_F(ParseTest, APieceNeverTakesTheWellsColourAtParseTime)
{
    struct Case {
        TColor Background;
        const char* Line;
    };
    // The clash is judged by the colour's value, not its spelling: "0" is clBlack and "$FF" is
    // clRed. Unreadable text first becomes clWhite and then clashes with a white well.
    const Case Cases[] = {
        {clBlack, "Q;clBlack;1;1"}, {clBlack, "Q;0;1;1"},           {clWhite, "Q;not a colour;1;1"},
        {clRed, "Q;$FF;1;1"},       {clBtnFace, "Q;clBtnFace;1;1"},
    };
    // The replacement colour is drawn at random, so several seeds are tried.
    for (std::uint32_t Seed = 1; Seed <= 20; ++Seed) {
        for (const Case& C : Cases) {
            SCOPED_TRACE(std::string(C.Line) + " seed " + std::to_string(Seed));
            SetRandSeed(Seed);
            // The background has to be set before parsing, since that is when the colours are
            // compared.
            D.SetColor(C.Background);
            const TColor Color = ParseOne(C.Line).Color;
            EXPECT_NE(Color, C.Background);
            // The replacement is a plain colour from 0 to 0xFFFFFE, even where a system colour
            // such as clBtnFace was written.
            EXPECT_GE(Color, 0);
            EXPECT_LT(Color, 0xFFFFFF);
        }
    }
    // The same colour against another background is kept as written.
    D.SetColor(clNavy);
    EXPECT_EQ(ParseOne("Q;clBlack;1;1").Color, clBlack);
}

TEST_F(ParseTest, AGameIsReproducibleUnderAFixedSeed)
{
    UseDefinitions({"Black;clBlack;1;1", "Block;clRed;2;1111", "T;clPurple;3;010111000"});
    // Plays six landings and notes each current and announced piece. The colour of piece 0 comes
    // first because it is random as well: clBlack clashes with the well's own colour and is
    // replaced.
    const auto Play = [this] {
        std::vector<int> Seen;
        D.NewGame();
        Seen.push_back(D.PieceList(0).Color);
        for (int Landing = 0; Landing < 6; ++Landing) {
            Seen.push_back(D.CurrentIndex);
            Seen.push_back(D.NextIndex);
            // Drop only brings the piece to rest; the following MoveDown lands it and moves on to
            // the next.
            D.Drop();
            D.MoveDown();
        }
        return Seen;
    };
    // Without this the piece announced at the end of one run would open the next. The seed is not
    // reset between the runs, so equal results depend on NewGame restarting the random sequence.
    D.NextIndex = -1;
    const std::vector<int> First = Play();
    D.NextIndex = -1;
    EXPECT_EQ(Play(), First);
    EXPECT_NE(First[0], clBlack);
}

TEST_F(ParseTest, EmptyMatrixStopsParsingAndKeepsTheEarlierPieces)
{
    // Empty lines are skipped but still counted: the message names piece 2, the line's position
    // from 0, although only one piece was read before it. Parsing stops there, so the valid "S"
    // line is never reached.
    UseDefinitions({"", "Block;clRed;2;1111", "Z;clLime;2;0000", "S;clAqua;3;011110000"});
    try {
        D.ParsePieces();
        FAIL() << "no exception";
    } catch (const Exception& E) {
        EXPECT_STREQ(E.what(), "Piece 2 defines an empty matrix: \"0000\".");
    }
    ASSERT_EQ(D.PieceCount(), 1);
    EXPECT_EQ(D.PieceList(0).Name, "Block");

    struct Case {
        const char* Line;
        const char* Message;
    };
    const Case Cases[] = {
        {"Only a name", "Piece 0 defines an empty matrix: \"\"."},
        {"Q;clRed;3;00", "Piece 0 defines an empty matrix: \"00\"."},  // as written, not padded
        {"Q;clRed;2;00001", "Piece 0 defines an empty matrix: \"00001\"."},  // the 1 lies past 2 x 2
        {"Q;clRed;2;xyzw", "Piece 0 defines an empty matrix: \"xyzw\"."},
    };
    for (const Case& C : Cases) {
        UseDefinitions({C.Line});
        try {
            D.ParsePieces();
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << C.Line << ": no exception";
        } catch (const Exception& E) {
            EXPECT_STREQ(E.what(), C.Message);
        }
        // The list from the previous parse is gone even though this one failed.
        EXPECT_EQ(D.PieceCount(), 0) << C.Line;
    }
}

TEST_F(ParseTest, NewGameFailsCleanlyWithoutPieces)
{
    // A running game first, so that a failed start has something to undo.
    StartWith(Block);
    // Only the first case meets a running game and this filled row; the later ones start from what
    // it left behind.
    FillRow(16, "#.#.#.#.#.#.");
    LogEvents();
    struct Case {
        std::vector<std::string> Lines;
        const char* Message;
    };
    // Lines that are all empty count as no pieces. In the last case one good piece does not save
    // the start, because a later line is faulty.
    const Case Cases[] = {
        {{}, "No pieces to initialize."},
        {{"", "", ""}, "No pieces to initialize."},
        {{"Block;clRed;2;1111", "Dot;clRed;1;0"}, "Piece 1 defines an empty matrix: \"0\"."},
    };
    for (const Case& C : Cases) {
        UseDefinitions(C.Lines);
        try {
            D.NewGame();
            ADD_FAILURE() << C.Message << ": no exception";
        } catch (const Exception& E) {
            EXPECT_STREQ(E.what(), C.Message);
        }
        // A failed start leaves no game running, an empty well and no piece to move.
        EXPECT_FALSE(D.Playing());
        EXPECT_EQ(RowText(16), "............");
        EXPECT_FALSE(D.MoveLeft());
    }
    // The running game was given up without a GameEnd event, and no NewPiece was announced.
    EXPECT_TRUE(Log.empty());
}

TEST_F(ParseTest, DefaultPiecesReplaceThePiecesListWhenAsked)
{
    // The well's own list is the game's base set but for the colour of "T".
    ASSERT_EQ(D.DefaultPieces().Count(), static_cast<int>(BasePieces.size()));
    for (int I = 0; I < D.DefaultPieces().Count(); ++I) {
        const std::string Game = BasePieces[static_cast<std::size_t>(I)];
        EXPECT_EQ(D.DefaultPieces()[I], I == T ? "T;clFuchsia;3;010111000" : Game) << Game;
    }

    // With the well's own Pieces list empty, the seven pieces of the new game can only come from
    // the defaults.
    UseDefinitions({});
    D.SetUseDefaultPieces(true);
    D.NewGame();
    ASSERT_EQ(D.PieceCount(), 7);
    EXPECT_EQ(D.PieceList(4).Name, "T");
    EXPECT_EQ(D.PieceList(4).Color, clFuchsia);
    EXPECT_EQ(D.PieceList(6).Name, "Inverse L");
}

TEST_F(ParseTest, LinesAddedDuringAGameCountFromTheNextGame)
{
    UseDefinitions({"Block;clRed;2;1111"});
    D.NewGame();
    D.Pieces().Add("Dot;clBlue;1;1");
    // The running game keeps the list it was started with; the added line is text until NewGame
    // parses again.
    EXPECT_EQ(D.PieceCount(), 1);
    D.NewGame();
    ASSERT_EQ(D.PieceCount(), 2);
    EXPECT_EQ(D.PieceList(1).Name, "Dot");
}

TEST_F(ParseTest, SelectPieceIgnoresIndicesOutsideTheList)
{
    StartWith(T);
    // The turn makes a wrongly accepted selection visible, since selecting T again would bring
    // back the unturned matrix.
    D.Rotate(0);
    const TPieceMatrix Turned = D.CurrentPiece()->Matrix;
    // Just below the first index, just past the last, and far beyond.
    for (int Index : {-1, D.PieceCount(), 1000}) {
        D.SelectPiece(Index);
        EXPECT_EQ(D.CurrentIndex, T);
        EXPECT_EQ(D.CurrentPiece()->Matrix, Turned);
    }
    // A valid index copies the piece as defined, turns undone.
    D.SelectPiece(T);
    EXPECT_EQ(MatrixText(D.CurrentPiece()->Matrix, 3), "010/111/000");
    D.SelectPiece(Stick);
    EXPECT_EQ(D.CurrentIndex, Stick);
    EXPECT_EQ(D.CurrentPiece()->Name, "Stick");
    EXPECT_EQ(D.CurrentPiece()->Size, 4);
    // Unlike SelectPiece, PieceList does not ignore an index outside the list but throws.
    EXPECT_THROW(D.PieceList(D.PieceCount()), EListError);
}

}  // namespace
