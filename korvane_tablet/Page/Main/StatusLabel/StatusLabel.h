#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>

class QLabel;

namespace app {

// One label of the status bar: an optional icon (or a filled dot) and an optional
// text, in one colour. A hidden label takes no space.
class StatusLabel : public QWidget {
    Q_OBJECT
public:
    enum class Mark { none, icon, dot };

    explicit StatusLabel(QWidget* parent = nullptr);

    // `iconName` is a Material icon name (Mark::icon), ignored for the other marks.
    void set(Mark mark, const QString& iconName, const QString& text, const QColor& colour);
    // Space on the left and right of the label.
    void setSideSpace(int left, int right);

    QString text() const;
    QColor colour() const { return _colour; }
    QString iconName() const { return _iconName; }

private:
    QLabel* _mark = nullptr;
    QLabel* _text = nullptr;
    QColor _colour;
    QString _iconName;
};

}  // namespace app
