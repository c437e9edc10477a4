// Lets a test that runs the program as a process of its own find the program's controls by
// their objectName, as the tests in the program's own process do: put under the program by
// LD_PRELOAD with KO_WINDOW_PROBE=1, it answers questions written to the program's standard
// input and tells on standard output, each line starting with "probe: ", where a control is
// on the screen. The test then clicks and types through the X server, as a user does; the
// probe touches nothing.
//
// What it tells by itself:
//   probe: shown NAME / probe: hidden NAME   a window (or a watched widget) was shown or hidden
//   probe: enabled NAME / probe: disabled NAME  a watched widget was enabled or disabled
// Questions, one a line, and their answers:
//   find NAME          probe: at NAME X Y      the centre of the first visible widget called
//                                              NAME, in screen coordinates (none: probe: none NAME)
//   button WINDOW TEXT probe: at WINDOW/TEXT X Y  a visible, enabled button showing TEXT in the
//                                              visible window called WINDOW
//   lines WINDOW       probe: lines WINDOW A|B  the message lines of the visible window WINDOW
//   watch NAME         probe: state NAME shown|hidden enabled|disabled now, and each change
//                                              after as above
//   ping TOKEN         probe: pong TOKEN       answered from the program's event loop
// A window without an objectName is called by its class in angle brackets, as
// "<inputs::MessageAlertDialog>".
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void tell(const QString& line) {
    std::printf("probe: %s\n", qPrintable(line));
    std::fflush(stdout);
}

QString nameOf(const QObject* object) {
    return object->objectName().isEmpty() ? QStringLiteral("<%1>").arg(QString::fromLatin1(object->metaObject()->className()))
                                          : object->objectName();
}

// A window without a name is named by its class, as "<inputs::MessageAlertDialog>".
QWidget* visibleWindow(const QString& name) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && nameOf(widget) == name) return widget;
    }
    return nullptr;
}

class Probe : public QObject {
public:
    explicit Probe(QObject* parent) : QObject(parent) {
        qApp->installEventFilter(this);
        _input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(_input, &QSocketNotifier::activated, this, [this] { readInput(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::EnabledChange) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        const bool isWatched = _watched.contains(widget->objectName());
        if (type == QEvent::EnabledChange) {
            if (isWatched) tell((widget->isEnabled() ? QStringLiteral("enabled ") : QStringLiteral("disabled ")) + nameOf(widget));
            return false;
        }
        if (!widget->isWindow() && !isWatched) return false;
        tell(QStringLiteral("%1 %2").arg(type == QEvent::Show ? QStringLiteral("shown") : QStringLiteral("hidden"),
                                         nameOf(widget)));
        return false;
    }

private:
    void readInput() {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            _input->setEnabled(false);
            return;
        }
        _pending.append(buffer, static_cast<qsizetype>(got));
        for (qsizetype end = _pending.indexOf('\n'); end >= 0; end = _pending.indexOf('\n')) {
            const QString line = QString::fromUtf8(_pending.left(end)).trimmed();
            _pending.remove(0, end + 1);
            if (!line.isEmpty()) answer(line);
        }
    }

    static void at(const QString& name, const QWidget* widget) {
        const QPoint centre = widget->mapToGlobal(widget->rect().center());
        tell(QStringLiteral("at %1 %2 %3").arg(name).arg(centre.x()).arg(centre.y()));
    }

    void answer(const QString& line) {
        const QString verb = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1);
        if (verb == QStringLiteral("ping")) {
            tell(QStringLiteral("pong ") + rest);
        } else if (verb == QStringLiteral("find")) {
            for (QWidget* widget : QApplication::allWidgets()) {
                if (widget->objectName() == rest && widget->isVisible()) return at(rest, widget);
            }
            tell(QStringLiteral("none ") + rest);
        } else if (verb == QStringLiteral("button")) {
            const QString window = rest.section(QLatin1Char(' '), 0, 0);
            const QString text = rest.section(QLatin1Char(' '), 1);
            if (QWidget* shown = visibleWindow(window)) {
                for (QAbstractButton* button : shown->findChildren<QAbstractButton*>()) {
                    if (button->isVisible() && button->isEnabled() && button->text().remove(QLatin1Char('&')) == text) {
                        return at(window + QLatin1Char('/') + text, button);
                    }
                }
            }
            tell(QStringLiteral("none ") + window + QLatin1Char('/') + text);
        } else if (verb == QStringLiteral("lines")) {
            QStringList lines;
            if (QWidget* shown = visibleWindow(rest)) {
                for (const QLabel* label : shown->findChildren<QLabel*>(QStringLiteral("messageLine"))) lines << label->text();
            }
            tell(QStringLiteral("lines %1 %2").arg(rest, lines.join(QLatin1Char('|'))));
        } else if (verb == QStringLiteral("watch")) {
            _watched.insert(rest);
            const QWidget* found = nullptr;
            for (QWidget* widget : QApplication::allWidgets()) {
                if (widget->objectName() != rest) continue;
                if (!found || widget->isVisible()) found = widget;
            }
            const bool shown = found && found->isVisible();
            const bool enabled = found && found->isEnabled();
            tell(QStringLiteral("state %1 %2 %3")
                     .arg(rest, shown ? QStringLiteral("shown") : QStringLiteral("hidden"),
                          enabled ? QStringLiteral("enabled") : QStringLiteral("disabled")));
        } else {
            tell(QStringLiteral("unknown ") + line);
        }
    }

    QSocketNotifier* _input = nullptr;
    QByteArray _pending;
    QSet<QString> _watched;
};

// Once the program's application object exists: the probe starts with its event loop.
void startProbe() {
    const char* wanted = std::getenv("KO_WINDOW_PROBE");
    if (!wanted || std::strcmp(wanted, "1") != 0) return;
    QTimer::singleShot(0, qApp, [] {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
        new Probe(qApp);  // lives as long as the application
        tell(QStringLiteral("ready"));
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)
