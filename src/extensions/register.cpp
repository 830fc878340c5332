/*
 * Hands the program its extension hooks, which do nothing until called: tree filling, the check
 * list and two tab builders, module tab first.
 */
#include "extensions/register.h"

#include "extensions/check.h"
#include "extensions/modules.h"
#include "shell/program.h"

namespace vendaro {

void RegisterExtensions(Program& program)
{
    Hooks& h = program.hooks;
    h.LoadModuleTree = [] { LoadModuleTree(); };
    h.ShowControlList = [] { ShowControlList(); };
    h.BuildTabs.push_back([](Main& main) { BuildModuleTab(main); });
    h.BuildTabs.push_back([](Main& main) { BuildControlTab(main); });
}

} // namespace vendaro
