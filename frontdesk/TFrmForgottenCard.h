#pragma once

#include "ForgottenCard.h"

#include <QDialog>

class QTableWidget;

// The members whose mobile number ends in the four digits typed, to pick one with the arrows and Enter.
class TFrmForgottenCard : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmForgottenCard(const QList<ForgottenCard::Match>& matches, QWidget* parent = nullptr);

    // The member picked; empty when none was.
    QString chosenGono() const { return m_chosen; }

    // The desk's command for a member without the card: asks for the four digits, finds the member and
    // makes the member current. True when the member is to be checked in.
    static bool Run(QWidget* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose();

    QList<ForgottenCard::Match> m_matches;
    QTableWidget* grdMembers;
    QString m_chosen;
};
