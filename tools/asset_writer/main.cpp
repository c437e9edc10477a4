// Writes the program's generated assets at build time:
//   asset_writer manual <markdown file> <pdf file> <language code>
//   asset_writer icon <png file>
// The manual is our own short Markdown text, laid out on A4 pages with Qt's PDF writer.
#include <cstdio>

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextDocument>

namespace {

// Returns the process exit code: 0 when the PDF is there, 1 when the source cannot be read or the
// target is missing afterwards.
int writeManual(const QString& source, const QString& target, const QString& language) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "asset_writer: cannot read %s\n", qPrintable(source));
        return 1;
    }
    QTextDocument document;
    // Any language other than "ja" gets DejaVu Sans; Japanese text needs a font that has its
    // glyphs.
    QFont font(language == QLatin1String("ja") ? QStringLiteral("Noto Sans CJK JP") : QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10.5);
    document.setDefaultFont(font);
    document.setDefaultStyleSheet(QStringLiteral("h1 { color: #00695C; } h2 { color: #00796B; }"));
    document.setMarkdown(QString::fromUtf8(in.readAll()));

    QPdfWriter writer(target);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
    writer.setResolution(300);
    writer.setTitle(language == QLatin1String("ja") ? QStringLiteral("Korvane Ostrel 取扱説明書")
                                                    : QStringLiteral("Korvane Ostrel Handling Manual"));
    writer.setCreator(QStringLiteral("Korvane Ostrel asset writer"));
    document.print(&writer);
    // print() returns nothing, so the exit code depends on whether the target exists on disk.
    if (!QFile::exists(target)) {
        std::fprintf(stderr, "asset_writer: cannot write %s\n", qPrintable(target));
        return 1;
    }
    return 0;
}

int writeIcon(const QString& target) {
    const int size = 312;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels; without this fill the border and the corners outside
    // the rounded square would be undefined.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF00796Bu));
    painter.drawRoundedRect(QRectF(8, 8, size - 16, size - 16), 64, 64);
    // A scan fan opening upwards from the sensor at the bottom centre.
    const QPointF sensor(size / 2.0, size * 0.74);
    // arcTo() counts degrees counterclockwise from three o'clock: 25 plus a sweep of 130 ends at
    // 155, symmetric about straight up at 90. The box gives a radius of 120, and the path joins
    // both ends of the arc to the sensor.
    QPainterPath fan;
    fan.moveTo(sensor);
    fan.arcTo(QRectF(sensor.x() - 120, sensor.y() - 120, 240, 240), 25, 130);
    fan.closeSubpath();
    painter.setBrush(QColor(255, 255, 255, 70));
    painter.drawPath(fan);
    painter.setBrush(Qt::NoBrush);
    for (int r : {60, 95, 130}) {
        painter.setPen(QPen(QColor(255, 255, 255, 230), 10, Qt::SolidLine, Qt::RoundCap));
        // Unlike arcTo(), drawArc() takes sixteenths of a degree, so this runs from 40 to 140
        // degrees.
        painter.drawArc(QRectF(sensor.x() - r, sensor.y() - r, 2 * r, 2 * r), 40 * 16, 100 * 16);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(sensor, 20, 20);
    // The painter has to finish with the image before it is saved.
    painter.end();
    return image.save(target) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Fonts and text layout need the application object, so it comes before either writer.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // args[0] is the program name, so three operands after "manual" make five.
    if (args.size() == 5 && args[1] == QLatin1String("manual")) return writeManual(args[2], args[3], args[4]);
    if (args.size() == 3 && args[1] == QLatin1String("icon")) return writeIcon(args[2]);
    std::fprintf(stderr, "usage: asset_writer manual <markdown> <pdf> <en|ja> | icon <png>\n");
    return 2;
}
