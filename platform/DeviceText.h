#pragma once
// Text drawn by a backend into the surfaces' device pixels, at their scale
// (Win32, the browser): the backend measures it and rasterises it as
// coverage in device pixels; DeviceText.cpp, built with such a backend, is
// its BackendTextWidth, BackendTextHeight and BackendDrawText. Measures go
// to the toolkit in logical pixels, rounded up, so that a text's cell holds
// every device pixel it draws. Platform-private.
#include <cstdint>
#include <string>
#include <vector>

class TFont;

// Defined by the backend. Text in Font at Scale device pixels a logical
// one: its advance and the font's cell height, in device pixels.
void DeviceTextSize(const TFont& Font, const std::string& Text, int Scale, int& Width, int& Height);
// The same text's coverage, a byte a device pixel, Width x Height, the
// cell's top-left at (0, 0); false when there is nothing to lay.
bool DeviceTextCoverage(const TFont& Font, const std::string& Text, int Scale, std::vector<std::uint8_t>& Coverage,
                        int& Width, int& Height);
