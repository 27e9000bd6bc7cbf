/*
 * Sets the clock to the given time, when valid, before start-up prepares the data folder, so the
 * folder takes that date; then opens the data module.
 */
#include "TestDataModule.h"

#include "Clock.h"
#include "Startup.h"

TestDataModule::TestDataModule(const QDateTime& fixedClock)
{
    if (fixedClock.isValid())
        Clock::setFixed(fixedClock);
    const Startup::Result r = Startup::prepareDataFolder();
    if (!r.ok)
        qFatal("the test data folder could not be prepared: %s", qPrintable(r.message));
    dm = std::make_unique<TDm>();
}
