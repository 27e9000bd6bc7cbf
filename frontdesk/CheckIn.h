#pragma once

#include "VoicePrompt.h"

#include <QString>

#include <functional>
#include <optional>

class TDm;

// Checking the current member in: the birthday greeting, the choice by member kind, the rules of a period
// member and of a coupon member, and the writes of an accepted visit. The decision and the writes are
// here; the popups only show the outcome.
namespace CheckIn {

// What a popup shows for one check-in.
struct Outcome
{
    bool accepted = false;
    QString line1; // the name, the welcome or the days left
    QString line2; // the refusal, or the personal locker
    QString line3; // the club locker
    bool line2Red = false;
    bool line3Red = false;
    bool clothRented = false;
    double remaining = 0;  // coupon members: the uses left after this check-in
    QString remainingLine; // coupon members: "잔여횟수는 <remaining> 회 입니다."
    VoicePrompt prompt = VoicePrompt::None;
};

struct Greeting
{
    QString line1; // "<Name>님의"
    QString line2; // "생일[<yBirthDay>] 을 축하드립니다."
};

// The greeting when this year's birthday lies within Setup.BirthChk days of today, either side.
std::optional<Greeting> greeting(TDm& dm);

// The visit of the current member as a period or a coupon member: decided and, when accepted, written
// (the visit row and the member's counters in one transaction). A refusal writes nothing.
// Throws EngineError when the writes fail; nothing is written then.
Outcome period(TDm& dm);
Outcome coupon(TDm& dm);

// Whether the member has a visit dated `date` ("YYYY-MM-DD"); one index look-up.
bool visitedOn(TDm& dm, const QString& gono, const QString& date);

// The screens the check-in command shows; an empty one is skipped.
struct Screens
{
    std::function<void(const Greeting&)> greeting;
    std::function<void(const Outcome&)> showPeriod; // TFrmVisit
    std::function<void(const Outcome&)> showCoupon; // TFrmVisit2
    std::function<void()> sellGoods;                // a general member goes to the goods sale
};

// The desk's check-in command for the current member row.
void run(TDm& dm, const Screens& screens);

} // namespace CheckIn
