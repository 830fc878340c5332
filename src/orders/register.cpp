#include "orders/orders.h"

#include "extensions/mailbox.h"
#include "orders/internal.h"
#include "shell/main_window.h"
#include "shell/program.h"

namespace vendaro {

void RegisterOrders(Program& program)
{
    Hooks& h = program.hooks;
    h.ViewZakaz = [] { ViewZakaz(); };
    h.LoadKlientList = [] { LoadKlientList(); };
    h.ToggleZakazPrice = [] { ToggleZakazPrice(); };
    h.BuildTabs.push_back([](Main& main) { BuildZakazTab(main); });
    h.BuildTabs.push_back([](Main& main) { BuildKlientTab(main); });

    SetMailboxCommand(QStringLiteral("Zakaz_Reset"), [] {
        ResetZakaz();
        ResetKlient();
    });
    SetMailboxCommand(QStringLiteral("Price_Reset"), [] { ResetZakaz(); });
    // The same three steps as "Обновить".
    SetMailboxCommand(QStringLiteral("Klient_Update"), [] {
        if (App().main && App().main->Combo3)
            App().main->Command6_Click();
    });
}

} // namespace vendaro
