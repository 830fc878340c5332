#pragma once
// The catalogue's part in the running program: the procedures it offers the shell and the
// other subsystems, its mailbox commands and the builders of its tabs.
#include <memory>

namespace vendaro {

class Program;
class VdbEngine;

// The record-file engine of the last price load, warehouse load, save or day close: kept
// until the next of them replaces it (after a price load an empty one, see RetireVdbEngine).
struct CatalogueState {
    std::unique_ptr<vendaro::VdbEngine> engine;
    ~CatalogueState();
};

// A fresh engine in CatalogueState, replacing the one kept there.
VdbEngine& NewVdbEngine();
// After an operation whose table nothing reads any more: the engine kept is swapped for an
// empty one and the table freed once the window's thread is idle, so that neither this load
// nor the next one pays for freeing a whole price list.
void RetireVdbEngine();

// Fills the program's hooks and mailbox commands for the catalogue and adds its tab builders.
void RegisterCatalogue(Program& program);

} // namespace vendaro
