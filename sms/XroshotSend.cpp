/*
 * Sends each batch as a copy of the base submission with its own number, list and entry count, one
 * batch at a time.
 */
#include "XroshotSend.h"

#include "XroshotResult.h"

using namespace Qt::StringLiterals;

int XroshotSend::run(XroshotLibrary& lib, const XroshotLibrary::Submission& base,
                     const QList<XroshotBatches::Batch>& batches, const Hooks& hooks)
{
    int accepted = 0;
    int failures = 0;
    // i advances only on an acceptance or a skip. Example: batch 1 is refused once, then accepted;
    // batch 2 is then refused three times. Its third refusal is failure 4, so batch 2 is skipped.
    for (int i = 0; i < batches.size();) {
        XroshotLibrary::Submission s = base;
        s.batch = i + 1;
        s.list = batches[i].text;
        s.entries = batches[i].count;
        const int code = lib.submit(s);
        if (code == 1) {
            ++accepted;
            if (hooks.accepted)
                hooks.accepted(accepted);
            if (hooks.pause)
                hooks.pause();
            ++i;
            continue;
        }
        if (hooks.log)
            hooks.log(u"발송 ["_s + QString::number(s.batch) + u"] : "_s + XroshotResult::libraryText(code));
        if (++failures > 3) {
            failures = 0;
            ++i;
        }
    }
    return accepted;
}
