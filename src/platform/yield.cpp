/*
 * One counter shared by all LongOperation objects tells whether any is alive; YieldOnce handles
 * pending events without consulting it.
 */
#include "platform/yield.h"

#include <QCoreApplication>

namespace vendaro {

namespace {
int g_longOperations = 0;
}

void YieldOnce()
{
    QCoreApplication::processEvents();
}

bool LongOperationRunning() { return g_longOperations > 0; }

LongOperation::LongOperation() { ++g_longOperations; }
LongOperation::~LongOperation() { --g_longOperations; }

} // namespace vendaro
