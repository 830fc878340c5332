#pragma once
// The program's composition: every subsystem registers its tabs, hooks and commands with the
// shell, in the order the start-up expects them.
namespace vendaro {

class Program;

void RegisterSubsystems(Program& program);

} // namespace vendaro
