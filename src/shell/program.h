#pragma once
// The running program's context: the module-level state of every module and the procedures
// that one subsystem offers another by name. A test builds a fresh Program of its own.
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace vendaro {

class Main;

// Procedures that the shell calls but other subsystems provide. An empty slot does nothing.
struct Hooks {
    std::function<void()> InitSkinLists, InitCennicTypes, InitConstructor, ViewZakaz,
        LoadModuleTree, LoadKlientList, LoadPrice, LoadSklad, LoadCennic, ShowTips,
        SaveSklad, About;
    // Entering the warehouse tab on a stale warehouse date, once per run: the posting
    // question or today's date (the catalogue); the installation check list (extensions).
    std::function<void()> SkladDatePrompt, ShowControlList;
    // The toolbar's "Импорт": the supplier import dialog (catalogue).
    std::function<void()> Import;
    // The command mailbox: one poll with an event notice (empty for a plain tick), and one
    // command carried out directly (its reply).
    std::function<void(const QString& event)> PollDDE;
    std::function<QString(const QString& command)> ExecDDE;
    // The price list was loaded again into the price grid (the selection starts afresh).
    std::function<void()> PriceLoaded;
    // The order-mark toggle of the price grid's current cell (orders).
    std::function<void()> ToggleZakazPrice;
    // Builders of the tab controls of the subsystems, run once on each new main window right
    // after it is made.
    std::vector<std::function<void(Main&)>> BuildTabs;
};

class Program {
public:
    Program();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The one state struct of a module, made on first use.
    template <class T> T& state()
    {
        auto& slot = states_[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_unique<Holder<T>>();
        return static_cast<Holder<T>*>(slot.get())->value;
    }

    Hooks hooks;
    Main* main = nullptr;

    // The program that is running now; the newest Program made.
    static Program& current();

private:
    struct HolderBase { virtual ~HolderBase() = default; };
    template <class T> struct Holder : HolderBase { T value{}; };
    std::map<std::type_index, std::unique_ptr<HolderBase>> states_;
    Program* previous_ = nullptr;
};

inline Program& App() { return Program::current(); }

// Calls a hook when a subsystem has filled it.
inline void Call(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

} // namespace vendaro
