// The main window as assistive technology sees it: a walk of Qt's
// accessibility tree finds every control by the name a screen reader would
// announce and the role it would give, the way desktop automation looks for
// "Jugar" before pressing it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QGuiApplication>
#include <QWidget>
#include <string>
#include <vector>

#include "ControlWidget.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Version.h"

namespace {

struct TNode {
    QAccessible::Role Role;
    std::string Name;
    QAccessibleInterface* Interface;
};

void Walk(QAccessibleInterface* Node, std::vector<TNode>& Out)
{
    Out.push_back({Node->role(), Node->text(QAccessible::Name).toStdString(), Node});
    for (int i = 0; i < Node->childCount(); ++i) {
        if (QAccessibleInterface* Child = Node->child(i))
            Walk(Child, Out);
    }
}

class AccessibilityTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!Form1) {
            Application->CreateForm(Form1);
            Application->CreateForm(Form2);
        }
        Form1->Show();
    }

    void SetUp() override
    {
        QAccessibleInterface* Root = QAccessible::queryAccessibleInterface(WidgetOf(*Form1));
        ASSERT_NE(Root, nullptr);
        Walk(Root, Tree);
    }

    void TearDown() override { Form1->Timer1->SetEnabled(false); }

    std::vector<const TNode*> Named(const std::string& Name) const
    {
        std::vector<const TNode*> Found;
        for (const TNode& N : Tree) {
            if (N.Name == Name)
                Found.push_back(&N);
        }
        return Found;
    }

    std::vector<TNode> Tree;
};

}  // namespace

TEST_F(AccessibilityTest, WindowIsNamedByItsTitle)
{
    ASSERT_FALSE(Tree.empty());
    EXPECT_EQ(Tree.front().Role, QAccessible::Window);
    EXPECT_EQ(Tree.front().Name, "Galdrix " GALDRIX_VERSION);
}

TEST_F(AccessibilityTest, EachControlHasItsNameAndRole)
{
    struct TCase {
        const char* Name;
        QAccessible::Role Role;
        TControl* Control;
    };
    // The four buttons that do something; the strips that only head a box or
    // carry the title are text; the labels read as what they show.
    const TCase Cases[] = {
        {"Jugar", QAccessible::Button, Form1->HiperBoton3},
        {"X", QAccessible::Button, Form1->HiperBoton7},
        {"_", QAccessible::Button, Form1->HiperBoton8},
        {"?", QAccessible::Button, Form1->HiperBoton9},
        {"Galdrix 1 . 0", QAccessible::StaticText, Form1->HiperBoton1},
        {"Próxima pieza", QAccessible::StaticText, Form1->HiperBoton4},
        {"Pieza actual", QAccessible::StaticText, Form1->HiperBoton5},
        {"Puntuación", QAccessible::StaticText, Form1->HiperBoton6},
        {"Nivel 1", QAccessible::StaticText, Form1->Label1},
        {"Tablero", QAccessible::Canvas, Form1->Drommel1},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const auto Found = Named(C.Name);
        ASSERT_EQ(Found.size(), 1u);
        EXPECT_EQ(Found[0]->Role, C.Role);
        // Automation clicks where the tree says the control is.
        QWidget* Widget = WidgetOf(*C.Control);
        EXPECT_EQ(Found[0]->Interface->rect(), QRect(Widget->mapToGlobal(QPoint(0, 0)), Widget->size()));
    }
    // Lines and points, once in the well's panel and once in the score box.
    for (const char* Score : {"Líneas : 0", "Puntos : 0"}) {
        SCOPED_TRACE(Score);
        const auto Found = Named(Score);
        ASSERT_EQ(Found.size(), 2u);
        for (const TNode* N : Found)
            EXPECT_EQ(N->Role, QAccessible::StaticText);
    }
    int Buttons = 0;
    for (const TNode& N : Tree)
        Buttons += N.Role == QAccessible::Button;
    EXPECT_EQ(Buttons, 4) << "only the four working buttons are announced as buttons";
}

TEST_F(AccessibilityTest, PressingJugarByNameStartsAGameAndLabelsFollow)
{
    const auto Jugar = Named("Jugar");
    ASSERT_EQ(Jugar.size(), 1u);
    QAccessibleActionInterface* Actions = Jugar[0]->Interface->actionInterface();
    ASSERT_NE(Actions, nullptr);
    ASSERT_TRUE(Actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    ASSERT_FALSE(Form1->Timer1->Enabled());
    Actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(Form1->Timer1->Enabled());

    // The level label's text changed with the new game; its name did too.
    QAccessibleInterface* Level = QAccessible::queryAccessibleInterface(WidgetOf(*Form1->Label1));
    ASSERT_NE(Level, nullptr);
    EXPECT_EQ(Level->text(QAccessible::Name).toStdString(), Form1->Label1->Caption());
    EXPECT_NE(Form1->Label1->Caption(), "Nivel 1");

    // Headings offer nothing to press.
    const auto Heading = Named("Puntuación");
    ASSERT_EQ(Heading.size(), 1u);
    QAccessibleActionInterface* None = Heading[0]->Interface->actionInterface();
    EXPECT_TRUE(!None || !None->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

TEST(Launcher, WindowsCarryTheInstalledLauncherName)
{
    // The name Wayland compositors and docks use to find the menu entry and
    // its icon must be the installed desktop file's.
    EXPECT_EQ(QGuiApplication::desktopFileName().toStdString() + ".desktop", GALDRIX_DESKTOP_FILE);
}
