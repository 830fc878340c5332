/*
 * Passes the one program object through each subsystem's register function in turn; the calls run
 * strictly top to bottom, so a registration can build on those above it, not below.
 */
#include "app/subsystems.h"

#include "appearance/register.h"
#include "catalogue/register.h"
#include "documents/documents.h"
#include "extensions/register.h"
#include "orders/orders.h"
#include "publications/constructor.h"
#include "publications/publications.h"
#include "shell/program.h"

namespace vendaro {

void RegisterSubsystems(Program& program)
{
    RegisterCatalogue(program);
    RegisterOrders(program);
    RegisterDocuments(program);
    RegisterExtensions(program);
    RegisterAppearance(program);
    RegisterPublications(program);
    RegisterConstructor(program);
}

} // namespace vendaro
