#pragma once

#include <functional>
#include <set>
#include <vector>

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QObject>
#include <QWidget>

namespace app::test {

// Watches the dialogs opened on a screen while a test runs: it records every
// message alert (title, lines, key) and every progress dialog (title, key),
// answers each alert with its first button, and can press Cancel on the next
// circular progress that shows one.
class DialogAnswerer : public QObject {
public:
    struct Alert {
        QString title;
        QStringList lines;
        QString key;
    };
    struct Progress {
        QString title;
        QString key;
        bool line = false;  // a line progress (else circular)
    };

    explicit DialogAnswerer(QWidget* screen);
    ~DialogAnswerer() override;

    std::vector<Alert> alerts;
    std::vector<Progress> progresses;
    // Presses Cancel on the next circular progress with a Cancel button.
    bool cancelNextProgress = false;
    // When false, alerts are recorded but left open.
    bool answerAlerts = true;
    // Picks the button an alert is answered with (index into its buttons); first button when empty.
    std::function<int(const Alert&)> chooseButton;

    // The lines of every alert, each alert's lines joined with "\n".
    QStringList alertTexts() const;
    QStringList progressTitles() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _record(QWidget* dialog);

    QPointer<QWidget> _screen;
    // The dialogs already recorded that are still there (a dialog shown twice is recorded once).
    std::set<const void*> _seen;
};

}  // namespace app::test
