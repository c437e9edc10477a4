#pragma once

#include <functional>

#include <QColor>
#include <QWidget>

class QHBoxLayout;

namespace app {

// The title bar of a licence page: a back button and the title on the bar colour.
class LicenseTitleBar : public QWidget {
    Q_OBJECT
public:
    LicenseTitleBar(const QString& title, const QColor& barColor, std::function<void()> onBack,
                    QWidget* parent = nullptr);

    // The row that holds the title, for pages that add to it.
    QHBoxLayout* titleRow() const { return _titleRow; }

    // Blue grey, the title bars of every licence page.
    static QColor defaultColor() { return QColor(0xFF607D8Bu); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _color;
    QHBoxLayout* _titleRow = nullptr;
};

}  // namespace app
