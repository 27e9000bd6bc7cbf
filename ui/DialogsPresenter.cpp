#include "DialogsPresenter.h"

#include "Dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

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

void showMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.button(QMessageBox::Ok)->setText(u"확인"_s);
    box.exec();
}

bool askConfirm(Dialogs::Kind kind, const QString& text)
{
    QMessageBox box(iconOf(kind), QApplication::applicationDisplayName(), text,
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.button(QMessageBox::Yes)->setText(u"예"_s);
    box.button(QMessageBox::No)->setText(u"아니오"_s);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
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
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

} // namespace

void installDialogsPresenter()
{
    Dialogs::setPresenter({showMessage, askConfirm, askInput});
}
