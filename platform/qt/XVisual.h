#pragma once
// A -visual id must be one that the screen the connection opened on offers,
// read as the toolkit reads it (decimal, or hexadecimal after "0x").
// Otherwise one line says which, and the process ends with status 2.
#include <string>

struct xcb_connection_t;

void CheckVisual(xcb_connection_t* Connection, int Screen, const std::string& Display, const std::string& Visual);
