/*
 * Links Program objects through previous_, so that destroying the current one makes the one that
 * was current before it current again.
 */
#include "shell/program.h"

#include <cassert>

namespace vendaro {

namespace {
Program* g_current = nullptr;
}

Program::Program() : previous_(g_current) { g_current = this; }

Program::~Program()
{
    if (g_current == this)
        g_current = previous_;
}

Program& Program::current()
{
    // The check vanishes under NDEBUG, so a Program must exist before the first call.
    assert(g_current && "no Program is running");
    return *g_current;
}

} // namespace vendaro
