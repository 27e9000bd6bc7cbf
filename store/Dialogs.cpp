/*
 * Routes every box either to the installed presenter or, when test mode is on, answers are queued
 * or the presenter lacks the function the box needs, into a log of shown boxes answered from a
 * queue. All of it shares one static State: the presenter, the test flag, the first-in-first-out
 * queue of answers and the log. Titled messages fall back to the plain message function and titled
 * questions to the plain confirm, so a presenter with only the basic functions still shows
 * everything. A question with no queued answer gets false, and an input box gets nullopt.
 */
#include "Dialogs.h"

#include <QList>

#include <deque>
#include <variant>

namespace {

using Answer = std::variant<bool, std::optional<QString>>;

struct State
{
    Dialogs::Presenter presenter;
    bool testMode = false;
    std::deque<Answer> answers;
    QList<Dialogs::Shown> shown;
};

State& state()
{
    static State s;
    return s;
}

// Pops the front answer before checking its kind, so queued answers are used strictly in order; a
// queued confirm met by an input box, or the reverse, stops the program through qFatal rather than
// being skipped.
template <typename T> std::optional<T> takeAnswer()
{
    State& s = state();
    if (s.answers.empty())
        return std::nullopt;
    const Answer a = s.answers.front();
    s.answers.pop_front();
    if (const T* v = std::get_if<T>(&a))
        return *v;
    qFatal("Dialogs: the queued answer is of another kind than the box shown");
}

// A non-empty queue diverts boxes even with test mode off, so queuing one answer also records the
// messages shown before that answer is used.
bool scripted()
{
    return state().testMode || !state().answers.empty();
}

// What was asked where nobody is shown it (tests, no screens): kept for the tests to read. A desk that
// runs all day shows its messages and keeps none of them.
void remember(const Dialogs::Shown& shown)
{
    state().shown.append(shown);
}

} // namespace

void Dialogs::message(const QString& text)
{
    if (scripted() || !state().presenter.message) {
        remember({Kind::Plain, {}, text});
        return;
    }
    state().presenter.message(text);
}

void Dialogs::message(const QString& text, const QString& title, Kind kind)
{
    if (scripted() || !state().presenter.titledMessage) {
        if (!scripted() && state().presenter.message) {
            state().presenter.message(text);
            return;
        }
        remember({kind, title, text});
        return;
    }
    state().presenter.titledMessage(text, title, kind);
}

bool Dialogs::confirm(Kind kind, const QString& text)
{
    if (scripted() || !state().presenter.confirm) {
        remember({kind, {}, text});
        if (const auto a = takeAnswer<bool>())
            return *a;
        return false; // nobody to ask: the safe answer
    }
    return state().presenter.confirm(kind, text);
}

bool Dialogs::confirm(const Question& question)
{
    if (scripted() || !state().presenter.ask) {
        if (!scripted() && state().presenter.confirm)
            return state().presenter.confirm(question.kind, question.text);
        // defaultNo is kept in the log so a test can check that a question losing data made No the
        // default.
        remember({question.kind, question.title, question.text, question.defaultNo});
        if (const auto a = takeAnswer<bool>())
            return *a;
        return false;
    }
    return state().presenter.ask(question);
}

bool Dialogs::confirmDeletion(const QString& text, const QString& title, Kind kind)
{
    return confirm(Question{kind, title, text, true});
}

std::optional<QString> Dialogs::input(const QString& title, const QString& prompt,
                                      const QString& defaultValue)
{
    if (scripted() || !state().presenter.input) {
        remember({Kind::Plain, title, prompt});
        if (const auto a = takeAnswer<std::optional<QString>>())
            return *a;
        return std::nullopt;
    }
    return state().presenter.input(title, prompt, defaultValue);
}

void Dialogs::setPresenter(Presenter presenter)
{
    state().presenter = std::move(presenter);
}

void Dialogs::setTestMode(bool on)
{
    state().testMode = on;
}

void Dialogs::queueConfirm(bool yes)
{
    state().answers.emplace_back(yes);
}

void Dialogs::queueInput(std::optional<QString> answer)
{
    state().answers.emplace_back(std::move(answer));
}

const QList<Dialogs::Shown>& Dialogs::shown()
{
    return state().shown;
}

QStringList Dialogs::shownTexts()
{
    QStringList out;
    for (const Shown& s : state().shown)
        out << s.text;
    return out;
}

void Dialogs::clearShown()
{
    state().shown.clear();
}

int Dialogs::pendingAnswers()
{
    return int(state().answers.size());
}
