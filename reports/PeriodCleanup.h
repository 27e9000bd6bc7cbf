#pragma once

#include "Dialogs.h"

#include <QString>

class TDm;

// The clean-up commands of "자료관리": four thin out a period of one table, the fifth resets every
// member's sales total. Each runs as one statement in one transaction, its dates bound, and the table's
// component is read again so open screens show the change.
namespace PeriodCleanup {

enum class Command { Visit, Registry, Ticket, Sale, CustomerSale };

bool hasPeriod(Command command);
// The question asked before the clean-up, with the period as the dialog's boxes show it.
QString confirmationText(Command command, const QString& start, const QString& end);
Dialogs::Kind confirmationKind(Command command);

// Runs the statement; returns the rows it touched. Throws EngineError (nothing changed then).
int run(TDm& dm, Command command, const QString& start = {}, const QString& end = {});

// Asks the question and, on Yes, runs the clean-up; false when the operator said No.
bool confirmAndRun(TDm& dm, Command command, const QString& start = {}, const QString& end = {});

} // namespace PeriodCleanup
