// An X server's refusal said (see XAuthority.h).
#include "XAuthority.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "Startup.h"
#include "SysUtils.h"

namespace {

// Follows the usual lookup order, XAUTHORITY first and then .Xauthority under HOME; an empty value
// counts as unset.
std::string AuthorityFile()
{
    std::string File = Env("XAUTHORITY");
    std::string Said = "XAUTHORITY " + Quoted(File);
    if (File.empty()) {
        File = Env("HOME") + "/.Xauthority";
        Said = "XAUTHORITY unset, so " + Quoted(File);
    }
    struct stat Info {};
    if (stat(File.c_str(), &Info) != 0)
        Said += ", which does not exist";
    return Said;
}

}  // namespace

void QuitRefused(const std::string& Display, const std::string& Refusal)
{
    std::string Lower = Refusal;
    // Only the search uses the lowercase copy; the message quotes the server's own spelling. The
    // lambda takes unsigned char because tolower is undefined for negative char values.
    std::transform(Lower.begin(), Lower.end(), Lower.begin(), [](unsigned char C) { return std::tolower(C); });
    // A refusal such as "Invalid MIT-MAGIC-COOKIE-1 key" matches here by "cookie" alone.
    if (Lower.find("auth") != std::string::npos || Lower.find("cookie") != std::string::npos)
        Quit(1, "the X server of display " + Quoted(Display) +
                    " refused the connection's authorisation: " + EscapeText(Refusal) + " (" + AuthorityFile() + ")");
    Quit(1, "the X server of display " + Quoted(Display) + " refused the connection: " + EscapeText(Refusal));
}
