#pragma once
// The extension host's part in the running program: the module tree at start-up, the module
// and check tabs, and the check list of tab 10. (The mailbox installs itself.)
namespace vendaro {

class Program;

void RegisterExtensions(Program& program);

} // namespace vendaro
