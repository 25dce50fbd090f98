// Text and device scale on Qt: the stored layouts' faces mapped to installed
// fonts through fontconfig, measured and drawn with QPainter.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Backend.h"
#include "Faces.h"
#include "Graphics.h"
#include "QtSurface.h"
#include "StoredFaces.h"

namespace {

// What stands in here for each kind of stored face: DejaVu Sans for the
// wide ones, Liberation Sans for the narrow "MS Sans Serif", whose widths are
// close enough for the stored label positions; and the Debian package that
// installs it.
constexpr TInstalledFace WideFace{"DejaVu Sans", "fonts-dejavu-core"};
constexpr TInstalledFace NarrowFace{"Liberation Sans", "fonts-liberation2"};

const TInstalledFace& InstalledFor(TFaceKind Kind) { return Kind == TFaceKind::Narrow ? NarrowFace : WideFace; }

QFont ToQFont(const TFont& Font)
{
    // A face no stored layout names is fontconfig's to find.
    const TStoredFace* Stored = StoredFace(Font.Name());
    QFont Result(Stored ? QString::fromLatin1(InstalledFor(Stored->Kind).Family) : QString::fromStdString(Font.Name()));
    Result.setPixelSize(CharacterPixels(Font));
    Result.setBold(Font.Bold());
    return Result;
}

}  // namespace

int BackendDeviceScale()
{
    if (!qGuiApp)
        return 1;
    return std::max(1, static_cast<int>(std::ceil(qGuiApp->devicePixelRatio())));
}

int BackendTextWidth(const TFont& Font, const std::string& Text)
{
    return QFontMetrics(ToQFont(Font)).horizontalAdvance(QString::fromStdString(Text));
}

int BackendTextHeight(const TFont& Font) { return QFontMetrics(ToQFont(Font)).height(); }

void BackendDrawText(TSurface& Surface, int X, int Y, const TFont& Font, const std::string& Text, TPixel Color,
                     const TPixel* Background)
{
    QImage Image = ImageOf(Surface);
    if (Image.isNull())
        return;
    const QFont QtFont = ToQFont(Font);
    const QString S = QString::fromStdString(Text);
    const QFontMetrics Metrics(QtFont);
    QPainter Painter(&Image);
    if (Background)
        Painter.fillRect(X, Y, Metrics.horizontalAdvance(S), Metrics.height(), QColor(*Background));
    Painter.setFont(QtFont);
    Painter.setPen(QColor(Color));
    Painter.drawText(QPoint(X, Y + Metrics.ascent()), S);
}

std::vector<TInstalledFace> InstalledFaces() { return {WideFace, NarrowFace}; }
