#pragma once
// The fonts that stand in here for the stored layouts' faces. Qt backend only.
#include <vector>

// The installed faces that stand in for the stored layouts' ones, each once,
// with the Debian package that provides it.
struct TInstalledFace {
    const char* Family;
    const char* Package;
};
std::vector<TInstalledFace> InstalledFaces();
