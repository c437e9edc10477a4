#pragma once

#include <QString>

namespace app {

// How a scan trace is drawn: filled polygon, outline or dots. Stored by name.
enum class DrawMode { polygon, line, dot };

struct DrawModeName {
    // "line" gives line, "dot" gives dot, every other text polygon (exact comparison).
    static DrawMode fromName(const QString& name) {
        if (name == QLatin1String("line")) return DrawMode::line;
        if (name == QLatin1String("dot")) return DrawMode::dot;
        return DrawMode::polygon;
    }
    static QString name(DrawMode mode) {
        switch (mode) {
        case DrawMode::line: return QStringLiteral("line");
        case DrawMode::dot: return QStringLiteral("dot");
        case DrawMode::polygon: break;
        }
        return QStringLiteral("polygon");
    }
};

}  // namespace app
