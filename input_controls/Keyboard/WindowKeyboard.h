#pragma once

class QWidget;
class QWindow;

namespace inputs {

// Where the keyboard goes as the program's windows come and go; the one rule every dialog of
// the program (its own and the file dialogs) follows.
//
// The program gives a window the keyboard only while the user is in the program: the window
// manager's word on its active window decides, never Qt's focus window alone. Qt reports no
// focus window both while no window of the program has the keyboard yet and while another
// program has it, and during a chain of modal dialogs replacing each other it can name a window
// of the program while the window manager has given the keyboard to another program. So the
// keyboard goes back only to a window of this program, only when a window of this program had
// it, and never while the window manager names another program's window: a chain of progress
// dialogs that open and close by themselves while the user types into another program leaves
// the keyboard there from its first dialog to its last. A dialog opened meanwhile is reached by
// the window manager's own switching (a click, Alt+Tab, the task list) like any window.
//
// A modal dialog on the screen owns the activations of the windows it blocks: a click on the
// window behind it (which some window managers activate) hands the keyboard to the dialog.
namespace WindowKeyboard {

// Whether this program's keyboard is with `leaving` or with a window of the program that is
// not on the screen: a keyboard the program holds but the user cannot reach. Never while the
// window manager names another program's window as the active one (Qt learns of that late).
bool strandedOn(const QWindow* leaving);

// Whether the window manager names another program's window as the active one: a window this
// program shows now is shown without taking the keyboard from it.
bool anotherProgramHasTheKeyboard();

// The window the keyboard goes to from `leaving`: the modal dialog on the screen (other than
// `leaving`), else `preferred` when it is shown, else the nearest shown window `leaving` belongs
// to, else the program's shown main window; null when none is on the screen.
QWidget* successor(const QWindow* leaving, QWidget* preferred = nullptr);

// The modal window on the screen that blocks `window`, or null when none does.
QWindow* blockerOf(const QWindow* window);

// `leaving` has just been hidden: when the keyboard is stranded on it (or on another hidden
// window), it goes to the successor, with `focus` given the focus when it lies in that window.
// Nothing happens while another window, of this program or another, has the keyboard.
void handBack(const QWindow* leaving, QWidget* preferred = nullptr, QWidget* focus = nullptr);

// `window` is about to be shown aside, without taking the keyboard from another program: the
// window manager is told it takes none while it maps the window, and from then on that it takes
// the keyboard again, so the user's own switching (Alt+Tab, the task list, a click) reaches it.
void showAside(QWindow* window);

// Follows the program's activations from now on (once per program, whoever asks first): an
// activation of a hidden window, or of a window a modal dialog blocks, goes on to the window
// the user sees, at the first moment the window manager names a window of this program active.
void watch();

}  // namespace WindowKeyboard

}  // namespace inputs
