#pragma once
// A window shape as Qt holds it. Qt backend only.
#include <QRegion>

#include "Forms.h"

struct TRegion::Data {
    QRegion Region;
};
