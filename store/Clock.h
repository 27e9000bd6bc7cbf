#pragma once

#include <QDate>
#include <QDateTime>

// The one clock of the program. Every rule that reads today or now reads it here, so tests can fix it.
namespace Clock {

QDateTime now();
QDate today();

// Tests: fix the clock at a moment (it then stands still), or give it back to the system.
void setFixed(const QDateTime& moment);
void reset();

} // namespace Clock
