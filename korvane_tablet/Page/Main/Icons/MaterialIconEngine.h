#pragma once

#include <QIconEngine>
#include <QRawFont>

namespace app {

// Paints one glyph of the icon font into whatever rectangle an icon is asked for.
class MaterialIconEngine : public QIconEngine {
public:
    MaterialIconEngine(QString name, bool mirrored);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QIconEngine* clone() const override;
    QString key() const override { return QStringLiteral("MaterialIconEngine"); }
    bool isNull() override { return false; }

private:
    QString _name;
    bool _mirrored;
};

}  // namespace app
