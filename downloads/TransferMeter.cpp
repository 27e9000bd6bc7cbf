/*
 * Computes the status bar's speed and time left, and the traffic log's colour rule.
 */
#include "TransferMeter.h"

#include <cmath>

using namespace Qt::StringLiterals;

double TransferMeter::speed(qint64 bytes, double elapsedSeconds)
{
    return elapsedSeconds > 0 ? double(bytes) / 1024.0 / elapsedSeconds : 0.0;
}

qint64 TransferMeter::remainingSeconds(qint64 maximum, qint64 bytes, double speed)
{
    // Without a size nothing is known to be left: no negative times.
    if (speed <= 0 || maximum <= 0)
        return -1;
    // At 256 KB/s with 1 MiB of 2 MiB left, this gives 1048576 / 1024 / 256 = 4 seconds. Bytes
    // past the size count as none left.
    return static_cast<qint64>(std::floor(double(std::max<qint64>(maximum - bytes, 0)) / 1024.0 / speed));
}

QString TransferMeter::statusText(qint64 maximum, qint64 bytes, double elapsedSeconds)
{
    const double kbs = speed(bytes, elapsedSeconds);
    QString text = u"Download Speed "_s + QString::number(kbs, 'f', 2) + u" KB/s; "_s;
    const qint64 left = remainingSeconds(maximum, bytes, kbs);
    if (left >= 0)
        text += u"남은 시간 : "_s +
                QString::asprintf("%2d:%2d:%2d", int(left / 3600), int(left % 3600 / 60), int(left % 60));
    return text;
}

bool TrafficLog::isRed(const QString& line)
{
    // Index 0 is not enough, so a line starting with ">>" is blue.
    return line.indexOf(u">>"_s) >= 1;
}
