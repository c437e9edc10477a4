#pragma once

#include <optional>

#include <QColor>
#include <QWidget>

class QPainter;

namespace app {

// A black rounded square with, 1 pixel inside it, a rounded square in the fill
// colour; for the numbers 1 to 6 the digit is cut out of the coloured square.
class BorderedNumberIcon : public QWidget {
    Q_OBJECT
public:
    explicit BorderedNumberIcon(double size, QWidget* parent = nullptr);

    void setNumber(std::optional<int> number);
    void setFillColor(const QColor& color);
    std::optional<int> number() const { return _number; }
    QColor fillColor() const { return _fill; }
    // Whether the digit is drawn (numbers 1 to 6).
    bool showsDigit() const { return _number && *_number >= 1 && *_number <= 6; }

    QSize sizeHint() const override;

    // Draws the icon into `box` (its outer square); the log table draws its rows' icons
    // this way, the same as the panel's.
    static void paint(QPainter& painter, const QRectF& box, const QColor& fill, std::optional<int> number);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double _size;
    std::optional<int> _number;
    QColor _fill;
};

}  // namespace app
