// Text and device scale on Qt: the stored layouts' faces mapped to installed
// fonts through fontconfig, measured and drawn with QPainter.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "Backend.h"
#include "Faces.h"
#include "Graphics.h"
#include "QtSurface.h"

namespace {

// The faces of the stored layouts, and what stands in for them here: the
// wide faces by DejaVu Sans, the narrow "MS Sans Serif" by Liberation Sans,
// whose widths are close enough for the stored label positions.
struct TFaceMap {
    std::string_view Stored;
    const char* Installed;
};
constexpr std::array<TFaceMap, 4> Faces{{
    {"System", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Tahoma", "DejaVu Sans"},
}};

// The Debian package that installs each face above.
const char* PackageOf(std::string_view Installed)
{
    return Installed == "Liberation Sans" ? "fonts-liberation2" : "fonts-dejavu-core";
}

QFont ToQFont(const TFont& Font)
{
    QString Family = QString::fromStdString(Font.Name());
    for (const auto& Face : Faces) {
        if (Face.Stored == Font.Name())
            Family = QString::fromLatin1(Face.Installed);
    }
    QFont Result(Family);
    // A negative height is the character height in pixels; a positive one the
    // whole cell, internal leading included, which is about a fifth more.
    const int Pixels = Font.Height() < 0 ? -Font.Height() : std::max(1, Font.Height() * 4 / 5);
    Result.setPixelSize(std::max(1, Pixels));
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

std::vector<TInstalledFace> InstalledFaces()
{
    std::vector<TInstalledFace> Result;
    for (const auto& Face : Faces)
        if (std::none_of(Result.begin(), Result.end(),
                         [&](const TInstalledFace& F) { return std::string_view(F.Family) == Face.Installed; }))
            Result.push_back({Face.Installed, PackageOf(Face.Installed)});
    return Result;
}
