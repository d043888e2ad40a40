// The fixed-pitch font that printed reports and the preview use.
#pragma once

#include <QFont>
#include <string>

// The Korean fixed-pitch font standing in for "굴림체", whose Hangul is
// exactly two half-width characters wide.
inline constexpr const char* kFixedPitchFamily = "NanumGothicCoding";

// The font of a saved font name (CP949) at a point size: "굴림체" and an
// empty name give the fixed-pitch stand-in; fixed pitch is always asked for.
QFont PrinterFont(const std::string& fontName, int pointSize);
