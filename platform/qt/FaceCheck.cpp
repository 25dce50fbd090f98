// Whether the faces the game draws with are installed (see Startup.h).
#include <QFontDatabase>
#include <QStringList>

#include "Faces.h"
#include "Startup.h"

void WarnMissingFaces()
{
    // Asked once the layout has measured its texts, when the toolkit has
    // already read the font list: the question costs nothing then.
    const QStringList Families = QFontDatabase::families();
    std::string Missing, Packages;
    for (const TInstalledFace& Face : InstalledFaces()) {
        if (Families.contains(QString::fromLatin1(Face.Family), Qt::CaseInsensitive))
            continue;
        Missing += (Missing.empty() ? "" : " and ") + Quoted(Face.Family);
        Packages += (Packages.empty() ? "" : " ") + std::string(Face.Package);
    }
    if (Missing.empty())
        return;
    Say("warning: fontconfig finds no font for " + Missing + "; texts may show as boxes (install " + Packages + ")");
}
