/*
 * Period dialog preset to the whole current month. For a day in February of a leap year the boxes
 * show the 1st and the 29th, the last day found as next month's first day minus one.
 */
#include "TFrmSelectDate.h"

#include "Clock.h"
#include "DateEdit.h"
#include "Helpers.h"

using namespace Qt::StringLiterals;

TFrmSelectDate::TFrmSelectDate(QWidget* parent) : TFrmPeriod(u"기간설정"_s, u"부터"_s, u"까지"_s, parent)
{
    const QDate today = Clock::today();
    const QDate first(today.year(), today.month(), 1);
    m_edStart->setText(DateText(first));
    m_edEnd->setText(DateText(first.addMonths(1).addDays(-1)));
}
