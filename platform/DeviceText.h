#pragma once
// Text that a backend measures in device pixels, at the surfaces' scale (the
// browser, Win32), told to the toolkit in logical pixels: each measure
// rounded up, so that a text's cell holds every device pixel it draws.
// Platform-private.
#include <string>

class TFont;

// Measures Text in Font at Scale device pixels a logical one: its advance
// and the font's cell height, in device pixels.
using TDeviceMeasure = void (*)(const TFont& Font, const std::string& Text, int Scale, int& Width, int& Height);

// BackendTextWidth and BackendTextHeight for a backend that measures so.
int DeviceTextWidth(TDeviceMeasure Measure, const TFont& Font, const std::string& Text);
int DeviceTextHeight(TDeviceMeasure Measure, const TFont& Font);
