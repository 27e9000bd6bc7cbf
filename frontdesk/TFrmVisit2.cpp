/*
 * The coupon member's popup: the shared TFrmVisit built with the coupon flag set.
 */
#include "TFrmVisit2.h"

TFrmVisit2::TFrmVisit2(const CheckIn::Outcome& outcome, QWidget* parent) : TFrmVisit(outcome, true, parent) {}
