// The display platforms the toolkit will try (see DisplayPlatforms.h).
#include "DisplayPlatforms.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <algorithm>
#include <cctype>

#include "Startup.h"

// Works out which platform names apply and where their plugins lie. Platforms lets each later
// source replace the whole order, then splits the winner into bare names, the form PluginInstalled
// and PluginFile build file names from. Nothing is kept between calls, so a changed environment
// shows in the next one.
std::vector<std::string> Platforms(const TDisplayOptions& Options, std::string& Source)
{
    std::string Order = "xcb";
    const std::string Session = Env("XDG_SESSION_TYPE");
    if (Session == "x11") {
        Order = "xcb";
    } else if (Session == "wayland") {
        std::string Desktop = Env("XDG_CURRENT_DESKTOP") + ":" + Env("XDG_SESSION_DESKTOP");
        std::transform(Desktop.begin(), Desktop.end(), Desktop.begin(),
                       [](unsigned char C) { return std::tolower(C); });
        // Lower-cased above, so that "ubuntu:GNOME" matches too; on GNOME the order stays xcb
        // alone.
        if (Desktop.find("gnome") == std::string::npos)
            Order = "wayland;xcb";
    }
    if (const std::string Chosen = Env("QT_QPA_PLATFORM"); !Chosen.empty()) {
        Order = Chosen;
        Source = "QT_QPA_PLATFORM";
    }
    // Tested by flag, not by content: an empty -platform still replaces the order and gives an
    // empty list, while an empty QT_QPA_PLATFORM counts as unset.
    if (Options.HasPlatform) {
        Order = Options.Platform;
        Source = "-platform";
    }
    std::vector<std::string> Result;
    for (std::size_t From = 0; From <= Order.size();) {
        std::size_t To = Order.find(';', From);
        if (To == std::string::npos)
            To = Order.size();
        std::string Name = Order.substr(From, To - From);
        // Without a colon find gives npos, the largest value, so min keeps the whole name;
        // "xcb:a=b" is cut to "xcb".
        Name.resize(std::min(Name.find(':'), Name.size()));
        if (!Name.empty())
            Result.push_back(Name);
        // Steps past the separator and also ends the loop: for "xcb", To is 3, From becomes 4 and
        // exceeds the size.
        From = To + 1;
    }
    return Result;
}

bool PluginInstalled(const std::string& Name)
{
    std::vector<QString> Dirs{QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms")};
    for (const QString& Dir : qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        Dirs.push_back(Dir + QStringLiteral("/platforms"));
    // These folders hold the plugins directly, so no "/platforms" is added.
    for (const QString& Dir :
         qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        Dirs.push_back(Dir);
    const QString File = QStringLiteral("/libq") + QString::fromStdString(Name) + QStringLiteral(".so");
    return std::any_of(Dirs.begin(), Dirs.end(), [&](const QString& Dir) { return QFileInfo::exists(Dir + File); });
}

std::string PluginFile(const std::string& Name)
{
    const std::string File = Name == "xcb"           ? "libqxcb.so"
                             : Name == "wayland"     ? "libqwayland-generic.so"
                             : Name == "wayland-egl" ? "libqwayland-egl.so"
                                                     : "";
    return File.empty()
               ? File
               : (QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/")).toStdString() + File;
}
