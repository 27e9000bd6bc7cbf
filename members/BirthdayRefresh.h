#pragma once

#include "Clock.h"

#include <QDate>
#include <QString>

#include <functional>

class TDm;

// The yearly refresh of every member's birthday of this year (`yBirthDay`) and age (`Nai`), run by the
// operator once a year. Every member is written, in entry order, in batches (TBatchJob):
// a failure of the engine stops the pass with the rows before it kept and the refused row unchanged.
class BirthdayRefresh
{
public:
    enum class Result {
        Done,    // every member posted
        Empty,   // no member: nothing was done
        Stopped, // the engine refused a row; `error` holds its message
    };

    struct Outcome
    {
        Result result = Result::Empty;
        int posted = 0; // rows posted and committed before the end or the failure
        QString error;
    };

    // Called with (0, members) before the first row and (rows done, members) after each post.
    using Progress = std::function<void(int done, int total)>;

    // The member grids are frozen while it runs and read anew afterwards, whatever happens.
    static Outcome run(TDm& dm, const Progress& progress = {}, const QDate& today = Clock::today());
};
