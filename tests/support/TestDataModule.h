#pragma once

#include "Dm.h"
#include "TestFolder.h"

// A temporary program folder brought into being by the start-up steps, with the data module open on it.
class TestDataModule
{
public:
    TestDataModule();
    TestFolder folder;
    std::unique_ptr<TDm> dm;
};
