#include "catalogue/register.h"

#include "catalogue/price.h"
#include "catalogue/price_tab.h"
#include "catalogue/book.h"
#include "catalogue/frm_import.h"
#include "catalogue/income.h"
#include "catalogue/journals.h"
#include "catalogue/sklad.h"
#include "catalogue/sklad_tab.h"
#include "shell/frm_cal.h"
#include "extensions/mailbox.h"
#include "platform/vdb.h"
#include "shell/program.h"

#include <QTimer>

namespace vendaro {

CatalogueState::~CatalogueState() = default;

VdbEngine& NewVdbEngine()
{
    auto& engine = App().state<CatalogueState>().engine;
    // The one replaced is freed first, so that the new table reuses its memory.
    engine.reset();
    engine = std::make_unique<VdbEngine>();
    return *engine;
}

void RetireVdbEngine()
{
    auto& engine = App().state<CatalogueState>().engine;
    if (!engine)
        return;
    // Freed when the window's thread is next idle, after the load has shown its rows.
    std::shared_ptr<VdbEngine> old(engine.release());
    QTimer::singleShot(0, [old]() mutable { old.reset(); });
    engine = std::make_unique<VdbEngine>();
}

void RegisterCatalogue(Program& program)
{
    Hooks& h = program.hooks;
    h.LoadPrice = [] { LoadPrice(); };
    h.BuildTabs.push_back([](Main& main) { BuildPriceTab(main); });

    SetMailboxCommand(QStringLiteral("Price_Update"), [] { LoadPrice(); });
    InstallImport();

    h.LoadSklad = [] { LoadSklad(); };
    // The shell calls this slot only at exit: a save that cannot be written is offered again.
    h.SaveSklad = [] { SaveSkladAtExit(); };
    h.SkladDatePrompt = [] { SkladDatePrompt(); };
    h.BuildTabs.push_back([](Main& main) { BuildSkladTab(main); });
    h.BuildTabs.push_back([](Main& main) { BuildJournalTab(main); });
    SetMailboxCommand(QStringLiteral("Sklad_Update"), [] { ReloadSklad(); });
    SetMailboxCommand(QStringLiteral("Sklad_Save"), [] {
        if (!SaveSklad())
            MailboxCommandFailed(TellSaveFailed());
    });
    SetMailboxCommand(QStringLiteral("Sklad_Date"), [] { SetSkladDate(GetCalendar()); });
    SetMailboxCommand(QStringLiteral("Book_Add"), [] { MailboxCommandFailed(AddBook()); });
    h.BuildTabs.push_back([](Main& main) { BuildIncome(main); });
    SetMailboxCommand(QStringLiteral("Sklad_Add"), [] { MailboxCommandFailed(AddSklad()); });
}

} // namespace vendaro
