#pragma once
// The dialogs ask for their fonts by their traditional names; this machine has other fonts,
// so substitutes are registered before any window is made.

#include <QFont>

namespace zx {

inline constexpr char kDialogFontFamily[] = "MS UI Gothic";
inline constexpr char kFixedFontFamily[] = "MS Gothic";

// "MS UI Gothic" -> IPAPGothic, then any sans font; "MS Gothic" -> IPAGothic, then any
// monospace font. On Windows, where only a Japanese system is sure to have them, "MS UI
// Gothic" -> Yu Gothic UI, Meiryo UI, Segoe UI and "MS Gothic" -> Consolas, Courier New.
// Safe to call more than once.
void RegisterFontSubstitutes();

// "MS UI Gothic" at 9 points, the font of every dialog.
QFont DialogFont();

} // namespace zx
