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
    // What the mark's picture shows: the bars set every label on each rebuild, mostly
    // with what it shows already, and the picture is drawn again only when it changes.
    struct Drawn {
        Mark mark = Mark::none;
        QString iconName;
        QColor colour;
        qreal ratio = 0;
        bool operator==(const Drawn&) const = default;
    };
    Drawn _drawn;
};

}  // namespace app
