#include "Placement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

QPoint CentredPlace(const QWidget* Window, const QSize& Size, const QWidget* Game)
{
    // The main window opens where the player is, as desktops place new
    // windows; everything else opens over the game, wherever it was dragged.
    const QScreen* Screen = nullptr;
    if (Game && Game != Window && Game->isVisible()) {
        Screen = QGuiApplication::screenAt(Game->frameGeometry().center());
        if (!Screen)
            Screen = Game->screen();
    } else {
        Screen = QGuiApplication::screenAt(QCursor::pos());
    }
    if (!Screen)
        Screen = QGuiApplication::primaryScreen();
    if (!Screen)
        return {0, 0};
    // Too large a window hangs from the top-left corner of the free area, so
    // that its caption, where it is dragged and closed, stays within reach.
    const QRect Area = Screen->availableGeometry();
    return {Area.x() + std::max((Area.width() - Size.width()) / 2, 0),
            Area.y() + std::max((Area.height() - Size.height()) / 2, 0)};
}
