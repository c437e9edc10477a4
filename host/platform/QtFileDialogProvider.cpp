#include "platform/QtFileDialogProvider.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QItemSelectionModel>
#include <QLineEdit>

#include "Keyboard/WindowKeyboard.h"

namespace host::platform {

namespace {

// Whether `widget` belongs to `dialog`, through windows of its own (popups) as well.
bool belongsTo(const QWidget* widget, const QWidget* dialog) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == dialog) return true;
    }
    return false;
}

QLineEdit* nameField(QFileDialog& dialog) { return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

// Qt's dialog takes the rows selected in its list before the name typed into its field, and
// while a path is typed it selects the folders the path passes through (the list of
// completions holds the keyboard, so they are not unselected again). Return after a typed
// path then finds a folder among the chosen: the dialog goes into it, empties the name and
// stays open. A clicked row puts its name into the field, so the field alone says what was
// chosen: the selection is dropped when the field holds a name.
class NameFirstFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        if (QLineEdit* name = nameField(*this); name && !name->text().trimmed().isEmpty()) {
            for (QAbstractItemView* view : findChildren<QAbstractItemView*>()) {
                if (view->selectionModel() && view->selectionModel()->model() == view->model() && !belongsToPopup(view)) {
                    view->selectionModel()->clearSelection();
                }
            }
        }
        QFileDialog::accept();
    }

private:
    static bool belongsToPopup(const QWidget* view) { return view->window()->windowType() == Qt::Popup; }
};

// Leaves the dialog as a new one would be: no name typed or chosen, nothing selected in its
// lists, no list of completions open (those are windows of their own, which stay on the
// screen when the dialog hides), no popup of it holding the keyboard and the pointer. The
// name field's completions are taken off the field while the dialog is hidden: the folder
// model, still listing in the background, would otherwise open them again over the program.
void putAway(QFileDialog& dialog) {
    for (QCompleter* completer : dialog.findChildren<QCompleter*>()) {
        if (completer->popup()) completer->popup()->hide();
    }
    if (QLineEdit* name = nameField(dialog)) name->setCompleter(nullptr);
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (!belongsTo(popup, &dialog)) break;
        popup->close();
        if (QApplication::activePopupWidget() == popup) popup->hide();
    }
    for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>()) {
        if (view->selectionModel()) view->selectionModel()->clearSelection();
    }
    if (QLineEdit* name = nameField(dialog)) name->clear();
}

// The dialog ready to be shown: nothing left of the last choice, its completions on its field.
void takeOut(QFileDialog& dialog) {
    putAway(dialog);
    const QList<QCompleter*> completers = dialog.findChildren<QCompleter*>(Qt::FindDirectChildrenOnly);
    if (QLineEdit* name = nameField(dialog); name && !completers.isEmpty()) name->setCompleter(completers.constFirst());
}

// The window and the widget that had the keyboard before the dialog, given it back when the
// dialog had it: the dialog is hidden, not gone, and its name field would otherwise keep Qt's
// focus. A modal dialog still on the screen (the one the file dialog was opened over) comes
// first: the window that was active when the file dialog opened may be the one below it, when
// the dialog's own activation had not arrived yet.
void giveBack(QFileDialog& dialog, const QPointer<QWidget>& window, const QPointer<QWidget>& focused, QWidget* owner) {
    QWidget* preferred = window ? window.data() : owner ? owner->window() : nullptr;
    inputs::WindowKeyboard::handBack(dialog.windowHandle(), preferred, focused);
}

std::optional<std::string> run(QFileDialog& dialog, QWidget* owner) {
    const QPointer<QWidget> window = QApplication::activeWindow();
    const QPointer<QWidget> focused = QApplication::focusWidget();
    takeOut(dialog);
    inputs::WindowKeyboard::watch();
    const int result = dialog.exec();
    const QStringList chosen = dialog.selectedFiles();
    putAway(dialog);
    if (QWidget* held = QApplication::focusWidget(); held && belongsTo(held, &dialog)) held->clearFocus();
    giveBack(dialog, window, focused, owner);
    if (result != QDialog::Accepted || chosen.isEmpty()) return std::nullopt;
    const QString path = chosen.constFirst();
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

}  // namespace

QtFileDialogProvider::~QtFileDialogProvider() {
    for (QPointer<QFileDialog>* dialog : {&_open, &_save, &_folder}) delete dialog->data();
}

QFileDialog& QtFileDialogProvider::kept(QPointer<QFileDialog>& dialog, QWidget* owner) {
    if (dialog && dialog->parentWidget() != owner) delete dialog.data();
    if (!dialog) dialog = new NameFirstFileDialog(owner);
    return *dialog;
}

std::optional<std::string> QtFileDialogProvider::openFile(QWidget* owner, const std::string& title,
                                                          const std::string& filterLabel) {
    QFileDialog& dialog = kept(_open, owner);
    dialog.setWindowTitle(QString::fromStdString(title));
    dialog.setNameFilter(QString::fromStdString(filterLabel));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog, owner);
}

std::optional<std::string> QtFileDialogProvider::saveFile(QWidget* owner, const std::string& filterLabel,
                                                          const std::string& defaultExtension) {
    QFileDialog& dialog = kept(_save, owner);
    dialog.setNameFilter(QString::fromStdString(filterLabel));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QString::fromStdString(defaultExtension));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    return run(dialog, owner);
}

std::optional<std::string> QtFileDialogProvider::pickFolder(QWidget* owner) {
    QFileDialog& dialog = kept(_folder, owner);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    return run(dialog, owner);
}

}  // namespace host::platform
