#pragma once

#include "XroshotBatches.h"
#include "XroshotLibrary.h"

#include <functional>

// Submits the batches of one send in order. A refused submission is logged and tried again while the
// failures since the start (or since the last skipped batch) are at most 3; past that the batch is skipped
// and the count starts again.
namespace XroshotSend {

struct Hooks
{
    std::function<void(const QString& line)> log;
    std::function<void(int batchesDone)> accepted;
    std::function<void()> pause; // after each accepted batch
};

// Answers the number of batches accepted; `base` carries everything but the batch's own values.
int run(XroshotLibrary& lib, const XroshotLibrary::Submission& base,
        const QList<XroshotBatches::Batch>& batches, const Hooks& hooks);

} // namespace XroshotSend
