#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Every message box, question and input box of the program goes through here. The screens' layer installs
// a presenter that shows real boxes; tests queue answers instead, so no modal box ever blocks a test, and
// read back the texts that were shown. Logic asks through this too and stays free of widgets.
namespace Dialogs {

enum class Kind { Plain, Question, Warning, Information, Error };

struct Shown
{
    Kind kind = Kind::Plain;
    QString title;
    QString text;
    bool defaultNo = false;
};

// A plain message with an OK button.
void message(const QString& text);
// The same under its own title (empty: the program's name), with the icon of its kind (Error for a failure
// that stopped the work).
void message(const QString& text, const QString& title, Kind kind = Kind::Plain);
// A confirmation of the given kind with Yes and No; true for Yes.
bool confirm(Kind kind, const QString& text);

// A confirmation with its own title (empty: the program's name) and, for a question whose Yes loses
// data, No as the button that Enter presses.
struct Question
{
    Kind kind = Kind::Question;
    QString title;
    QString text;
    bool defaultNo = false;
};
bool confirm(const Question& question);
// The question before rows or files are deleted: Yes and No with No as the button that Enter presses, so
// that a stray Enter never deletes. Every deletion of the program asks through here.
bool confirmDeletion(const QString& text, const QString& title = {}, Kind kind = Kind::Question);
// An input box; nullopt when cancelled.
std::optional<QString> input(const QString& title, const QString& prompt, const QString& defaultValue = {});

// The real presenter, installed once by the screens' layer.
struct Presenter
{
    std::function<void(const QString&)> message;
    std::function<bool(Kind, const QString&)> confirm;
    std::function<std::optional<QString>(const QString&, const QString&, const QString&)> input;
    std::function<bool(const Question&)> ask; // confirmations with a title or a default No
    std::function<void(const QString& text, const QString& title, Kind kind)> titledMessage;
};
void setPresenter(Presenter presenter);

// Tests: answers given in order to the next questions and input boxes (a message takes no answer), and
// everything asked since the last clear while nothing was presented (queued answers or test mode on,
// or no screens to present it).
void setTestMode(bool on);
void queueConfirm(bool yes);
void queueInput(std::optional<QString> answer);
const QList<Shown>& shown();
QStringList shownTexts();
void clearShown();
int pendingAnswers();

} // namespace Dialogs
