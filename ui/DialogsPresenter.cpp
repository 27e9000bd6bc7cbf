/*
 * Builds the real boxes behind the Dialogs service and hands them to it in
 * installDialogsPresenter. Each box runs modally through exec, is parented to the active window,
 * and is titled with the caller's title or else the application's display name. Its buttons get
 * Korean texts, and fitTitle adds a spacer so the box is at least as wide as its title needs. The
 * input box widens its edit instead.
 */
#include "DialogsPresenter.h"

#include "Dialogs.h"

#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace {

// Plain, and any value the switch does not list, gets no icon.
QMessageBox::Icon iconOf(Dialogs::Kind kind)
{
    switch (kind) {
    case Dialogs::Kind::Question:
        return QMessageBox::Question;
    case Dialogs::Kind::Warning:
        return QMessageBox::Warning;
    case Dialogs::Kind::Information:
        return QMessageBox::Information;
    case Dialogs::Kind::Error:
        return QMessageBox::Critical;
    case Dialogs::Kind::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}

// A box is as wide as its text, and a window manager cuts a longer title: widen the box to its title.
// The title bar's buttons and margins take about this much beside the title.
constexpr int TitleBarExtra = 120;

// The title bar shows the title with the program's name after it, in a bolder face than the box's text.
int titleWidth(const QWidget& box, const QString& title)
{
    const QString name = QApplication::applicationDisplayName();
    const QString shown = title == name || name.isEmpty() ? title : title + u" — "_s + name;
    // The measured width is scaled by five quarters to allow for the bolder face: a shown title
    // measuring 200 pixels asks for 200 * 5 / 4 + 120 = 370.
    return box.fontMetrics().horizontalAdvance(shown) * 5 / 4 + TitleBarExtra;
}

void fitTitle(QMessageBox& box)
{
    // A box whose layout is not a grid is left at its own width.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const int width = titleWidth(box, box.windowTitle());
    // The spacer sits in a new row spanning every column. Its fixed height of 0 adds no height,
    // while its minimum width holds the grid, and so the box, at least that wide.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

void showTitledMessage(const QString& text, const QString& title, Dialogs::Kind kind)
{
    QMessageBox box(iconOf(kind), title.isEmpty() ? QApplication::applicationDisplayName() : title, text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.button(QMessageBox::Ok)->setText(u"확인"_s);
    fitTitle(box);
    box.exec();
}

void showMessage(const QString& text)
{
    showTitledMessage(text, {}, Dialogs::Kind::Plain);
}

bool askConfirm(Dialogs::Kind kind, const QString& text)
{
    QMessageBox box(iconOf(kind), QApplication::applicationDisplayName(), text,
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.button(QMessageBox::Yes)->setText(u"예"_s);
    box.button(QMessageBox::No)->setText(u"아니오"_s);
    // Enter answers yes and Esc answers no.
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    fitTitle(box);
    return box.exec() == QMessageBox::Yes;
}

bool askQuestion(const Dialogs::Question& question)
{
    QMessageBox box(iconOf(question.kind),
                    question.title.isEmpty() ? QApplication::applicationDisplayName() : question.title,
                    question.text, QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.button(QMessageBox::Yes)->setText(u"예"_s);
    box.button(QMessageBox::No)->setText(u"아니오"_s);
    // With defaultNo a stray Enter answers no; Esc answers no either way.
    box.setDefaultButton(question.defaultNo ? QMessageBox::No : QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    fitTitle(box);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> askInput(const QString& title, const QString& prompt, const QString& defaultValue)
{
    QInputDialog box(QApplication::activeWindow());
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setTextValue(defaultValue);
    box.setOkButtonText(u"확인"_s);
    box.setCancelButtonText(u"취소"_s);
    // The dialog's layout fixes its own size: widen its edit instead.
    if (auto* edit = box.findChild<QLineEdit*>())
        edit->setMinimumWidth(titleWidth(box, title) -
                              2 * box.style()->pixelMetric(QStyle::PM_LayoutLeftMargin));
    // Cancel, Esc or closing the box gives nullopt, so an empty text that is typed and accepted
    // stays distinct from no answer.
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

} // namespace

void installDialogsPresenter()
{
    Dialogs::setPresenter({showMessage, askConfirm, askInput, askQuestion, showTitledMessage});
}
