#include "publications/publications.h"

#include "catalogue/price.h"
#include "platform/flexgrid.h"
#include "shell/main_window.h"
#include "shell/program.h"

namespace vendaro {

void RegisterPublications(Program& program)
{
    Hooks& h = program.hooks;
    h.PriceLoaded = [] { ResetSelection(); };
    h.InitCennicTypes = [] { InitCennicTypes(); };
    h.LoadCennic = [] { LoadCennic(); };
    h.BuildTabs.push_back([](Main& main) { BuildPricePrintTab(main); });
    h.BuildTabs.push_back([](Main& main) { BuildCennicTab(main); });
    // The order toggle writes its own text over the order cell; taking the order away shows
    // the selection again. Registered after the orders.
    h.ToggleZakazPrice = [toggle = h.ToggleZakazPrice] {
        Call(toggle);
        if (Main* m = App().main; m && m->Flex1)
            ShowSelectionMarks(*m->Flex1, m->Flex1->Row(), m->Flex1->Row());
    };
}

} // namespace vendaro
