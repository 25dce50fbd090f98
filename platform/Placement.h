#pragma once
// Where a window stands among the monitors, worked out on rectangles alone:
// the backends ask their window system for the monitors and apply the answer.
#include <vector>

#include "Types.h"

// The top-left corner that centres a window of Width x Height in Area; too
// large a window in a direction keeps its top or left edge on the area, so
// that its caption, where it is dragged and closed, stays within reach.
TPoint CentreIn(const TRect& Area, int Width, int Height);

// The least move that brings a window of Width x Height at Corner wholly into
// Area; too large a window keeps its top and left edges there.
TPoint MoveInside(const TPoint& Corner, int Width, int Height, const TRect& Area);

// The monitor a window belongs to when it lies on none: the one holding most
// of Frame, else the closest; -1 when there are no monitors.
int NearestMonitor(const std::vector<TRect>& Monitors, const TRect& Frame);
