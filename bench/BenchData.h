#pragma once

#include <QElapsedTimer>
#include <QString>

#include <functional>

// Volumes of a busy range after some years.
struct Volumes
{
    int members = 100'000;
    int visits = 2'000'000;
    int registrations = 300'000;
    int sales = 1'000'000; // goods sales and payments
    int tickets = 200'000;
    int coupons = 100'000;
    int personalLockers = 400;
    int clubLockers = 300;
    int cashBook = 50'000;
};

// Fills the program folder's data folder (made by the start-up steps) with generated rows, deterministic
// for a seed. Returns false with a reason printed when the folder cannot be prepared.
bool GenerateData(const QString& programFolder, const Volumes& v, unsigned seed = 1);

QString MemberNumber(int i); // "000001"...

// Runs `work` `rounds` times and returns the median time of one round in microseconds.
double MedianMicros(int rounds, const std::function<void(int round)>& work);
