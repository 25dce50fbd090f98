// How controls appear to assistive technology. Qt's own interface for a plain
// widget knows neither what our controls are nor the text they draw
// themselves, so every control widget gets an interface that asks the control
// for its name and role. A clickable control also offers the press action,
// which clicks it exactly as the mouse does.
#include "Accessibility.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QCoreApplication>

#include "ControlWidget.h"
#include "Forms.h"

namespace {

class TControlAccessible final : public QAccessibleWidget {
public:
    explicit TControlAccessible(TControlWidget* Widget) : QAccessibleWidget(Widget) {}

    QAccessible::Role role() const override
    {
        if (!isValid())
            return QAccessible::NoRole;
        switch (Control().AccessibleRole()) {
        case TAccessibleRole::Window: return QAccessible::Window;
        case TAccessibleRole::Pane: return QAccessible::Pane;
        case TAccessibleRole::Button: return Clickable() ? QAccessible::Button : QAccessible::StaticText;
        case TAccessibleRole::Label: return QAccessible::StaticText;
        case TAccessibleRole::Picture: return QAccessible::Graphic;
        case TAccessibleRole::GameArea: return QAccessible::Canvas;
        case TAccessibleRole::Client: break;
        }
        return QAccessible::Client;
    }

    QString text(QAccessible::Text Kind) const override
    {
        if (Kind == QAccessible::Name && isValid())
            return QString::fromStdString(Control().AccessibleName());
        return QAccessibleWidget::text(Kind);
    }

    QStringList actionNames() const override
    {
        if (role() == QAccessible::Button)
            return {pressAction()};
        return QAccessibleWidget::actionNames();
    }

    void doAction(const QString& Name) override
    {
        if (Name == pressAction() && role() == QAccessible::Button && Control().Enabled()) {
            TControl& C = Control();
            Application->Dispatch([&C] { C.Click(); });
            return;
        }
        QAccessibleWidget::doAction(Name);
    }

private:
    TControl& Control() const { return static_cast<TControlWidget*>(widget())->Control(); }
    bool Clickable() const { return static_cast<bool>(Control().OnClick); }
};

// Screen readers name the program by its title, its name and version; the toolkit
// would use the application name, which is the window class "Galdrix".
class TApplicationAccessible final : public QAccessibleApplication {
public:
    QString text(QAccessible::Text Kind) const override
    {
        if (Kind == QAccessible::Name)
            return QString::fromStdString(Application->Title());
        return QAccessibleApplication::text(Kind);
    }
};

QAccessibleInterface* ControlAccessibleFactory(const QString& ClassName, QObject* Object)
{
    (void)ClassName;
    if (auto* Widget = dynamic_cast<TControlWidget*>(Object))
        return new TControlAccessible(Widget);
    if (Object && Object == QCoreApplication::instance())
        return new TApplicationAccessible;
    return nullptr;
}

}  // namespace

void InstallAccessibility()
{
    static bool Installed = false;
    if (!Installed) {
        QAccessible::installFactory(ControlAccessibleFactory);
        Installed = true;
    }
}
