/*
 * Gives GoogleTest PrintTo overloads for Qt's point, size, rectangle and margin types, so a failed
 * comparison prints their coordinates.
 */
#pragma once
// Readable test failures for Qt's geometry types ("x,y wxh" instead of bytes).

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>

#include <ostream>

inline void PrintTo(const QPoint& p, std::ostream* os)
{
    *os << p.x() << "," << p.y();
}

inline void PrintTo(const QSize& s, std::ostream* os)
{
    *os << s.width() << "x" << s.height();
}

inline void PrintTo(const QSizeF& s, std::ostream* os)
{
    *os << s.width() << "x" << s.height();
}

// Top-left corner, then size: a 30x40 rectangle at 10,20 prints as "10,20 30x40".
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

inline void PrintTo(const QMargins& m, std::ostream* os)
{
    *os << m.left() << "," << m.top() << "," << m.right() << "," << m.bottom();
}
