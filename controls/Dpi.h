#pragma once
// DPI scaling of the skinned controls: every pixel size and picture goes through these two.
#include "framework/Gdi.h"

namespace quenx {

// The screen's logical pixels per inch over 96, read once per process.
double ScreenDpiScale();
// The scale in force: the screen's, or the one set with SetDpiScale.
double DpiScale();
// Puts `scale` in force in place of the screen's (tests, the gallery); 0 goes back to the screen's.
void SetDpiScale(double scale);
// The scale counts only above 1.
bool DpiScaleCounts();

// value × scale + 0.5, truncated, when the scale counts; else the value itself.
int ScaleByDpi(int value);

// When the scale counts and the bitmap has a positive size: replaces it with a copy of
// ScaleByDpi(width) × ScaleByDpi(height) in the same format, stretched with half-toning.
void ScaleBitmapToDpi(UniqueBitmap& bitmap);

} // namespace quenx
