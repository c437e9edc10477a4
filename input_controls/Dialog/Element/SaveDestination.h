#pragma once

#include <functional>

#include <QCoro/QCoroTask>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace inputs {

// "Save destination : <path> [folder]": shows a folder path and lets the user
// choose another through the owner's chooser. After every choice (also an
// empty one, which keeps the old path) onChanged receives the current path.
class SaveDestination : public QWidget {
    Q_OBJECT
public:
    using Chooser = std::function<QCoro::Task<QString>()>;

    SaveDestination(QString path, std::function<void(const QString&)> onChanged, Chooser onSelect,
                    QWidget* parent = nullptr);

    // The owner's rebuild with another path.
    void setPath(const QString& path);
    const QString& path() const { return _path; }

    QToolButton* selectButton() const { return _button; }
    QLineEdit* pathText() const { return _pathText; }

private:
    static QCoro::Task<> choose(QPointer<SaveDestination> row);
    void showPath(const QString& path);

    QString _path;
    std::function<void(const QString&)> _onChanged;
    Chooser _onSelect;
    QLineEdit* _pathText = nullptr;
    QToolButton* _button = nullptr;
    bool _choosing = false;
};

}  // namespace inputs
