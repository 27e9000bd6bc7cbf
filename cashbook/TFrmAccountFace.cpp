/*
 * Builds the widgets both entry screens share and lays them into the given dialog: a form of date,
 * code, name, content and two amounts on the left, and a grid over Dm's Gaejung dataset on the
 * right, the two halves stretched equally.
 */
#include "TFrmAccountFace.h"

#include "AmountEdit.h"
#include "DateEdit.h"
#include "Dm.h"
#include "InputMode.h"
#include "TDataGridModel.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

using namespace Qt::StringLiterals;

// The widgets are created without a parent and become the screen's children once the layout below
// is set on it.
TFrmAccountFace::TFrmAccountFace(QDialog* screen, const QString& textCaption, int textLength)
    : form(new QFormLayout), date(new TDateEdit), code(new QLineEdit), name(new QLineEdit),
      text(new QLineEdit), in(new TAmountEdit), out(new TAmountEdit), grid(new QTableView)
{
    date->setObjectName(u"edDate"_s);
    code->setObjectName(u"edCode"_s);
    // Codes take at most 4 characters, typed with Korean input off; the content field turns it on.
    code->setMaxLength(4);
    setKoreanInput(code, false);
    name->setObjectName(u"edName"_s);
    name->setReadOnly(true);
    name->setFocusPolicy(Qt::NoFocus);
    text->setObjectName(u"edText"_s);
    text->setMaxLength(textLength);
    setKoreanInput(text, true);
    in->setObjectName(u"edIn"_s);
    out->setObjectName(u"edOut"_s);
    form->addRow(u"월  일"_s, date);
    form->addRow(u"계정코드"_s, code);
    form->addRow(u"계정명"_s, name);
    form->addRow(textCaption, text);
    form->addRow(u"수입금액"_s, in);
    form->addRow(u"지출금액"_s, out);

    grid->setObjectName(u"gridCodes"_s);
    auto* model = new TDataGridModel(Dm->DsGaejung, screen);
    model->bindView(grid);
    grid->horizontalHeader()->setStretchLastSection(true);

    // The screen owns this layout; screens add their own rows to form, which stays the left half.
    auto* layout = new QHBoxLayout(screen);
    layout->addLayout(form, 1);
    layout->addWidget(grid, 1);
}
