#pragma once
// The main window's layout at a scale of 1, in window pixels, as the tests
// expect it: one place for every test program, so that a change of the
// layout is made here once (and in tests/e2e/layout.sh for the scripts;
// FrameTest checks that file against the real windows).
namespace Layout {

inline constexpr int WindowWidth = 434;
inline constexpr int WindowHeight = 408;
// The well within its panel, and the panel's top within the window.
inline constexpr int WellLeft = 43;
inline constexpr int WellTop = 53;
inline constexpr int PanelTop = 31;
inline constexpr int WellColumns = 12;
inline constexpr int WellRows = 16;
inline constexpr int Cell = 16;
// Fitted to whole cells: a grid line on every side.
inline constexpr int WellWidth = WellColumns * Cell + 1;
inline constexpr int WellHeight = WellRows * Cell + 1;

}  // namespace Layout
