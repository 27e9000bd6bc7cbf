/*
 * Edits one row of the table passed in through one line edit per field, each filled from the row's
 * current value. OK writes every edit back and posts. done() cancels the table on every way the
 * dialog closes, so a change is kept only when post succeeded first.
 */
#include "TFrmZipcodeInput.h"

#include "Dialogs.h"
#include "EngineError.h"
#include "InputButtons.h"
#include "KeyNavigator.h"
#include "Table.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TFrmZipcodeInput::TFrmZipcodeInput(TTable& table, QWidget* parent) : QDialog(parent), m_table(table)
{
    setWindowTitle(u"우편번호 수정"_s);
    auto* form = new QFormLayout(this);
    const QList<std::pair<QString, QString>> fields{{u"시 도"_s, u"Sido"_s},  {u"시군구"_s, u"Gugun"_s},
                                                    {u"읍면동"_s, u"Dong"_s}, {u"리"_s, u"Ri"_s},
                                                    {u"번지"_s, u"Bunji"_s},  {u"도서"_s, u"iland"_s},
                                                    {u"대량"_s, u"abulk"_s},  {u"우편번호"_s, u"Zipcode"_s}};
    for (const auto& [caption, field] : fields) {
        auto* e = new QLineEdit(table.field(field).asString());
        e->setObjectName(field);
        form->addRow(caption, e);
        // Each binding pairs an edit with its field name, so btnOkClick can write all eight fields
        // back in one pass.
        m_fields.append({e, field});
    }
    const TInputButtons buttons;
    form->addRow(buttons.row);
    connect(buttons.ok, &QPushButton::clicked, this, &TFrmZipcodeInput::btnOkClick);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    KeyNavigator::install(this, KeyNavigator::InputScreen);
}

void TFrmZipcodeInput::btnOkClick()
{
    try {
        m_table.edit();
        for (const Binding& b : std::as_const(m_fields))
            m_table.field(b.field).setAsString(b.edit->text());
        m_table.post();
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    accept();
}

void TFrmZipcodeInput::done(int result)
{
    m_table.cancel(); // nothing to do unless the row is still being edited
    QDialog::done(result);
}
