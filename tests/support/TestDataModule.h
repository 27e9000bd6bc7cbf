#pragma once

#include "Dm.h"
#include "TestFolder.h"

#include <QDateTime>

#include <memory>

// A temporary program folder brought into being by the start-up steps, with the data module open on it.
// Given a time, the clock stands on it before the data folder is made (the Setup row takes today).
class TestDataModule
{
public:
    explicit TestDataModule(const QDateTime& fixedClock = {});
    TestFolder folder;
    std::unique_ptr<TDm> dm;
};
