#pragma once

namespace vendaro {

// One turn of the message loop, so that windows paint and timers run during long passes.
void YieldOnce();

// While a long operation runs, the mailbox, timers and the window's close wait for it.
bool LongOperationRunning();

// Marks a long operation for its lifetime; nests.
class LongOperation {
public:
    LongOperation();
    ~LongOperation();
    LongOperation(const LongOperation&) = delete;
    LongOperation& operator=(const LongOperation&) = delete;
};

} // namespace vendaro
