#pragma once
// Positions and sizes kept in settings are in twips, as the program always
// stored them; the screens work in logical pixels at 15 twips per pixel.
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cmath>

namespace vestra {

inline constexpr int kTwipsPerPixel = 15;

// Pixels -> twips is exact; twips -> pixels rounds to the nearest pixel
// (halves away from zero), so a value written and read back is stable.
constexpr int pxToTwips(int px) { return px * kTwipsPerPixel; }
constexpr int twipsToPx(int twips)
{
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
inline int twipsToPx(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

constexpr QPoint pxToTwips(const QPoint& p) { return {pxToTwips(p.x()), pxToTwips(p.y())}; }
constexpr QPoint twipsToPx(const QPoint& p) { return {twipsToPx(p.x()), twipsToPx(p.y())}; }
constexpr QSize pxToTwips(const QSize& s) { return {pxToTwips(s.width()), pxToTwips(s.height())}; }
constexpr QSize twipsToPx(const QSize& s) { return {twipsToPx(s.width()), twipsToPx(s.height())}; }
inline QRect pxToTwips(const QRect& r) { return {pxToTwips(r.topLeft()), pxToTwips(r.size())}; }
inline QRect twipsToPx(const QRect& r) { return {twipsToPx(r.topLeft()), twipsToPx(r.size())}; }

} // namespace vestra
