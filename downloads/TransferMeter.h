#pragma once

#include <QString>

// The arithmetic of a download's status bar: the speed in kilobytes a second since the start and the time
// left at that speed.
namespace TransferMeter {

// Kilobytes a second; 0 before any time has passed.
double speed(qint64 bytes, double elapsedSeconds);
// Whole seconds left for the rest of `maximum` at `speed`; -1 when unknown (no speed, or no size).
qint64 remainingSeconds(qint64 maximum, qint64 bytes, double speed);
// "Download Speed 256.00 KB/s; 남은 시간 :  0: 0: 4"
QString statusText(qint64 maximum, qint64 bytes, double elapsedSeconds);

} // namespace TransferMeter

// The colour rule of the traffic log: a line whose first ">>" starts at its second character or later
// (a line sent, "->> ") is red, any other blue.
namespace TrafficLog {
bool isRed(const QString& line);
}
